/*
 * Starts the crash program as a child process and then inspects what it left on disk: report
 * folders, their JSON and their zip archives. The child gets this process's environment, and
 * databaseOf reads XDG_DATA_HOME from that same environment, so the variable has to be set before
 * either is called. Folders and archives that cannot be opened come back as empty results.
 */
#include "ReportFixture.h"

#include "os/Registry.h"

#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <zip.h>

extern char** environ;

namespace fs = std::filesystem;

namespace crashtest {

int runCrasher(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{CRASHER_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of all, so all must not change between here and the
    // spawn.
    std::vector<char*> argv;
    for (auto& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, CRASHER_PATH, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // Only a wait interrupted by a signal is repeated. The caller gets the raw wait status, to be
    // read with WIFEXITED or WIFSIGNALED, or -1 if the spawn failed.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

fs::path databaseOf(const std::string& name)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    return fs::path(dataHome ? dataHome : "") / "Orv" / "Vel Zuradezudi 7" / name / "crash_reports";
}

std::vector<fs::path> reportsIn(const fs::path& folder)
{
    std::vector<fs::path> reports;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        reports.push_back(it->path());
    // Directory order is unspecified; sorting gives tests a stable sequence.
    std::sort(reports.begin(), reports.end());
    return reports;
}

nlohmann::json readReport(const fs::path& report)
{
    std::ifstream in(report / "report.json");
    // With exceptions off, a missing or malformed report gives a discarded value.
    return nlohmann::json::parse(in, nullptr, false);
}

std::map<std::string, std::string> zipEntries(const fs::path& archive)
{
    std::map<std::string, std::string> entries;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!zip)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            continue;
        std::string content(stat.size, '\0');
        if (zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)) {
            zip_fread(file, content.data(), stat.size);
            zip_fclose(file);
        }
        entries[stat.name] = content;
    }
    // Closes the archive without writing anything back.
    zip_discard(zip);
    return entries;
}

std::vector<fs::path> archivesIn(const fs::path& report)
{
    std::vector<fs::path> archives;
    for (const auto& file : reportsIn(report)) {
        if (file.extension() == ".zip")
            archives.push_back(file);
    }
    return archives;
}

void writeServiceSettings(const std::string& address, const std::string& key, bool allowSending)
{
    using namespace os::registry;
    const char* path = "Software\\Orv\\Vel Zuradezudi 7\\CrashReports";
    writeValue(Hive::CurrentUser, path, "ServiceAddress", address, WriteMode::CreateKey);
    writeValue(Hive::CurrentUser, path, "ServiceKey", key, WriteMode::CreateKey);
    writeValue(Hive::CurrentUser, path, "AllowSending", allowSending ? "true" : "false", WriteMode::CreateKey);
}

} // namespace crashtest
