#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace crashcapture {
class ReportDatabase;
}

namespace crashreporter {

// The report database of an application: "crash_reports" in its data folder.
std::wstring reportDatabaseFolder(std::string_view name);

// The size limit of the report database.
inline constexpr std::uint64_t kDatabaseSizeLimitKB = 0x8000;

// Creates the database when missing, packs the reports that crashed processes
// left and prunes it to its size limit. False (logged) when it cannot be created.
bool prepareCrashReportDB(const crashcapture::ReportDatabase& database);

} // namespace crashreporter
