#include "os/KnownFolders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os {
namespace {

fs::path envPath(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return {};
    fs::path p(value);
    // The XDG rules ignore relative values.
    return p.is_absolute() ? p : fs::path{};
}

fs::path ensureFolder(const fs::path& folder)
{
    if (folder.empty())
        return {};
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return folder;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec))
        return {};
    return folder;
}

fs::path xdgFolder(const char* variable, const char* homeRelative)
{
    fs::path folder = envPath(variable);
    if (folder.empty()) {
        const fs::path home = homeFolder();
        if (home.empty())
            return {};
        folder = home / homeRelative;
    }
    return ensureFolder(folder);
}

bool isPrivateFolder(const fs::path& folder)
{
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

} // namespace

fs::path homeFolder()
{
    if (fs::path home = envPath("HOME"); !home.empty())
        return home;
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        return fs::path(pw->pw_dir);
    return {};
}

fs::path roamingAppDataFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

fs::path localAppDataFolder()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

fs::path cacheFolder()
{
    return xdgFolder("XDG_CACHE_HOME", ".cache");
}

fs::path commonAppDataFolder()
{
    if (fs::path root = envPath("VZ_MACHINE_ROOT"); !root.empty())
        return root;
    return "/var/lib";
}

fs::path commonStartMenuFolder()
{
    return commonAppDataFolder() / "Start Menu" / "Programs";
}

fs::path commonPicturesFolder()
{
    return commonAppDataFolder() / "Pictures";
}

fs::path commonFilesFolder()
{
    return commonAppDataFolder() / "Common Files";
}

fs::path programDataFolder()
{
    const fs::path machine = ensureFolder(commonAppDataFolder());
    if (!machine.empty() && ::access(machine.c_str(), W_OK | X_OK) == 0)
        return machine;
    return xdgFolder("XDG_STATE_HOME", ".local/state");
}

fs::path privateTempFolder()
{
    if (fs::path runtime = envPath("XDG_RUNTIME_DIR"); !runtime.empty() && isPrivateFolder(runtime))
        return runtime;

    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    const fs::path folder = base / ("vz-" + std::to_string(::geteuid()));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // An existing folder of that name counts only when it is ours and closed to others.
    return isPrivateFolder(folder) ? folder : fs::path{};
}

} // namespace os
