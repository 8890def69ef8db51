// What the host learns of the merge plug-in: one automation command, and the
// scripting terminology of the step a recorded action stores.
#include <hostsdk/PluginResources.h>
#include <hostsdk/ResourceFormat.h>

#include <vector>

namespace {

constexpr std::int16_t kResourceId = 16020;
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
    event.directFlags = static_cast<std::int16_t>(0xB000);
    hostsdk::TerminologySuite suite;
    suite.name = "Orv";
    suite.description = "plug-ins";
    suite.id = kSuiteCode;
    suite.events.push_back(event);
    hostsdk::Terminology table;
    table.suites.push_back(suite);
    return hostsdk::writeTerminology(table);
}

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
    static const ResourceTable table;
    if (count)
        *count = 2;
    return table.resources;
}
