#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// The folders of the report database:
//   new/<id>        a report being written by a crashing process
//   pending/<id>    a complete report not yet packed
//   completed/<id>  a packed report; "uploaded" in it marks a sent one
// All are private to the user (mode 0700).
namespace crashcapture {

class ReportDatabase {
public:
    explicit ReportDatabase(std::filesystem::path root);

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path newFolder() const { return m_root / "new"; }
    std::filesystem::path pendingFolder() const { return m_root / "pending"; }
    std::filesystem::path completedFolder() const { return m_root / "completed"; }

    // Creates the folders that are missing. False when that fails.
    bool initialize() const;

    // Removes the oldest reports until all of them together take at most
    // maxBytes. Returns the number removed.
    std::size_t prune(std::uint64_t maxBytes) const;

    // Report folders, oldest first.
    std::vector<std::filesystem::path> pendingReports() const;
    std::vector<std::filesystem::path> completedReports() const;

    // Moves a pending report to the completed ones; its new folder, or none.
    std::optional<std::filesystem::path> complete(const std::filesystem::path& pendingReport) const;

    static bool isUploaded(const std::filesystem::path& report);
    static bool markUploaded(const std::filesystem::path& report);

private:
    std::filesystem::path m_root;
};

} // namespace crashcapture
