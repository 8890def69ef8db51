/*
 * Converts one colour between spaces in place: toRgb reads the source components into an RGB
 * triple, convertColor clamps it, and fromRgb writes the result over the same four components. The
 * arithmetic is on integers, and divisions drop their remainder, so a trip there and back can
 * shift a value slightly. hueOf and fromHue are the two directions of the hue scale that HSB and
 * HSL use.
 */
#include "ColorFormulas.h"

#include <hostsdk/PluginTypes.h>

#include <algorithm>
#include <array>

namespace testhost {
namespace {

using Rgb = std::array<int, 3>;

int clamp8(int v)
{
    return std::clamp(v, 0, 255);
}

// Hue 0..255 (one turn), as HSB and HSL share it.
int hueOf(const Rgb& c, int max, int min)
{
    const int d = max - min;
    if (d == 0)
        return 0;
    int h6; // hue in sixths of 1530 (6 x 255)
    if (max == c[0])
        h6 = (255 * (c[1] - c[2])) / d;
    else if (max == c[1])
        h6 = 510 + (255 * (c[2] - c[0])) / d;
    else
        h6 = 1020 + (255 * (c[0] - c[1])) / d;
    // Red is the largest here and blue exceeds green: {255, 0, 128} gives -128, which wraps to
    // 1402 and returns hue 233.
    if (h6 < 0)
        h6 += 1530;
    return (h6 * 255) / 1530;
}

Rgb fromHue(int hue, int max, int min)
{
    const int h6 = (hue * 1530) / 255;
    // Hue 255 gives h6 = 1530 and would be sector 6; held at 5, f is 255, fall equals min, and the
    // result is the same red as hue 0.
    const int sector = std::min(h6 / 255, 5);
    const int f = h6 - sector * 255;
    const int rise = min + ((max - min) * f) / 255;
    const int fall = max - ((max - min) * f) / 255;
    switch (sector) {
    case 0: return {max, rise, min};
    case 1: return {fall, max, min};
    case 2: return {min, max, rise};
    case 3: return {min, fall, max};
    case 4: return {rise, min, max};
    default: return {max, min, fall};
    }
}

bool toRgb(int space, const std::int16_t* c, Rgb& rgb)
{
    switch (space) {
    case hostSpaceRGB:
        rgb = {c[0], c[1], c[2]};
        return true;
    case hostSpaceGray:
        rgb = {c[0], c[0], c[0]};
        return true;
    case hostSpaceCMYK: // R = (255 - C)(255 - K) / 255
        for (int i = 0; i < 3; ++i)
            rgb[i] = ((255 - c[i]) * (255 - c[3])) / 255;
        return true;
    case hostSpaceHSB: { // hue, saturation, brightness
        const int max = c[2];
        const int min = max - (c[1] * max) / 255;
        rgb = fromHue(c[0], max, min);
        return true;
    }
    case hostSpaceHSL: { // hue, saturation, lightness
        const int l = c[2];
        const int half = (c[1] * std::min(l, 255 - l)) / 255;
        rgb = fromHue(c[0], l + half, l - half);
        return true;
    }
    case hostSpaceLab: { // L = (R + G + B) / 3, a = 128 + (R - G) / 2, b = 128 + (G - B) / 2
        const int d1 = 2 * (c[1] - 128);
        const int d2 = 2 * (c[2] - 128);
        // Putting R = G + d1 and B = G - d2 into 3L = R + G + B gives G. The result can leave the
        // scale: L 255, a 255, b 128 gives G 170 and R 424, hence the clamp in convertColor.
        const int g = (3 * c[0] - d1 + d2) / 3;
        rgb = {g + d1, g, g - d2};
        return true;
    }
    default:
        return false;
    }
}

bool fromRgb(int space, const Rgb& rgb, std::int16_t* c)
{
    const int max = std::max({rgb[0], rgb[1], rgb[2]});
    const int min = std::min({rgb[0], rgb[1], rgb[2]});
    int out[4] = {0, 0, 0, 0};
    switch (space) {
    case hostSpaceRGB:
        out[0] = rgb[0], out[1] = rgb[1], out[2] = rgb[2];
        break;
    case hostSpaceGray: // (299 R + 587 G + 114 B) / 1000
        out[0] = (299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2] + 500) / 1000;
        break;
    case hostSpaceCMYK:
        out[3] = 255 - max;
        // Black has max 0 and would divide by zero. {200, 100, 0} gives K 55 and C, M, Y of 0,
        // 127, 255.
        for (int i = 0; i < 3; ++i)
            out[i] = max == 0 ? 0 : (255 * (max - rgb[i])) / max;
        break;
    case hostSpaceHSB:
        out[0] = hueOf(rgb, max, min);
        out[1] = max == 0 ? 0 : (255 * (max - min)) / max;
        out[2] = max;
        break;
    case hostSpaceHSL: {
        const int l = (max + min) / 2;
        const int span = std::min(l, 255 - l);
        out[0] = hueOf(rgb, max, min);
        // The span is 0 at lightness 0 and 255. Truncation can overshoot: max 255 and min 0 give l
        // 127 and 65025 / 254 = 256, so 255 is the cap.
        out[1] = span == 0 ? 0 : std::min(255, (255 * (max - min)) / (2 * span));
        out[2] = l;
        break;
    }
    case hostSpaceLab:
        out[0] = (rgb[0] + rgb[1] + rgb[2]) / 3;
        out[1] = 128 + (rgb[0] - rgb[1]) / 2;
        out[2] = 128 + (rgb[1] - rgb[2]) / 2;
        break;
    default:
        return false;
    }
    for (int i = 0; i < 4; ++i)
        c[i] = static_cast<std::int16_t>(clamp8(out[i]));
    return true;
}

} // namespace

// When either space is unknown the components keep their old values, as fromRgb writes only after
// its switch has succeeded.
bool convertColor(int sourceSpace, int resultSpace, std::int16_t components[4])
{
    Rgb rgb{};
    if (!toRgb(sourceSpace, components, rgb))
        return false;
    for (int& v : rgb)
        v = clamp8(v);
    return fromRgb(resultSpace, rgb, components);
}

} // namespace testhost
