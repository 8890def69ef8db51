// Builds the shipped filter database from the schema, SQL seed files and
// filter description files:
//   dbseed <output data.db> <schema.sql> [seed.sql ...] [--icons <address prefix>] [--filters <file.json> ...]
// A filter's icon is the picture of its file (tools/filterthumbs): the
// scheme's "iconUrl" becomes <address prefix><file name without .json>.jpg.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Database {
public:
    explicit Database(const std::filesystem::path& file)
    {
        if (sqlite3_open(file.c_str(), &m_db) != SQLITE_OK)
            throw std::runtime_error("cannot create " + file.string());
        exec("PRAGMA foreign_keys = ON");
    }
    ~Database() { sqlite3_close(m_db); }

    void exec(const std::string& sql, const std::string& origin = "")
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = origin + ": " + (error ? error : "unknown error");
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }

    // Runs one statement with text and integer values bound in order; returns the new row id.
    template <typename... Values>
    sqlite3_int64 insert(const char* sql, const Values&... values)
    {
        sqlite3_stmt* statement = prepare(sql);
        int index = 0;
        (bind(statement, ++index, values), ...);
        const int rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(m_db));
        return sqlite3_last_insert_rowid(m_db);
    }

    std::optional<sqlite3_int64> categoryId(const std::string& name, int applicationId)
    {
        sqlite3_stmt* statement = prepare("SELECT id FROM Categories WHERE name = ? AND applicationId = ?");
        bind(statement, 1, name);
        bind(statement, 2, applicationId);
        std::optional<sqlite3_int64> id;
        if (sqlite3_step(statement) == SQLITE_ROW)
            id = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return id;
    }

private:
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(m_db));
        return statement;
    }
    static void bind(sqlite3_stmt* statement, int index, const std::string& value)
    {
        sqlite3_bind_text(statement, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    static void bind(sqlite3_stmt* statement, int index, int value) { sqlite3_bind_int(statement, index, value); }
    static void bind(sqlite3_stmt* statement, int index, sqlite3_int64 value)
    {
        sqlite3_bind_int64(statement, index, value);
    }

    sqlite3* m_db = nullptr;
};

void addFilter(Database& db, const std::filesystem::path& file, const std::string& iconPrefix)
{
    const auto description = nlohmann::json::parse(readText(file));
    const int app = description.at("applicationId").get<int>();
    nlohmann::json scheme = description.value("scheme", nlohmann::json::object());
    if (!iconPrefix.empty())
        scheme["iconUrl"] = iconPrefix + file.stem().string() + ".jpg";
    const sqlite3_int64 filterId =
        db.insert("INSERT INTO DynamicFilters (name, engineKey, scheme, applicationId) VALUES (?, ?, ?, ?)",
                  description.at("name").get<std::string>(), description.at("engineKey").get<std::string>(),
                  scheme.dump(), app);

    for (const auto& categoryName : description.value("categories", nlohmann::json::array())) {
        const std::string name = categoryName.get<std::string>();
        auto categoryId = db.categoryId(name, app);
        if (!categoryId)
            categoryId = db.insert("INSERT INTO Categories (name, applicationId, source) VALUES (?, ?, 0)", name, app);
        db.insert("INSERT INTO CategoriesDynamicFilters (categoryId, dynamicFilterId) VALUES (?, ?)", *categoryId,
                  filterId);
    }
    for (const auto& preset : description.value("presets", nlohmann::json::array())) {
        db.insert("INSERT INTO FilterParameters (dynamicFilterId, name, dictionary, isFavorite, isDefault) "
                  "VALUES (?, ?, ?, ?, ?)",
                  filterId, preset.at("name").get<std::string>(),
                  preset.value("dictionary", nlohmann::json::object()).dump(),
                  preset.value("isFavorite", false) ? 1 : 0, preset.value("isDefault", false) ? 1 : 0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: dbseed <output data.db> <schema.sql> [seed.sql ...] [--icons <address prefix>] "
                     "[--filters <file.json> ...]\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::filesystem::path building = output.string() + ".building";
    std::vector<std::filesystem::path> sqlFiles;
    std::vector<std::filesystem::path> filterFiles;
    std::string iconPrefix;
    bool filters = false;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--filters")
            filters = true;
        else if (argument == "--icons" && i + 1 < argc)
            iconPrefix = argv[++i];
        else
            (filters ? filterFiles : sqlFiles).emplace_back(argument);
    }

    try {
        std::filesystem::remove(building);
        {
            Database db(building);
            db.exec("BEGIN");
            for (const auto& file : sqlFiles)
                db.exec(readText(file), file.string());
            for (const auto& file : filterFiles) {
                try {
                    addFilter(db, file, iconPrefix);
                } catch (const std::exception& e) {
                    throw std::runtime_error(file.string() + ": " + e.what());
                }
            }
            db.exec("COMMIT");
        }
        std::filesystem::rename(building, output);
    } catch (const std::exception& e) {
        std::filesystem::remove(building);
        std::cerr << "dbseed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
