#pragma once

#include <hostsdk/PluginSdk.h>
#include <hostsdk/ResourceFormat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testhost {

// A document kind an entry may be enabled for: image mode and bits per sample.
struct DocumentKind {
    int imageMode = hostModeRGBColor;
    int depth = 8;
    auto operator<=>(const DocumentKind&) const = default;
};

// One entry of a plug-in as its property list declares it.
struct PluginEntryInfo {
    std::int16_t resourceId = 0;
    std::uint32_t kind = 0; // hostKindFilter or hostKindAutomation
    std::string name;
    std::string category;
    std::string entryPoint;
    std::uint32_t version = 0;
    std::optional<hostsdk::TerminologyReference> terminology;
    std::uint32_t modes = 0; // the 'mode' flag bytes, first byte most significant
    std::string enableExpression;
    std::set<DocumentKind> enabledFor; // from the enabling expression
    bool filterLayers = false;
    std::vector<hostsdk::FilterCase> filterCases;
    std::size_t propertyCount = 0;

    bool hidden() const { return category == kHostHiddenCategory; }
    bool supportsMode(int imageMode) const;
    bool enabledFor32Bit() const;
    const std::string& scope() const;
};

// The document kinds an expression "in (PSHOP_ImageMode, RGBMode, ...)" names.
std::set<DocumentKind> enabledKinds(const std::string& expression);

// A plug-in shared object loaded the way the host loads one: lazily bound,
// its symbols kept to itself. Unloaded on destruction.
class PluginModule {
public:
    // Throws std::runtime_error with the loader's message.
    explicit PluginModule(const std::filesystem::path& file);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // Every entry, hidden ones included, in resource order.
    const std::vector<PluginEntryInfo>& entries() const { return entries_; }
    // The entries the host lists (no hidden ones).
    std::vector<PluginEntryInfo> listedEntries() const;
    const PluginEntryInfo* entryNamed(const std::string& name) const;
    const PluginEntryInfo* entryForScope(const std::string& scope) const;
    std::optional<hostsdk::Terminology> terminology(std::int16_t id) const;
    const std::vector<PluginResource>& resources() const { return resources_; }

    FilterEntryProc filterEntry(const std::string& entryPoint) const;
    AutomationEntryProc automationEntry(const std::string& entryPoint) const;

private:
    void* symbol(const std::string& name) const;

    std::filesystem::path file_;
    void* handle_ = nullptr;
    std::vector<PluginResource> resources_;
    std::vector<PluginEntryInfo> entries_;
};

// The plug-in files of an installed folder and its subfolders: shared
// objects, including symbolic links to them (the installer's ".lnk" links),
// resolved to the files they name. Sorted by path.
std::vector<std::filesystem::path> scanPluginFolder(const std::filesystem::path& folder);

} // namespace testhost
