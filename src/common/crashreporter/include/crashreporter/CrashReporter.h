#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Makes every crash of the process end in a crash report.
//
// A fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP; an
// uncaught exception ends in SIGABRT) is recorded in the report database
// "crash_reports" in the application's data folder. The reports of a crashed
// process are packed at the next start of a reporter. The service back end is
// chosen when the per-user setting of the report service address is set; it
// adds tags, the user, Qt messages as breadcrumbs and the attachments, and it
// uploads only when the user has allowed sending. Without an address the
// reports stay local.
namespace crashreporter {

class CrashReporter {
public:
    // The back end that does the work.
    class impl {
    public:
        virtual ~impl() = default;
        // Attaches a named text to every later report.
        virtual void setAttribute(std::string_view key, std::string_view value) = 0;
        // A module whose crashes count when the module filter (flag 2) is on.
        virtual void registerModule(const std::wstring& path) = 0;
    };

    // flags: bit 1 re-asserts the crash handlers once the back end is in
    // place, bit 2 reports only crashes with a frame in a registered module.
    // folder: the folder of the running executable. attachments: files whose
    // contents go with a report (the log file).
    static std::unique_ptr<CrashReporter> create(std::string_view version, std::string_view name,
                                                 const std::wstring& folder, int flags,
                                                 const std::vector<std::wstring>& attachments);

    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // "Host Name" = the file name without extension, "Host Version" = its file version.
    void setHostInfo(const std::wstring& executablePath);
    // "Host Name" = the name, "Host Version" empty.
    void setHostInfo(std::string_view hostName);
    void setUserId(std::string_view id);
    void setAttribute(std::string_view key, std::string_view value);
    void registerModule(const std::wstring& path);

private:
    CrashReporter(std::string_view version, std::string_view name, const std::wstring& folder, int flags,
                  const std::vector<std::wstring>& attachments);

    std::unique_ptr<impl> m_impl;
};

// Ends the process through the crash handler, with the reason in the report.
[[noreturn]] void simulateCrash(std::string_view reason);

} // namespace crashreporter
