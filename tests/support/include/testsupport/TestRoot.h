#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace testsupport {

// Points HOME, the XDG folders, the private runtime folder and the machine
// root at a fresh temporary folder for the life of the object, and restores
// the environment afterwards. Nothing a test does touches the real home.
class TestRoot {
public:
    TestRoot();
    ~TestRoot();
    TestRoot(const TestRoot&) = delete;
    TestRoot& operator=(const TestRoot&) = delete;

    const std::filesystem::path& path() const { return m_root; }
    std::filesystem::path home() const { return m_root / "home"; }
    std::filesystem::path configHome() const { return home() / ".config"; }
    std::filesystem::path dataHome() const { return home() / ".local/share"; }
    std::filesystem::path stateHome() const { return home() / ".local/state"; }
    std::filesystem::path machineRoot() const { return m_root / "machine"; }
    std::filesystem::path runtimeDir() const { return m_root / "run"; }

    // Sets or clears one variable for the rest of the test; restored at the end.
    void setEnv(const std::string& name, const std::optional<std::string>& value);

private:
    std::filesystem::path m_root;
    std::map<std::string, std::optional<std::string>> m_saved;
};

// Writes a file with the given bytes, creating its folder.
void writeBytes(const std::filesystem::path& file, const std::string& bytes);
// Reads a file whole; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& file);
// The names of the entries of a folder.
std::set<std::string> namesIn(const std::filesystem::path& folder);
// An installation root that the build laid out (cmake --install) placed in
// the root's folder, as the package leaves it: hard links where the file
// system allows them, copies elsewhere.
void placeInstallationRoot(const std::filesystem::path& built, const std::filesystem::path& root);
// Damages a file in place: the first occurrence of from becomes to, which
// has the same length, so that every offset in the file stays valid. False
// when from is not there or the lengths differ.
bool replaceBytes(const std::filesystem::path& file, const std::string& from, const std::string& to);

} // namespace testsupport
