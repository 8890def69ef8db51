/*
 * Builds a hidden filter's two host resources, its property list and its scripting terminology, as
 * byte vectors and hands the host a table that points at them. The sResources constructor does all
 * the work: it serialises both vectors first and only then takes their addresses.
 * HiddenFilterResources keeps the object in a function-local static, so the pointers stay valid
 * after it returns.
 */
#include <hostsdk/PluginResources.h>
#include <hostsdk/ResourceFormat.h>

#include <string>
#include <vector>

#include "Deliverables.h"

namespace {

constexpr const char* kCompanyName = "Orv";
constexpr const char* kFormerCompanyName = "Quell Imaging";
constexpr const char* kFormerCompanyWord = "QuellImaging";

struct sResources {
    std::vector<uint8_t> propertyList, terminology;
    PluginResource table[2];

    explicit sResources(const sDeliverable& d)
    {
        const std::string name = d.name;
        // Used twice, in the property list's terminology entry and as the id of the second table
        // row. The two must agree: list id 16000 gives 16009 in both.
        const int16_t terminologyId = int16_t(d.propertyListId + 9);
        std::vector<hostsdk::FilterCase> cases(7, hostsdk::FilterCase{1, 1, 0x06, 0});
        hostsdk::PropertyListWriter list;
        list.addCode(hostPropKind, hostKindFilter)
            .addPString(hostPropName, name + "...")
            .addPString(hostPropCategory, "**Hidden**")
            .addInt(hostPropVersion, 0x00040000)
            .addCString(hostPropEntry64, "ENTRYPOINT")
            .addTerminology({0, d.code, d.code, terminologyId, ""})
            .addBytes(hostPropModes, {0x10, 0, 0, 0})
            .addText(hostPropEnable, "in (PSHOP_ImageMode, RGBMode, RGB48Mode)")
            .addBytes(hostPropFilterLayers, {0x80, 0, 0, 0})
            .addFilterCases(cases);
        propertyList = list.bytes();

        hostsdk::TerminologyEvent event;
        event.name = name;
        event.description = "vel plug-in";
        event.classId = event.eventId = d.code;
        event.directType = HOST_FOURCC('#', 'I', 'm', 'R');
        event.directFlags = int16_t(0xB000);
        event.parameters.push_back({"Parameter 1", HOST_FOURCC('p', 'a', 'r', '1'), HOST_FOURCC('T', 'E', 'X', 'T'), "", 0});
        hostsdk::TerminologySuite suite;
        suite.name = d.currentCompanyName ? kCompanyName : kFormerCompanyName;
        suite.description = std::string(kFormerCompanyWord) + " plug-in";
        suite.id = d.code;
        suite.events.push_back(event);
        hostsdk::Terminology aete;
        aete.suites.push_back(suite);
        terminology = hostsdk::writeTerminology(aete);

        // Bare pointers into the member vectors: changing a vector after this, or copying the
        // struct, would leave table entries aimed at other storage.
        table[0] = {hostResourcePropertyList, d.propertyListId, hostResourceLanguageUS, propertyList.data(),
                    uint32_t(propertyList.size())};
        table[1] = {hostResourceTerminology, terminologyId, hostResourceLanguageUS, terminology.data(),
                    uint32_t(terminology.size())};
    }
};

} // namespace

const PluginResource* HiddenFilterResources(const sDeliverable& deliverable, int32_t* count)
{
    // Built once, from the first call's deliverable; a later call gets the same table whatever it
    // passes.
    static const sResources resources(deliverable);
    *count = 2;
    return resources.table;
}
