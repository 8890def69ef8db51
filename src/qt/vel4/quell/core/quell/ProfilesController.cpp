/*
 * Manages the list of noise profile files: adding, removing, marking as used, and filtering for
 * the views. The source model holds the rows from the categories' database, and a proxy shows
 * those that pass the shared filter record, which the setters change and then hand to the proxy
 * whole. Rows that come from a view are proxy rows and must be mapped; inside, rows are found by
 * path or id. New files are listed under two categories found by name, and without both of them
 * nothing is added.
 */
#include "quell/ProfilesController.h"

#include "categories/IController.h"
#include "common/ApplicationConfiguration.h"
#include "notification/Controller.h"
#include "settings/PropertyControllers.h"
#include "settings/Settings.h"

#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include <orvengine/QuellProfile.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <utility>

namespace ui::quell {

const QString kProfileFileSuffix = QStringLiteral("quell");
const QString kProfilesFavoriteKey = QStringLiteral("profilesFavorite");
const QString kProfilesRecentlyUsedKey = QStringLiteral("profilesRecently");

namespace {

// The leading space is part of the name that findCategory() is asked for.
const QString kAllPersonal = QStringLiteral(" All Personal");
const QString kCustom = QStringLiteral("Custom");
const QString kImported = QStringLiteral("Imported");
const QString kDialogPathKey = QStringLiteral("defaultProfileDialogPath");

QString profilesFolderUrl()
{
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                               QStringLiteral("/Profiles"))
        .toString();
}

// The text is looked up in the context of another class, so its translation must exist there;
// otherwise the English text is shown. Callers fill in %1 after the lookup, because the key is the
// text with the placeholder.
QString notificationText(const char* text)
{
    return QCoreApplication::translate("ui::notification::Controller", text);
}

QString trController(const char* text)
{
    return QCoreApplication::translate("ui::quell::ProfilesController", text);
}

} // namespace

// Needs a valid categories object, whose database is read while the members are built. The two
// filter switches come back from the global settings; the name filter starts empty.
ProfilesController::ProfilesController(ui::settings::Settings& settings,
                                       const std::shared_ptr<ui::categories::IController>& categories,
                                       ui::notification::Controller& notifications, QObject* parent)
    : QObject(parent),
      defaultFolderUrl(profilesFolderUrl()),
      filter{ui::common::globalSettings().value(kProfilesFavoriteKey, false).toBool(),
             ui::common::globalSettings().value(kProfilesRecentlyUsedKey, false).toBool(),
             {},
             QString()},
      model(categories->database()),
      proxy(filter, parent),
      settings(settings),
      pathHolder(std::make_shared<ui::settings::ConfigQVariantPropertyController>(settings, kDialogPathKey, true,
                                                                                  QVariant(defaultFolderUrl))),
      categories(categories),
      notifications(notifications)
{
    proxy.setSourceModel(&model);
    connect(&model, &ProfilesModel::countChanged, &proxy, &ProfilesProxyModel::invalidate);
    // The lambda keeps the previous state between calls, so emptyChanged goes out only when the
    // list becomes empty or stops being so: from 0 to 3 rows it is sent, from 3 to 5 it is not.
    connect(&model, &ProfilesModel::countChanged, this, [this, wasEmpty = empty()]() mutable {
        if (std::exchange(wasEmpty, empty()) != empty())
            Q_EMIT emptyChanged();
    });
    connect(categories.get(), &ui::categories::IController::categoryDeleted, &model, &ProfilesModel::categoryDeleted);
    connect(categories.get(), &ui::categories::IController::copyCategoriesInfoRequested, this,
            [this](int from, int to) { model.copyCategoryProfiles(from, to); });

    // The settings get a plain pointer while the holder stays owned here, so the destructor has to
    // take it out again.
    settings.addPropertyController(pathHolder.get(), ui::settings::Settings::QuellProfile);
    // Only the default folder is created; a folder the user chose is left as it is.
    if (settings.value(kDialogPathKey, defaultFolderUrl).toString() == defaultFolderUrl)
        createDefaultProfilesFolder();

    // The member is named through this-> because the constructor's parameter has the same name and
    // is not captured.
    connect(categories.get(), &ui::categories::IController::currentCategoryIdChanged, this,
            [this] { showProfilesWithCategory(this->categories->currentCategoryId()); });
    // The signal reports later changes only, so the category that is already current is applied by
    // hand.
    showProfilesWithCategory(categories->currentCategoryId());

    // Once per start: every import adds the previous generation's rows anew,
    // and the categories reload whenever the user edits them.
    if (categories->isLoaded())
        convertPreviousProfilesOnStart();
    else
        connect(
            categories.get(), &ui::categories::IController::categoriesReloaded, &model,
            [this] { convertPreviousProfilesOnStart(); }, Qt::SingleShotConnection);
}

ProfilesController::~ProfilesController()
{
    // The settings outlive the holder.
    settings.removePropertyController(pathHolder.get());
}

void ProfilesController::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}

// mkpath() also creates missing parent folders. A failure is logged and the controller works on
// without the folder.
void ProfilesController::createDefaultProfilesFolder() const
{
    const QDir folder(QUrl(defaultFolderUrl).toLocalFile());
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath()))
        qCritical().noquote() << "cant create dir: " + folder.absolutePath();
}

// Gives the ids of " All Personal" and of the named second category, or nothing if either is
// missing: 3 and 7 give {3, 7}, while 3 and -1 give no list. Callers then add nothing, so no
// profile ends up in just one of the two. The label is used for the log only.
std::optional<QList<int>> ProfilesController::defaultCategories(const char* secondName, const char* secondLabel) const
{
    const int allId = categories->findCategory(kAllPersonal);
    const int secondId = categories->findCategory(QString::fromLatin1(secondName));
    if (allId < 0 || secondId < 0) {
        qWarning().noquote() << "Failed to find default categories! allProfilesId" << allId << secondLabel << secondId;
        return std::nullopt;
    }
    return QList<int>{allId, secondId};
}

void ProfilesController::convertPreviousProfilesOnStart()
{
    if (const auto ids = defaultCategories("Custom", "; or customId"))
        model.convertVel6QuellProfilesToVel7(*ids);
}

// Lists one file under the personal and custom categories. The user is told only when the model
// has taken it; a refusal goes to the log.
void ProfilesController::addCurrentFile(const QUrl& url)
{
    const auto ids = defaultCategories("Custom", "; or customId");
    if (!ids)
        return;
    if (model.add(url.toLocalFile(), *ids, true))
        notifications.showNotification(ui::notification::Model::Info,
                                       notificationText("%1 successfully saved").arg(url.fileName()));
    else
        qWarning().noquote() << "Custom profile " + url.toString() + " was not added!";
}

void ProfilesController::addFiles(const QList<QUrl>& urls)
{
    QList<QFileInfo> files;
    for (const QUrl& url : urls) {
        const QFileInfo file(url.toLocalFile());
        // suffix() is the part after the last dot and the comparison is case-sensitive:
        // "a.b.quell" passes, "a.QUELL" is left out without a message.
        if (file.suffix() == kProfileFileSuffix)
            files.append(file);
    }
    if (const auto ids = defaultCategories("Imported", "; or importedId"))
        addFiles(files, *ids);
}

// Takes the files directly in the folder; subfolders are not searched.
void ProfilesController::addFolder(const QUrl& url)
{
    const QFileInfo folderInfo(url.toLocalFile());
    if (!folderInfo.isDir())
        return;
    const QDir folder(folderInfo.absoluteFilePath());
    QList<QFileInfo> files;
    for (const QString& name : folder.entryList({QStringLiteral("*.%1").arg(kProfileFileSuffix)}, QDir::Files, QDir::Unsorted))
        files.append(QFileInfo(folder, name));
    if (const auto ids = defaultCategories("Imported", "; or importedId"))
        addFiles(files, *ids);
}

// Adds each file on its own, so one bad file does not stop the rest. Names of refused and already
// listed files are collected and shown at the end, in at most one popup for each kind; the reason
// for a refusal appears only in the log.
void ProfilesController::addFiles(const QList<QFileInfo>& files, const QList<int>& categoryIds)
{
    QStringList duplicates;
    QStringList refused;
    for (const QFileInfo& file : files) {
        if (!file.isFile())
            continue;
        // Files come from outside: only whole profiles are listed.
        Orv::QuellProfile profile;
        std::string reason;
        const std::string path = file.absoluteFilePath().toUtf8().toStdString();
        if (Orv::ReadQuellProfile(path, profile, &reason) != Orv::kQuellProfileOk) {
            refused.append(file.fileName());
            qWarning().noquote() << "Not a noise profile, not added: " + file.absoluteFilePath() + " ("
                                 << QString::fromStdString(reason) << ")";
            continue;
        }
        // A false result is taken to mean that the path is already listed.
        if (!model.add(file.absoluteFilePath(), categoryIds, false)) {
            duplicates.append(file.fileName());
            qDebug().noquote() << "file " + file.absoluteFilePath() + "already present!";
        }
    }
    const char* context = "ui::preset::PresetsController";
    const auto warn = [context](const QString& message, const QStringList& names) {
        ui::velControls::PopupController::instance().showPopup(
            new ui::velControls::PopupContent(QCoreApplication::translate(context, "Warning"), message,
                                              names.join('\n'), {QCoreApplication::translate(context, "OK")}, false));
    };
    if (!refused.isEmpty())
        warn(trController("File(s) listed below are not noise profiles and were not added:"), refused);
    if (!duplicates.isEmpty())
        warn(trController("Profile(s) listed below already exist and won`t be added again to avoid duplicates:"),
             duplicates);
}

// Asks before removing a profile from the list. The row is looked up again when the user agrees,
// so the list may change in the meantime.
void ProfilesController::removeProfile(int row)
{
    // The view counts the filtered rows; used on the source model directly, its number could name
    // a different profile.
    const QModelIndex sourceIndex = proxy.mapToSource(proxy.index(row, 0));
    if (!sourceIndex.isValid()) {
        qWarning() << "Index to remove not in model range";
        return;
    }
    // By id: the rows may reload while the question waits.
    const int id = sourceIndex.data(ProfilesModel::IdRole).toInt();
    // The name is the file's.
    const QString question = ui::velControls::PopupContent::richTextOf(
        trController("Would you like to remove %1 from the profiles list?")
            .arg(sourceIndex.data(ProfilesModel::FileNameRole).toString()));
    // The model is a member, so a null guard also means that this controller is gone. It has to be
    // tested before anything is reached through this.
    auto onYes = [this, guard = QPointer<ProfilesModel>(&model), id](const ui::velControls::PopupContent*) {
        if (!guard)
            return;
        const int current = sourceRowOfId(id);
        if (current < 0)
            return;
        const QModelIndex index = model.index(current, 0);
        // Read before the removal, after which the index no longer names this row.
        const QString name = QFileInfo(index.data(ProfilesModel::PathRole).toString()).fileName();
        model.remove(index);
        notifications.showNotification(ui::notification::Model::Info,
                                       notificationText("%1 successfully removed").arg(name));
    };
    ui::velControls::PopupController::instance().showPopup(new ui::velControls::PopupContent(
        ui::velControls::PopupContent::SimplePopup, trController("Warning"), question, QString(),
        {trController("Yes"), trController("No")}, {onYes}, false));
}

// A value that is invalid or cannot become a number means no category, held as an empty optional
// rather than as some id. An unchanged category returns early and spares the proxy a new filter.
void ProfilesController::showProfilesWithCategory(const QVariant& categoryId)
{
    std::optional<int> category;
    if (categoryId.canConvert<int>() && categoryId.isValid())
        category = categoryId.toInt();
    if (category == filter.categoryId)
        return;
    filter.categoryId = category;
    proxy.setFilter(filter);
}

// The proxy has the new filter and the setting is stored before the signal goes out, so a listener
// finds both up to date. An unchanged value sends no signal.
void ProfilesController::setFavorite(bool favorite)
{
    if (favorite == filter.favorite)
        return;
    filter.favorite = favorite;
    ui::common::globalSettings().setValue(kProfilesFavoriteKey, favorite);
    proxy.setFilter(filter);
    Q_EMIT favoriteChanged(favorite);
}

void ProfilesController::setRecentlyUsed(bool recentlyUsed)
{
    if (recentlyUsed == filter.recentlyUsed)
        return;
    filter.recentlyUsed = recentlyUsed;
    ui::common::globalSettings().setValue(kProfilesRecentlyUsedKey, recentlyUsed);
    proxy.setFilter(filter);
    Q_EMIT recentlyUsedChanged(recentlyUsed);
}

// Unlike the two switches, the name filter is not written to the settings and lasts only as long
// as this controller.
void ProfilesController::setNameFilter(const QString& nameFilter)
{
    if (nameFilter == filter.nameFilter)
        return;
    filter.nameFilter = nameFilter;
    proxy.setFilter(filter);
    Q_EMIT nameFilterChanged(nameFilter);
}

void ProfilesController::reloadModel()
{
    model.updateModel();
}

// Source row of the first profile with exactly this path, or -1. Case counts, and the same file
// written in another way is not found.
int ProfilesController::sourceRowOf(const QString& path) const
{
    const QModelIndexList hits =
        model.match(model.index(0, 0), ProfilesModel::PathRole, path, 1, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return hits.isEmpty() ? -1 : hits.first().row();
}

// Ids stay usable across a reload where row numbers may not, hence the search through the rows at
// the time of use. Gives -1 when the profile is no longer listed.
int ProfilesController::sourceRowOfId(int id) const
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, 0).data(ProfilesModel::IdRole).toInt() == id)
            return row;
    return -1;
}

// Called after the user has agreed to drop a file that could not be read. The row may have gone
// since the question was asked, and then there is nothing left to do.
void ProfilesController::removeAbsentProfile(const QString& path)
{
    const int row = sourceRowOf(path);
    if (row < 0) {
        qDebug() << ": The path was not found in the model";
        return;
    }
    model.remove(model.index(row, 0));
}

// Stamps the profile with the present time in UTC, so stamps keep their order across time zone and
// daylight saving changes. An unlisted path is logged and ignored.
void ProfilesController::setLastUsedProfile(const QString& path)
{
    const int row = sourceRowOf(path);
    if (row < 0) {
        qWarning().noquote() << QString(Q_FUNC_INFO) + ": The path was not found in the model";
        return;
    }
    model.setData(model.index(row, 0), QDateTime::currentDateTimeUtc(), ProfilesModel::LastUseTimeRole);
}

// The pointer becomes null when the model goes with this controller, so holders test it before
// use.
QPointer<ProfilesModel> ProfilesController::profilesModel()
{
    return &model;
}

// The holder stays owned by this controller; callers must neither delete it nor keep it longer
// than the controller lives.
ui::settings::ConfigQVariantPropertyController* ProfilesController::defaultProfileDialogPathHolder() const
{
    return pathHolder.get();
}

} // namespace ui::quell
