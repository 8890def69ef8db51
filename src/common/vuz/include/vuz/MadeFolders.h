#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// What the suite's programs made among the folders they share with the
// system and other programs (the user's cache and pictures folders, the
// toolkit's shader cache, ...), noted when they made it, and the files they
// put into those that other programs fill too. The uninstallation removes
// only what this record names, and a folder only once it holds nothing else:
// a folder being missing before the suite ran does not make it the suite's.
//
// One per-user file beside the programs' logs; every program appends to it
// under a lock, one line per entry ("folder <path>" or "file <path>").
namespace vuz::made {

struct Record {
    std::set<std::filesystem::path> folders;
    std::set<std::filesystem::path> files;
};

std::filesystem::path recordFile();

// Appends the entries; only absolute paths on one line are taken. False when
// the record could not be written (said on the default logger).
bool note(const Record& made);
// Notes the folder and every missing one above it, then makes them.
bool makeFolder(const std::filesystem::path& folder);

// What the record holds; lines of another form are left out.
Record read();

// The folders and files that one run of a program makes through others (the
// toolkit makes its caches when it first needs them): at the start it sees
// which of the folders are missing and what the filled folder holds; at its
// end (or once it is destroyed) it notes the folders that are there by then
// and the files that are new in the filled folder.
class RunWatch {
public:
    RunWatch(std::vector<std::filesystem::path> folders, std::filesystem::path filled);
    ~RunWatch();
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

    // Notes what the run made so far; a later call notes only what is new since.
    void finish();

private:
    std::vector<std::filesystem::path> m_missing;
    std::filesystem::path m_filled;
    std::set<std::filesystem::path> m_filledBefore;
};

} // namespace vuz::made
