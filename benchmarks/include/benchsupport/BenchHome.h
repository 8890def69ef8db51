#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace benchsupport {

namespace fs = std::filesystem;

// A home, data folders and machine root of the benchmark's own, so that the
// runs write nothing into the real ones; every run of the programs started
// starts on the same home (their log files aside, nothing accumulates).
class BenchHome {
public:
    BenchHome()
    {
        std::string pattern = (fs::temp_directory_path() / "vz-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a folder for the benchmark");
        m_root = pattern;
        for (const char* folder : {"home/.config", "home/.local/share", "home/.local/state", "machine", "run"})
            fs::create_directories(m_root / folder);
        fs::permissions(m_root / "run", fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("HOME", (m_root / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_root / "home/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_root / "home/.local/share").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (m_root / "home/.local/state").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (m_root / "run").c_str(), 1);
        ::setenv("VZ_MACHINE_ROOT", (m_root / "machine").c_str(), 1);
    }
    const fs::path& root() const { return m_root; }

    ~BenchHome()
    {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

private:
    fs::path m_root;
};

} // namespace benchsupport
