/*
 * Posts completed crash reports that are not yet marked as uploaded to the report service. start
 * runs uploadAll on a background thread; for each report formOf loads report.json and the zip
 * archives into a multipart form, which is posted and, on success, marked in the database. The
 * destructor and the thread share m_stop, which is checked between reports and handed to the HTTP
 * client as its stop condition. A report that fails is skipped and the next one is tried.
 */
#include "crashreporter/ReportUploader.h"

#include "crashcapture/ReportDatabase.h"
#include "mixpanel/HttpClient.h"
#include "vuz/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

namespace fs = std::filesystem;

namespace crashreporter {

namespace {

// A report with its archives of several MiB must get through a slow line; a
// stalled one is still ended by the inactivity limit.
constexpr std::chrono::minutes kUploadTime{2};

// An empty optional means the file could not be read; an empty file gives an empty string instead.
std::optional<std::string> readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// The form of one report; none when one of its files cannot be read.
std::optional<std::vector<vel::http::FormPart>> formOf(const fs::path& report)
{
    std::vector<fs::path> archives;
    std::error_code error;
    // The error_code forms of the constructor and of increment keep a directory error from
    // throwing; the loop just ends.
    for (fs::directory_iterator it(report, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".zip")
            archives.push_back(it->path());
    }
    // Directory iteration has no defined order, so sorting gives the attachment parts a stable
    // one.
    std::sort(archives.begin(), archives.end());
    std::vector<vel::http::FormPart> parts;
    auto json = readFile(report / "report.json");
    if (!json) {
        VUZ_WARN("Crash report {} not sent: report.json cannot be read", report.filename().string());
        return std::nullopt;
    }
    parts.push_back({"report", "report.json", "application/json", std::move(*json)});
    for (const auto& archive : archives) {
        auto bytes = readFile(archive);
        if (!bytes) {
            VUZ_WARN("Crash report {} not sent: {} cannot be read", report.filename().string(),
                     archive.filename().string());
            // One unreadable archive drops the whole form rather than sending an incomplete
            // report. The report is not marked, so a later run tries it again.
            return std::nullopt;
        }
        parts.push_back({"attachment", archive.filename().string(), "application/zip", std::move(*bytes)});
    }
    return parts;
}

} // namespace

// Keeps the root path rather than a reference to the database: sentry_impl passes a local object
// that is gone while the thread still runs.
ReportUploader::ReportUploader(const crashcapture::ReportDatabase& database, std::string address, std::string key)
    : m_root(database.root()), m_address(std::move(address)), m_key(std::move(key))
{
}

ReportUploader::~ReportUploader()
{
    // The flag must be set before the join, or the destructor would wait for every remaining
    // report. Without the join, destroying a joinable std::thread would terminate the process.
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
}

void ReportUploader::start()
{
    // The thread stays joinable after its work is done, so a second call does nothing even then.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { uploadAll(); });
}

std::size_t ReportUploader::uploadAll()
{
    auto options = vel::http::Options::configured();
    if (!vel::http::isAllowedUrl(m_address, options)) {
        VUZ_ERROR("Crash reports are not sent to {}: only https, or plain http to this machine when "
                  "Network/AllowPlainHttpToLoopback is on, is accepted",
                  m_address);
        return 0;
    }
    // Only ever raises the limit: 30 seconds becomes 2 minutes, while 5 minutes stays.
    options.limits.overall = std::max<std::chrono::milliseconds>(options.limits.overall, kUploadTime);
    options.shouldStop = [this] { return m_stop.load(); };
    vel::http::Headers headers;
    if (!m_key.empty())
        headers["X-Report-Key"] = m_key;

    std::size_t sent = 0;
    const crashcapture::ReportDatabase database(m_root);
    for (const auto& report : database.completedReports()) {
        if (m_stop.load())
            break;
        if (crashcapture::ReportDatabase::isUploaded(report))
            continue;
        const auto form = formOf(report);
        if (!form)
            continue;
        std::uint32_t status = 0;
        std::string answer;
        if (!vel::http::postFormToUrl(m_address, *form, headers, status, answer, options)) {
            // Status starts at 0 for each report, so a non-zero value shows that the service did
            // answer, for example with 403.
            if (status != 0)
                VUZ_WARN("Crash report {} refused by the service: HTTP {}", report.filename().string(), status);
            else
                VUZ_WARN("Crash report {} not sent", report.filename().string());
            continue;
        }
        if (!crashcapture::ReportDatabase::markUploaded(report))
            VUZ_ERROR("Crash report {} was sent but cannot be marked as sent", report.filename().string());
        VUZ_INFO("Crash report {} sent", report.filename().string());
        // Counts the delivery, so a report that could not be marked is included.
        ++sent;
    }
    return sent;
}

} // namespace crashreporter
