/*
 * Turns each pending crash report into a completed one, replacing its loose attachment copies with
 * a single zip archive. packPending takes the reports from the database and calls pack, which
 * reads the attachment names from report.json, fills a ZipArchive and removes the copies. Failures
 * while reading the names or building the archive are logged and do not stop the remaining
 * reports.
 */
#include "crashreporter/ReportPacker.h"

#include "crashcapture/ReportDatabase.h"
#include "crashreporter/ZipArchive.h"
#include "vuz/Log.h"
#include "vuz/Utf8.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

namespace fs = std::filesystem;

namespace crashreporter {

namespace {

// The file names of the attachments, in the order the report lists them.
std::vector<std::string> attachmentNames(const fs::path& report)
{
    std::ifstream in(report / "report.json");
    // With exceptions turned off, a missing or malformed file yields a discarded value, which the
    // check below catches.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> names;
    if (json.is_discarded() || !json.is_object()) {
        VUZ_ERROR("unreadable crash report {}", (report / "report.json").string());
        return names;
    }
    const auto it = json.find("attachments");
    if (it == json.end() || !it->is_array())
        return names;
    for (const auto& name : *it) {
        if (name.is_string())
            names.push_back(name.get<std::string>());
    }
    return names;
}

} // namespace

fs::path ReportPacker::archiveName(const fs::path& firstAttachment)
{
    static const char digits[] = "0123456789abcdef";
    // Four digits give 65536 possible suffixes; "vel.log" may become "vel.log.3fa0.zip".
    std::random_device random;
    std::string name = firstAttachment.filename().string() + ".";
    for (int i = 0; i < 4; ++i)
        name += digits[random() % 16];
    return name + ".zip";
}

std::size_t ReportPacker::packPending() const
{
    std::size_t completed = 0;
    for (const auto& report : m_database.pendingReports()) {
        // pack works on paths inside the pending report, so it must run before complete moves that
        // report. A report whose packing failed is completed as well.
        pack(report);
        if (m_database.complete(report))
            ++completed;
    }
    return completed;
}

void ReportPacker::pack(const fs::path& report) const
{
    const fs::path copies = report / "attachments";
    const std::vector<std::string> names = attachmentNames(report);
    if (!names.empty()) {
        // Declared outside the try block: when creation fails the pointer stays null, and the
        // copies are still removed below.
        std::unique_ptr<ZipArchive> archive;
        try {
            archive = std::make_unique<ZipArchive>(vuz::fromUtf8((report / archiveName(names.front())).string()));
        } catch (const std::exception& e) {
            VUZ_ERROR("failed to create attachments archive: {}", e.what());
        }
        if (archive) {
            try {
                // The copies are named by their index: with names "a.log" and "b.txt", the files
                // attachments/0 and attachments/1 become those two entries. A failing add ends the
                // loop, but the entries added before it are still written.
                for (std::size_t i = 0; i < names.size(); ++i)
                    archive->add(vuz::fromUtf8((copies / std::to_string(i)).string()), vuz::fromUtf8(names[i]));
            } catch (const std::exception& e) {
                VUZ_ERROR("failed to compress: {}", e.what());
            }
            archive.reset(); // writes it while the copies still exist
        }
    }
    std::error_code error;
    fs::remove_all(copies, error);
}

} // namespace crashreporter
