/*
 * Gathers text in a fixed buffer and hands it to a file descriptor whenever the buffer fills, on
 * flush and on destruction. The text, JSON and number methods all end in raw(), which copies into
 * the buffer, and flush() passes the buffer on to writeAll(). The free functions format into a
 * buffer of the caller's, so they need no writer. quoted() and appendJsonEscaped() share the same
 * escape and UTF-8 checks and so produce the same characters.
 */
#include "SignalSafeWriter.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace crashcapture::detail {

// write() may take fewer bytes than offered, so the loop goes on from the first byte not yet
// taken.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            // A signal that arrives before anything was written is no failure; the same bytes are
            // offered again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

SignalSafeWriter& SignalSafeWriter::raw(std::string_view text)
{
    while (!text.empty()) {
        // A full buffer is flushed only when more text follows. With 4000 bytes used and 200 to
        // add, 96 fill the buffer, the flush empties it and the other 104 start it anew.
        if (m_used == sizeof(m_buffer))
            flush();
        const std::size_t n = text.size() < sizeof(m_buffer) - m_used ? text.size() : sizeof(m_buffer) - m_used;
        std::memcpy(m_buffer + m_used, text.data(), n);
        m_used += n;
        text.remove_prefix(n);
    }
    return *this;
}

SignalSafeWriter& SignalSafeWriter::raw(char c)
{
    return raw(std::string_view(&c, 1));
}

namespace {

// The escape of one byte, or an empty view when it stands for itself.
std::string_view escapeOf(unsigned char c, char (&scratch)[8])
{
    switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: break;
    }
    if (c >= 0x20)
        return {};
    static const char digits[] = "0123456789abcdef";
    scratch[0] = '\\';
    scratch[1] = 'u';
    scratch[2] = '0';
    scratch[3] = '0';
    scratch[4] = digits[c >> 4];
    scratch[5] = digits[c & 15];
    return {scratch, 6};
}

// The length of the well-formed UTF-8 sequence at the start of text, or 0
// when it starts with a byte that no valid sequence begins with there
// (stray, overlong, surrogate, beyond U+10FFFF, or cut off).
std::size_t validSequenceLength(std::string_view text)
{
    // Goes through unsigned char, as a plain char may be negative from 0x80 up and would fail the
    // range checks. The text must not be empty.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = at(0);
    if (c < 0x80)
        return 1;
    std::size_t length = 0;
    // Bounds of the second byte, narrowed below for the lead bytes where the full range would
    // admit overlong forms, surrogates or values past U+10FFFF. ED A0 80, a surrogate, fails
    // because 0xa0 is above 0x9f.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (c >= 0xc2 && c <= 0xdf) {
        length = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        length = 3;
        if (c == 0xe0)
            low = 0xa0;
        else if (c == 0xed)
            high = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        length = 4;
        if (c == 0xf0)
            low = 0x90;
        else if (c == 0xf4)
            high = 0x8f;
    } else {
        return 0;
    }
    if (text.size() < length || at(1) < low || at(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xbf)
            return 0;
    }
    return length;
}

// What stands for a byte that is not valid UTF-8, so that the text stays
// valid JSON.
constexpr std::string_view kReplacement = "\\ufffd";

} // namespace

SignalSafeWriter& SignalSafeWriter::quoted(std::string_view text)
{
    raw('"');
    char scratch[8];
    while (!text.empty()) {
        const std::string_view escape = escapeOf(static_cast<unsigned char>(text.front()), scratch);
        const std::size_t n = escape.empty() ? validSequenceLength(text) : 1;
        if (!escape.empty())
            raw(escape);
        else if (n == 0)
            raw(kReplacement);
        else
            raw(text.substr(0, n));
        // An invalid byte is skipped alone, so the byte after it is judged afresh: C3 28 gives the
        // replacement followed by an opening parenthesis.
        text.remove_prefix(n == 0 ? 1 : n);
    }
    return raw('"');
}

std::size_t appendJsonEscaped(char* out, std::size_t length, std::size_t capacity, std::string_view text)
{
    char scratch[8];
    while (!text.empty()) {
        std::string_view piece = escapeOf(static_cast<unsigned char>(text.front()), scratch);
        std::size_t used = 1;
        if (piece.empty()) {
            used = validSequenceLength(text);
            piece = used == 0 ? kReplacement : text.substr(0, used);
            used = used == 0 ? 1 : used;
        }
        // A piece goes in whole or not at all, and the first that does not fit ends the text. At
        // length 6 of 10, a six-byte escape is left out. No terminator is added.
        if (length + piece.size() > capacity)
            break;
        std::memcpy(out + length, piece.data(), piece.size());
        length += piece.size();
        text.remove_prefix(used);
    }
    return length;
}

std::size_t formatDecimal(std::int64_t value, char* out)
{
    char digits[24];
    std::size_t n = 0;
    const bool negative = value < 0;
    // Negated as unsigned, because the smallest int64 has no positive counterpart and negating it
    // as signed would overflow.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Runs at least once, so that 0 gives one digit. Digits come out lowest first and are copied
    // back reversed: -42 collects 2, 4 and is written as -42.
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::size_t length = 0;
    if (negative)
        out[length++] = '-';
    while (n > 0)
        out[length++] = digits[--n];
    return length;
}

std::size_t formatHex(std::uint64_t value, char* out)
{
    static const char hexDigits[] = "0123456789abcdef";
    char digits[16];
    std::size_t n = 0;
    do {
        digits[n++] = hexDigits[value & 15];
        value >>= 4;
    } while (value != 0);
    std::size_t length = 0;
    out[length++] = '0';
    out[length++] = 'x';
    while (n > 0)
        out[length++] = digits[--n];
    return length;
}

std::uint64_t parseHex(std::string_view& text)
{
    std::uint64_t value = 0;
    while (!text.empty()) {
        const char c = text.front();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // Past 16 significant digits the highest bits drop out and the low 64 remain. Without any
        // leading digit the result is 0 and text stays as it was.
        value = value * 16 + static_cast<std::uint64_t>(digit);
        text.remove_prefix(1);
    }
    return value;
}

SignalSafeWriter& SignalSafeWriter::decimal(std::int64_t value)
{
    char text[24];
    return raw(std::string_view(text, formatDecimal(value, text)));
}

SignalSafeWriter& SignalSafeWriter::hex(std::uint64_t value)
{
    char text[24];
    return raw(std::string_view(text, formatHex(value, text)));
}

void SignalSafeWriter::flush()
{
    if (m_used > 0 && m_fd >= 0)
        writeAll(m_fd, m_buffer, m_used);
    // Reset even when nothing could be written, since raw() relies on finding room after a flush.
    m_used = 0;
}

} // namespace crashcapture::detail
