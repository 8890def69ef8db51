/*
 * Manages the report folders on disk: it creates them, lists them by age, moves finished reports
 * on and deletes the oldest when they take too much space. The location of a report is its state,
 * so a step forward is a rename, and an empty marker file records the upload. Errors come back as
 * return values, through the error_code overloads, and not as exceptions.
 */
#include "crashcapture/ReportDatabase.h"

#include "Internal.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace crashcapture {

namespace {

constexpr const char* kUploadedMarker = "uploaded";

// Sets the mode on a folder that already exists too, so one with wider permissions is narrowed to
// the owner.
bool makePrivateFolder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error))
        return false;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    return !error;
}

// Adds up the regular files at every depth. An error in the walk ends it with the sum so far, so
// the result can be too low.
std::uint64_t folderSize(const fs::path& folder)
{
    std::uint64_t total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) {
            const auto size = it->file_size(sizeError);
            if (!sizeError)
                total += size;
        }
    }
    return total;
}

struct Entry {
    fs::path folder;
    fs::file_time_type time;
};

// Lists the subfolders, oldest first; a parent that cannot be read gives an empty list. Equal
// times are ordered by name, so the result does not depend on the directory order.
std::vector<Entry> reportsIn(const fs::path& parent)
{
    std::vector<Entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (!it->is_directory(entryError))
            continue;
        // A folder's time also changes when an entry is added to it, such as the upload marker.
        const auto time = fs::last_write_time(it->path(), entryError);
        // A report whose time cannot be read counts as the oldest, which makes it the first to be
        // pruned.
        entries.push_back({it->path(), entryError ? fs::file_time_type::min() : time});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.time != b.time ? a.time < b.time : a.folder.filename() < b.folder.filename();
    });
    return entries;
}

std::vector<fs::path> foldersOf(const std::vector<Entry>& entries)
{
    std::vector<fs::path> folders;
    for (const auto& entry : entries)
        folders.push_back(entry.folder);
    return folders;
}

} // namespace

ReportDatabase::ReportDatabase(fs::path root) : m_root(std::move(root)) {}

bool ReportDatabase::initialize() const
{
    if (m_root.empty())
        return false;
    // The root comes first, and the chain stops at the first folder that fails.
    return makePrivateFolder(m_root) && makePrivateFolder(newFolder()) && makePrivateFolder(pendingFolder()) &&
           makePrivateFolder(completedFolder());
}

std::size_t ReportDatabase::prune(std::uint64_t maxBytes) const
{
    std::vector<Entry> all;
    for (const auto& parent : {newFolder(), pendingFolder(), completedFolder()}) {
        auto entries = reportsIn(parent);
        all.insert(all.end(), entries.begin(), entries.end());
    }
    // Merges the three lists by age alone, so an old completed report goes before a newer pending
    // one.
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });

    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    for (const auto& entry : all) {
        sizes.push_back(folderSize(entry.folder));
        total += sizes.back();
    }
    std::size_t removed = 0;
    // With sizes 60, 50 and 30, oldest first, and a limit of 100, the total is 140; removing the
    // first leaves 80 and the loop stops.
    for (std::size_t i = 0; i < all.size() && total > maxBytes; ++i) {
        std::error_code error;
        fs::remove_all(all[i].folder, error);
        if (error) {
            detail::log(Level::Warning, "cannot remove the old report " + all[i].folder.string() + ": " + error.message());
            // The size stays in the total, so newer reports are removed to make up for the one
            // that could not be.
            continue;
        }
        total -= sizes[i];
        ++removed;
    }
    return removed;
}

std::vector<fs::path> ReportDatabase::pendingReports() const
{
    return foldersOf(reportsIn(pendingFolder()));
}

std::vector<fs::path> ReportDatabase::completedReports() const
{
    return foldersOf(reportsIn(completedFolder()));
}

std::optional<fs::path> ReportDatabase::complete(const fs::path& pendingReport) const
{
    const fs::path target = completedFolder() / pendingReport.filename();
    std::error_code error;
    // Both folders lie under the same root, so this is normally one step with no copying. If it
    // fails, the report stays pending and can be tried again.
    fs::rename(pendingReport, target, error);
    if (error) {
        detail::log(Level::Error, "cannot move the report " + pendingReport.string() + ": " + error.message());
        return std::nullopt;
    }
    return target;
}

bool ReportDatabase::isUploaded(const fs::path& report)
{
    std::error_code error;
    // An error while checking counts as not uploaded.
    return fs::exists(report / kUploadedMarker, error);
}

bool ReportDatabase::markUploaded(const fs::path& report)
{
    // Opening the stream creates the empty file, and its existence is all that isUploaded looks
    // at; marking a report twice changes nothing.
    std::ofstream marker(report / kUploadedMarker);
    return static_cast<bool>(marker);
}

} // namespace crashcapture
