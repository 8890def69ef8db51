/*
 * Gives a test its own folder tree and environment, and has the file helpers that tests use to
 * fill, read and alter it. The constructor sets its variables through setEnv, which remembers each
 * old value, and the destructor puts those back before it deletes the tree.
 */
#include "testsupport/TestRoot.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace testsupport {

TestRoot::TestRoot()
{
    std::string pattern = (fs::temp_directory_path() / "vz-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a test root");
    // The folder accessors all derive from m_root, so it must be set before they are used.
    m_root = pattern;
    fs::create_directories(configHome());
    fs::create_directories(dataHome());
    fs::create_directories(stateHome());
    fs::create_directories(machineRoot());
    fs::create_directories(runtimeDir());
    ::chmod(runtimeDir().c_str(), 0700);

    setEnv("HOME", home().string());
    setEnv("XDG_CONFIG_HOME", configHome().string());
    setEnv("XDG_DATA_HOME", dataHome().string());
    setEnv("XDG_STATE_HOME", stateHome().string());
    setEnv("XDG_CACHE_HOME", (home() / ".cache").string());
    setEnv("XDG_RUNTIME_DIR", runtimeDir().string());
    setEnv("VZ_MACHINE_ROOT", machineRoot().string());
}

TestRoot::~TestRoot()
{
    // An empty saved value means that the variable did not exist, so it is removed rather than set
    // to "".
    for (const auto& [name, value] : m_saved) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    // Errors are collected, not thrown, as this is a destructor.
    std::error_code ec;
    // Folders a test made read-only must not keep the root alive.
    for (auto it = fs::recursive_directory_iterator(m_root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_root, ec);
}

void TestRoot::setEnv(const std::string& name, const std::optional<std::string>& value)
{
    // Only the first change saves the old value; a later one would save what the test itself had
    // set.
    if (!m_saved.count(name)) {
        const char* old = std::getenv(name.c_str());
        m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

void writeBytes(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool replaceBytes(const fs::path& file, const std::string& from, const std::string& to)
{
    std::string bytes = readBytes(file);
    const auto at = bytes.find(from);
    // Different lengths would shift all that follows in the file, so they are refused before
    // anything is written.
    if (from.size() != to.size() || at == std::string::npos)
        return false;
    bytes.replace(at, from.size(), to);
    writeBytes(file, bytes);
    return true;
}

void placeInstallationRoot(const fs::path& built, const fs::path& root)
{
    // The iterator gives a folder before its contents, so a file's target folder exists by the
    // time it is linked.
    for (auto it = fs::recursive_directory_iterator(built); it != fs::recursive_directory_iterator(); ++it) {
        // With built "/b" and root "/r", "/b/bin/tool" goes to "/r/bin/tool".
        const fs::path target = root / it->path().lexically_relative(built);
        if (it->is_directory()) {
            fs::create_directories(target);
            continue;
        }
        std::error_code linked;
        // A linked file shares its bytes with the built one: rewriting it in place, as writeBytes
        // does, changes both.
        fs::create_hard_link(it->path(), target, linked);
        // Links fail across file systems, for instance; the copy then takes over, and throws if it
        // fails too.
        if (linked)
            fs::copy_file(it->path(), target);
    }
}

} // namespace testsupport
