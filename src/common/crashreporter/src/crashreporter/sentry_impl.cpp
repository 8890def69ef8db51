/*
 * Configures crash capture for use with a report service and starts the upload of earlier reports.
 * The constructor does nearly all the work in a fixed order: logger, options, database, handlers,
 * tags and user, then the uploader if sending is allowed. Afterwards the object only passes on
 * tags and modules, while m_uploader keeps the background transfer alive until destruction.
 */
#include "crashreporter/sentry_impl.h"

#include "crashcapture/CrashCapture.h"
#include "crashcapture/ReportDatabase.h"
#include "crashreporter/ReportDatabasePath.h"
#include "crashreporter/ReportUploader.h"
#include "crashreporter/ServiceSettings.h"
#include "vuz/Log.h"
#include "vuz/OrvUserID.h"
#include "vuz/Utf8.h"

#include <filesystem>

namespace crashreporter {

namespace {

constexpr const char* kFrameworkVersion = "25.2.0.250205164";
constexpr std::size_t kLogTextLimit = 2048; // terminator included

spdlog::level::level_enum toLogLevel(crashcapture::Level level)
{
    switch (level) {
    case crashcapture::Level::Debug: return spdlog::level::debug;
    case crashcapture::Level::Info: return spdlog::level::info;
    case crashcapture::Level::Warning: return spdlog::level::warn;
    case crashcapture::Level::Error: return spdlog::level::err;
    case crashcapture::Level::Fatal: return spdlog::level::critical;
    }
    // Reached only by a value outside the listed enumerators.
    return spdlog::level::debug;
}

// Lines of the capture layer, without source location.
void logBridge(crashcapture::Level level, std::string_view text)
{
    // At most 2047 characters are logged; substr leaves a shorter text whole.
    if (auto* logger = spdlog::default_logger_raw())
        logger->log(toLogLevel(level), "[sentry] {}", text.substr(0, kLogTextLimit - 1));
}

} // namespace

sentry_impl::sentry_impl(const ServiceSettings& service, std::string_view version, std::string_view name,
                         const std::wstring& /*folder*/, int flags, const std::vector<std::wstring>& attachments)
    : m_flags(flags), m_attachments(attachments)
{
    // The handler runs inside the process: the executable folder holds no handler program.
    const std::string database = vuz::toUtf8(reportDatabaseFolder(name));
    // Set first, so that messages from preparing the database and installing the handlers can
    // already reach the log.
    crashcapture::setLogger(logBridge);

    crashcapture::Options options;
    options.database = database;
    for (const auto& attachment : m_attachments)
        options.attachments.emplace_back(vuz::toUtf8(attachment));
    options.release = "VelZuradezudi@" + std::string(version);
    options.breadcrumbs = true;
    // Flags 2 and 3 turn the filter on, flags 1 leaves it off.
    options.moduleFilter = (m_flags & 2) != 0;

    const crashcapture::ReportDatabase reports(database);
    const bool prepared = prepareCrashReportDB(reports);
    // The handlers are installed only on a prepared database. Failure does not end the
    // constructor: the tags and the user are set regardless.
    if (!prepared || !crashcapture::install(options))
        VUZ_ERROR("Sentry failed to initialize");

    crashcapture::setTag("Plugin Name", name);
    crashcapture::setTag("Plugin Version", version);
    crashcapture::setTag("build.id", VZ_CRASH_BUILD_ID);
    crashcapture::setTag("Orv Framework Version", kFrameworkVersion);

    const std::string userId = vuz::getOrCreateUserID();
    crashcapture::setUser(userId);
    // A virtual call inside a constructor resolves to the class under construction, here the final
    // one, so it reaches the override below.
    setAttribute("Orv user ID", userId);

    // Without a usable database there is nothing to upload from.
    if (!prepared)
        return;
    if (!service.allowSending) {
        VUZ_INFO("Crash reports are kept on this machine: sending them is not allowed");
        return;
    }
    // The uploader takes the root path out of the local database object, which ends with this
    // constructor.
    m_uploader = std::make_unique<ReportUploader>(reports, service.address, service.key);
    m_uploader->start();
}

// Defined here, where ReportUploader is a complete type, as destroying the unique_ptr requires. It
// also stops a running upload.
sentry_impl::~sentry_impl() = default;

void sentry_impl::setAttribute(std::string_view key, std::string_view value)
{
    crashcapture::setTag(key, value);
}

void sentry_impl::registerModule(const std::wstring& path)
{
    // Guards m_registeredModules and keeps the registration of a module in one piece when several
    // threads call. A path seen before returns early.
    std::lock_guard lock(m_mutex);
    if (!m_registeredModules.insert(path).second)
        return;
    // The loader maps modules under their real path.
    const std::string narrow = vuz::toUtf8(path);
    crashcapture::registerModule(narrow);
    std::error_code error;
    const std::string real = std::filesystem::canonical(narrow, error).string();
    // For a symbolic link both the given and the resolved path are registered, such as "libx.so"
    // and "libx.so.1". When canonical fails, the error code is set and only the given path counts.
    if (!error && real != narrow)
        crashcapture::registerModule(real);
}

} // namespace crashreporter
