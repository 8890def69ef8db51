#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace crashcapture {
class ReportDatabase;
}

namespace crashreporter {

// Sends the completed reports that were not sent yet to the report service,
// each as one multipart/form-data POST through the system's HTTP client: the
// part "report" holds report.json, each part "attachment" one packed
// archive; the key goes in the header "X-Report-Key". A 2xx answer marks the
// report as sent. Only https is accepted, or plain http to this machine when
// the online services' loopback switch is on; certificates, CA bundle and
// time limits are theirs too.
class ReportUploader {
public:
    ReportUploader(const crashcapture::ReportDatabase& database, std::string address, std::string key);
    // Stops a running transfer and waits for the thread.
    ~ReportUploader();
    ReportUploader(const ReportUploader&) = delete;
    ReportUploader& operator=(const ReportUploader&) = delete;

    // Sends in the background.
    void start();
    // Sends on the calling thread; returns the number of reports sent.
    std::size_t uploadAll();

private:
    std::filesystem::path m_root;
    std::string m_address;
    std::string m_key;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace crashreporter
