/*
 * Finds the values of an analog filter in the parameters, whether they lie in the filter stack or
 * in a block of the older layout. filterPlaces() and filterKeys() say where a filter's keys may
 * lie, findFilter() searches those same places, and validateStack() checks the shape of the stack.
 * The declared places and the searched ones both rest on olderBlock(), so a filter that moves
 * needs a change only there, apart from the special case of "DoubleExposure".
 */
#include "corrections/analog/AnalogStack.h"

#include <map>

namespace Orv::render::analog {

namespace {

constexpr const char* kStack = "ZozuraLumoParams";

// The block of the older layout that held a filter, if any.
const char* olderBlock(const std::string& engineKey)
{
    static const std::map<std::string, const char*> blocks{
        {"FerrikTextureLightLeak", "ZozuraLumoFilterParams"},   {"FerrikTextureDirt", "ZozuraLumoFilterParams"},
        {"FerrikLensVignette", "ZozuraLumoFilterParams"},       {"Multilens", "ZozuraLumoFilterParams"},
        {"FerrikBokehEllipse", "ZozuraLumoGeometryParams"},     {"FerrikMotionBlurZoomRotate", "ZozuraLumoGeometryParams"},
        {"MultiDirectionalBlur", "ZozuraLumoGeometryParams"},   {"DoubleExposure", "ZozuraLumoDoubleExposureParams"},
    };
    const auto it = blocks.find(engineKey);
    return it == blocks.end() ? nullptr : it->second;
}

bool switchedOn(const KeyReader& filter)
{
    // Read straight from the dictionary, so the answer does not depend on the caller's keys, which
    // lack "DisableFilter" when filterKeys() was called without the switch.
    return !filter.dictionary().GetValueForKey("DisableFilter").AsBool();
}

} // namespace

std::vector<std::string> filterPlaces(const std::string& engineKey)
{
    // "FerrikBokehEllipse" gets "ZozuraLumoParams[]/FerrikBokehEllipse" and
    // "ZozuraLumoGeometryParams[]/FerrikBokehEllipse"; a key without an older block gets the first
    // form only.
    std::vector<std::string> places{std::string(kStack) + "[]/" + engineKey};
    if (const char* block = olderBlock(engineKey)) {
        places.push_back(std::string(block) + "[]/" + engineKey);
        if (engineKey == "DoubleExposure")
            places.push_back(std::string(block) + "/" + engineKey);
    }
    return places;
}

std::vector<Key> filterKeys(const std::string& engineKey, const std::vector<KeySpec>& specs, bool withSwitch)
{
    std::vector<KeySpec> all = specs;
    if (withSwitch)
        all.push_back({"DisableFilter", KeyKind::Switch, 0, 0, 0, "true: the filter is switched off"});
    std::vector<Key> keys;
    for (const std::string& place : filterPlaces(engineKey))
        addKeys(keys, keysAt({place}, all));
    return keys;
}

std::optional<KeyReader> findFilter(const std::vector<Key>& keys, const IReadableDictionary& parameters,
                                    const std::string& engineKey)
{
    const KeyReader top(keys, parameters);
    std::vector<std::string> lists{kStack};
    if (const char* block = olderBlock(engineKey))
        lists.push_back(block);
    // The order of the lists is the order of preference. A disabled entry is passed over and does
    // not end the search, so a later entry, even one in the older block, can still supply the
    // filter.
    for (const std::string& list : lists)
        for (const KeyReader& entry : top.elements(list))
            if (entry.isGroup(engineKey)) {
                KeyReader filter = entry.at(engineKey);
                if (switchedOn(filter))
                    return filter;
            }
    // Last comes the block as a plain dictionary. The block is not null here, since the table in
    // olderBlock() has this key.
    if (engineKey == "DoubleExposure") {
        const char* block = olderBlock(engineKey);
        if (top.isGroup(block) && top.at(block).isGroup(engineKey)) {
            KeyReader filter = top.at(block).at(engineKey);
            if (switchedOn(filter))
                return filter;
        }
    }
    return std::nullopt;
}

bool validateStack(const IReadableDictionary& parameters, std::string& reason)
{
    const Value stack = parameters.GetValueForKey(kStack);
    // An absent stack is fine, and so is a dictionary, the form before the legacy conversion.
    if (!stack.IsValid() || stack.GetType() == Value::kDictionary)
        return true;
    if (stack.GetType() != Value::kValueArray) {
        reason = std::string(kStack) + " must be an array of filters";
        return false;
    }
    std::size_t index = 0;
    for (const Value& entry : stack.AsValueArray()) {
        if (entry.GetType() != Value::kDictionary) {
            reason = std::string(kStack) + "[" + std::to_string(index) + "] must be a dictionary";
            return false;
        }
        bool fine = true;
        // Returning false stops the walk at the first bad value, and `fine` carries that result
        // out of the callback. Ascending order makes the reported key the same each time: a number
        // under "Multilens" in the second entry gives "ZozuraLumoParams[1]/Multilens must be a
        // dictionary".
        entry.AsDictionary().Apply(IReadableDictionary::kAscendingKeys, [&](const std::string& key, const Value& v) {
            if (v.GetType() == Value::kDictionary)
                return true;
            reason = std::string(kStack) + "[" + std::to_string(index) + "]/" + key + " must be a dictionary";
            fine = false;
            return false;
        });
        if (!fine)
            return false;
        ++index;
    }
    return true;
}

} // namespace Orv::render::analog
