/*
 * Sets up crash capture for reports that stay local: the constructor prepares the report database
 * and then installs the handlers on it.
 */
#include "crashreporter/crashpad_impl.h"

#include "crashcapture/CrashCapture.h"
#include "crashcapture/ReportDatabase.h"
#include "crashreporter/ReportDatabasePath.h"
#include "vuz/Log.h"
#include "vuz/Utf8.h"

namespace crashreporter {

namespace {

bool initializeCrashpad(const std::wstring& /*folder*/, std::string_view name)
{
    // The handler runs inside the process, so the executable folder names no program here.
    const std::string database = vuz::toUtf8(reportDatabaseFolder(name));
    VUZ_TRACE("Crash reports are going to be saved to {}", database);
    const crashcapture::ReportDatabase reports(database);
    if (!prepareCrashReportDB(reports))
        return false;
    crashcapture::Options options;
    // Only the database is set; all other options keep their defaults.
    options.database = database;
    return crashcapture::install(options);
}

} // namespace

crashpad_impl::crashpad_impl(const std::wstring& folder, std::string_view name)
{
    // A failure is logged and not thrown, so CrashReporter still gets a usable back end.
    if (!initializeCrashpad(folder, name))
        VUZ_ERROR("Crashpad failed to initialize");
}

} // namespace crashreporter
