/*
 * Loads a plug-in library, fetches its resource table through an exported function and decodes the
 * property lists in it into entries that give name, category, modes and entry point. The
 * constructor does this once; later lookups search the stored entries and resources or ask the
 * library for a symbol. Resources and entry addresses come from the library, so it stays open for
 * as long as the PluginModule lives. scanPluginFolder() works on its own and finds candidate files
 * by their first bytes.
 */
#include "testhost/PluginModule.h"

#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testhost {
namespace {

// Mode names of the enabling expressions.
const std::map<std::string, DocumentKind>& modeNames()
{
    // Pairs each name with its image mode and the depth that mode implies: RGBMode stands for 8
    // bits, RGB48Mode for 16 and RGB96Mode for 32. enabledKinds() skips names that are not in
    // here.
    static const std::map<std::string, DocumentKind> names{
        {"BitmapMode", {hostModeBitmap, 1}},      {"GrayScaleMode", {hostModeGrayScale, 8}},
        {"IndexedColorMode", {hostModeIndexedColor, 8}}, {"RGBMode", {hostModeRGBColor, 8}},
        {"CMYKMode", {hostModeCMYKColor, 8}},     {"HSLMode", {hostModeHSLColor, 8}},
        {"HSBMode", {hostModeHSBColor, 8}},       {"MultichannelMode", {hostModeMultichannel, 8}},
        {"DuotoneMode", {hostModeDuotone, 8}},    {"LabMode", {hostModeLabColor, 8}},
        {"Gray16Mode", {hostModeGray16, 16}},     {"RGB48Mode", {hostModeRGB48, 16}},
        {"Lab48Mode", {hostModeLab48, 16}},       {"CMYK64Mode", {hostModeCMYK64, 16}},
        {"Gray32Mode", {hostModeGray32, 32}},     {"RGB96Mode", {hostModeRGB96, 32}}};
    return names;
}

std::string readPString(const std::vector<std::uint8_t>& data)
{
    hostsdk::ByteReader r(data.data(), data.size());
    return r.pstring();
}

std::uint32_t readU32(const std::vector<std::uint8_t>& data)
{
    hostsdk::ByteReader r(data.data(), data.size());
    return r.u32();
}

// Fills the record from the properties of the host's own vendor; those of other vendors count in
// propertyCount but are otherwise passed over. A property that is absent leaves its field at the
// default, and unknown keys are ignored.
PluginEntryInfo describeEntry(const PluginResource& resource)
{
    PluginEntryInfo info;
    info.resourceId = resource.id;
    const auto properties = hostsdk::readPropertyList(resource.data, resource.size);
    info.propertyCount = properties.size();
    for (const hostsdk::Property& p : properties) {
        if (p.vendor != hostPropertyVendor)
            continue;
        switch (p.key) {
        case hostPropKind:
            info.kind = readU32(p.data);
            break;
        case hostPropName:
            info.name = readPString(p.data);
            break;
        case hostPropCategory:
            info.category = readPString(p.data);
            break;
        case hostPropVersion:
            info.version = readU32(p.data);
            break;
        // The braces are needed: without them the later case labels would jump past the
        // initialization of r, which does not compile.
        case hostPropEntry64: {
            hostsdk::ByteReader r(p.data.data(), p.data.size());
            info.entryPoint = r.cstring();
            break;
        }
        case hostPropTerminology:
            info.terminology = hostsdk::readTerminologyReference(p.data);
            break;
        case hostPropModes:
            // Puts the bytes together with the first one highest: 0x10 0x80 gives 0x10800000.
            // Missing bytes count as zero and those after the fourth are ignored.
            for (std::size_t i = 0; i < 4 && i < p.data.size(); ++i)
                info.modes |= static_cast<std::uint32_t>(p.data[i]) << (24 - 8 * i);
            break;
        case hostPropEnable:
            info.enableExpression.assign(p.data.begin(), p.data.end());
            info.enabledFor = enabledKinds(info.enableExpression);
            break;
        case hostPropFilterLayers:
            // The flag is the top bit of the first byte; an empty property means false.
            info.filterLayers = !p.data.empty() && (p.data[0] & 0x80) != 0;
            break;
        case hostPropFilterCases:
            // Each case takes four bytes, and an incomplete group at the end is dropped: 10 bytes
            // give two cases.
            for (std::size_t i = 0; i + 4 <= p.data.size(); i += 4)
                info.filterCases.push_back({p.data[i], p.data[i + 1], p.data[i + 2], p.data[i + 3]});
            break;
        default:
            break;
        }
    }
    return info;
}

// Checks the four ELF magic bytes only, so executables pass as well; whether a file is a plug-in
// shows when PluginModule loads it. A file shorter than four bytes or one that cannot be opened
// gives false.
bool isSharedObject(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, 4) && magic[0] == 0x7f && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}

} // namespace

bool PluginEntryInfo::supportsMode(int imageMode) const
{
    // Mode 0 is the highest bit: mode 3 tests bit 28, so it is supported in 0x10000000. The range
    // check comes first because a shift by a negative amount or by 32 or more is undefined.
    return imageMode >= 0 && imageMode < 32 && (modes >> (31 - imageMode)) & 1u;
}

bool PluginEntryInfo::enabledFor32Bit() const
{
    return std::any_of(enabledFor.begin(), enabledFor.end(), [](const DocumentKind& k) { return k.depth == 32; });
}

const std::string& PluginEntryInfo::scope() const
{
    // Gives the returned reference something lasting to point to when the entry has no
    // terminology.
    static const std::string none;
    return terminology ? terminology->scope : none;
}

// Understands a single form: "in (PSHOP_ImageMode, RGBMode, RGB48Mode)" yields RGB at 8 bits and
// RGB48 at 16. An expression of another form gives an empty set rather than an error, and repeated
// names collapse in the set.
std::set<DocumentKind> enabledKinds(const std::string& expression)
{
    std::set<DocumentKind> kinds;
    static const std::regex form("\\s*in\\s*\\(\\s*PSHOP_ImageMode\\s*((?:,\\s*[A-Za-z0-9]+\\s*)*)\\)\\s*");
    std::smatch match;
    if (!std::regex_match(expression, match, form))
        return kinds;
    static const std::regex name("[A-Za-z0-9]+");
    // Kept in a named string because the regex iterators point into it; a temporary would be gone
    // before the loop reads it.
    const std::string list = match[1].str();
    for (auto it = std::sregex_iterator(list.begin(), list.end(), name); it != std::sregex_iterator(); ++it)
        if (const auto known = modeNames().find(it->str()); known != modeNames().end())
            kinds.insert(known->second);
    return kinds;
}

PluginModule::PluginModule(const fs::path& file) : file_(file)
{
    // Lazy binding: a plug-in's calls into the library it loads itself bind on first use.
    handle_ = ::dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle_)
        throw std::runtime_error(std::string("cannot load plug-in: ") + ::dlerror());
    auto resourcesProc = reinterpret_cast<PluginResourcesProc>(symbol(kPluginResourcesEntry));
    // A constructor that throws does not get its destructor run, so the library has to be closed
    // by hand here and in the catch block below.
    if (!resourcesProc) {
        ::dlclose(handle_);
        throw std::runtime_error("not a plug-in (no " + std::string(kPluginResourcesEntry) + "): " + file.string());
    }
    int32_t count = 0;
    const PluginResource* table = resourcesProc(&count);
    // A null table or a count left at 0 gives a module without resources, not an error.
    for (int32_t i = 0; table && i < count; ++i)
        resources_.push_back(table[i]);
    try {
        for (const PluginResource& resource : resources_)
            if (resource.type == hostResourcePropertyList)
                entries_.push_back(describeEntry(resource));
    } catch (...) {
        ::dlclose(handle_);
        throw;
    }
}

PluginModule::~PluginModule()
{
    if (handle_)
        ::dlclose(handle_);
}

// Hidden entries are left out of this list only; entryNamed() and entryForScope() still find them.
std::vector<PluginEntryInfo> PluginModule::listedEntries() const
{
    std::vector<PluginEntryInfo> listed;
    std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(listed), [](const PluginEntryInfo& e) { return !e.hidden(); });
    return listed;
}

// With duplicate names the first in table order wins. The pointer leads into entries_ and must not
// be used after the module is gone.
const PluginEntryInfo* PluginModule::entryNamed(const std::string& name) const
{
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const PluginEntryInfo& e) { return e.name == name; });
    return it == entries_.end() ? nullptr : &*it;
}

const PluginEntryInfo* PluginModule::entryForScope(const std::string& scope) const
{
    // Entries without terminology report an empty scope, so an empty search text would otherwise
    // match the first of them.
    if (scope.empty())
        return nullptr;
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const PluginEntryInfo& e) { return e.scope() == scope; });
    return it == entries_.end() ? nullptr : &*it;
}

// Decodes the resource anew on each call. Both type and ID have to match, as the ID is compared
// only among terminology resources.
std::optional<hostsdk::Terminology> PluginModule::terminology(std::int16_t id) const
{
    for (const PluginResource& resource : resources_)
        if (resource.type == hostResourceTerminology && resource.id == id)
            return hostsdk::readTerminology(resource.data, resource.size);
    return std::nullopt;
}

// Gives null for a name the library does not export. filterEntry() and automationEntry() pass that
// null on, so their callers must check before calling.
void* PluginModule::symbol(const std::string& name) const
{
    return ::dlsym(handle_, name.c_str());
}

// The cast cannot verify the signature: the caller has to choose between this and
// automationEntry() by what the entry really is.
FilterEntryProc PluginModule::filterEntry(const std::string& entryPoint) const
{
    return reinterpret_cast<FilterEntryProc>(symbol(entryPoint));
}

AutomationEntryProc PluginModule::automationEntry(const std::string& entryPoint) const
{
    return reinterpret_cast<AutomationEntryProc>(symbol(entryPoint));
}

std::vector<fs::path> scanPluginFolder(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // Errors go into ec instead of being thrown, so a folder that does not exist gives an empty
    // list, and an error while walking ends the scan with the files found so far.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; it != end;
         it.increment(ec)) {
        if (ec)
            break;
        // Resolves symbolic links, so a file reached by several links yields the same path each
        // time. A dangling link sets ec and is skipped.
        const fs::path resolved = fs::canonical(it->path(), ec);
        if (ec || !fs::is_regular_file(resolved, ec))
            continue;
        if (isSharedObject(resolved))
            files.push_back(resolved);
    }
    // Sorting makes the order independent of the directory's own, and unique() needs it, since it
    // removes only neighbouring duplicates.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

} // namespace testhost
