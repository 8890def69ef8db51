#pragma once

#include "common/TimedAction.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <utility>

class QQmlEngine;

namespace ui::settings {
class Settings;
}

namespace ui::instantHelp {

// The paragraph that ends the general entry's message: the user-guide
// address (%1) and its text (%2), in the decorations' accent colour.
extern const QString kUserGuideLinkFormat;

// The title and explanation of the element under the mouse pointer.
class InstantHelpController : public QObject {
    Q_OBJECT

public:
    // Fixed underlying type: QML may write any number, also one without a row.
    enum InstantHelpID : int {
        Invalid = -1, InstantHelp, FilterHeader, BasicAdjustment, Bokeh, DirtAndScratches, DoubleExposure,
        FilmType, Frames, LensDistortion, LensVignette, LevelsAndCurves, LightLeaks, MotionBlur, Multilens,
        PhotoPlate, ZoomAndRotateBlur, PresetHeader, PresetGroup, PresetFavorite, DefaultPreset, CustomPreset,
        ImportPreset, CustomPresetHeader, CustomPresetMenu, CustomPresetMenuAdd, CustomPresetMenuExport,
        ImportPresetHeader, ImportPresetMenu, ImportPresetMenuImport, ImportPresetMenuExport, FavoritesFilter,
        RecentlyFilter, History, ExpandCollapse, SingleImageView, SplitView, SideBySideView, ZoomFit, ZoomFill,
        ZoomRation, ZoomBox, NonDestructiveCheck, ConvertToSmartObjectCheck, AboutButton, LoupeDisplay,
        HistogramDisplay, HistogramShadow, HistogramHighlight, EnableDisableFilter, ResetFilter, SavePreset,
        VaryButton, ControlPoint, MenuOpen, MenuQuit, MenuSave, MenuSaveAs, MenuSaveAll, MenuPreferences,
        MenuExportAs, MenuUndo, MenuRedo, MenuApplyLast, MenuHelp
    };
    Q_ENUM(InstantHelpID)

private:
    Q_PROPERTY(InstantHelpID currentID READ currentID WRITE setCurrentID NOTIFY currentIDChanged)
    Q_PROPERTY(QString header READ header NOTIFY iHTextChanged)
    Q_PROPERTY(QString message READ message NOTIFY iHTextChanged)
    Q_PROPERTY(bool show READ show WRITE setShow NOTIFY showChanged)
    Q_PROPERTY(bool available READ available CONSTANT)

public:
    InstantHelpController(ui::settings::Settings& settings, QObject* parent = nullptr);
    ~InstantHelpController() override;

    InstantHelpID currentID() const { return current; }
    void setCurrentID(InstantHelpID id);
    QString header() const { return getText(true); }
    QString message() const { return getText(false); }
    bool show() const { return shown; }
    void setShow(bool value);
    bool available() const { return isAvailable; }

    Q_INVOKABLE ui::instantHelp::InstantHelpController::InstantHelpID getFiltersID(const QString& engineKey) const;
    QString getText(bool header) const;
    void registerContextProperty(QQmlEngine& engine, const QString& name);
    // The uncreatable type "InstantHelpID" of the module "InstantHelpID" 1.0.
    static void registerQmlType();

Q_SIGNALS:
    void currentIDChanged();
    void iHTextChanged();
    void showChanged();

private:
    ui::settings::Settings& settings;
    InstantHelpID current = Invalid;
    ui::common::TimedAction refresh;
    bool shown;
    bool isAvailable;
};

using HelpTexts = QHash<int, std::pair<const char*, const char*>>;
// Title and untranslated explanation of every help id.
const HelpTexts& helpTexts();
// The help id of each engine filter key.
const QHash<QByteArray, InstantHelpController::InstantHelpID>& filterKeyToHelpId();

} // namespace ui::instantHelp
