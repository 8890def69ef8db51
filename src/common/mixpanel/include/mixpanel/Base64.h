#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Standard base64 (A-Z, a-z, 0-9, "+", "/"), padded with "=", without line breaks.
namespace mixpanel::base64 {

std::string encode(const std::string& bytes);
// Writes encodedLength(count) characters to out; returns how many it wrote.
std::size_t encode(const std::uint8_t* bytes, std::size_t count, char* out);
// 4 * ceil(count / 3).
std::size_t encodedLength(std::size_t count);

} // namespace mixpanel::base64
