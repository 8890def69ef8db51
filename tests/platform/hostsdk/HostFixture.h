#pragma once

#include <testhost/FilterHost.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace hostplugin {

namespace fs = std::filesystem;

using testhost::generatedDocument;

// A plug-in folder of the test's own, with the probe plug-in linked into it
// (as the installer links plug-ins) and, when asked for, the utility library.
class PluginFolder {
public:
    explicit PluginFolder(bool withLibrary)
        : root_(fs::temp_directory_path() / ("vz-plugins-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++)))
    {
        fs::create_directories(root_ / "installed");
        fs::copy_file(PROBE_PLUGIN, root_ / "ProbePlugin.8bf");
        fs::create_symlink(root_ / "ProbePlugin.8bf", root_ / "installed" / "ProbePlugin.8bf.lnk");
        if (withLibrary)
            fs::create_symlink(UTILS_LIBRARY, root_ / "PhotoshopUtilsVel7.dll");
    }
    ~PluginFolder()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path installed() const { return root_ / "installed"; }
    fs::path plugin() const { return root_ / "ProbePlugin.8bf"; }

private:
    static int& counter()
    {
        static int n = 0;
        return n;
    }
    fs::path root_;
};

} // namespace hostplugin
