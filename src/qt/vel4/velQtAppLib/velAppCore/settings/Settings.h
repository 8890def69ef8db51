#pragma once

#include "settings/AppWindowSettings.h"
#include "settings/PropertyControllers.h"

#include <QObject>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

class QQmlEngine;

namespace ui::settings {

inline const QString kPrefixedKeyFormat = QStringLiteral("%1/%2");

// The application's settings over one store: plain keys shared by the suite,
// keys prefixed with the application's name, and the property controllers
// through which the settings window edits values and commits them together.
class Settings : public QObject {
    Q_OBJECT
    Q_PROPERTY(ui::settings::SettingsPropertyController* languageController READ languageControllerPtr NOTIFY
                   languageControllerChanged)
    Q_PROPERTY(QString lastSaveDialogPath READ lastSaveDialogPath WRITE setLastSaveDialogPath NOTIFY
                   lastSaveDialogPathChanged)
    Q_PROPERTY(QString lastLoadDialogPath READ lastLoadDialogPath WRITE setLastLoadDialogPath NOTIFY
                   lastLoadDialogPathChanged)
    Q_PROPERTY(QUrl lastExportDialogPath READ lastExportDialogPath WRITE setLastExportDialogPath NOTIFY
                   lastExportDialogPathChanged)
    Q_PROPERTY(ui::settings::AppWindowSettings* appWindowSettings READ appWindowSettings CONSTANT)
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(QString organizationName READ organizationName CONSTANT)
    Q_PROPERTY(ui::settings::ConfigBoolPropertyController* uMaskController READ uMaskController CONSTANT)

public:
    enum Group { General = 0, Hdr = 1, QuellProfile = 2, OutSharp = 3, Export = 4, Workspace = 5, Advanced = 6 };
    Q_ENUM(Group)

    Settings(QSettings& store, QString prefix, QObject* parent = nullptr);
    ~Settings() override;

    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    QString prefixedKey(const QString& key) const;
    QVariant prefixedValue(const QString& key, const QVariant& defaultValue = QVariant()) const;
    // Stores the value and announces it, when it differs from the stored one.
    virtual void setValue(const QString& key, const QVariant& value);
    void setPrefixedValue(const QString& key, const QVariant& value);
    QVariant groupValue(const QString& group, const QString& key) const;
    void setGroupValue(const QString& group, const QString& key, const QVariant& value);

    // Registers a controller and loads it; the controller stays registered
    // until it is removed, or until this object ends.
    void addPropertyController(IPropertyController* controller, Group group);
    // For a controller that ends before this object.
    void removePropertyController(IPropertyController* controller);
    void registerInQml(QQmlEngine& engine, const QString& name);
    // The settings groups for QML ("Group" 1.0), which the views that select a tab import.
    static void registerGroupType();
    std::shared_ptr<SettingsPropertyController> makeLanguageController();

    AppWindowSettings* appWindowSettings() { return &windowSettings; }
    ConfigBoolPropertyController* uMaskController() const { return uMask.get(); }
    SettingsPropertyController* languageControllerPtr() const { return languageController.get(); }
    QString productName() const;
    QString organizationName() const;

    QString lastSaveDialogPath() const;
    QString lastLoadDialogPath() const;
    QUrl lastExportDialogPath() const;

    Q_INVOKABLE void resetAllSettingsToDefault();
    Q_INVOKABLE void resetSettings(ui::settings::Settings::Group group = General);
    Q_INVOKABLE void reloadSettings();
    Q_INVOKABLE virtual void saveSettings();
    Q_INVOKABLE bool getSectionCheckedState(const QString& sectionKey, bool defaultState) const;
    Q_INVOKABLE void setSectionCheckedState(const QString& sectionKey, bool state);
    Q_INVOKABLE QString path2NativeSeparators(const QString& path) const;
    Q_INVOKABLE QString toLocalPath(const QString& path) const;
    // The folder a dialog starts in, from a stored local path or file URL
    // text: that folder when it exists, else the folder of `otherwise` (a
    // folder's URL, or a file's, which may be still to be written) when that
    // exists, else the home folder. A dialog in a folder that is gone lists
    // another one under its name.
    Q_INVOKABLE QUrl toFolderUrl(const QString& path, const QUrl& otherwise = QUrl()) const;
    // The help menu's update check, on Qt's global thread pool.
    Q_INVOKABLE void checkForUpdateAsync();

public Q_SLOTS:
    void setLastSaveDialogPath(const QString& path);
    void setLastLoadDialogPath(const QString& path);
    void setLastExportDialogPath(const QUrl& url);

Q_SIGNALS:
    void languageControllerChanged();
    void showSmartLayerPopupChanged();
    void lastSaveDialogPathChanged(QString path);
    void lastLoadDialogPathChanged(QString path);
    void lastExportDialogPathChanged(QUrl url);
    void valueChanged(QString key, QVariant value);
    void settingsReseted();
    void settingsReloaded();
    void settingsSaved();
    void showPreferences(ui::settings::Settings::Group tabType = General);

private:
    QString dialogPath(const QString& key) const;
    void forEachController(void (IPropertyController::*operation)());

    QSettings& settings;
    QString prefix;
    std::shared_ptr<SettingsPropertyController> languageController;
    std::map<Group, std::vector<IPropertyController*>> controllers;
    std::shared_ptr<ConfigBoolPropertyController> gpuController;
    std::shared_ptr<ConfigBoolPropertyController> uMask;
    AppWindowSettings windowSettings;
};

// Settings that never write: what the window confirms stays in memory.
class ReadOnySettings : public Settings {
    Q_OBJECT

public:
    using Settings::Settings;
    void setValue(const QString& key, const QVariant& value) override;
};

} // namespace ui::settings
