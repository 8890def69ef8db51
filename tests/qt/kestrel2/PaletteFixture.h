#pragma once

#include <testsupport/TestRoot.h>

#include <filesystem>
#include <functional>
#include <string>

// What the palette's tests share: an isolated home and machine root, the
// installation tree the machine store names, and the filter database.
namespace palettetest {

// The installation root that the machine store's "Locations" "0_Path" names
// (with its trailing "/"), and the folder the palette reads descriptions below.
class InstallTree {
public:
    explicit InstallTree(const testsupport::TestRoot& root);

    const std::filesystem::path& root() const { return m_root; }
    // "<root>Orv3/Vel Zuradezudi 7": the folder that holds the palette's base folder.
    std::filesystem::path productFolder() const { return m_root / "Orv3" / "Vel Zuradezudi 7"; }
    std::filesystem::path baseFolder() const { return productFolder() / "Kestrel Tool"; }

    // Writes a descriptor file at the path below the product folder.
    std::filesystem::path writeDescriptor(const std::string& relativePath, const std::string& xml) const;
    // Installs the suite's authored descriptor files as the installer lays them out.
    void installShippedDescriptors() const;

private:
    std::filesystem::path m_root;
};

// A descriptor file of one section: `twirler` is the text inside the
// twirler; `head` stands before the localization (arch, host).
std::string descriptor(const std::string& twirler,
                       const std::string& head = "<arch><w64>yes</w64></arch>");

// The palette's message feed in its settings: an address refused at once on
// this machine, never the maker's server.
void refuseMessageFeed(const testsupport::TestRoot& root);

// The per-user filter database, copied from the tests' seed, where the
// palette's database controller opens it; its path.
std::filesystem::path installUserDatabase();

// Adds a preset and a dynamic filter row to the per-user database.
void addPreset(const std::filesystem::path& database, int applicationId, const std::string& name, bool favorite);
void addDynamicFilter(const std::filesystem::path& database, int applicationId, const std::string& name,
                      const std::string& engineKey, bool favorite);

// Serves the GUI thread's events until the condition holds; false after ten seconds.
bool eventually(const std::function<bool()>& condition);

} // namespace palettetest
