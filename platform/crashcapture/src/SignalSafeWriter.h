#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Text output for a signal handler: a fixed buffer over a file descriptor,
// plain write(2) calls, no allocation, no locale.
namespace crashcapture::detail {

class SignalSafeWriter {
public:
    explicit SignalSafeWriter(int fd) : m_fd(fd) {}
    ~SignalSafeWriter() { flush(); }
    SignalSafeWriter(const SignalSafeWriter&) = delete;
    SignalSafeWriter& operator=(const SignalSafeWriter&) = delete;

    SignalSafeWriter& raw(std::string_view text);
    SignalSafeWriter& raw(char c);
    // A JSON string literal, quotes included; a byte that is not part of
    // valid UTF-8 becomes the escape of U+FFFD.
    SignalSafeWriter& quoted(std::string_view text);
    SignalSafeWriter& decimal(std::int64_t value);
    SignalSafeWriter& hex(std::uint64_t value); // "0x..." without quotes
    void flush();

private:
    int m_fd;
    std::size_t m_used = 0;
    char m_buffer[4096];
};

// Writes all bytes, retrying after interruptions; false on failure.
bool writeAll(int fd, const char* data, std::size_t size);

// Appends the JSON escape of text to out (at most capacity bytes in all),
// with U+FFFD for bytes that are not valid UTF-8, as quoted() writes it;
// cuts only between whole characters. Returns the new length.
std::size_t appendJsonEscaped(char* out, std::size_t length, std::size_t capacity, std::string_view text);

// Number and hex text into a buffer of at least 24 bytes; returns the length.
std::size_t formatDecimal(std::int64_t value, char* out);
std::size_t formatHex(std::uint64_t value, char* out);
// Parses leading hexadecimal digits; advances text past them.
std::uint64_t parseHex(std::string_view& text);

} // namespace crashcapture::detail
