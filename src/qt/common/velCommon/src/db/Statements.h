/*
 * Declares the reads and writes for categories, profiles, last edits, presets and filters as free
 * functions that work on the connection passed in. Updates and deletes report a bool, while
 * inserts mostly hand back a record. Loading profiles takes two steps, since readProfiles needs
 * the result of readCategoriesProfiles. openSavepoint and closeSavepoint bracket a group of
 * statements.
 */
#pragma once

#include "common/db/Types.h"

#include <QList>
#include <QSqlDatabase>
#include <QVariant>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The statement bodies of the controller's operations. They run on the
// database worker, throw std::runtime_error (or a JSON error) on failure and
// never catch: the controller's savepoint wrapper undoes and reports.
namespace common::db {

// An empty optional and an empty vector are different results, so test the optional before looking
// at the size.
std::optional<std::vector<category::Data>> readCategories(const QSqlDatabase& db, ApplicationType type);
std::optional<int> readCategoryId(const QSqlDatabase& db, ApplicationType type, const QString& name);
category::Data insertCategory(const QSqlDatabase& db, const QString& name, ApplicationType type, bool isFavorite);
bool updateCategoryRecord(const QSqlDatabase& db, const category::Data& category);
bool deleteCategory(const QSqlDatabase& db, int id);
// Both trailing arguments convert silently: a swapped call with (3, true) compiles and arrives as
// hidden = true, applicationId = 1.
bool updateHiddenForAll(const QSqlDatabase& db, bool hidden, int applicationId);

std::optional<std::vector<profile::CategoriesProfile>> readCategoriesProfiles(const QSqlDatabase& db);
// Takes the optional from readCategoriesProfiles as it is, so a missing value is passed on without
// unwrapping.
std::optional<std::vector<profile::Data>>
readProfiles(const QSqlDatabase& db, const std::optional<std::vector<profile::CategoriesProfile>>& links);
// Gives back an int only, unlike insertCategory, insertLastEdit and insertPreset, which return a
// whole record.
int insertProfile(const QSqlDatabase& db, const profile::Data& profile);
bool updateProfileRecord(const QSqlDatabase& db, const profile::Data& profile);
bool deleteProfile(const QSqlDatabase& db, int id);

bool readApplicationLaunched(const QSqlDatabase& db, ApplicationType type);
bool insertApplicationLaunched(const QSqlDatabase& db, ApplicationType type);

std::optional<std::vector<lastEdit::Data>> readLastEdits(const QSqlDatabase& db, ApplicationType type);
lastEdit::Data insertLastEdit(const QSqlDatabase& db, const QDateTime& creationDate, const nlohmann::json& dictionary,
                              ApplicationType type);
bool deleteLastEditRecord(const QSqlDatabase& db, int id);

std::optional<std::vector<preset::Data>> readPresets(const QSqlDatabase& db, ApplicationType type);
preset::Data insertPreset(const QSqlDatabase& db, const preset::Data& preset, ApplicationType type);
bool updatePresetRecord(const QSqlDatabase& db, const preset::Data& preset);
bool deletePresetRecord(const QSqlDatabase& db, int id);
// The set drops duplicates and sorts by byte value, so the order of the rows is lost.
std::set<std::string> readPresetNames(const QSqlDatabase& db, ApplicationType type, bool favoritesOnly);

std::optional<std::vector<filter::Info>> readFilters(const QSqlDatabase& db, ApplicationType type);
// The parameter sets of one filter; empty (and logged) when they cannot be read.
std::vector<filter::PresetInfo> fetchPresets(const QSqlDatabase& db, int dynamicFilterId, const QString& engineKey);
bool updateFilterRecord(const QSqlDatabase& db, const filter::Info& filter);
// Unlike readPresetNames, the vector of pairs can hold duplicates and keeps the order in which
// they were added.
std::vector<std::pair<std::string, std::string>> readFilterNames(const QSqlDatabase& db, ApplicationType type,
                                                                 bool favoritesOnly);

// The favourite-marking statements; the only texts updateWithNameAndAppId runs.
enum class FavoriteStatement { Presets, Filters };
bool updateWithNameAndAppId(const QSqlDatabase& db, FavoriteStatement statement, const QList<QVariant>& names,
                            ApplicationType type);

bool openSavepoint(const QSqlDatabase& db);
// The flag carries the outcome, so the same call ends the savepoint after success and after
// failure.
bool closeSavepoint(const QSqlDatabase& db, bool commit);

} // namespace common::db
