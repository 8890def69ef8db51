#pragma once

#include "dynamicFilters/ParameterInfo.h"

#include <QVariant>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The roles under which QML editors read a parameter item: role i of a
// type's list has the id Qt::UserRole + 1 + i, so the order is part of the
// editors' contract.
namespace ui::dynamicFilter {

template <typename Info>
using RoleList = std::vector<std::pair<std::string, std::function<QVariant(const Info&)>>>;

template <typename Info>
struct RolesAndGetters {
    static RoleList<Info> get();
};

template <>
RoleList<VelSliderInfo> RolesAndGetters<VelSliderInfo>::get();
template <>
RoleList<VelVaryBorder> RolesAndGetters<VelVaryBorder>::get();
template <>
RoleList<VelBoolInfo> RolesAndGetters<VelBoolInfo>::get();
template <>
RoleList<VelColorPickerInfo> RolesAndGetters<VelColorPickerInfo>::get();
template <>
RoleList<VelPointSelectorInfo> RolesAndGetters<VelPointSelectorInfo>::get();
template <>
RoleList<VelValueListInfo<int>> RolesAndGetters<VelValueListInfo<int>>::get();
template <>
RoleList<VelValueListInfo<std::string>> RolesAndGetters<VelValueListInfo<std::string>>::get();
template <>
RoleList<VelLensLayout> RolesAndGetters<VelLensLayout>::get();
template <>
RoleList<VelControlPointInfo> RolesAndGetters<VelControlPointInfo>::get();
template <>
RoleList<VelDropDownInfo> RolesAndGetters<VelDropDownInfo>::get();
template <>
RoleList<VelGrainInfo> RolesAndGetters<VelGrainInfo>::get();
template <>
RoleList<VelTextureSelectorInfo> RolesAndGetters<VelTextureSelectorInfo>::get();
template <>
RoleList<VelHSLInfo> RolesAndGetters<VelHSLInfo>::get();
template <>
RoleList<VelLACInfo> RolesAndGetters<VelLACInfo>::get();
template <>
RoleList<WhiteBalanceInfo> RolesAndGetters<WhiteBalanceInfo>::get();

} // namespace ui::dynamicFilter
