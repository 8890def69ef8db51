#include "mixpanel/Base64.h"

namespace mixpanel::base64 {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::size_t encodedLength(std::size_t count)
{
    return (count + 2) / 3 * 4;
}

std::size_t encode(const std::uint8_t* bytes, std::size_t count, char* out)
{
    std::size_t written = 0;
    for (std::size_t i = 0; i < count; i += 3) {
        const std::size_t left = count - i;
        const std::uint32_t group = (std::uint32_t(bytes[i]) << 16) | (left > 1 ? std::uint32_t(bytes[i + 1]) << 8 : 0) |
                                    (left > 2 ? std::uint32_t(bytes[i + 2]) : 0);
        out[written++] = kAlphabet[(group >> 18) & 0x3F];
        out[written++] = kAlphabet[(group >> 12) & 0x3F];
        out[written++] = left > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        out[written++] = left > 2 ? kAlphabet[group & 0x3F] : '=';
    }
    return written;
}

std::string encode(const std::string& bytes)
{
    std::string out(encodedLength(bytes.size()), '\0');
    out.resize(encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out.data()));
    return out;
}

} // namespace mixpanel::base64
