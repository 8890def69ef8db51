#include "SignalSafeWriter.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace crashcapture::detail {

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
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

// Bytes in the UTF-8 sequence that starts with c (1 for stray bytes).
std::size_t sequenceLength(unsigned char c)
{
    if (c >= 0xf0 && c < 0xf8)
        return 4;
    if (c >= 0xe0)
        return c < 0xf0 ? 3 : 1;
    if (c >= 0xc0)
        return 2;
    return 1;
}

} // namespace

SignalSafeWriter& SignalSafeWriter::quoted(std::string_view text)
{
    raw('"');
    char scratch[8];
    for (const char c : text) {
        const std::string_view escape = escapeOf(static_cast<unsigned char>(c), scratch);
        if (escape.empty())
            raw(c);
        else
            raw(escape);
    }
    return raw('"');
}

std::size_t appendJsonEscaped(char* out, std::size_t length, std::size_t capacity, std::string_view text)
{
    char scratch[8];
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::string_view escape = escapeOf(c, scratch);
        if (!escape.empty()) {
            if (length + escape.size() > capacity)
                break;
            std::memcpy(out + length, escape.data(), escape.size());
            length += escape.size();
            ++i;
            continue;
        }
        std::size_t n = sequenceLength(c);
        if (i + n > text.size())
            n = text.size() - i;
        if (length + n > capacity)
            break;
        std::memcpy(out + length, text.data() + i, n);
        length += n;
        i += n;
    }
    return length;
}

std::size_t formatDecimal(std::int64_t value, char* out)
{
    char digits[24];
    std::size_t n = 0;
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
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
    m_used = 0;
}

} // namespace crashcapture::detail
