#pragma once

#include <string>

namespace crashreporter {

// Where reports may be sent, read from the current user's settings key
// "Software\Orv\Vel Zuradezudi 7\CrashReports". Nothing is built into the
// program: without an address the reports stay on this machine, and they
// are only sent when the user has allowed it ("AllowSending", off when absent).
struct ServiceSettings {
    std::string address; // "ServiceAddress": the URL that receives reports
    std::string key;     // "ServiceKey": sent with each report
    bool allowSending = false;

    static ServiceSettings read();
};

inline constexpr const char* kServiceSettingsKey = "Software\\Orv\\Vel Zuradezudi 7\\CrashReports";

} // namespace crashreporter
