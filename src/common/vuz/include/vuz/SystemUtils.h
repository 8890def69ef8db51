#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <os/ProductFolders.h>

// Folders, versions and processes of the system the programs run on.
namespace vuz {

inline constexpr const char* kMakerFolder = os::kMakerFolder;
inline constexpr const char* kProductFolder = os::kProductFolder;
inline constexpr const char* kPreviousProductFolder = "Vel Zuradezudi 6";
inline constexpr const char* kConfigFileName = "VelZuradezudi.cfg";

// The product generation whose data folders are meant; 4 is the current one.
enum class PluginVersion : int { V0 = 0, V1 = 1, V2 = 2, V3 = 3, V4 = 4 };

enum class KnownFolderId { LocalAppData, RoamingAppData, ProgramData };

// The known folder, created when missing; empty when it cannot be had.
std::wstring getKnownFolderPath(KnownFolderId id);
std::wstring getLocalAppDataKnownFolder();
std::wstring getRoamingAppDataKnownFolder();
std::wstring getProgramDataFolder();

// Local application data, "Orv", "Vel Zuradezudi 7": the per-user data folder.
std::wstring getLocalAppDataFolder();
// Roaming application data, "Orv", the name.
std::wstring getRoamingMakerFolder(const std::string& name);
// Common application data, "Orv", "Vel Zuradezudi 7", "VelZuradezudi.cfg".
std::wstring getVelZuradezudiConfigPath();
// Where a product generation kept the data of a name; empty for an unknown generation.
std::wstring getVelPluginDataLocation(const std::string& name, PluginVersion version);

// The fixed version block of a file: file and product version as high and
// low double words. Files without a version give zeros.
struct FixedFileVersionInfo {
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
    std::uint32_t productVersionMS = 0;
    std::uint32_t productVersionLS = 0;
};
FixedFileVersionInfo getFileVersionInfo(const std::wstring& path);
std::string getFileVersionString(const std::wstring& path);
unsigned getFileMajorVersion(const std::wstring& path);

// The system's name in the OS text of builds from 22000 on.
extern const std::string kWindows11Name;
// "Windows 11 (<build>)" for builds from 22000 on, else empty; the build is
// the one the platform reports (none here), or the one given.
std::string getOsVersion();
std::string getOsVersionForBuild(unsigned build);
std::string getVelZuradezudiVersion();

bool isProcessRunning(const std::string& name);
// Whether a process whose executable name contains the name runs as the
// current user and was started by this process or one of its children:
// the palette this host editor started, not another user's or another host's.
bool isOwnProcessRunning(const std::string& name);
void showWarningMessageBox(const std::string& caption, const std::string& text);
unsigned getNumberOfProcessors();

// Timing markers around start-up phases; like switching the profiler on and
// writing its report, they record nothing in this build.
class Profiler {
public:
    static Profiler& instance();
    void enable() {}
    void start(std::string_view) {}
    void stop(std::string_view) {}
    void writeReport(const std::string&) {}

private:
    Profiler() = default;
};

} // namespace vuz
