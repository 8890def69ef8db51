// Loading the preset list of an application at start: 10,000 presets of the
// application (whole corrections of realistic size, each in one to three
// categories) among the presets of other applications, in a real file. The
// time runs from the controller's presets call until its reply reaches the
// calling thread, which is what the preset list waits for.

#include "common/db/Controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

using common::db::ApplicationType;

namespace {

// Builds a temporary database once, then times how long the controller takes to return one
// application's presets from it. PresetDatabase copies the seed file, fills it through SQLite
// directly, counts the result and only then opens the controller on it, so the benchmark reads
// rows that were not written through the controller. The texts kept from the filling serve as the
// reference for the first reply, and the count as the reference for the last. The benchmark
// reaches the database through a global pointer, which main must set before the run starts.
constexpr int kPresets = 10000;
// Three other applications at 2,000 each put 6,000 foreign presets beside the 10,000, so a read
// has to select by application.
constexpr int kOtherPresetsPerApplication = 2000;
constexpr ApplicationType kApplication = ApplicationType::DuvuroLumo;
const ApplicationType kOtherApplications[] = {ApplicationType::ColorLumo, ApplicationType::HDRLumo,
                                              ApplicationType::Quell};

// A whole correction as the applications store it: the global parameters and
// the state of the filter list (about 900 bytes of compact JSON).
nlohmann::json makeCorrection(std::mt19937& random)
{
    std::uniform_int_distribution<int> slider(-100, 100);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    nlohmann::json correction;
    correction["LocalParamsAPIVersion"] = 2;
    const char* globals[] = {"Exposure",     "Contrast",    "Brightness", "Highlights",  "Shadows",
                             "Whites",       "Blacks",      "Structure",  "Clarity",     "Vibrance",
                             "Saturation",   "Temperature", "Tint",       "Dehaze",      "Sharpening",
                             "NoiseLuma",    "NoiseChroma", "Vignette",   "VignetteSize", "GrainAmount",
                             "GrainSize",    "ToneCompression", "Detail", "Smoothing",   "Microcontrast"};
    for (const char* name : globals)
        correction[name] = slider(random);
    correction["DynamicFilterActiveIndex"] = 3;
    for (const char* filter : {"FerrikGlobalAdjustments", "ColorContrast", "Vignette", "FilmGrain"}) {
        // The first push_back turns the null "Filters" value into an array. The braced list
        // becomes an object because each of its elements is a pair starting with a string.
        correction["Filters"].push_back({{"EngineKey", filter},
                                         {"Disabled", false},
                                         {"Opacity", 100},
                                         {"Amount", slider(random)},
                                         {"Balance", unit(random)}});
    }
    return correction;
}

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied first because sqlite3_free releases the buffer that error points
        // to.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(std::string(sql) + ": " + message);
    }
}

// Adds the presets straight to the file in one transaction, with the text
// the controller writes (compact JSON), linked to the application's categories.
// Returns the texts by preset id.
std::map<int, std::string> fillPresets(const std::string& file, ApplicationType application, int count,
                                       std::mt19937& random)
{
    std::map<int, std::string> texts;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file);
    // One transaction around all inserts; without it SQLite would commit each statement on its
    // own, which makes filling thousands of rows far slower.
    exec(db, "BEGIN");
    const int applicationId = static_cast<int>(application);
    for (int i = 0; i < 3; ++i) {
        const std::string sql = "INSERT INTO Categories (name, applicationId, isPersonal, source) VALUES ('Bench " +
                                std::to_string(i) + "', " + std::to_string(applicationId) + ", 1, 1)";
        exec(db, sql.c_str());
    }
    std::vector<sqlite3_int64> categories;
    sqlite3_stmt* select = nullptr;
    // Reads back all categories of the application, so any the seed file already holds receive
    // presets too.
    sqlite3_prepare_v2(db, "SELECT id FROM Categories WHERE applicationId = ?", -1, &select, nullptr);
    sqlite3_bind_int(select, 1, applicationId);
    while (sqlite3_step(select) == SQLITE_ROW)
        categories.push_back(sqlite3_column_int64(select, 0));
    sqlite3_finalize(select);

    sqlite3_stmt* preset = nullptr;
    sqlite3_stmt* link = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Presets (name, applicationId, dictionary, source, isFavorite, lastUseTime) "
                       "VALUES (?, ?, ?, 1, ?, ?)",
                       -1, &preset, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO CategoriesPresets (categoryId, presetId) VALUES (?, ?)", -1, &link, nullptr);
    std::uniform_int_distribution<int> linkCount(1, 3);
    // Both bounds are inclusive, hence the minus one. The three categories inserted above keep the
    // list from being empty, where size() - 1 would wrap around.
    std::uniform_int_distribution<std::size_t> category(0, categories.size() - 1);
    for (int i = 0; i < count; ++i) {
        const std::string name = "My preset " + std::to_string(i);
        const std::string text = makeCorrection(random).dump();
        // SQLITE_TRANSIENT makes SQLite take its own copy, since name and text end with each pass
        // while the statement lives on.
        sqlite3_bind_text(preset, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(preset, 2, applicationId);
        sqlite3_bind_text(preset, 3, text.c_str(), -1, SQLITE_TRANSIENT);
        // Every seventh preset is a favourite: i = 0, 7, 14 and so on, 1,429 of 10,000.
        sqlite3_bind_int(preset, 4, i % 7 == 0);
        // Each preset gets a last use one later than the one before, so no two presets added in
        // the same call share a value.
        sqlite3_bind_int64(preset, 5, 1700000000 + i);
        if (sqlite3_step(preset) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        // A stepped statement has to be reset before new values can be bound for the next row.
        sqlite3_reset(preset);
        // Read before the link inserts below, which go through the same connection and can change
        // its last row id.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        texts.emplace(static_cast<int>(id), text);
        // At least one link per preset; matches() relies on this when it rejects an added preset
        // without categories.
        for (int l = linkCount(random); l > 0; --l) {
            sqlite3_bind_int64(link, 1, categories[category(random)]);
            sqlite3_bind_int64(link, 2, id);
            if (sqlite3_step(link) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(db));
            sqlite3_reset(link);
        }
    }
    sqlite3_finalize(preset);
    sqlite3_finalize(link);
    exec(db, "COMMIT");
    sqlite3_close(db);
    return texts;
}

// Counts seed and added presets alike, through a connection of its own that is closed again before
// the controller opens the file. Gives 0 when the query yields no row.
std::size_t countPresets(const std::string& file, ApplicationType application)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Presets WHERE applicationId = ?", -1, &count, nullptr);
    sqlite3_bind_int(count, 1, static_cast<int>(application));
    const std::size_t result = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : 0;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return result;
}

// The per-user file with the presets, and a controller that has opened it.
class PresetDatabase {
public:
    PresetDatabase()
    {
        if (!m_root.isValid())
            throw std::runtime_error("no temporary folder");
        const QString install = m_root.filePath("install");
        const QString user = m_root.filePath("user");
        QDir().mkpath(install);
        QDir().mkpath(user);
        if (!QFile::copy(VZ_SEED_DATABASE, user + "/data.db"))
            throw std::runtime_error("cannot copy the seed database");
        // A fixed seed, so repeated runs of the same build store the same corrections. The one
        // generator passes through all four fills, so changing their order or sizes changes the
        // later texts.
        std::mt19937 random(7);
        const std::string file = (user + "/data.db").toStdString();
        m_texts = fillPresets(file, kApplication, kPresets, random);
        for (ApplicationType other : kOtherApplications)
            fillPresets(file, other, kOtherPresetsPerApplication, random);
        m_expected = countPresets(file, kApplication);
        // Comes last, so the controller opens a file that is already filled and committed.
        m_controller = std::make_unique<common::db::Controller>(user, install);
    }

    const common::db::Controller& controller() const { return *m_controller; }
    // The application's presets in the file: the shipped ones and the added ones.
    std::size_t expected() const { return m_expected; }
    // True when every added preset came back with the dictionary it was stored with.
    bool matches(const std::vector<common::db::preset::Data>& presets) const
    {
        std::size_t found = 0;
        for (const auto& preset : presets) {
            // Presets from the seed file are not in the map and are passed over. A missing id
            // becomes 0, which is no added preset's id, as SQLite's automatic ids start at 1.
            const auto text = m_texts.find(preset.id.value_or(0));
            if (text == m_texts.end())
                continue;
            // Comparing text works because nlohmann::json keeps object keys sorted and writes
            // doubles so that they read back to the same value.
            if (preset.dictionary.dump() != text->second || preset.categoryIds.isEmpty())
                return false;
            ++found;
        }
        // Catches missing presets: with 10,000 texts and 9,999 matches the result is false.
        return found == m_texts.size();
    }

private:
    // Declared first and so destroyed last: the folder is removed only after the controller is
    // gone.
    QTemporaryDir m_root;
    std::map<int, std::string> m_texts;
    std::size_t m_expected = 0;
    std::unique_ptr<common::db::Controller> m_controller;
};

// Made in main, inside the application object's life, like the controller of
// an application.
PresetDatabase* database = nullptr;

void BM_LoadPresetList(benchmark::State& state)
{
    QObject receiver;
    std::size_t loaded = 0;
    bool checked = false;
    for (auto _ : state) {
        // The outer optional is empty until a reply arrives; the inner one is empty when the read
        // failed.
        std::optional<std::optional<std::vector<common::db::preset::Data>>> reply;
        QElapsedTimer timer;
        timer.start();
        database->controller().presets(kApplication, &receiver,
                                      [&reply](std::optional<std::vector<common::db::preset::Data>>&& presets) {
                                          reply = std::move(presets);
                                      });
        // Sleeps until an event arrives, then looks again, since the event may be another one. The
        // callback writes to a local of this iteration, so the loop must not be left before the
        // reply is in.
        while (!reply)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Taken before the checks below, so they stay out of the figure. Nanoseconds become
        // seconds: 25,000,000 gives 0.025.
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
        if (!*reply) {
            state.SkipWithError("the preset list could not be read");
            break;
        }
        loaded = (*reply)->size();
        // The full comparison dumps every added preset again, so it runs on the first reply only;
        // later replies are judged by their size.
        if (!checked) {
            checked = true;
            if (!database->matches(**reply)) {
                state.SkipWithError("the preset list differs from the stored presets");
                break;
            }
        }
    }
    // The expected number includes the seed file's presets for this application, so it can be
    // above 10,000.
    if (loaded != database->expected())
        state.SkipWithError("the preset list does not hold every preset");
    state.counters["presets"] = static_cast<double>(loaded);
}
BENCHMARK(BM_LoadPresetList)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

// The order matters. Arguments are checked before the costly filling, and the database is created
// after the application object, so it is destroyed before it. The global pointer refers to a local
// that outlives the benchmark run.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PresetDatabase presets;
    database = &presets;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
