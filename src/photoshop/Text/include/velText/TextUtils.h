#pragma once

// Conversions between text and numbers, dates and encodings. Pure functions;
// the 8-bit strings unless a signature says otherwise.
#include "velText/FastString.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace vel::text {

// Index of needle in text from start; -1 when absent.
long find(const FastString32& text, const FastString32& needle, std::size_t start = 0);
long find(std::string_view text, std::string_view needle);
long findLast(std::string_view text, char unit);
// The text before the last unit; the whole text when absent.
FastString prefixBeforeLast(std::string_view text, char unit);
// The text before the first needle; the whole text when absent.
FastString prefixBefore(std::string_view text, std::string_view needle);
std::vector<FastString> split(std::string_view text, std::string_view separator);
FastString join(const std::vector<FastString>& items, std::string_view separator);
FastString concatenate(const char* head, const FastString& tail);

// Digits in base 2..36, letters upper case, "-" before a negative value.
FastString toText(std::int64_t value, int base = 10);
FastString toTextUnsigned(std::uint64_t value, int base = 10);
int digitCount(std::uint64_t value, int base = 10);
// "0x" and the upper-case hexadecimal digits.
FastString toHex(std::uint64_t value);

// The standard decimal conversion of a zero-terminated text.
std::int64_t toInteger(const char* text);
// Exactly these characters, decimal; -1 for 50 characters or more.
std::int64_t toInteger(const char* text, std::size_t length);
// The text read backwards from its end, one digit a character (0-9, then
// a-z or A-Z; any other character is 0), until a digit that is not below the
// base or the start.
std::int64_t toIntegerInBase(std::string_view text, int base);

// Locale modes of the real conversions: the "C" rules, the user's, the current.
enum LocaleMode { kLocaleC = 0, kLocaleUser = 1 };
double toReal(const char* text, int localeMode = kLocaleC);
FastString fromReal(double value, int localeMode = kLocaleC);
// "a/b" as a / b; 0 when a or b is 0 or there is no "/".
double fraction(std::string_view text);
// "true" or "1" in any case.
bool flag(std::string_view text);

// Local time written with a date format; empty when writing fails.
FastString dateToText(std::time_t time, const char* format);
// A text read with a date format as local time; -1 when reading fails.
std::time_t textToDate(const char* text, const char* format);

FastString base64Encode(const std::uint8_t* bytes, std::size_t size);
// False on a character outside the alphabet.
bool base64Decode(std::string_view text, std::vector<std::uint8_t>& bytes);
std::string base64EncodeUnpadded(const std::string& bytes);
bool base64DecodeUnpadded(const std::string& text, std::string& bytes);

FastString urlEscape(std::string_view text, bool blankAsPlus = false);
FastString xmlEscape(std::string_view text);
// "file://" before an absolute path, "file:///" before any other.
FastString fileUrl(std::string_view path);
// The text after "file:///"; empty for anything else.
FastString pathOfFileUrl(std::string_view url);

// printf-style formatting under the "C" rules. Throws std::invalid_argument
// for a null format or a result too long to represent.
FastString formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace vel::text
