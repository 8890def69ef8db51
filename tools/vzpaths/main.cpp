// Reports where the programs of the collection keep their folders, settings
// and logs on this machine, and writes a log file there.
#include "vuz/Log.h"
#include "vuz/Utf8.h"
#include "vuz/SystemUtils.h"
#include "vuz/logging/Logging.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Pads the label to 28 columns so that the values line up; an empty value prints as "(none)"
// instead of leaving its column blank.
void show(const char* what, const std::wstring& value)
{
    const std::string text = vuz::toUtf8(value);
    std::printf("%-28s %s\n", what, text.empty() ? "(none)" : text.c_str());
}

} // namespace

int main()
{
    const std::wstring logFile = vuz::logging::initLogging(L"vzpaths.log", "app", spdlog::level::trace);

    show("Roaming application data", vuz::getRoamingAppDataKnownFolder());
    show("Local application data", vuz::getLocalAppDataKnownFolder());
    show("Machine-wide data", vuz::getProgramDataFolder());
    show("Per-user data folder", vuz::getLocalAppDataFolder());
    const std::wstring config = vuz::getVelZuradezudiConfigPath();
    show("Shared configuration file", config);
    // With the error code passed in, exists() returns false instead of throwing, so a path that
    // cannot be examined also reads "not present". The empty label sets the answer under the path
    // above it.
    std::error_code ec;
    std::printf("%-28s %s\n", "", std::filesystem::exists(vuz::toUtf8(config), ec) ? "present" : "not present");
    show("Installed version", vuz::fromUtf8(vuz::getVelZuradezudiVersion()));
    show("Log file", logFile);
    std::printf("%-28s %u\n", "Processors", vuz::getNumberOfProcessors());

    std::fflush(stdout);
    VUZ_INFO("Reported the folders of this machine");
    // An empty path from initLogging makes the exit code 1, though the folders have been printed
    // by then.
    return logFile.empty() ? 1 : 0;
}
