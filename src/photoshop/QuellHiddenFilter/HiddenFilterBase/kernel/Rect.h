#pragma once

#include <cstdint>

namespace KERNEL {

// A 32-bit rectangle in the order the host's big-document fields use.
struct sIntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A half-open area x0 <= x < x1, y0 <= y < y1 in full-resolution image
// coordinates. Results are stored into the 16-bit fields and truncated there;
// empty or inverted rectangles are not rejected.
struct cRect {
    int16_t x0 = 0;
    int16_t x1 = 0;
    int16_t y0 = 0;
    int16_t y1 = 0;

    cRect() = default;
    cRect(int ax0, int ax1, int ay0, int ay1)
        : x0(static_cast<int16_t>(ax0)), x1(static_cast<int16_t>(ax1)), y0(static_cast<int16_t>(ay0)),
          y1(static_cast<int16_t>(ay1)) {}
    explicit cRect(const sIntRect& r) : cRect(r.left, r.right, r.top, r.bottom) {}

    void Union(const cRect& other, cRect& result) const;
    int32_t Area() const { return (int32_t(y1) - y0) * (int32_t(x1) - x0); }
    void ToIntRect(sIntRect& target) const { target = {x0, y0, x1, y1}; }
    int32_t Width() const { return int32_t(x1) - x0; }
    int32_t Height() const { return int32_t(y1) - y0; }
    void Copy(const cRect& other) { *this = other; }
    bool Contains(int32_t x, int32_t y) const { return x0 <= x && x < x1 && y0 <= y && y < y1; }
    bool ContainsClosed(int32_t x, int32_t y) const { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }
    void Scale(int32_t sx, int32_t sy);
    void Offset(int32_t dx, int32_t dy);
    void Divide(int32_t sx, int32_t sy);
    // Moves (x, y) into the half-open rectangle; each report is written only
    // when it applies and a pointer is given.
    void ClampPoint(int32_t& x, int32_t& y, int32_t* topDeficit, int32_t* bottomExcess, int32_t* leftDeficit,
                    int32_t* rightExcess) const;
    // The same on the closed rectangle: a point on x1 or y1 reports 0.
    void ClampPointClosed(int32_t& x, int32_t& y, int32_t* topDeficit, int32_t* bottomExcess, int32_t* leftDeficit,
                          int32_t* rightExcess) const;

    bool operator==(const cRect&) const = default;
};

// Per-mode facts for the host image modes 0 to 13 and the working mode 17.
constexpr int kModeCount = 18;
constexpr int kModeGray = 1;
constexpr int kModeRGB = 3;
constexpr int kModeLab = 9;
constexpr int kModeRGB32 = 17;

extern int32_t ModeColorSpace[kModeCount];
extern int32_t ModeBytesPerPixel[kModeCount];
extern int32_t ModeChannels[kModeCount];
extern int32_t ModeBytesPerSample[kModeCount];

// Stores the constants of the four tables; harmless to call again.
void InitModeTables();

// Table entry of a mode, 0 for modes outside the tables.
inline int32_t ModeValue(const int32_t (&table)[kModeCount], int mode)
{
    return mode >= 0 && mode < kModeCount ? table[mode] : 0;
}

} // namespace KERNEL
