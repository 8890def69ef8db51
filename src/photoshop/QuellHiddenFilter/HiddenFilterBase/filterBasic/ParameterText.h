#pragma once

#include <cstddef>
#include <cstdint>

class cFilterAction;

// The recorded parameter text: the signature 'vel ' and the pipeline's
// script parameters under numbered keys.
namespace VEL_STD {

constexpr uint32_t kParameterTextSignature = 0x76656C20; // 'vel '

// Writes the action's parameters (keys from 0) behind the signature. Without
// an action the buffer keeps its content. The buffer must hold the whole text.
void WriteParameterText(cFilterAction* action, char* buffer);

// Accepts a text that starts with the signature in either byte order, removes
// the signature in place and lets the action read the rest. Reads no further
// than size characters when the text has no terminating zero. False when the
// text was ignored.
bool ReadParameterText(cFilterAction* action, char* text, size_t size);

} // namespace VEL_STD
