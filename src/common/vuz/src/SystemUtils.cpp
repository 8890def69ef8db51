#include "vuz/SystemUtils.h"

#include "WidePath.h"

#include "vuz/Log.h"
#include "vuz/RegistrySettings.h"
#include "vuz/Utf8.h"

#include <cerrno>
#include <unistd.h>
#include <os/Desktop.h>
#include <os/KnownFolders.h>
#include <os/Processes.h>
#include <os/SystemInfo.h>

namespace vuz {
namespace {

std::wstring wide(const std::filesystem::path& path)
{
    return fromUtf8(path.string());
}

std::wstring join(const std::wstring& base, std::initializer_list<std::string> parts)
{
    return detail::joinPath(base, parts);
}

std::uint32_t packWords(std::uint16_t high, std::uint16_t low)
{
    return (static_cast<std::uint32_t>(high) << 16) | low;
}

} // namespace

std::wstring getKnownFolderPath(KnownFolderId id)
{
    switch (id) {
    case KnownFolderId::LocalAppData:
        return wide(os::localAppDataFolder());
    case KnownFolderId::RoamingAppData:
        return wide(os::roamingAppDataFolder());
    case KnownFolderId::ProgramData:
        return wide(os::programDataFolder());
    }
    return {};
}

std::wstring getLocalAppDataKnownFolder()
{
    return getKnownFolderPath(KnownFolderId::LocalAppData);
}

std::wstring getRoamingAppDataKnownFolder()
{
    return getKnownFolderPath(KnownFolderId::RoamingAppData);
}

std::wstring getProgramDataFolder()
{
    return getKnownFolderPath(KnownFolderId::ProgramData);
}

std::wstring getLocalAppDataFolder()
{
    return join(getLocalAppDataKnownFolder(), {kMakerFolder, kProductFolder});
}

std::wstring getRoamingMakerFolder(const std::string& name)
{
    return join(getRoamingAppDataKnownFolder(), {kMakerFolder, name});
}

std::wstring getVelZuradezudiConfigPath()
{
    // The machine-wide folder as it is; it is not created for a lookup.
    return join(wide(os::commonAppDataFolder()), {kMakerFolder, kProductFolder, kConfigFileName});
}

std::wstring getVelPluginDataLocation(const std::string& name, PluginVersion version)
{
    switch (static_cast<int>(version)) {
    case 0:
    case 1:
        return join(getLocalAppDataKnownFolder(), {kMakerFolder, name});
    case 2:
    case 3:
        return join(getLocalAppDataKnownFolder(), {kMakerFolder, kPreviousProductFolder, name});
    case 4:
        return join(getLocalAppDataFolder(), {name});
    default:
        VUZ_ERROR("Invalid plugin version enum {}", static_cast<int>(version));
        return {};
    }
}

FixedFileVersionInfo getFileVersionInfo(const std::wstring& path)
{
    FixedFileVersionInfo info;
    const auto version = os::readFileVersion(toUtf8(path));
    if (!version)
        return info;
    info.fileVersionMS = packWords(version->file[0], version->file[1]);
    info.fileVersionLS = packWords(version->file[2], version->file[3]);
    info.productVersionMS = packWords(version->product[0], version->product[1]);
    info.productVersionLS = packWords(version->product[2], version->product[3]);
    return info;
}

std::string getFileVersionString(const std::wstring& path)
{
    const auto info = getFileVersionInfo(path);
    return std::to_string(info.fileVersionMS >> 16) + "." + std::to_string(info.fileVersionMS & 0xFFFF) + "."
        + std::to_string(info.fileVersionLS >> 16) + "." + std::to_string(info.fileVersionLS & 0xFFFF);
}

unsigned getFileMajorVersion(const std::wstring& path)
{
    return getFileVersionInfo(path).productVersionMS >> 16;
}

const std::string kWindows11Name = "Windows 11";

std::string getOsVersionForBuild(unsigned build)
{
    if (build < 22000)
        return {};
    return kWindows11Name + " (" + std::to_string(build) + ")";
}

std::string getOsVersion()
{
    // Callers describe the system themselves when this is empty, as it is here.
    return getOsVersionForBuild(os::windowsBuildNumber());
}

std::string getVelZuradezudiVersion()
{
    const vel::photoshop::RegistrySettings settings(kMakerFolder, "Vel Zuradezudi");
    std::string version = settings.readWStringAsString("version");
    if (version.empty())
        version = settings.readWStringAsString("DisplayVersion");
    return version;
}

namespace {

// Whether some process whose executable name contains the name passes the
// check; false after logging when the process list cannot be taken.
template <typename Check>
bool anyProcessNamed(const std::string& name, const char* caller, Check check)
{
    const auto processes = os::listProcesses();
    if (!processes) {
        VUZ_ERROR("{} can't create shapshot, erc: {}", caller, errno);
        return false;
    }
    for (const auto& process : *processes)
        if (process.exeName.find(name) != std::string::npos && check(process.pid))
            return true;
    return false;
}

} // namespace

bool isProcessRunning(const std::string& name)
{
    return anyProcessNamed(name, "isProcessRunning", [](pid_t) { return true; });
}

bool isOwnProcessRunning(const std::string& name)
{
    if (const auto running = os::isOwnProcessRunning(name))
        return *running;
    VUZ_ERROR("isOwnProcessRunning can't create shapshot, erc: {}", errno);
    return false;
}

void showWarningMessageBox(const std::string& caption, const std::string& text)
{
    os::showWarningMessage(caption, text);
}

unsigned getNumberOfProcessors()
{
    return os::logicalProcessorCount();
}

Profiler& Profiler::instance()
{
    static Profiler profiler;
    return profiler;
}

} // namespace vuz
