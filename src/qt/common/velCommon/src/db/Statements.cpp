/*
 * Turns database rows into the application's records and back, for categories, profiles, last
 * edits, presets and filters. The reads of presets and filters walk the parents and their category
 * links side by side, while updates of linked records write the parent row, delete its links and
 * insert the listed ones anew. A failing statement surfaces as an exception rather than as a false
 * or empty result, except where fetchPresets catches it. The record functions open no transaction
 * themselves, so a caller that needs several statements to succeed or fail together brackets them
 * with openSavepoint and closeSavepoint.
 */
#include "db/Statements.h"

#include "common/db/Controller.h"
#include "common/db/DbUtils.h"
#include "common/db/Transaction.h"
#include "db/DictionaryParser.h"
#include "db/NativeQuery.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QSqlRecord>
#include <exception>

namespace common::db {

// The engine key fills the first place and the stored name the second: "blur" and "Soft" give
// "FILTER[blur]Soft".
const QString kFilterPresetIdFormat = QStringLiteral("FILTER[%1]%2");
const QString kIconUrlKey = QStringLiteral("iconUrl");

namespace {

// Columns are read by name; each name is resolved once per read, not per row.
class Columns {
public:
    explicit Columns(const QSqlQuery& query) : m_record(query.record()) {}
    int operator[](const char* name) const { return m_record.indexOf(name); }

private:
    QSqlRecord m_record;
};

// The driver delivers integer columns as qlonglong; reading that type directly
// skips the generic conversion that toInt() runs on every value.
int toInt(const QVariant& column)
{
    return static_cast<int>(column.toLongLong());
}

// Forward-only has to be set before the query runs. Rows already passed then need not be kept, but
// they can be walked only once, with next().
QSqlQuery newQuery(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    return query;
}

// Compact text, UTF-8 unescaped; a string that is not valid UTF-8 throws.
std::string toJsonText(const nlohmann::json& value)
{
    return value.dump();
}

// Throws on anything that is not JSON, and so on a NULL column too, which arrives here as an empty
// string.
nlohmann::json parseJson(const QVariant& column)
{
    const QByteArray text = column.toString().toUtf8();
    return nlohmann::json::parse(text.constBegin(), text.constEnd());
}

// A stored number other than Custom reads as Vel, so an unknown one never gets into a record as an
// invalid enumerator.
category::Type toCategoryType(const QVariant& column)
{
    const int value = column.toInt();
    return value == category::Custom ? category::Custom : category::Vel;
}

// Takes a plain int because readPresets gets the source from a NativeQuery and not as a QVariant.
// Unknown numbers fall back to Vel here as well.
preset::Type toPresetType(int value)
{
    switch (value) {
    case preset::Custom:
        return preset::Custom;
    case preset::Imported:
        return preset::Imported;
    default:
        return preset::Vel;
    }
}

// The stored name is itself the key of the translation. translate() returns the key when no loaded
// translation has it, so such a name is shown untranslated.
QString translated(const char* context, const QString& storedName)
{
    const QByteArray source = storedName.toLocal8Bit();
    return QCoreApplication::translate(context, source.constData());
}

// The two columns of a link batch: the category ids and the parent's id as
// often as there are category ids.
std::pair<QList<QVariant>, QList<QVariant>> linkColumns(const QList<int>& categoryIds, int parentId)
{
    // Category ids {3, 5} with parent 7 give the columns {3, 5} and {7, 7}, which the batch pairs
    // by position into the rows (3, 7) and (5, 7).
    QList<QVariant> categories;
    QList<QVariant> parents;
    for (int categoryId : categoryIds) {
        categories.append(categoryId);
        parents.append(parentId);
    }
    return {categories, parents};
}

// The statement's first placeholder must be the category and its second the parent, as the columns
// are passed in that order. The query may be one that ran before, but whatever is still wanted
// from that run, such as lastInsertId, must be read first.
void insertLinks(QSqlQuery& query, const QString& statement, const QList<int>& categoryIds, int parentId)
{
    if (categoryIds.isEmpty())
        return; // an empty batch writes nothing
    auto [categories, parents] = linkColumns(categoryIds, parentId);
    executeSqlQuery(query, statement, categories, parents);
}

int readInt(const QSqlQuery& query, int column)
{
    return toInt(query.value(column));
}

int readInt(const NativeQuery& query, int column)
{
    return static_cast<int>(query.integer(column));
}

// Together with readInt, these overloads let LinkMerger work on either kind of query. record()
// builds a record at every call, so the merger looks an index up once and keeps it.
int columnIndex(const QSqlQuery& query, const char* name)
{
    return query.record().indexOf(name);
}

int columnIndex(const NativeQuery& query, const char* name)
{
    return query.column(name);
}

// Moves the ordered link read along with the parents (both by ascending id)
// and collects the categories of one parent: one pass, no lookup per row.
template <typename Query>
class LinkMerger {
public:
    // Moves onto the first link at once, so the query must already be executed or prepared. Only a
    // reference is kept, so it must also outlive the merger.
    LinkMerger(Query& links, const char* parentColumn)
        : m_links(links), m_parentColumn(columnIndex(links, parentColumn)),
          m_categoryColumn(columnIndex(links, "categoryId"))
    {
        m_valid = m_links.next();
    }

    // With the links (1, 4), (1, 6) and (3, 2), given as parent and category, asking for 1, 2 and
    // 3 in turn returns {4, 6}, {} and {2}. Links are used up as they are returned, so each parent
    // can be asked for once only and in ascending order. A link whose parent is passed over stays
    // in front and keeps the later parents from getting theirs.
    QList<int> categoriesOf(int parentId)
    {
        QList<int> categoryIds;
        // m_valid comes first because there is no row to read after the last link. It also
        // prevents a further next(), which on a finished SQLite statement could start it over.
        while (m_valid && readInt(m_links, m_parentColumn) == parentId) {
            categoryIds.append(readInt(m_links, m_categoryColumn));
            m_valid = m_links.next();
        }
        return categoryIds;
    }

private:
    Query& m_links;
    int m_parentColumn = -1;
    int m_categoryColumn = -1;
    bool m_valid = false;
};

} // namespace

// An application without categories gives an empty list, not nullopt.
std::optional<std::vector<category::Data>> readCategories(const QSqlDatabase& db, ApplicationType type)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "SELECT * FROM Categories WHERE applicationId = ?", type);
    std::vector<category::Data> result;
    while (query.next()) {
        // Filled by position, so the order of the values has to follow the members of
        // category::Data.
        result.push_back({query.value("id").toInt(), query.value("name").toString(),
                          query.value("isFavorite").toBool(), query.value("isHidden").toBool(),
                          query.value("isPersonal").toBool(), toCategoryType(query.value("source"))});
    }
    return result;
}

std::optional<int> readCategoryId(const QSqlDatabase& db, ApplicationType type, const QString& name)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "SELECT id FROM Categories WHERE name = ? AND applicationId = ?", name, type);
    // If several rows of the application share the name, the first one delivered decides.
    if (query.next() && query.value(0).isValid() && !query.value(0).isNull())
        return query.value(0).toInt();
    return std::nullopt;
}

// The statement leaves out isHidden, so the column's default applies; the returned record counts
// on that being false. The category is always stored as personal and Custom.
category::Data insertCategory(const QSqlDatabase& db, const QString& name, ApplicationType type, bool isFavorite)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query,
                    "INSERT INTO Categories (name, applicationId, isFavorite, isPersonal, source) VALUES (?, ?, ?, ?, ?)",
                    name, type, isFavorite, true, category::Custom);
    return {query.lastInsertId().toInt(), name, isFavorite, false, true, category::Custom};
}

// True means that the statement ran, even if no row has this id. The application and the source of
// a category are not written here.
bool updateCategoryRecord(const QSqlDatabase& db, const category::Data& category)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "UPDATE Categories SET name = ?, isFavorite = ?, isHidden = ?, isPersonal = ? WHERE id = ?",
                    category.name, category.isFavorite, category.isHidden, category.isPersonal, category.id);
    return true;
}

bool deleteCategory(const QSqlDatabase& db, int id)
{
    QSqlQuery query = newQuery(db);
    // Names the Categories row alone. What happens to rows that refer to it is up to the schema's
    // foreign keys, which getDb enables.
    executeSqlQuery(query, "DELETE FROM Categories WHERE id = ?", id);
    return true;
}

// One statement sets the flag on the application's whole list, so individually hidden categories
// lose their separate state.
bool updateHiddenForAll(const QSqlDatabase& db, bool hidden, int applicationId)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "UPDATE Categories SET isHidden = ? WHERE applicationId = ?", hidden, applicationId);
    return true;
}

// Fetches the links of all profiles in one go; readProfiles then picks out those of each profile.
std::optional<std::vector<profile::CategoriesProfile>> readCategoriesProfiles(const QSqlDatabase& db)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "SELECT * FROM CategoriesProfiles");
    std::vector<profile::CategoriesProfile> result;
    while (query.next())
        result.push_back({query.value("categoryId").toInt(), query.value("profileId").toInt()});
    return result;
}

std::optional<std::vector<profile::Data>>
readProfiles(const QSqlDatabase& db, const std::optional<std::vector<profile::CategoriesProfile>>& links)
{
    // Absent links are passed on as an absent result, because profiles returned without them would
    // look as if they belonged to no category.
    if (!links)
        return std::nullopt;
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "SELECT * FROM Profiles");
    std::vector<profile::Data> result;
    while (query.next()) {
        profile::Data row;
        row.id = query.value("id").toInt();
        // Going through all links for each profile means that they need no particular order,
        // unlike in LinkMerger. The cost is the product of both counts: 200 profiles and 300 links
        // take 60,000 comparisons.
        for (const auto& link : *links) {
            if (link.profileId == row.id)
                row.categoryIds.append(link.categoryId);
        }
        row.lastUseTime = query.value("lastUseTime").toDateTime();
        row.additionTime = query.value("additionTime").toDateTime();
        row.isFavorite = query.value("isFavorite").toBool();
        row.path = query.value("path").toString();
        result.push_back(std::move(row));
    }
    return result;
}

int insertProfile(const QSqlDatabase& db, const profile::Data& profile)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "INSERT INTO Profiles (path, isFavorite, additionTime, lastUseTime) VALUES (?, ?, ?, ?)",
                    profile.path, profile.isFavorite, profile.additionTime, profile.lastUseTime);
    // The database assigns the id, and the one in the given record is ignored. The link rows need
    // the new id, so the profile has to be inserted first.
    const int id = query.lastInsertId().toInt();
    QSqlQuery links = newQuery(db);
    insertLinks(links, "INSERT INTO CategoriesProfiles(categoryId, profileId) VALUES (?, ?)", profile.categoryIds, id);
    return id;
}

// path and additionTime stay as stored. The links are rewritten from scratch, so categoryIds must
// be the complete list: a category missing from it is unlinked, and an empty list leaves the
// profile in none.
bool updateProfileRecord(const QSqlDatabase& db, const profile::Data& profile)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "UPDATE Profiles SET isFavorite = ?, lastUseTime = ? WHERE id = ?", profile.isFavorite,
                    profile.lastUseTime, profile.id);
    executeSqlQuery(query, "DELETE FROM CategoriesProfiles WHERE profileId = ?", profile.id);
    insertLinks(query, "INSERT INTO CategoriesProfiles(categoryId, profileId) VALUES (?, ?)", profile.categoryIds,
                profile.id);
    return true;
}

bool deleteProfile(const QSqlDatabase& db, int id)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "DELETE FROM Profiles WHERE id = ?", id);
    return true;
}

bool readApplicationLaunched(const QSqlDatabase& db, ApplicationType type)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "SELECT id FROM LaunchedApplications WHERE applicationId = ?", type);
    // Only the existence of a row counts, so further rows for the same application change nothing.
    return query.next() && query.value(0).isValid() && !query.value(0).isNull();
}

bool insertApplicationLaunched(const QSqlDatabase& db, ApplicationType type)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "INSERT INTO LaunchedApplications (applicationId) VALUES (?)", type);
    return true;
}

std::optional<std::vector<lastEdit::Data>> readLastEdits(const QSqlDatabase& db, ApplicationType type)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "SELECT * FROM LastEdits WHERE applicationId = ?", type);
    std::vector<lastEdit::Data> result;
    while (query.next()) {
        // A dictionary that cannot be parsed throws out of the loop, and the edits already
        // collected are lost with it.
        result.push_back({query.value("id").toInt(), query.value("creationDate").toDateTime(),
                          parseJson(query.value("dictionary"))});
    }
    return result;
}

lastEdit::Data insertLastEdit(const QSqlDatabase& db, const QDateTime& creationDate, const nlohmann::json& dictionary,
                              ApplicationType type)
{
    // Converted before the statement runs, so a dictionary that cannot be written as text throws
    // while the table is still untouched.
    const QString text = QString::fromStdString(toJsonText(dictionary));
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "INSERT INTO LastEdits (creationDate, dictionary, applicationId) VALUES (?, ?, ?)",
                    creationDate, text, type);
    return {query.lastInsertId().toInt(), creationDate, dictionary};
}

bool deleteLastEditRecord(const QSqlDatabase& db, int id)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "DELETE FROM LastEdits WHERE id = ?", id);
    return true;
}

std::optional<std::vector<preset::Data>> readPresets(const QSqlDatabase& db, ApplicationType type)
{
    // The longest read of a start: straight on the connection, with the texts
    // kept as the UTF-8 bytes that the parser wants.
    const int application = static_cast<int>(type);
    NativeQuery query(db, "SELECT * FROM Presets WHERE applicationId = ?", {application});
    // Filtered by the same application as the presets, since a link to a preset that the other
    // read leaves out would hold up the merger. The ordering by preset id is what the merger's
    // single pass depends on.
    NativeQuery links(db,
                      "SELECT Presets.id AS presetId, Categories.id AS categoryId FROM Presets INNER JOIN "
                      "CategoriesPresets INNER JOIN Categories WHERE Presets.id = CategoriesPresets.presetId AND "
                      "Categories.id = CategoriesPresets.categoryId AND Presets.applicationId = ? ORDER BY Presets.id",
                      {application});
    LinkMerger merger(links, "presetId");
    // Resolved once before the loop, as column() compares the names one after the other.
    const int idColumn = query.column("id"), lastUseColumn = query.column("lastUseTime"),
              sourceColumn = query.column("source"), favoriteColumn = query.column("isFavorite"),
              nameColumn = query.column("name"), dictionaryColumn = query.column("dictionary");
    std::vector<preset::Data> result;
    DictionaryParser dictionaries;
    while (query.next()) {
        preset::Data row;
        const int id = static_cast<int>(query.integer(idColumn));
        row.id = id;
        row.categoryIds = merger.categoriesOf(id);
        row.lastUseTime = query.integer(lastUseColumn);
        row.source = toPresetType(static_cast<int>(query.integer(sourceColumn)));
        row.isFavorite = query.integer(favoriteColumn) != 0;
        row.name = query.string(nameColumn);
        // The view ends with the next step, but add() copies the bytes. Exactly one text is queued
        // per row, so parsed[i] later belongs to result[i]. A NULL dictionary is queued as empty
        // text, which is not valid JSON and fails the read.
        dictionaries.add(query.text(dictionaryColumn));
        result.push_back(std::move(row));
    }
    // One invalid dictionary fails the whole read, as if parsed row by row.
    std::vector<nlohmann::json> parsed = dictionaries.finish();
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i].dictionary = std::move(parsed[i]);
    return result;
}

preset::Data insertPreset(const QSqlDatabase& db, const preset::Data& preset, ApplicationType type)
{
    const std::string text = toJsonText(preset.dictionary);
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "INSERT INTO Presets (name, applicationId, dictionary, source) VALUES (?, ?, ?, ?)",
                    preset.name, type, text.c_str(), preset.source);
    // Has to be read before the same query object is used again for the links.
    const int id = query.lastInsertId().toInt();
    insertLinks(query, "INSERT INTO CategoriesPresets (categoryId, presetId) VALUES (?, ?)", preset.categoryIds, id);
    preset::Data stored = preset;
    stored.id = id;
    return stored;
}

bool updatePresetRecord(const QSqlDatabase& db, const preset::Data& preset)
{
    // A preset that was never stored has no id and so no row to update. This is reported by false
    // and a log line, before anything is written.
    if (!preset.id) {
        qCritical() << "Invalid preset id";
        return false;
    }
    const QString text = QString::fromStdString(toJsonText(preset.dictionary));
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "UPDATE Presets SET name = ?, isFavorite = ?, lastUseTime = ?, dictionary = ? WHERE id = ?",
                    preset.name, preset.isFavorite, QVariant(qlonglong(preset.lastUseTime)), text, *preset.id);
    // The delete must come before the insert, or it would remove the new links as well. The given
    // categoryIds replace the stored ones entirely.
    executeSqlQuery(query, "DELETE FROM CategoriesPresets WHERE presetId = ?", *preset.id);
    insertLinks(query, "INSERT INTO CategoriesPresets(categoryId, presetId) VALUES (?, ?)", preset.categoryIds,
                *preset.id);
    return true;
}

bool deletePresetRecord(const QSqlDatabase& db, int id)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "DELETE FROM Presets WHERE id = ?", id);
    return true;
}

// Presets with the same name collapse into one entry, and the set is in byte order, not in the
// order of the table.
std::set<std::string> readPresetNames(const QSqlDatabase& db, ApplicationType type, bool favoritesOnly)
{
    QString statement = "SELECT name FROM Presets WHERE applicationId = ?";
    if (favoritesOnly)
        statement += " AND isFavorite = true";
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, statement, type);
    std::set<std::string> names;
    while (query.next())
        names.insert(query.value("name").toString().toStdString());
    return names;
}

// Errors end here instead of reaching readFilters: one unreadable dictionary costs this filter all
// its presets, but the filter itself and the others are still listed.
std::vector<filter::PresetInfo> fetchPresets(const QSqlDatabase& db, int dynamicFilterId, const QString& engineKey)
{
    try {
        QSqlQuery query = newQuery(db);
        executeSqlQuery(query, "SELECT * FROM FilterParameters WHERE dynamicFilterId = ?", dynamicFilterId);
        std::vector<filter::PresetInfo> presets;
        while (query.next()) {
            const QString storedName = query.value("name").toString();
            filter::PresetInfo info;
            // Only the displayed name is translated. info.name is built from the stored name, so
            // it stays the same when the language changes.
            info.uiName = translated("DynamicFilterPresetName", storedName);
            info.dictionary = parseJson(query.value("dictionary"));
            info.isDefault = query.value("isDefault").toBool();
            info.isFavorite = query.value("isFavorite").toBool();
            info.name = kFilterPresetIdFormat.arg(engineKey, storedName);
            info.id = query.value("id").toInt();
            presets.push_back(std::move(info));
        }
        return presets;
    } catch (const std::exception& e) {
        qCritical().noquote() << QString("Exception handled: ") + e.what();
        return {};
    }
}

std::optional<std::vector<filter::Info>> readFilters(const QSqlDatabase& db, ApplicationType type)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "SELECT * FROM DynamicFilters WHERE applicationId = ?", type);
    QSqlQuery links = newQuery(db);
    // As for the presets, the join keeps to one application and is ordered by the parent's id, as
    // the merger requires.
    executeSqlQuery(links,
                    "SELECT DynamicFilters.id AS filterId, Categories.id AS categoryId FROM DynamicFilters INNER JOIN "
                    "CategoriesDynamicFilters INNER JOIN Categories WHERE DynamicFilters.id = "
                    "CategoriesDynamicFilters.dynamicFilterId AND Categories.id = CategoriesDynamicFilters.categoryId "
                    "AND DynamicFilters.applicationId = ? ORDER BY DynamicFilters.id",
                    type);
    LinkMerger merger(links, "filterId");
    std::vector<filter::Info> result;
    while (query.next()) {
        filter::Info info;
        info.id = query.value("id").toInt();
        info.name = translated("DynamicFilterName", query.value("name").toString());
        info.engineKey = query.value("engineKey").toString();
        // A description that is not a JSON object reads as an empty one.
        info.scheme = QJsonDocument::fromJson(query.value("scheme").toString().toUtf8()).object();
        info.iconUrl = info.scheme.value(kIconUrlKey).toString();
        info.categoryIds = merger.categoriesOf(info.id);
        // The position in the result, counted from 0: the size is taken before this filter is
        // appended.
        info.index = result.size();
        info.isFavorite = query.value("isFavorite").toBool();
        // Runs a further query for each filter while the two outer ones are still open, which
        // works because each has its own QSqlQuery.
        info.presets = fetchPresets(db, info.id, info.engineKey);
        info.lastUseTime = static_cast<std::int64_t>(query.value("lastUseTime").toULongLong());
        result.push_back(std::move(info));
    }
    return result;
}

// Stores what a user can change: the favorite mark, the last use, the categories and the flags of
// the presets. Name, engine key and scheme are not written.
bool updateFilterRecord(const QSqlDatabase& db, const filter::Info& filter)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "UPDATE DynamicFilters SET isFavorite = ?, lastUseTime = ? WHERE id = ?", filter.isFavorite,
                    QVariant(qlonglong(filter.lastUseTime)), filter.id);
    executeSqlQuery(query, "DELETE FROM CategoriesDynamicFilters WHERE dynamicFilterId = ?", filter.id);
    insertLinks(query, "INSERT INTO CategoriesDynamicFilters(categoryId, dynamicFilterId) VALUES (?, ?)",
                filter.categoryIds, filter.id);
    if (!filter.presets.empty()) {
        QList<QVariant> favorites;
        QList<QVariant> defaults;
        QList<QVariant> ids;
        // The three lists are matched by position, so each round must append to all of them.
        // Presets 11 and 12, with only the second a favorite, give the ids {11, 12} and the
        // favorites {false, true}.
        for (const auto& preset : filter.presets) {
            favorites.append(preset.isFavorite);
            defaults.append(preset.isDefault);
            ids.append(preset.id);
        }
        executeSqlQuery(query, "UPDATE FilterParameters SET isFavorite = ?, isDefault = ? WHERE id = ?", favorites,
                        defaults, ids);
    }
    return true;
}

// The names are the stored ones, without the translation that readFilters applies. Each is paired
// with its engine key.
std::vector<std::pair<std::string, std::string>> readFilterNames(const QSqlDatabase& db, ApplicationType type,
                                                                 bool favoritesOnly)
{
    QString statement = "SELECT * FROM DynamicFilters WHERE applicationId = ?";
    if (favoritesOnly)
        statement += " AND isFavorite = true";
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, statement, type);
    std::vector<std::pair<std::string, std::string>> names;
    while (query.next())
        names.emplace_back(query.value("name").toString().toStdString(), query.value("engineKey").toString().toStdString());
    return names;
}

// names holds preset names or engine keys, depending on the statement chosen. Marks are only set,
// never cleared, and an entry that matches no row is passed over silently.
bool updateWithNameAndAppId(const QSqlDatabase& db, FavoriteStatement statement, const QList<QVariant>& names,
                            ApplicationType type)
{
    const QString text = statement == FavoriteStatement::Presets
                             ? "UPDATE Presets SET isFavorite = 1 WHERE name = ? AND applicationId = ?"
                             : "UPDATE DynamicFilters SET isFavorite = 1 WHERE engineKey = ? AND applicationId = ?";
    if (names.isEmpty())
        return true;
    // The batch needs a value per row in each column, so the application is repeated: the names
    // {"a", "b"} with application 2 run as ("a", 2) and ("b", 2).
    QList<QVariant> types;
    for (qsizetype i = 0; i < names.size(); ++i)
        types.append(static_cast<int>(type));
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, text, names, types);
    return true;
}

// Outside a transaction this starts one; inside, it nests. All levels share the name SP, and
// SQLite applies a later ROLLBACK TO or RELEASE to the innermost, so each call needs its own
// closeSavepoint in reverse order.
bool openSavepoint(const QSqlDatabase& db)
{
    QSqlQuery query = newQuery(db);
    executeSqlQuery(query, "SAVEPOINT SP");
    return true;
}

bool closeSavepoint(const QSqlDatabase& db, bool commit)
{
    QSqlQuery query = newQuery(db);
    try {
        // ROLLBACK TO undoes the changes but leaves SP open, so RELEASE has to follow in both
        // cases. Releasing an inner SP only hands its changes to the enclosing one; releasing the
        // outermost, when it started the transaction, commits.
        if (!commit)
            executeSqlQuery(query, "ROLLBACK TO SP");
        executeSqlQuery(query, "RELEASE SP");
    } catch (...) {
        // Either no SP is open, and this ends nothing, or the outermost SP
        // could not be committed (another application holds the file). Left
        // open, it would swallow every later change uncommitted and keep the
        // others locked out: discard the whole transaction.
        abandonTransaction(db);
        throw;
    }
    return true;
}

} // namespace common::db
