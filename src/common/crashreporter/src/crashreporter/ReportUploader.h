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
// each as one multipart/form-data POST: the part "report" holds report.json,
// each part "attachment" one packed archive; the key goes in the header
// "X-Report-Key". A 2xx answer marks the report as sent. Only https, or plain
// http to this machine, is accepted.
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

    static bool isAcceptedAddress(const std::string& address);

private:
    bool upload(const std::filesystem::path& report);

    std::filesystem::path m_root;
    std::string m_address;
    std::string m_key;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace crashreporter
