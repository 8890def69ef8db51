#pragma once

#include <string>

namespace vuz {

// Wide strings hold one code point per character here; UTF-16 surrogate
// pairs that reach us are joined into one code point. Both conversions end at
// the first NUL of their input; each invalid sequence becomes one U+FFFD.
std::string toUtf8(const std::wstring& wide);
std::wstring fromUtf8(const std::string& utf8);

} // namespace vuz
