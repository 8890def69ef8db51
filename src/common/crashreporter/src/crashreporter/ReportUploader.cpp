#include "crashreporter/ReportUploader.h"

#include "crashcapture/ReportDatabase.h"
#include "vuz/Log.h"

#include <curl/curl.h>
#include <mutex>

namespace fs = std::filesystem;

namespace crashreporter {

namespace {

void initializeCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

int onProgress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

size_t discardBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

} // namespace

ReportUploader::ReportUploader(const crashcapture::ReportDatabase& database, std::string address, std::string key)
    : m_root(database.root()), m_address(std::move(address)), m_key(std::move(key))
{
}

ReportUploader::~ReportUploader()
{
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
}

void ReportUploader::start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { uploadAll(); });
}

bool ReportUploader::isAcceptedAddress(const std::string& address)
{
    CURLU* url = curl_url();
    bool accepted = false;
    if (curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            const std::string s = scheme;
            const std::string h = host;
            accepted = s == "https" || (s == "http" && (h == "127.0.0.1" || h == "localhost" || h == "[::1]"));
        }
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(url);
    return accepted;
}

std::size_t ReportUploader::uploadAll()
{
    if (!isAcceptedAddress(m_address)) {
        VUZ_ERROR("Crash reports are not sent to {}: only https or this machine is accepted", m_address);
        return 0;
    }
    initializeCurl();
    std::size_t sent = 0;
    const crashcapture::ReportDatabase database(m_root);
    for (const auto& report : database.completedReports()) {
        if (m_stop.load())
            break;
        if (crashcapture::ReportDatabase::isUploaded(report))
            continue;
        if (upload(report)) {
            crashcapture::ReportDatabase::markUploaded(report);
            ++sent;
        }
    }
    return sent;
}

bool ReportUploader::upload(const fs::path& report)
{
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    curl_mime* form = curl_mime_init(curl);
    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, "report");
    curl_mime_filedata(part, (report / "report.json").c_str());
    curl_mime_type(part, "application/json");
    std::error_code error;
    for (fs::directory_iterator it(report, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() != ".zip")
            continue;
        part = curl_mime_addpart(form);
        curl_mime_name(part, "attachment");
        curl_mime_filedata(part, it->path().c_str());
        curl_mime_type(part, "application/zip");
    }
    curl_slist* headers = nullptr;
    if (!m_key.empty())
        headers = curl_slist_append(headers, ("X-Report-Key: " + m_key).c_str());

    curl_easy_setopt(curl, CURLOPT_URL, m_address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_stop);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBody);

    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_mime_free(form);
    curl_easy_cleanup(curl);

    if (result != CURLE_OK) {
        VUZ_WARN("Crash report {} not sent: {}", report.filename().string(), curl_easy_strerror(result));
        return false;
    }
    if (status < 200 || status >= 300) {
        VUZ_WARN("Crash report {} refused by the service: HTTP {}", report.filename().string(), status);
        return false;
    }
    VUZ_INFO("Crash report {} sent", report.filename().string());
    return true;
}

} // namespace crashreporter
