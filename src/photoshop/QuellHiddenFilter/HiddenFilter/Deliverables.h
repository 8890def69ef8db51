#pragma once

#include <cstdint>
#include <tuple>

#include "Filter.h"
#include "Steps.h"

// What tells the seven hidden filters apart.
struct sDeliverable {
    const char* name;
    uint32_t code; // event and class code
    int16_t propertyListId;
    bool currentCompanyName; // the terminology's suite name
};

inline constexpr sDeliverable kDeliverables[] = {
    {"Vel7SkyFilter", 0x51373034, 16006, false},            // 'Q704'
    {"Vel7StrongNoiseFilter", 0x51373038, 16007, false},    // 'Q708'
    {"Vel7ShadowsFilter", 0x51373036, 16004, false},        // 'Q706'
    {"Vel7SkinFilter", 0x51373032, 16005, false},           // 'Q702'
    {"Vel7BackgroundFilter", 0x51373033, 16001, true},      // 'Q703'
    {"Vel7HotPixelsFilter", 0x51373130, 16003, false},      // 'Q710'
    {"Vel7FineStructuresFilter", 0x51373039, 16002, false}, // 'Q709'
};

// A hidden filter whose first two steps have the given kinds.
template <int32_t Kind1, int32_t Kind2> class cKindFilter : public cHiddenFilter {
public:
    cStepComponent* CreateStep1() override { return new cStep1(host_, Kind1); }
    cStepComponent* CreateStep2() override { return new cStep2(host_, Kind2); }
};

class cSkyFilter final : public cKindFilter<102, 102> {};
class cStrongNoiseFilter final : public cKindFilter<106, 106> {};
class cShadowsFilter final : public cKindFilter<0, 104> {};
class cSkinFilter final : public cKindFilter<0, 100> {};
class cBackgroundFilter final : public cKindFilter<0, 101> {};
class cHotPixelsFilter final : public cKindFilter<103, 103> {};
class cFineStructuresFilter final : public cKindFilter<107, 107> {};

// In the order of kDeliverables.
using tDeliverableFilters = std::tuple<cSkyFilter, cStrongNoiseFilter, cShadowsFilter, cSkinFilter,
                                       cBackgroundFilter, cHotPixelsFilter, cFineStructuresFilter>;

// The deliverable's property list and terminology.
struct PluginResource;
const PluginResource* HiddenFilterResources(const sDeliverable& deliverable, int32_t* count);
