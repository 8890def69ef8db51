#pragma once

#include <orv/Value.h>

#include <cstddef>
#include <string>

// Conversions of parameters written by older product generations. The
// layouts are this engine's own and are described in the folder's docs/engine-and-legacy-formats.md.
namespace Orv {

// The longest stored corrections text (a non-destructive block or serialized
// parameters) that is read at all. Corrections within the engine's bounds
// take a small part of it; reading takes many times the text's size in
// memory, so longer text is refused unread.
inline constexpr std::size_t kMaxStoredParametersSize = 4 * 1024 * 1024;

// Reads older serialized plug-in parameters. On success out holds a value
// array "OrvNonDestructiveData" whose element 0 has "Info" ("pluginName"),
// "Engine" (the parameters) and "Errors" (a value array of records); on
// unusable text (or text longer than kMaxStoredParametersSize) out is left
// without that key. Returns whether it was read.
bool VelSerializedParamToFwkParam(const std::string& text, Dictionary& out);

// Bring the older layout of the analog-effects parameters to the current
// one, in place; current dictionaries stay as they are.
void ConvertFromZozuraLumoLegacyParameters(Dictionary& parameters);
void ConvertToZozuraLumoLegacyParameters(Dictionary& parameters);

// Color-filter corrections of the generation before: their local
// adjustments become the first local-parameter layout (LMFv1), in place.
void ConvertColorLumoFromVel6ToVel7LMFv1(Dictionary& parameters);

// "LocalParameters" (LMFv1) become "LocalParametersV2" (LMFv2). Throws
// std::invalid_argument for local parameters it cannot read.
Dictionary ConvertFromLMFv1ToLMFv2_Throw(const Dictionary& parameters);

} // namespace Orv
