/*
 * Reads and writes one QSettings store for the application and QML, and drives the registered
 * controllers as a unit. Writes made by its own methods, including prefixed, grouped and dialog
 * path ones, end in the virtual setValue, which skips equal values and announces the others.
 * Controllers are held by plain pointer per group: adding one loads it, saving confirms and stores
 * it, and reloading or resetting changes only its value in memory. A controller that ends earlier
 * than this object must be removed first.
 */
#include "settings/Settings.h"

#include "common/ApplicationConfiguration.h"
#include "common/CheckForUpdate.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QThreadPool>
#include <common/Languages.h>
#include <vuz/SystemUtils.h>

namespace ui::settings {

namespace {

const QString kLanguageKey = QStringLiteral("currentLanguage");
const QString kEnableGpuKey = QStringLiteral("enableGPU");
const QString kUMaskKey = QStringLiteral("uMaskToggleVisible");
const QString kLastSaveDialogPathKey = QStringLiteral("lastSaveDialogPath");
const QString kLastLoadDialogPathKey = QStringLiteral("lastLoadDialogPath");
const QString kLastExportDialogPathKey = QStringLiteral("lastExportDialogPath");
// Counted from 0, so this is the second entry of kLanguages.
constexpr int kDefaultLanguageRow = 1;

std::unique_ptr<SettingsPropertyModel> makeLanguageModel()
{
    auto model = std::make_unique<SettingsPropertyModel>();
    QList<SettingsPropertyModel::Row> rows;
    // The controller stores a row number, so the order of kLanguages is part of the stored format:
    // a new language belongs at the end.
    for (const auto& [code, name] : ::common::kLanguages)
        rows.append({name, code});
    model->appendRows(rows);
    return model;
}

} // namespace

// The controllers receive this object while it is still being built. The uMask controller already
// calls value() from its constructor, which works because the store reference is declared, and so
// set, before it.
Settings::Settings(QSettings& store, QString prefix_, QObject* parent)
    : QObject(parent), settings(store), prefix(std::move(prefix_)),
      languageController(makeLanguageController()),
      uMask(std::make_shared<ConfigBoolPropertyController>(*this, kUMaskKey, true, false)), windowSettings(store)
{
    addPropertyController(languageController.get(), General);
    addPropertyController(uMask.get(), General);
    gpuController = std::make_shared<ConfigBoolPropertyController>(*this, kEnableGpuKey, true, false);
    addPropertyController(gpuController.get(), General);
}

Settings::~Settings() = default;

std::shared_ptr<SettingsPropertyController> Settings::makeLanguageController()
{
    // The last argument makes the language not resettable, so resetting all settings keeps it. The
    // new controller is not registered here and shows the default row until it is loaded.
    return std::make_shared<SettingsPropertyController>(*this, makeLanguageModel(), kDefaultLanguageRow,
                                                        kLanguageKey, false);
}

QVariant Settings::value(const QString& key, const QVariant& defaultValue) const
{
    return settings.value(key, defaultValue);
}

QString Settings::prefixedKey(const QString& key) const
{
    // Both places are filled in one pass, so a "%1" inside the prefix is left alone. Prefix "App"
    // and key "panel" give "App/panel", which QSettings treats as key "panel" in group "App".
    return kPrefixedKeyFormat.arg(prefix, key);
}

QVariant Settings::prefixedValue(const QString& key, const QVariant& defaultValue) const
{
    return value(prefixedKey(key), defaultValue);
}

void Settings::setValue(const QString& key, const QVariant& newValue)
{
    // A missing key reads as an invalid QVariant, so storing an invalid value under it writes
    // nothing.
    if (settings.value(key) == newValue)
        return;
    settings.setValue(key, newValue);
    Q_EMIT valueChanged(key, newValue);
}

void Settings::setPrefixedValue(const QString& key, const QVariant& newValue)
{
    setValue(prefixedKey(key), newValue);
}

QVariant Settings::groupValue(const QString& group, const QString& key) const
{
    settings.beginGroup(group);
    // A missing key yields false here, not an invalid value as value() does by default.
    const QVariant result = settings.value(key, false);
    settings.endGroup();
    return result;
}

void Settings::setGroupValue(const QString& group, const QString& key, const QVariant& newValue)
{
    // The open group applies to the whole store, so the comparison and the write in setValue both
    // use the key inside it. The announced key comes without the group.
    settings.beginGroup(group);
    setValue(key, newValue);
    settings.endGroup();
}

void Settings::addPropertyController(IPropertyController* controller, Group group)
{
    controllers[group].push_back(controller);
    controller->load();
}

void Settings::removePropertyController(IPropertyController* controller)
{
    // Drops every entry of the controller in all groups; one that was never added is simply not
    // found.
    for (auto& [group, list] : controllers)
        std::erase(list, controller);
}

void Settings::registerInQml(QQmlEngine& engine, const QString& name)
{
    // The QML context takes no ownership, so both objects have to live as long as QML uses these
    // names.
    engine.rootContext()->setContextProperty(name, this);
    engine.rootContext()->setContextProperty(QStringLiteral("GPUController"), gpuController.get());
    registerGroupType();
}

void Settings::registerGroupType()
{
    // QML gets only the enum values from this type, such as Group.Hdr.
    qmlRegisterUncreatableType<Settings>("Group", 1, 0, "Group", QStringLiteral("Can not create %1 in QML").arg("Group"));
}

QString Settings::productName() const
{
    return ui::common::kProductName;
}

QString Settings::organizationName() const
{
    return QString::fromUtf8(vuz::kMakerFolder);
}

QString Settings::dialogPath(const QString& key) const
{
    const QString stored = value(key).toString();
    // An empty stored path counts as none, so it also leads to the pictures folder.
    return stored.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) : stored;
}

QString Settings::lastSaveDialogPath() const
{
    return dialogPath(kLastSaveDialogPathKey);
}

QString Settings::lastLoadDialogPath() const
{
    return dialogPath(kLastLoadDialogPathKey);
}

QUrl Settings::lastExportDialogPath() const
{
    return QUrl::fromLocalFile(
        value(kLastExportDialogPathKey, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .toString());
}

void Settings::setLastSaveDialogPath(const QString& path)
{
    // The getter includes the fallback: with nothing stored, setting the pictures folder counts as
    // no change and writes nothing.
    if (lastSaveDialogPath() == path)
        return;
    setValue(kLastSaveDialogPathKey, path);
    Q_EMIT lastSaveDialogPathChanged(path);
}

void Settings::setLastLoadDialogPath(const QString& path)
{
    if (lastLoadDialogPath() == path)
        return;
    setValue(kLastLoadDialogPathKey, path);
    Q_EMIT lastLoadDialogPathChanged(path);
}

void Settings::setLastExportDialogPath(const QUrl& url)
{
    if (lastExportDialogPath() == url)
        return;
    // Kept as a local path, the form from which the getter builds its URL.
    setValue(kLastExportDialogPathKey, url.toLocalFile());
    Q_EMIT lastExportDialogPathChanged(url);
}

// The operations emit signals, so a directly connected slot must not add or remove controllers:
// that would change the list being walked.
void Settings::forEachController(void (IPropertyController::*operation)())
{
    for (auto& [group, list] : controllers) {
        for (IPropertyController* controller : list)
            (controller->*operation)();
    }
}

void Settings::resetAllSettingsToDefault()
{
    forEachController(&IPropertyController::resetToDefault);
    Q_EMIT settingsReseted();
}

void Settings::resetSettings(Group group)
{
    if (const auto found = controllers.find(group); found != controllers.end()) {
        for (IPropertyController* controller : found->second)
            controller->resetToDefault();
    }
    // Sent even when the group has no controllers.
    Q_EMIT settingsReseted();
}

void Settings::reloadSettings()
{
    // Goes back to the confirmed values in memory; the store is not read again.
    forEachController(&IPropertyController::revert);
    Q_EMIT settingsReloaded();
}

void Settings::saveSettings()
{
    for (auto& [group, list] : controllers) {
        for (IPropertyController* controller : list) {
            // The confirmed signal goes out before the store is written, so a directly connected
            // slot should take the new value from the signal, not from the store.
            controller->confirm();
            controller->save();
        }
    }
    Q_EMIT settingsSaved();
}

bool Settings::getSectionCheckedState(const QString& sectionKey, bool defaultState) const
{
    return prefixedValue(sectionKey, defaultState).toBool();
}

void Settings::setSectionCheckedState(const QString& sectionKey, bool state)
{
    setPrefixedValue(sectionKey, state);
}

QString Settings::path2NativeSeparators(const QString& path) const
{
    return QDir::toNativeSeparators(path);
}

QString Settings::toLocalPath(const QString& path) const
{
    const QString local = QUrl(path, QUrl::TolerantMode).toLocalFile();
    if (!local.isEmpty())
        return local;
    return QUrl::fromLocalFile(path).toLocalFile();
}

QUrl Settings::toFolderUrl(const QString& path, const QUrl& otherwise) const
{
    const QFileInfo stored(toLocalPath(path));
    if (!path.isEmpty() && stored.isDir())
        return QUrl::fromLocalFile(stored.absoluteFilePath());
    const QFileInfo other(otherwise.toLocalFile());
    if (other.isDir())
        return QUrl::fromLocalFile(other.absoluteFilePath());
    // A file, or a result not written yet (a merge's): the folder it is in.
    if (!otherwise.toLocalFile().isEmpty() && QFileInfo(other.absolutePath()).isDir())
        return QUrl::fromLocalFile(other.absolutePath());
    return QUrl::fromLocalFile(QDir::homePath());
}

void Settings::checkForUpdateAsync()
{
    // The task captures nothing, so it does not depend on this object still existing.
    QThreadPool::globalInstance()->start([] { ui::checkForUpdate(true); });
}

// The other writing methods of Settings go through this one, so overriding it alone stops them
// all; valueChanged is not sent either.
void ReadOnySettings::setValue(const QString&, const QVariant&) {}

} // namespace ui::settings
