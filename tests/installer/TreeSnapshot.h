#pragma once

// What folders hold, to compare a machine before and after a command.
#include "testsupport/TestRoot.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace installer_test {

using Tree = std::map<std::string, std::string>;

// Every folder and file below the roots with its bytes, but for the folders
// left out (with what they hold).
inline Tree snapshot(const std::vector<std::filesystem::path>& roots,
                     const std::vector<std::filesystem::path>& leftOut = {})
{
    namespace fs = std::filesystem;
    Tree tree;
    for (const fs::path& top : roots) {
        if (!fs::exists(top))
            continue;
        for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
            if (std::find(leftOut.begin(), leftOut.end(), it->path()) != leftOut.end()) {
                it.disable_recursion_pending();
                continue;
            }
            tree[it->path().string()] = it->is_directory() ? "<folder>" : testsupport::readBytes(it->path());
        }
    }
    return tree;
}

// The folder of the suite's log files below the home's settings: the
// programs' logs stay after an uninstallation, as any program's do.
inline std::filesystem::path logFolder(const testsupport::TestRoot& root)
{
    return root.configHome() / "Orv/Vel Zuradezudi 7/logs";
}

// The entries that differ, for a failure message.
inline std::string difference(const Tree& after, const Tree& before)
{
    std::string text;
    for (const auto& [path, content] : after)
        if (const auto it = before.find(path); it == before.end() || it->second != content)
            text += "  after only or changed: " + path + "\n";
    for (const auto& entry : before)
        if (!after.count(entry.first))
            text += "  before only: " + entry.first + "\n";
    return text;
}

} // namespace installer_test
