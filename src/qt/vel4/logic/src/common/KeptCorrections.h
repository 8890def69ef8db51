#pragma once

#include "orv/Value.h"

#include <set>
#include <string>
#include <vector>

namespace vel::plugin::common {

// A key of corrections that is left out, by its path
// ("TamberParams/TamberContrastt"), and why ("is no parameter of the engine").
struct LeftOutKey {
    std::string key;
    std::string reason;
};

// The keys of the corrections an application writes and reads back, by
// its current plug-in name ("tamberapp"): at the top (its groups and its
// values there, the editors' state, its switches) and, by their paths
// ("DuvuroLumoParams/FilmTypes/filmTypesPresets"), those it keeps in the
// engine's groups that no render reads; null for a name of no application.
// A key elsewhere at the top is none of its corrections, whatever the
// engine would render of it.
const std::set<std::string>* correctionKeysOf(const std::string& application);

// The corrections the application takes of the given ones: at the top the
// keys it holds, and in the engine's groups what the engine reads there or
// the application keeps there (the elements of lists, which also hold the
// applications' own entries, are kept whole); the noise-reduction
// application's noise measurement (its method, rectangles and noise data)
// must each be usable. Everything else is added to leftOut with its reason,
// in the order of the paths.
Orv::Dictionary keptCorrections(const Orv::Dictionary& corrections, const std::string& application,
                                std::vector<LeftOutKey>& leftOut);

// Whether kept corrections hold anything beyond the editors' state and the
// application's switches: a value the engine reads, a list that holds
// something or a group that holds either.
bool takesAnything(const Orv::Dictionary& kept);

} // namespace vel::plugin::common
