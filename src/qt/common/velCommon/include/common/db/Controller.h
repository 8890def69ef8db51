#pragma once

#include "common/db/IController.h"
#include "common/db/Restoration.h"

#include <memory>

namespace common::db {

// The database file, in the per-user data folder and in the installation
// folder; every backup's name begins with it.
extern const QString kDatabaseFileName;
// Suffix of a backup of a file that passed the integrity check, and of one
// that failed it.
extern const QString kBackupSuffix;
extern const QString kFailedCheckBackupSuffix;
// Id of a dynamic filter's preset: %1 the filter's engine key, %2 the
// preset's stored name.
extern const QString kFilterPresetIdFormat;
// Member of a dynamic filter's scheme that holds the filter's icon address.
extern const QString kIconUrlKey;
// Base name and extension of the previous generation's noise-profile
// database; the base name also names the connection opened on it.
extern const QString kLegacyProfilesName;
extern const QString kLegacyProfilesExtension;

// The filter database of this process. One worker thread opens the per-user
// "data.db" (copied from the installation folder on the first start, replaced
// by a backup when damaged) and runs every statement, one operation at a
// time, in call order.
class Controller final : public IController {
public:
    // databaseFolder holds the per-user file, installationFolder the shipped one.
    Controller(const QString& databaseFolder, const QString& installationFolder);
    // Closes the database on the worker, after every queued operation.
    ~Controller() override;
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    void categories(ApplicationType type, QObject* receiver, ListReply<category::Data>&& reply) const override;
    void updateCategory(const category::Data& category, QObject* receiver, BoolReply&& reply) const override;
    void isOpened(QObject* receiver, BoolReply&& reply) const override;
    void filters(ApplicationType type, QObject* receiver, ListReply<filter::Info>&& reply) const override;
    void lastEdits(ApplicationType type, QObject* receiver, ListReply<lastEdit::Data>&& reply) const override;
    void presets(ApplicationType type, QObject* receiver, ListReply<preset::Data>&& reply) const override;
    void updatePreset(const preset::Data& preset, QObject* receiver, BoolReply&& reply) const override;
    std::optional<category::Data> createCategory(ApplicationType type, const QString& name,
                                                 bool isFavorite) const override;
    bool removeCategory(int id) const override;
    void addProfile(QObject* receiver, const profile::Data& profile, IdReply&& reply) const override;
    void removeProfile(QObject* receiver, int id, BoolReply&& reply) const override;
    void updateProfile(QObject* receiver, const profile::Data& profile, BoolReply&& reply) const override;
    void profiles(QObject* receiver, ListReply<profile::Data>&& reply) const override;
    void categoriesProfiles(QObject* receiver, ListReply<profile::CategoriesProfile>&& reply) const override;
    void updateFilter(const filter::Info& filter, QObject* receiver, BoolReply&& reply) const override;
    std::optional<lastEdit::Data> createLastEdit(ApplicationType type, QDateTime creationDate,
                                                 const nlohmann::json& dictionary) const override;
    void deleteLastEdit(QObject* receiver, int id, BoolReply&& reply) const override;
    std::optional<preset::Data> addPreset(const preset::Data& preset, ApplicationType type) const override;
    void deletePreset(int id, QObject* receiver, BoolReply&& reply) const override;
    bool beginTransaction() const override;
    bool endTransaction(bool commit) const override;
    void updateHiddenForAllCategories(bool hidden, int applicationId, QObject* receiver,
                                      BoolReply&& reply) const override;
    std::set<std::string> presetNames(ApplicationType type, bool favoritesOnly) const override;
    std::vector<std::pair<std::string, std::string>> filterNames(ApplicationType type,
                                                                 bool favoritesOnly) const override;
    bool isApplicationLaunched(ApplicationType type) const override;
    bool setApplicationLaunched(ApplicationType type) const override;
    std::optional<int> categoryId(ApplicationType type, const QString& name) const override;
    bool markPresetFavorite(ApplicationType type, const QList<QVariant>& names) const override;
    bool markFilterFavorite(ApplicationType type, const QList<QVariant>& engineKeys) const override;

    // Waits for the opening: what it replaced, when the file was damaged.
    std::optional<Restoration> restoration() const;

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace common::db
