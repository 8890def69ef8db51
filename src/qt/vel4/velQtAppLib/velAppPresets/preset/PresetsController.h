#pragma once

#include "interfaces/IPresetsController.h"
#include "preset/Preset.h"
#include "preset/PresetConvertor.h"

#include <orv/Value.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>

class QQmlEngine;
class QSettings;
class IVelCorrectionController;

namespace common::db {
class IController;
}
namespace vel::plugin::logic {
class ICoordinateConverter;
class IImageContainer;
class IProcessingEngine;
class IVelPlugin;
}
namespace ui::categories {
class IController;
}
namespace ui::common {
class MixpanelEventSender;
}
namespace ui::history {
class HistoryCommandController;
}
namespace ui::notification {
class Controller;
}

namespace ui::preset {

class PresetsModel;

// The whole-correction presets of one application window: applies them with
// an undo step, saves, updates, renames, deletes, exports and imports them,
// and keeps the presets table of the database in step with its model. Every
// change of a row reaches the database through the model's signals. GUI
// thread; nothing thrown below reaches QML.
class PresetsController : public QObject, public IPresetsController {
    Q_OBJECT
    Q_PROPERTY(float imageProportion READ imageProportion NOTIFY imageProportionChanged)
    Q_PROPERTY(bool portraitMode READ portraitMode NOTIFY imageProportionChanged)
    Q_PROPERTY(int currentPresetIndex READ currentPresetIndex WRITE setCurrentPresetIndex)

public:
    PresetsController(const std::shared_ptr<vel::plugin::logic::IVelPlugin>& plugin,
                      const std::shared_ptr<IVelCorrectionController>& correctionController,
                      const std::shared_ptr<ui::history::HistoryCommandController>& history, QSettings& settings,
                      const std::shared_ptr<ui::common::MixpanelEventSender>& statistics,
                      const std::shared_ptr<ui::categories::IController>& categories,
                      ui::notification::Controller& notifications, QObject* parent = nullptr);
    ~PresetsController() override;

    Q_INVOKABLE void applyPreset(const QString& name, bool append = false);
    Q_INVOKABLE void showSavePopup();
    Q_INVOKABLE void updateCustomPreset(const QString& name);
    // The one preset of that name, whatever the type; without a name every preset of the type.
    Q_INVOKABLE void exportPresets(const QUrl& url, ui::preset::Preset::Type type, const QString& name = QString()) const;
    Q_INVOKABLE bool isPresetNameUnique(const QString& name) const;
    Q_INVOKABLE void renamePreset(const QString& fileName, const QString& newName, int type);
    Q_INVOKABLE void importPresets(const QList<QUrl>& urls);
    Q_INVOKABLE void showDeletePopup(const QString& name);
    Q_INVOKABLE void reloadModel();

    // The image's width over its height within 0.5 to 2.4; 1.5 without an image.
    float imageProportion() const;
    bool portraitMode() const;
    int currentPresetIndex() const { return m_currentPresetIndex; }
    void setCurrentPresetIndex(int index) { m_currentPresetIndex = index; }

    // prefix + "Controller" and prefix + "Model" in the root context.
    void registerInQml(QQmlEngine* engine, const QString& prefix);
    PresetsModel* model() const { return m_model; }

    // IPresetsController; empty for a preset without stored corrections.
    Orv::Dictionary presetParameters(const QString& name) const override;

    // The takeover of the earlier generations' presets, in the first run only.
    void importPresets();
    // For a subclass's legacy step.
    PresetConvertor& convertor() { return m_convertor; }
    const std::string& dynamicFilterKey() const { return m_dynamicFilterKey; }
    bool checkPresetFormat(const Orv::Dictionary& corrections, const QString& name) const;
    void importJSONPresets(const QUrl& url);
    void importLegacyPreset(const std::string& text);
    void importSplittedPresets(const QUrl& url);
    // Under the name, or the first free "name(n)".
    void addImportedPreset(const Orv::Dictionary& corrections, const QString& name);
    QStringList getPresetCategoryForMixpanel(int row) const;

    // The confirmed actions of the popups.
    void savePreset(const QString& name, bool withLocalAdjustments, const QVariant& category);
    void updatePreset(const QString& name, bool withLocalAdjustments);
    void deletePreset(const QString& name);
    Preset makeCustomPreset(const QString& name, bool withLocalAdjustments);

Q_SIGNALS:
    void imageProportionChanged();
    void customPresetUpdated(int id);

protected:
    // Takes over the oldest generation's presets. It runs inside this
    // constructor, before a subclass exists, and is given this base.
    using LegacyStep = std::function<bool(PresetsController&)>;
    PresetsController(const std::shared_ptr<vel::plugin::logic::IVelPlugin>& plugin,
                      const std::shared_ptr<IVelCorrectionController>& correctionController,
                      const std::shared_ptr<ui::history::HistoryCommandController>& history, QSettings& settings,
                      const std::shared_ptr<ui::common::MixpanelEventSender>& statistics,
                      const std::shared_ptr<ui::categories::IController>& categories,
                      LegacyStep legacyImportStep, ui::notification::Controller& notifications,
                      QObject* parent);

private:
    void writeRows(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void deleteRow(int row);
    void completeApply(const QString& name, const Orv::Dictionary& before);
    // The ids of the categories that exist; a missing one is left out.
    QList<int> categoryIds(const QStringList& names) const;
    ::common::db::ApplicationType applicationType() const;
    void sendSaveEvent(int action, const QString& name, const Orv::Dictionary& corrections);

    std::string m_dynamicFilterKey;
    PresetsModel* m_model = nullptr;
    std::shared_ptr<vel::plugin::logic::IProcessingEngine> m_engine;
    std::shared_ptr<vel::plugin::logic::IImageContainer> m_imageContainer;
    std::shared_ptr<vel::plugin::logic::ICoordinateConverter> m_coordinateConverter;
    std::shared_ptr<IVelCorrectionController> m_correctionController;
    std::shared_ptr<ui::history::HistoryCommandController> m_history;
    int m_currentPresetIndex = -1;
    QSettings& m_settings;
    std::shared_ptr<ui::common::MixpanelEventSender> m_statistics;
    const ::common::db::IController* m_database;
    std::shared_ptr<ui::categories::IController> m_categories;
    ui::notification::Controller& m_notifications;
    PresetConvertor m_convertor;
};

} // namespace ui::preset
