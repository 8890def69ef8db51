#pragma once

// Loading the utility library by full path from the plug-in's own folder.
//
// A plug-in does not link the library. It is built against these headers
// only (CMake target hostutils_headers) and the host loads it with lazy
// binding, so that its calls into the library stay unresolved until the
// first one is made. Before that first call the plug-in loads the library
// from the folder of its own file (symbolic links followed) with
// loadUtilsLibrary; only that copy is ever taken, never one found by a
// search path. When it cannot be loaded, the plug-in must not call into it:
// it fails the host call in an orderly way instead.

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace vel::photoshop {

inline constexpr const char* kUtilsLibraryFileName = "PhotoshopUtilsVel7.dll";

// The file of the module that holds ownCode (an address of the caller's own
// code), symbolic links resolved; empty when unknown.
inline std::filesystem::path moduleFileFor(const void* ownCode)
{
    Dl_info info{};
    if (::dladdr(ownCode, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    std::error_code ec;
    std::filesystem::path module = std::filesystem::canonical(info.dli_fname, ec);
    if (ec)
        return {};
    return module;
}

// The full path of the library beside that module's file; empty when unknown.
inline std::filesystem::path utilsLibraryPathFor(const void* ownCode)
{
    const std::filesystem::path module = moduleFileFor(ownCode);
    return module.empty() ? module : module.parent_path() / kUtilsLibraryFileName;
}

// Loads the library for the module that holds ownCode, once per process; true
// when it is loaded. The library stays loaded for the life of the process.
inline bool loadUtilsLibrary(const void* ownCode)
{
    const std::filesystem::path path = utilsLibraryPathFor(ownCode);
    if (path.empty())
        return false;
    // Global, so that the plug-in's pending calls bind to it.
    return ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE) != nullptr;
}

} // namespace vel::photoshop
