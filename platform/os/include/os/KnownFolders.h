#pragma once

#include <filesystem>

// Where per-user and machine-wide data live on this system.
//
// Every function creates the folder it names when it is missing (as a shell
// known-folder lookup with the create flag does) and returns an empty path
// when the folder can neither be found nor created.
namespace os {

// $XDG_CONFIG_HOME, else ~/.config: settings that follow the user.
std::filesystem::path roamingAppDataFolder();

// $XDG_DATA_HOME, else ~/.local/share: per-user data of this machine.
std::filesystem::path localAppDataFolder();

// $XDG_CACHE_HOME, else ~/.cache: per-user files that can be made again.
std::filesystem::path cacheFolder();

// The machine-wide data folder when it is writable by this process, else the
// per-user state folder ($XDG_STATE_HOME, else ~/.local/state).
std::filesystem::path programDataFolder();

// The machine-wide data folder itself, never created: $VZ_MACHINE_ROOT, else
// /var/lib. This is where machine-wide files shared by all programs lie.
std::filesystem::path commonAppDataFolder();

// The machine's shared start-menu folder, shared pictures folder and the
// folder of files that programs share (where host editors of newer versions
// keep their shared plug-ins), under the machine root ("Start Menu/Programs",
// "Pictures" and "Common Files"), never created.
std::filesystem::path commonStartMenuFolder();
std::filesystem::path commonPicturesFolder();
std::filesystem::path commonFilesFolder();

// A folder private to this user (mode 0700, owned by us): $XDG_RUNTIME_DIR
// when usable, else a per-user folder under the system temporary folder.
// Empty when no private folder can be had.
std::filesystem::path privateTempFolder();

// The user's home folder ($HOME, else the password database entry).
std::filesystem::path homeFolder();

} // namespace os
