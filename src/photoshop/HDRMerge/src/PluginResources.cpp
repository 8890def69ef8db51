// What the host learns of the merge plug-in: one automation command, and the
// scripting terminology of the step a recorded action stores. The binary
// also carries its version block, its icon group (drawn at build time into
// a source of its own) and its manifest.
#include <hostsdk/PluginResources.h>
#include <hostsdk/ResourceFormat.h>
#include <os/EmbeddedResources.h>
#include <os/SystemInfo.h>

#include <vector>

VZ_EMBED_VERSION(7, 0, 4, 1, 7, 0, 0, 0);
// The adjacent literals join into one block in which names and values alternate, each closed by
// its own \0; they have to stay in pairs.
VZ_EMBED_VERSION_TEXTS("FileVersion\0" "7.0.4.1\0"
                       "ProductVersion\0" "7.0.4\0"
                       "FileDescription\0" "HDRMerge\0"
                       "InternalName\0" "HDRMerge\0"
                       "ProductName\0" "HDRMerge\0"
                       "Comments\0" "HDRMerge\0"
                       "CompanyName\0" "Orv\0"
                       "Translation\0" "040904B0\0");
// asInvoker requests no elevation: the code runs with the rights of the process that loads it.
VZ_EMBED_MANIFEST(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">
    <security>
      <requestedPrivileges>
        <requestedExecutionLevel level="asInvoker" uiAccess="false"/>
      </requestedPrivileges>
    </security>
  </trustInfo>
</assembly>
)");

namespace {

// Ties the property list's terminology entry to the two resources in ResourceTable, which carry
// the same id.
constexpr std::int16_t kResourceId = 16020;
// Serves as suite id, class id and event id alike, in the property list as well as in the
// terminology.
constexpr std::uint32_t kSuiteCode = HOST_FOURCC('n', 'S', 'P', 'a');

std::vector<std::uint8_t> propertyList()
{
    hostsdk::PropertyListWriter list;
    list.addCode(hostPropKind, hostKindAutomation)
        .addPString(hostPropName, "Merge to hdrlumo...")
        .addPString(hostPropCategory, "Orv")
        .addInt(hostPropVersion, 1 << 16)
        .addCString(hostPropEntry64, "actionMain")
        .addTerminology({0, kSuiteCode, kSuiteCode, kResourceId, "com.orv.Vel7.hdr.ps.action"})
        .addInt(hostPropNoAbout, 1)
        .addPString(hostPropProgress, "**No-Progress**");
    return list.bytes();
}

std::vector<std::uint8_t> terminology()
{
    hostsdk::TerminologyEvent event;
    event.name = "hdrlumo";
    event.description = "hdrlumo Plug-In: Automation";
    event.classId = kSuiteCode;
    event.eventId = kSuiteCode;
    event.directType = HOST_FOURCC('#', 'I', 'm', 'R');
    // 0xB000 is 45056, beyond the signed 16-bit range; the cast keeps the bits and stores -20480.
    event.directFlags = static_cast<std::int16_t>(0xB000);
    hostsdk::TerminologySuite suite;
    suite.name = "Orv";
    suite.description = "plug-ins";
    suite.id = kSuiteCode;
    // push_back stores a copy, so the event must be complete before it enters the suite, and the
    // suite before it enters the table.
    suite.events.push_back(event);
    hostsdk::Terminology table;
    table.suites.push_back(suite);
    return hostsdk::writeTerminology(table);
}

// Owns the bytes that its resource entries point to. Members are initialised in declaration order,
// so list and terms must stay ahead of resources; a copied table would still point into the
// buffers of the first.
struct ResourceTable {
    std::vector<std::uint8_t> list = propertyList();
    std::vector<std::uint8_t> terms = terminology();
    PluginResource resources[2] = {
        {hostResourcePropertyList, kResourceId, hostResourceLanguageUS, list.data(), static_cast<std::uint32_t>(list.size())},
        {hostResourceTerminology, kResourceId, hostResourceLanguageUS, terms.data(), static_cast<std::uint32_t>(terms.size())},
    };
};

} // namespace

extern "C" __attribute__((visibility("default"))) const PluginResource* PluginResources(std::int32_t* count)
{
    // Built on the first call and kept for later ones, so the returned pointers outlive the call.
    static const ResourceTable table;
    if (count)
        *count = 2;
    return table.resources;
}
