#pragma once

#include "quell/ProfilesModel.h"
#include "quell/ProfilesProxyModel.h"

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <memory>

class QQmlEngine;

namespace ui::categories {
class IController;
}
namespace ui::notification {
class Controller;
}
namespace ui::settings {
class ConfigQVariantPropertyController;
class Settings;
} // namespace ui::settings

namespace ui::quell {

// The suffix of noise-profile files, without the dot.
extern const QString kProfileFileSuffix;
// The per-user settings keys (no prefix) of the favourite and recently-used filters.
extern const QString kProfilesFavoriteKey;
extern const QString kProfilesRecentlyUsedKey;

// The list of known noise-profile files as the profile views see it: the
// view's filter, the imports of files and folders and the removal of rows.
// Files are listed where they lie; none is copied, moved or deleted.
class ProfilesController : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("settings/PropertyControllers.h")
    Q_PROPERTY(bool favorite READ favorite WRITE setFavorite NOTIFY favoriteChanged)
    Q_PROPERTY(bool recentlyUsed READ recentlyUsed WRITE setRecentlyUsed NOTIFY recentlyUsedChanged)
    Q_PROPERTY(QString nameFilter READ nameFilter WRITE setNameFilter NOTIFY nameFilterChanged)
    Q_PROPERTY(QAbstractItemModel* model READ proxyModel CONSTANT)
    // No profile is known yet, whatever the view's filter: the panel says so
    // and still offers to save one or to browse for profile files.
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)
    Q_PROPERTY(ui::settings::ConfigQVariantPropertyController* defaultProfileDialogPathHolder READ
                   defaultProfileDialogPathHolder CONSTANT)

public:
    ProfilesController(ui::settings::Settings& settings, const std::shared_ptr<ui::categories::IController>& categories,
                       ui::notification::Controller& notifications, QObject* parent = nullptr);
    ~ProfilesController() override;

    void registerContextProperty(QQmlEngine& engine, const QString& name);

    bool favorite() const { return filter.favorite; }
    void setFavorite(bool favorite);
    bool recentlyUsed() const { return filter.recentlyUsed; }
    void setRecentlyUsed(bool recentlyUsed);
    QString nameFilter() const { return filter.nameFilter; }
    void setNameFilter(const QString& nameFilter);
    QAbstractItemModel* proxyModel() { return &proxy; }
    bool empty() const { return model.rowCount() == 0; }

    Q_INVOKABLE void addCurrentFile(const QUrl& url);
    Q_INVOKABLE void addFiles(const QList<QUrl>& urls);
    Q_INVOKABLE void addFolder(const QUrl& url);
    // Asks first; row is a row of the proxy.
    Q_INVOKABLE void removeProfile(int row);
    Q_INVOKABLE void showProfilesWithCategory(const QVariant& categoryId);
    Q_INVOKABLE void reloadModel();

    void setLastUsedProfile(const QString& path);
    void removeAbsentProfile(const QString& path);
    QPointer<ProfilesModel> profilesModel();
    ui::settings::ConfigQVariantPropertyController* defaultProfileDialogPathHolder() const;
    void addFiles(const QList<QFileInfo>& files, const QList<int>& categoryIds);
    void createDefaultProfilesFolder() const;

Q_SIGNALS:
    void favoriteChanged(bool favorite);
    void recentlyUsedChanged(bool recentlyUsed);
    void nameFilterChanged(QString nameFilter);
    void emptyChanged();

private:
    void convertPreviousProfilesOnStart();
    // The source row whose path is exactly path; -1 when none.
    int sourceRowOf(const QString& path) const;
    int sourceRowOfId(int id) const;
    // Both ids, or none after the warning naming the second one.
    std::optional<QList<int>> defaultCategories(const char* secondName, const char* secondLabel) const;

    const QString defaultFolderUrl;
    ProfilesProxyModel::Filter filter;
    ProfilesModel model;
    ProfilesProxyModel proxy;
    ui::settings::Settings& settings;
    std::shared_ptr<ui::settings::ConfigQVariantPropertyController> pathHolder;
    std::shared_ptr<ui::categories::IController> categories;
    ui::notification::Controller& notifications;
};

} // namespace ui::quell
