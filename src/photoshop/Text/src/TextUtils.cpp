/*
 * Stateless helpers that turn text into numbers, dates and encoded forms and back, with returned
 * strings in storage of their own. Signed and hexadecimal output build on one unsigned digit loop,
 * while real numbers and printf-style output run under a scoped locale switch that decides the
 * decimal sign. Bad input mostly shows as an empty string, zero, -1 or false; the printf-style
 * function throws instead, and the base64 decoder catches what its character lookup throws.
 */
#include "velText/TextUtils.h"

#include <cctype>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <stdexcept>
#include <string>

namespace vel::text {
namespace {

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Switches the calling thread (only) to the rules of a locale mode.
class ThreadLocale {
public:
    explicit ThreadLocale(int mode)
    {
        // Any other mode, or a failed newlocale, leaves the handle null, and the thread keeps the
        // locale it has.
        if (mode == kLocaleC)
            locale_ = ::newlocale(LC_ALL_MASK, "C", nullptr);
        else if (mode == kLocaleUser)
            locale_ = ::newlocale(LC_ALL_MASK, "", nullptr);
        if (locale_)
            previous_ = ::uselocale(locale_);
    }
    ~ThreadLocale()
    {
        // The old locale goes back first, because a locale must not be freed while a thread still
        // uses it.
        if (locale_) {
            ::uselocale(previous_);
            ::freelocale(locale_);
        }
    }
    // A copy would free the same locale twice.
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;

private:
    locale_t locale_ = nullptr;
    locale_t previous_ = nullptr;
};

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // Unknown characters count as the digit 0, so in toIntegerInBase they take up a place without
    // ending the number.
    return 0;
}

int base64Value(char c)
{
    // strchr would match a zero character with the terminator of the alphabet and give index 64,
    // so zero is refused beforehand.
    const char* at = c ? std::strchr(kBase64, c) : nullptr;
    if (!at)
        throw std::runtime_error("Invalid character");
    return static_cast<int>(at - kBase64);
}

bool validBase(int base)
{
    // The upper limit is the 36 characters of kDigits; a larger base would index past them.
    return base >= 2 && base <= 36;
}

} // namespace

long find(const FastString32& text, const FastString32& needle, std::size_t start)
{
    const auto at = text.view().find(needle.view(), start);
    return at == std::u32string_view::npos ? -1 : static_cast<long>(at);
}

long find(std::string_view text, std::string_view needle)
{
    const auto at = text.find(needle);
    return at == std::string_view::npos ? -1 : static_cast<long>(at);
}

long findLast(std::string_view text, char unit)
{
    const auto at = text.rfind(unit);
    return at == std::string_view::npos ? -1 : static_cast<long>(at);
}

FastString prefixBeforeLast(std::string_view text, char unit)
{
    const auto at = text.rfind(unit);
    return FastString(at == std::string_view::npos ? text : text.substr(0, at));
}

FastString prefixBefore(std::string_view text, std::string_view needle)
{
    const auto at = text.find(needle);
    return FastString(at == std::string_view::npos ? text : text.substr(0, at));
}

std::vector<FastString> split(std::string_view text, std::string_view separator)
{
    std::vector<FastString> pieces;
    // An empty separator matches at every position without advancing, so the loop below would
    // never end.
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    for (std::size_t start = 0;;) {
        const auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest after the last separator is always a piece, even when empty: "a,,b" split
            // at "," gives "a", "" and "b", and an empty text gives one empty piece.
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

FastString join(const std::vector<FastString>& items, std::string_view separator)
{
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i)
            joined += separator;
        joined += items[i].view();
    }
    return FastString(joined);
}

FastString concatenate(const char* head, const FastString& tail)
{
    return FastString(std::string(head ? head : "") + tail.str());
}

FastString toTextUnsigned(std::uint64_t value, int base)
{
    if (!validBase(base))
        return {};
    // Base 2 needs the most room, 64 digits for a 64-bit value.
    char digits[65];
    int n = 0;
    // The body runs at least once, so 0 gives "0". Digits come out lowest first: 26 in base 16
    // stores 'A', then '1', and the reversal below makes "1A".
    do {
        digits[n++] = kDigits[value % static_cast<unsigned>(base)];
        value /= static_cast<unsigned>(base);
    } while (value);
    std::string text(digits, digits + n);
    return FastString(std::string(text.rbegin(), text.rend()));
}

FastString toText(std::int64_t value, int base)
{
    if (value >= 0)
        return toTextUnsigned(static_cast<std::uint64_t>(value), base);
    // The magnitude of the smallest value does not fit a signed one.
    const std::uint64_t magnitude = ~static_cast<std::uint64_t>(value) + 1;
    const FastString digits = toTextUnsigned(magnitude, base);
    // An invalid base gives no digits, and then no lone minus sign either.
    return digits.empty() ? digits : concatenate("-", digits);
}

int digitCount(std::uint64_t value, int base)
{
    if (!validBase(base))
        return 0;
    // Counts by division without building the text: 255 in base 16 becomes 15 after one step, so
    // 2. Zero has one digit.
    int n = 1;
    while (value >= static_cast<unsigned>(base)) {
        value /= static_cast<unsigned>(base);
        ++n;
    }
    return n;
}

FastString toHex(std::uint64_t value)
{
    return concatenate("0x", toTextUnsigned(value, 16));
}

std::int64_t toInteger(const char* text)
{
    return text ? std::atoll(text) : 0;
}

std::int64_t toInteger(const char* text, std::size_t length)
{
    // At most 49 characters are copied, so the zeroed buffer keeps a terminator for atoll, which
    // the caller's text need not have.
    if (length >= 50)
        return -1;
    char buffer[50] = {};
    if (text)
        std::memcpy(buffer, text, length);
    return std::atoll(buffer);
}

std::int64_t toIntegerInBase(std::string_view text, int base)
{
    std::int64_t value = 0;
    std::int64_t weight = 1;
    // The lowest digit comes first and the weight grows by the base each step: "1F" in base 16 is
    // 15 + 1 * 16 = 31. In base 10, "12Z4" gives 4, because Z is 35 and stops the walk.
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        const int digit = digitValue(*it);
        if (digit >= base)
            break;
        value += digit * weight;
        weight *= base;
    }
    return value;
}

double toReal(const char* text, int localeMode)
{
    ThreadLocale locale(localeMode);
    return text ? std::strtod(text, nullptr) : 0.0;
}

FastString fromReal(double value, int localeMode)
{
    ThreadLocale locale(localeMode);
    char buffer[64];
    // "%g" keeps six significant digits, so 1234567 becomes "1.23457e+06" and does not read back
    // exactly.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return FastString(std::string_view(buffer));
}

double fraction(std::string_view text)
{
    const auto slash = text.find('/');
    if (slash == std::string_view::npos)
        return 0;
    // The parts are copied into strings because strtod needs a terminator, which a view lacks.
    // Reading stops at the first character that does not fit, so "1/2/3" is 1 / 2 = 0.5.
    const double a = toReal(std::string(text.substr(0, slash)).c_str());
    const double b = toReal(std::string(text.substr(slash + 1)).c_str());
    return a == 0 || b == 0 ? 0 : a / b;
}

bool flag(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "true" || lower == "1";
}

FastString dateToText(std::time_t time, const char* format)
{
    std::tm local{};
    if (!format || !::localtime_r(&time, &local))
        return {};
    char buffer[256];
    // strftime returns 0 when the text and its terminator do not fit the buffer, and the result is
    // then empty, not cut off.
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return FastString(std::string_view(buffer, n));
}

std::time_t textToDate(const char* text, const char* format)
{
    std::tm local{};
    // A negative value lets mktime work out whether daylight saving time applies to that date.
    local.tm_isdst = -1;
    if (!text || !format)
        return -1;
    const char* end = ::strptime(text, format, &local);
    if (!end)
        return -1;
    return std::mktime(&local);
}

FastString base64Encode(const std::uint8_t* bytes, std::size_t size)
{
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    // Each step packs up to three bytes into 24 bits and writes four 6-bit digits. The single byte
    // 77 gives the digits 19 and 16, then two fill characters: "TQ==".
    for (std::size_t i = 0; i < size; i += 3) {
        const std::uint32_t chunk = (std::uint32_t{bytes[i]} << 16) | (i + 1 < size ? bytes[i + 1] << 8 : 0) |
                                    (i + 2 < size ? bytes[i + 2] : 0);
        out += kBase64[(chunk >> 18) & 63];
        out += kBase64[(chunk >> 12) & 63];
        out += i + 1 < size ? kBase64[(chunk >> 6) & 63] : '=';
        out += i + 2 < size ? kBase64[chunk & 63] : '=';
    }
    return FastString(out);
}

bool base64Decode(std::string_view text, std::vector<std::uint8_t>& bytes)
{
    // First the size: 3 bytes a group of 4, one less per fill character, 1 or
    // 2 for a last group of 2 or 3 characters without fill.
    std::size_t fill = 0;
    // At most two fill characters are taken off; a third stays among the digits and fails the
    // lookup.
    while (fill < 2 && fill < text.size() && text[text.size() - 1 - fill] == '=')
        ++fill;
    const std::string_view digits = text.substr(0, text.size() - fill);
    const std::size_t rest = digits.size() % 4;
    // One leftover digit carries only 6 bits, too few for a byte.
    if (rest == 1)
        return false;
    const std::size_t size = digits.size() / 4 * 3 + (rest ? rest - 1 : 0);
    try {
        std::vector<std::uint8_t> out;
        out.reserve(size);
        std::uint32_t chunk = 0;
        int bits = 0;
        for (char c : digits) {
            // Older bits may fall off the top of the chunk, since only the newest 13 or fewer are
            // still needed. For "TQ", 19 * 64 + 16 = 1232 holds 12 bits; shifting out the low 4
            // gives 77, and those 4 are dropped.
            chunk = (chunk << 6) | static_cast<std::uint32_t>(base64Value(c));
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                out.push_back(static_cast<std::uint8_t>((chunk >> bits) & 0xFF));
            }
        }
        // The caller's vector is replaced only here, so a bad character leaves it as it was.
        bytes = std::move(out);
        return bytes.size() == size;
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::string base64EncodeUnpadded(const std::string& bytes)
{
    std::string text = base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()).str();
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

bool base64DecodeUnpadded(const std::string& text, std::string& bytes)
{
    std::vector<std::uint8_t> decoded;
    // Fill is refused here because base64Decode would accept it.
    if (text.find('=') != std::string::npos || !base64Decode(text, decoded))
        return false;
    bytes.assign(decoded.begin(), decoded.end());
    return true;
}

FastString urlEscape(std::string_view text, bool blankAsPlus)
{
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // isalnum follows the current locale and may accept bytes above 0x7F; the second test
        // keeps those escaped, so the UTF-8 bytes C3 A9 become "%C3%A9".
        if (std::isalnum(u) && u < 0x80)
            out += c;
        else if (c == '-' || c == '.' || c == '_' || c == '~')
            out += c;
        else if (c == ' ')
            out += blankAsPlus ? "+" : "%20";
        else {
            out += '%';
            out += kDigits[u >> 4];
            out += kDigits[u & 15];
        }
    }
    return FastString(out);
}

FastString xmlEscape(std::string_view text)
{
    std::string out;
    // A single pass over the input, so the ampersands of the inserted entities are not escaped
    // again.
    for (const char c : text) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return FastString(out);
}

FastString fileUrl(std::string_view path)
{
    return FastString((path.starts_with('/') ? "file://" : "file:///") + std::string(path));
}

FastString pathOfFileUrl(std::string_view url)
{
    constexpr std::string_view prefix = "file:///";
    if (url.size() < prefix.size() || !url.starts_with(prefix))
        return {};
    return FastString(url.substr(prefix.size()));
}

FastString formatted(const char* format, ...)
{
    if (!format)
        throw std::invalid_argument("invalid argument");
    ThreadLocale locale(kLocaleC);
    std::size_t size = 1024;
    for (;;) {
        std::string buffer(size, '\0');
        va_list args;
        // vsnprintf uses up the argument list, so each attempt has to start it afresh.
        va_start(args, format);
        const int n = std::vsnprintf(buffer.data(), size, format, args);
        va_end(args);
        if (n < 0)
            throw std::invalid_argument("invalid arguments");
        // The count leaves out the terminator, so a count equal to the size means the last
        // character was cut and a larger buffer is needed.
        if (static_cast<std::size_t>(n) < size) {
            buffer.resize(static_cast<std::size_t>(n));
            return FastString(buffer);
        }
        // Past the first buffer: 128 KiB, then four times more each time.
        size = size == 1024 ? 131072 : size * 4;
        // vsnprintf reports its count as an int, which bounds the useful sizes; growing from 2^17
        // by fours, the last one tried is 2^29.
        if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw std::invalid_argument("invalid arguments");
    }
}

} // namespace vel::text
