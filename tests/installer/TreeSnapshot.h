#pragma once

// What folders hold, to compare a machine before and after a command.
#include "testsupport/TestRoot.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace installer_test {

using Tree = std::map<std::string, std::string>;

// Every folder and file below the roots with its bytes; "logs" folders (the
// programs' own log) are left out.
inline Tree snapshot(const std::vector<std::filesystem::path>& roots)
{
    namespace fs = std::filesystem;
    Tree tree;
    for (const fs::path& top : roots) {
        if (!fs::exists(top))
            continue;
        for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
            if (it->path().filename() == "logs") {
                it.disable_recursion_pending();
                continue;
            }
            tree[it->path().string()] = it->is_directory() ? "<folder>" : testsupport::readBytes(it->path());
        }
    }
    return tree;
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
