/*
 * Builds the crash reporter and forwards its calls to one of two back ends. The constructor reads
 * the service settings once: an address selects sentry_impl, no address selects crashpad_impl, and
 * every later call goes through m_impl. Both back ends use the two free functions here to locate
 * the report database and to prepare it before they install the crash handlers.
 */
#include "crashreporter/CrashReporter.h"

#include "crashcapture/CrashCapture.h"
#include "crashcapture/ReportDatabase.h"
#include "crashreporter/ReportDatabasePath.h"
#include "crashreporter/ReportPacker.h"
#include "crashreporter/ServiceSettings.h"
#include "crashreporter/crashpad_impl.h"
#include "crashreporter/sentry_impl.h"
#include "vuz/Log.h"
#include "vuz/SystemUtils.h"
#include "vuz/Utf8.h"
#include "winutils/blockUnhandledExceptionHooks.h"

#include <boost/filesystem/path.hpp>

namespace crashreporter {

std::wstring reportDatabaseFolder(std::string_view name)
{
    const std::wstring location = vuz::getVelPluginDataLocation(std::string(name), vuz::PluginVersion::V4);
    return vuz::fromUtf8((boost::filesystem::path(vuz::toUtf8(location)) / "crash_reports").string());
}

bool prepareCrashReportDB(const crashcapture::ReportDatabase& database)
{
    if (!database.initialize()) {
        VUZ_ERROR("Failed to initialize crash reporting DB");
        return false;
    }
    // Packing comes before pruning, so the size limit is applied once the archives of newly packed
    // reports exist.
    ReportPacker(database).packPending();
    // From KB to bytes: 0x8000 is 32768, times 1024 gives 33554432, or 32 MiB.
    database.prune(kDatabaseSizeLimitKB * 1024);
    return true;
}

std::unique_ptr<CrashReporter> CrashReporter::create(std::string_view version, std::string_view name,
                                                     const std::wstring& folder, int flags,
                                                     const std::vector<std::wstring>& attachments)
{
    VUZ_INFO("CrashReporter will be created");
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<CrashReporter>(new CrashReporter(version, name, folder, flags, attachments));
}

CrashReporter::CrashReporter(std::string_view version, std::string_view name, const std::wstring& folder, int flags,
                             const std::vector<std::wstring>& attachments)
{
    VUZ_INFO("Starting crash reporter on {} ({})", version, VZ_CRASH_BUILD_ID);
    const ServiceSettings service = ServiceSettings::read();
    if (!service.address.empty())
        m_impl = std::make_unique<sentry_impl>(service, version, name, folder, flags, attachments);
    else
        m_impl = std::make_unique<crashpad_impl>(folder, name);
    // After the back end, so that its handlers are the ones kept.
    if (flags & 1)
        blockUnhandledExceptionHooks();
}

CrashReporter::~CrashReporter() = default;

void CrashReporter::setHostInfo(const std::wstring& executablePath)
{
    // File names are UTF-8 here, which is the narrow text of the name.
    const std::string stem = boost::filesystem::path(vuz::toUtf8(executablePath)).stem().string();
    // stem() drops only the last extension: "host.1.exe" gives "host.1".
    m_impl->setAttribute("Host Name", stem);
    m_impl->setAttribute("Host Version", vuz::getFileVersionString(executablePath));
}

void CrashReporter::setHostInfo(std::string_view hostName)
{
    m_impl->setAttribute("Host Name", hostName);
    // Both overloads write the same pair of keys, so that name and version change together.
    m_impl->setAttribute("Host Version", "");
}

// Replaces the id that sentry_impl set in its constructor, both as the user and as an attribute.
// With crashpad_impl the call has no effect, because that back end ignores attributes.
void CrashReporter::setUserId(std::string_view id)
{
    // The local-only back end has no user.
    if (dynamic_cast<sentry_impl*>(m_impl.get()))
        crashcapture::setUser(id);
    m_impl->setAttribute("Orv user ID", id);
}

void CrashReporter::setAttribute(std::string_view key, std::string_view value)
{
    m_impl->setAttribute(key, value);
}

void CrashReporter::registerModule(const std::wstring& path)
{
    m_impl->registerModule(path);
}

void simulateCrash(std::string_view reason)
{
    // The log keeps the reason too: it is attached to the report.
    VUZ_CRITICAL("{}", reason);
    // Does not return, so anything that must happen before the crash belongs above this call.
    crashcapture::crashWithReason(reason);
}

} // namespace crashreporter
