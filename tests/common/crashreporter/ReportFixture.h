#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace crashtest {

// Runs the crash program with the arguments; the wait status.
int runCrasher(const std::vector<std::string>& arguments);

// The report database of an application in the current test root.
std::filesystem::path databaseOf(const std::string& name);
// Report folders below "pending" or "completed".
std::vector<std::filesystem::path> reportsIn(const std::filesystem::path& folder);
nlohmann::json readReport(const std::filesystem::path& report);
// Entry name -> content of a zip archive.
std::map<std::string, std::string> zipEntries(const std::filesystem::path& archive);
// The archives in a report folder.
std::vector<std::filesystem::path> archivesIn(const std::filesystem::path& report);

// The per-user settings of the report service.
void writeServiceSettings(const std::string& address, const std::string& key, bool allowSending);

// Waits until the condition holds or a generous deadline passes.
template <typename Condition>
bool eventually(Condition condition)
{
    for (int i = 0; i < 600; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

} // namespace crashtest
