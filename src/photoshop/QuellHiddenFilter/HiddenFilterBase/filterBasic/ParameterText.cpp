/*
 * Puts a four-byte signature in front of an action's parameter text and takes it off again.
 * Writing fills the buffer first and then shifts the text up by four; reading checks the
 * signature, shifts the rest down in place and hands the action a copy of it.
 */
#include "ParameterText.h"

#include <cstring>
#include <string>

#include "FilterAction.h"

namespace VEL_STD {

void WriteParameterText(cFilterAction* action, char* buffer)
{
    if (!action)
        return;
    char* cursor = buffer;
    action->WriteParameters(buffer, cursor, true);
    const size_t length = size_t(cursor - buffer);
    std::memmove(buffer + 4, buffer, length);
    buffer[length + 4] = 0;
    // High byte first, whatever the machine's byte order: the shifts 24, 16, 8 and 0 give 'v',
    // 'e', 'l' and a space.
    for (int i = 0; i < 4; ++i)
        buffer[i] = char(kParameterTextSignature >> (24 - 8 * i));
}

bool ReadParameterText(cFilterAction* action, char* text, size_t size)
{
    const size_t length = strnlen(text, size);
    if (length < 4)
        return false;
    uint32_t head = 0;
    std::memcpy(&head, text, 4);
    if (head != kParameterTextSignature && head != __builtin_bswap32(kParameterTextSignature))
        return false;
    std::memmove(text, text + 4, length - 4);
    text[length - 4] = 0;
    if (action) {
        const std::string rest(text, length - 4);
        const char* cursor = rest.c_str();
        action->ReadParameters(rest.c_str(), cursor, true);
    }
    return true;
}

} // namespace VEL_STD
