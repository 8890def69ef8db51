// Sample-width and mode conversion between pixel blocks.
#include <algorithm>
#include <cstring>

#include "PixelBlock.h"
#include "RowPool.h"

namespace KERNEL {

namespace {

// Converts pixels between sample widths and modes, whole blocks in ConvertInto and single pixels
// in ConvertPixel. The two sample widths pick a table entry of shifts and a limit, and ConvertInto
// also picks a route from the two modes. The direct routes only clamp, shift, and drop or repeat
// channels, so bands of rows can run in the row pool. Other mode pairs pass through the host
// converter's component buffer, which each pixel overwrites, so they stay on the calling thread.
struct sConverter {
    // Shifts left when widening, right otherwise: 1 to 2 bytes turns 255 into 255 << 7 = 32640,
    // and 2 to 1 turns 32767 into 255.
    int32_t directShift;
    // Brings a sample to the 8-bit scale before the host sees it: 32767 >> 7 = 255. outputShift
    // then scales the result up to the target width.
    int32_t inputShift;
    int32_t outputShift;
    bool widening;
    uint32_t inputMaximum;
};

// Indexed by source and target sample width (1, 2, 4 -> 0, 1, 2).
constexpr sConverter kConverters[3][3] = {
    {{0, 0, 0, false, 255}, {7, 0, 7, true, 255}, {8, 0, 8, true, 255}},
    {{7, 7, 0, false, 32767}, {0, 7, 7, false, 32767}, {1, 7, 8, true, 32767}},
    {{8, 8, 0, false, 65535}, {1, 8, 7, false, 65535}, {0, 8, 8, false, 65535}},
};

// The -1 for an unlisted width makes converterFor return null, and both conversions then leave the
// target untouched.
int widthIndex(int32_t bytes)
{
    switch (bytes) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return -1;
    }
}

const sConverter* converterFor(int32_t sourceBytes, int32_t targetBytes)
{
    const int s = widthIndex(sourceBytes), t = widthIndex(targetBytes);
    return s < 0 || t < 0 ? nullptr : &kConverters[s][t];
}

// The copy through memcpy puts no alignment demand on the address. Any width other than 1 or 2
// reads four bytes, so callers check the width through converterFor first.
uint32_t readSample(const uint8_t* at, int32_t bytes)
{
    switch (bytes) {
    case 1: return *at;
    case 2: {
        uint16_t v;
        std::memcpy(&v, at, 2);
        return v;
    }
    default: {
        uint32_t v;
        std::memcpy(&v, at, 4);
        return v;
    }
    }
}

// Narrow widths keep just the low bits, so the value must already be scaled to the target range.
void writeSample(uint8_t* at, int32_t bytes, uint32_t v)
{
    switch (bytes) {
    case 1: *at = uint8_t(v); break;
    case 2: {
        const uint16_t w = uint16_t(v);
        std::memcpy(at, &w, 2);
        break;
    }
    default: std::memcpy(at, &v, 4); break;
    }
}

bool rgbLike(int32_t mode) { return mode == 3 || mode == 11 || mode == 17; }
bool gray(int32_t mode) { return mode == 1 || mode == 10; }

enum eRoute { kRgbToRgb, kRgbToGray, kGrayToRgb, kHost };

// Two gray modes match no direct route, so even mode 1 to mode 1 needs the host.
eRoute routeOf(int32_t from, int32_t to)
{
    if (rgbLike(from) && rgbLike(to))
        return kRgbToRgb;
    if (rgbLike(from) && gray(to))
        return kRgbToGray;
    if (gray(from) && rgbLike(to))
        return kGrayToRgb;
    return kHost;
}

// A mode without a sample width gives 0 instead of a division by zero.
int32_t channelCount(int32_t mode)
{
    const int32_t bps = ModeValue(ModeBytesPerSample, mode);
    return bps ? std::min(ModeValue(ModeBytesPerPixel, mode) / bps, 4) : 0;
}

// One pixel through the host converter.
void viaHost(const sConverter& c, cColorConversion* converter, const uint8_t* from, int32_t fromBytes,
             int32_t fromChannels, uint8_t* to, int32_t toBytes, int32_t toChannels)
{
    // One buffer serves both ways: Convert replaces the source components with the target's.
    int16_t* components = converter->GetComponents();
    for (int32_t k = 0; k < fromChannels; ++k) {
        const uint32_t v = readSample(from + k * fromBytes, fromBytes);
        components[k] = int16_t((c.widening ? std::min(c.inputMaximum, v) : v) >> c.inputShift);
    }
    converter->Convert();
    for (int32_t l = 0; l < toChannels; ++l)
        writeSample(to + l * toBytes, toBytes, uint32_t(int32_t(components[l])) << c.outputShift);
}

} // namespace

bool ConvertsWithoutHost(int32_t sourceMode, int32_t targetMode) { return routeOf(sourceMode, targetMode) != kHost; }

void cPixelBlock::ConvertInto(cPixelBlock* target)
{
    const sConverter* c = converterFor(bytesPerSample, target->bytesPerSample);
    if (!c || !data || !target->data || sampling == 0)
        return;
    // The loop size comes from this block alone, and rows and columns pair up by stored index, not
    // image position. The target must store at least as many of both.
    const int32_t w = StoredWidth(), h = StoredHeight();
    const int32_t fromBytes = bytesPerSample, toBytes = target->bytesPerSample;
    const auto shift = [c](uint32_t v) { return c->widening ? v << c->directShift : v >> c->directShift; };
    const auto clamp = [c](uint32_t v) { return std::min(c->inputMaximum, v); };

    const eRoute route = routeOf(mode, target->mode);

    // Fetched once, before any row is written, so a missing host or converter leaves the target
    // unchanged.
    cColorConversion* converter = nullptr;
    if (route == kHost) {
        cHost* host = GetConverterHost();
        converter = host ? host->GetColorConverter(mode, target->mode) : nullptr;
        if (!converter)
            return;
    }
    const int32_t fromChannels = channelCount(mode), toChannels = channelCount(target->mode);
    const auto rows = [&](int32_t first, int32_t last) {
        for (int32_t y = first; y < last; ++y) {
            const uint8_t* from = data + y * rowStride;
            uint8_t* to = target->data + y * target->rowStride;
            for (int32_t x = 0; x < w; ++x, from += bytesPerPixel, to += target->bytesPerPixel) {
                switch (route) {
                case kRgbToRgb:
                    for (int k = 0; k < 3; ++k)
                        writeSample(to + k * toBytes, toBytes, shift(clamp(readSample(from + k * fromBytes, fromBytes))));
                    break;
                // Gray takes the first channel alone; the other two are not weighed in.
                case kRgbToGray: writeSample(to, toBytes, shift(clamp(readSample(from, fromBytes)))); break;
                case kGrayToRgb: {
                    const uint32_t v = shift(clamp(readSample(from, fromBytes)));
                    for (int k = 0; k < 3; ++k)
                        writeSample(to + k * toBytes, toBytes, v);
                    break;
                }
                case kHost: viaHost(*c, converter, from, fromBytes, fromChannels, to, toBytes, toChannels); break;
                }
            }
        }
    };
    // The host's converter is used on the calling thread only.
    if (route == kHost)
        rows(0, h);
    else
        cRowPool::ForRanges(h, rows, w);
}

// Takes the host path for every mode pair, even those ConvertInto handles directly, with widths
// taken from the mode tables.
void ConvertPixel(const void* sourcePixel, void* targetPixel, int32_t sourceMode, int32_t targetMode)
{
    const int32_t fromBytes = ModeValue(ModeBytesPerSample, sourceMode);
    const int32_t toBytes = ModeValue(ModeBytesPerSample, targetMode);
    const sConverter* c = converterFor(fromBytes, toBytes);
    cHost* host = GetPixelConverterHost();
    cColorConversion* converter = c && host ? host->GetColorConverter(sourceMode, targetMode) : nullptr;
    if (!converter)
        return;
    viaHost(*c, converter, static_cast<const uint8_t*>(sourcePixel), fromBytes, channelCount(sourceMode),
            static_cast<uint8_t*>(targetPixel), toBytes, channelCount(targetMode));
}

} // namespace KERNEL
