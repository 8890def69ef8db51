#pragma once

#include "dynamicFilters/ParameterInfo.h"

// What every parameter item does with its value: write it into the engine
// dictionary, take it from an engine dictionary or from QML, and move it at
// random by a level. One overload per item type; the policies forward to them.
namespace ui::dynamicFilter {

#define VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(Info)                                                                     \
    void writeEngineValues(Orv::Dictionary& dictionary, const Info& info);                                          \
    void readEngineValues(Info& info, const Orv::Dictionary& dictionary);                                           \
    void setFromQml(Info& info, const QVariant& value);                                                             \
    void randomize(Info& info, random::Level level);

VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(VelSliderInfo)
VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(VelVaryBorder)
VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(VelBoolInfo)
VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(VelColorPickerInfo)
VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(VelPointSelectorInfo)
VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(VelValueListInfo<int>)
VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(VelValueListInfo<std::string>)
VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(VelLensLayout)
VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(VelControlPointInfo)
VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(VelDropDownInfo)
VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(VelGrainInfo)
VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(VelTextureSelectorInfo)
VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(VelHSLInfo)
VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(VelLACInfo)
VZ_DYNAMIC_FILTER_VALUE_OPERATIONS(WhiteBalanceInfo)

#undef VZ_DYNAMIC_FILTER_VALUE_OPERATIONS

template <typename Info>
struct EngineValueSetter {
    static void set(Orv::Dictionary& dictionary, const Info& info) { writeEngineValues(dictionary, info); }
};

template <typename Info>
struct ValueSetter {
    static void set(Info& info, const Orv::Dictionary& dictionary) { readEngineValues(info, dictionary); }
    static void set(Info& info, const QVariant& value) { setFromQml(info, value); }
};

template <typename Info>
struct ValueRandomizer {
    static void randomize(Info& info, random::Level level) { ui::dynamicFilter::randomize(info, level); }
};

} // namespace ui::dynamicFilter
