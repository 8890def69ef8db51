#pragma once

#include "common/db/Types.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace common::db {

// The filter database. Reply operations return at once and later call their
// reply on the receiver's thread (never once the receiver is gone); the others
// wait for their task. A failure yields the operation's fallback: nullopt,
// false or an empty container. Must not be called from the database worker.
class IController {
public:
    template <typename T>
    using ListReply = std::function<void(std::optional<std::vector<T>>&&)>;
    using BoolReply = std::function<void(bool)>;
    using IdReply = std::function<void(std::optional<int>)>;

    virtual ~IController() = default;

    virtual void categories(ApplicationType type, QObject* receiver, ListReply<category::Data>&& reply) const = 0;
    virtual void updateCategory(const category::Data& category, QObject* receiver, BoolReply&& reply) const = 0;
    virtual void isOpened(QObject* receiver, BoolReply&& reply) const = 0;
    virtual void filters(ApplicationType type, QObject* receiver, ListReply<filter::Info>&& reply) const = 0;
    virtual void lastEdits(ApplicationType type, QObject* receiver, ListReply<lastEdit::Data>&& reply) const = 0;
    virtual void presets(ApplicationType type, QObject* receiver, ListReply<preset::Data>&& reply) const = 0;
    virtual void updatePreset(const preset::Data& preset, QObject* receiver, BoolReply&& reply) const = 0;
    virtual std::optional<category::Data> createCategory(ApplicationType type, const QString& name,
                                                         bool isFavorite) const = 0;
    virtual bool removeCategory(int id) const = 0;
    virtual void addProfile(QObject* receiver, const profile::Data& profile, IdReply&& reply) const = 0;
    virtual void removeProfile(QObject* receiver, int id, BoolReply&& reply) const = 0;
    virtual void updateProfile(QObject* receiver, const profile::Data& profile, BoolReply&& reply) const = 0;
    virtual void profiles(QObject* receiver, ListReply<profile::Data>&& reply) const = 0;
    virtual void categoriesProfiles(QObject* receiver, ListReply<profile::CategoriesProfile>&& reply) const = 0;
    virtual void updateFilter(const filter::Info& filter, QObject* receiver, BoolReply&& reply) const = 0;
    virtual std::optional<lastEdit::Data> createLastEdit(ApplicationType type, QDateTime creationDate,
                                                         const nlohmann::json& dictionary) const = 0;
    virtual void deleteLastEdit(QObject* receiver, int id, BoolReply&& reply) const = 0;
    virtual std::optional<preset::Data> addPreset(const preset::Data& preset, ApplicationType type) const = 0;
    virtual void deletePreset(int id, QObject* receiver, BoolReply&& reply) const = 0;
    // The explicit savepoint "SP": every operation until the matching
    // endTransaction is kept (commit) or discarded together.
    virtual bool beginTransaction() const = 0;
    virtual bool endTransaction(bool commit) const = 0;
    virtual void updateHiddenForAllCategories(bool hidden, int applicationId, QObject* receiver,
                                              BoolReply&& reply) const = 0;
    virtual std::set<std::string> presetNames(ApplicationType type, bool favoritesOnly) const = 0;
    virtual std::vector<std::pair<std::string, std::string>> filterNames(ApplicationType type,
                                                                         bool favoritesOnly) const = 0;
    // Whether the application had been launched before this process; asked
    // once, then cached.
    virtual bool isApplicationLaunched(ApplicationType type) const = 0;
    virtual bool setApplicationLaunched(ApplicationType type) const = 0;
    virtual std::optional<int> categoryId(ApplicationType type, const QString& name) const = 0;
    virtual bool markPresetFavorite(ApplicationType type, const QList<QVariant>& names) const = 0;
    virtual bool markFilterFavorite(ApplicationType type, const QList<QVariant>& engineKeys) const = 0;
};

} // namespace common::db
