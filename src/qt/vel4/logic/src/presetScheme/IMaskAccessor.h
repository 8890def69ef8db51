/*
 * Declares the data of mask schemes and the interface that loads and saves them by path. A scheme
 * in memory maps each group name to a list of items, while MaskSchemeEntry is the flat form with
 * the group name in every entry.
 */
#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vel::plugin::logic {

struct MaskSchemeItem {
    std::string name;
    std::string uiName;
    std::uint64_t defaultPreset = 0; // 0: no default preset
    bool operator==(const MaskSchemeItem&) const = default;
};

// Group name -> its items in file order.
using MaskScheme = std::unordered_map<std::string, std::vector<MaskSchemeItem>>;

// One group element of a scheme file.
struct MaskSchemeEntry {
    // The parameters hide the fields of the same names, so the moves take from the parameters.
    MaskSchemeEntry(std::string group, std::string name, std::string uiName, std::uint64_t defaultPreset)
        : group(std::move(group)), name(std::move(name)), uiName(std::move(uiName)), defaultPreset(defaultPreset)
    {
    }
    std::string group;
    std::string name;
    std::string uiName;
    std::uint64_t defaultPreset = 0;
};

class IMaskAccessor {
public:
    virtual ~IMaskAccessor() = default;
    virtual MaskScheme getMasks(const boost::filesystem::path& path) = 0;
    virtual bool saveMasks(const boost::filesystem::path& path, const MaskScheme& scheme) = 0;
};

} // namespace vel::plugin::logic
