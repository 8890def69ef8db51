#pragma once

#include "corrections/Keys.h"

#include <optional>
#include <string>
#include <vector>

// Where the analog-effects filters lie in the parameters: the filter stack
// "ZozuraLumoParams", an array of entries {engine key: the filter's values},
// in the application's order; and, for the filters the older layout had, its
// blocks ("ZozuraLumoFilterParams", "ZozuraLumoGeometryParams" and
// "ZozuraLumoDoubleExposureParams", arrays of the same entries, the last
// also a dictionary holding "DoubleExposure" as the legacy conversion
// leaves it). The stack is read first; a filter whose "DisableFilter" is
// true is switched off.
namespace Orv::render::analog {

// The places of a filter's values (for its key declarations).
std::vector<std::string> filterPlaces(const std::string& engineKey);

// A filter's keys at all its places, with its "DisableFilter" switch
// (declared by one of the groups that read the filter).
std::vector<Key> filterKeys(const std::string& engineKey, const std::vector<KeySpec>& specs, bool withSwitch = true);

// The values of the filter: the first entry holding it that is switched on.
std::optional<KeyReader> findFilter(const std::vector<Key>& keys, const IReadableDictionary& parameters,
                                    const std::string& engineKey);

// "ZozuraLumoParams" is an array of dictionaries (or, before the legacy
// conversion, a dictionary); false with the reason otherwise.
bool validateStack(const IReadableDictionary& parameters, std::string& reason);

} // namespace Orv::render::analog
