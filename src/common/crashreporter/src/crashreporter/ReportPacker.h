#pragma once

#include <filesystem>

namespace crashcapture {
class ReportDatabase;
}

namespace crashreporter {

// Packs the reports that crashed processes left pending: the attachments
// copied at the crash go into one zip archive next to the report, named after
// the first attachment, and the report moves to the completed ones. Runs in
// the next process, never in the crashing one.
class ReportPacker {
public:
    explicit ReportPacker(const crashcapture::ReportDatabase& database) : m_database(database) {}

    // Returns the number of reports completed.
    std::size_t packPending() const;

    // The archive name for a first attachment: its file name, "." four random
    // lowercase hexadecimal digits and ".zip".
    static std::filesystem::path archiveName(const std::filesystem::path& firstAttachment);

private:
    void pack(const std::filesystem::path& report) const;

    const crashcapture::ReportDatabase& m_database;
};

} // namespace crashreporter
