#pragma once

#include <string>

namespace vuz {

// Wide strings hold one code point per character here; UTF-16 surrogate
// pairs that reach us are joined into one code point. Both conversions end at
// the first NUL of their input. File names are bytes on this system, so the
// conversions lose none: each byte that is no part of valid UTF-8 becomes the
// lone surrogate U+DC80..U+DCFF (U+DC00 + the byte) and back again; any other
// lone surrogate or a value beyond U+10FFFF becomes U+FFFD.
std::string toUtf8(const std::wstring& wide);
std::wstring fromUtf8(const std::string& utf8);

} // namespace vuz
