// The filters the host lists for this plug-in: one property list per entry
// and the scripting terminology of the entries a recorded action can name.
#include "PluginExport.h"

#include <hostsdk/ResourceFormat.h>

#include <vector>

namespace {

struct FilterEntryResource {
    std::int16_t id;
    const char* name;
    const char* category;
    const char* entryPoint;
    std::int16_t terminologyId; // 0: none
    const char* scope;
    bool rgb96;
    // The terminology's texts where they differ from the name.
    const char* suiteDescription = nullptr;
};

constexpr const char* kCategory = "Vel Zuradezudi 7";

const FilterEntryResource kEntries[] = {
    {16000, "tamberapp", kCategory, "TamberPluginMain", 16100, "com.orv.Vel7.tmb.ps", false},
    {16001, "silverlumo", kCategory, "DuvuroPluginMain", 16101, "com.orv.Vel7.mox.ps", false},
    {16002, "colorlumo", kCategory, "ColorPluginMain", 16102, "com.orv.Vel7.qlx.ps", false},
    {16003, "Vel Zuradezudi Service", kHostHiddenCategory, "ZozuraPluginMain", 0, "", false},
    {16004, "analoglumo", kCategory, "ZozuraPluginMain", 16104, "com.orv.Vel7.vaq.ps", false},
    {16005, "hdrlumo", kCategory, "HDRPluginMain", 16105, "com.orv.Vel7.hdr.ps", true},
    {16006, "quellapp", kCategory, "QuellPluginMain", 16106, "com.orv.Vel7.qul.ps", false},
    {16007, "veradorezaVel Zuradezudi 7stub", kHostHiddenCategory, "Zrt4rpsPluginMain", 0, "", false},
    {16008, "veradoreza", kCategory, "Zrt4rpsPluginMain", 16108, "com.orv.Vel7.zrr.ps", false},
    {16009, "sharpenout", kCategory, "Zrt4osPluginMain", 16109, "com.orv.Vel7.zro.ps", false},
    {16021, "Service hdrlumo Filter", kHostHiddenCategory, "HdrFilterMain", 16121, "com.orv.Vel7.hdr.merge.filter",
     true, "Servicehdrlumo Filter plug-in"},
};

constexpr std::uint32_t kSdkCode = HOST_FOURCC('s', 'd', 'k', '1');

std::vector<std::uint8_t> propertyList(const FilterEntryResource& entry)
{
    hostsdk::PropertyListWriter list;
    list.addCode(hostPropKind, hostKindFilter)
        .addPString(hostPropName, entry.name)
        .addPString(hostPropCategory, entry.category)
        .addInt(hostPropVersion, 4 << 16)
        .addCString(hostPropEntry64, entry.entryPoint)
        .addBytes(hostPropModes, {0x5F, 0xC0, 0x00, 0x00});
    if (entry.terminologyId != 0)
        list.addTerminology({0, kSdkCode, kSdkCode, entry.terminologyId, entry.scope});
    list.addText(hostPropEnable, entry.rgb96 ? "in (PSHOP_ImageMode, RGBMode, RGB48Mode, RGB96Mode)"
                                             : "in (PSHOP_ImageMode, RGBMode, RGB48Mode)")
        .addMaxSize(100000, 100000)
        .addBytes(hostPropFilterLayers, {0x80, 0x00, 0x00, 0x00});
    // Flat image, flat with selection, floating selection, then editable and
    // protected transparency without and with selection.
    constexpr std::uint8_t kPlain = 0x06, kSelection = 0x0E;
    std::vector<hostsdk::FilterCase> cases;
    for (std::uint8_t flags : {kPlain, kSelection, kSelection, kPlain, kSelection, kPlain, kSelection})
        cases.push_back({4, 4, flags, 0});
    list.addFilterCases(cases);
    return list.bytes();
}

std::vector<std::uint8_t> terminology(const FilterEntryResource& entry)
{
    const std::string description = entry.suiteDescription ? entry.suiteDescription : entry.name;
    hostsdk::TerminologyEvent event;
    event.name = entry.name;
    event.description = description;
    event.classId = kSdkCode;
    event.eventId = kSdkCode;
    event.directType = HOST_FOURCC('#', 'I', 'm', 'R');
    event.directFlags = static_cast<std::int16_t>(0xB000);
    hostsdk::TerminologySuite suite;
    suite.name = kCategory;
    suite.description = description;
    suite.id = kSdkCode;
    suite.events.push_back(event);
    hostsdk::Terminology table;
    table.suites.push_back(suite);
    return hostsdk::writeTerminology(table);
}

struct ResourceTable {
    std::vector<std::vector<std::uint8_t>> blobs;
    std::vector<PluginResource> resources;

    ResourceTable()
    {
        for (const auto& entry : kEntries) {
            blobs.push_back(propertyList(entry));
            if (entry.terminologyId != 0)
                blobs.push_back(terminology(entry));
        }
        std::size_t blob = 0;
        for (const auto& entry : kEntries) {
            add(hostResourcePropertyList, entry.id, blobs[blob++]);
            if (entry.terminologyId != 0)
                add(hostResourceTerminology, entry.terminologyId, blobs[blob++]);
        }
    }

    void add(std::uint32_t type, std::int16_t id, const std::vector<std::uint8_t>& data)
    {
        resources.push_back({type, id, hostResourceLanguageUS, data.data(), static_cast<std::uint32_t>(data.size())});
    }
};

} // namespace

extern "C" VZ_PLUGIN_EXPORT const PluginResource* PluginResources(std::int32_t* count)
{
    static const ResourceTable table;
    if (count)
        *count = static_cast<std::int32_t>(table.resources.size());
    return table.resources.data();
}
