#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// What a render measures of its output besides the pixels.
namespace Orv::render {

// Histograms of 8-bit interleaved RGB: 256 bins each of red, green, blue
// and luminance (Rec. 709 weights on the encoded values).
struct Histogram {
    std::array<std::uint32_t, 256> red{}, green{}, blue{}, luminance{};
    void add(const std::uint8_t* rgb, std::size_t pixels);
    void merge(const Histogram& other);
    // The count the view scales the histogram to: the tallest level of the
    // four, leaving out the end levels (clipped blacks and whites) and
    // cutting a spike to twice the count that nine in ten of the levels
    // holding pixels stay within, so that a photograph with a large black
    // or white area keeps the rest of its histogram in sight. The largest
    // count of all when every pixel lies at an end.
    std::uint32_t peak() const;
};

// Marks clipped pixels of 8-bit interleaved RGB: any channel at 255 becomes
// the highlight color, all channels at 0 the shadow color.
void markClipping(std::uint8_t* rgb, std::size_t pixels, bool highlights, bool shadows);
inline constexpr std::array<std::uint8_t, 3> kHighlightClipColor{255, 0, 0};
inline constexpr std::array<std::uint8_t, 3> kShadowClipColor{0, 0, 255};

// Robust noise sigma of a plane: median absolute deviation of a
// second-difference, so that texture and gradients count little.
float estimateNoiseSigma(const float* plane, int width, int height, int stride);
// The noise sigma of a plane whose median absolute Laplacian
// (4 p - the four neighbours) is the value given: for white noise that
// Laplacian has sigma sqrt(20) times the noise.
float noiseSigmaOfLaplacian(float median);

// Fills `planes` planes of rows x cols values that are not negative on all
// cores and answers the median of each, the value std::nth_element puts in
// the middle. fillRows(first, end, out) writes the rows [first, end) of plane
// i, row after row, from out[i] on.
using FillRows = std::function<void(int first, int end, float* const* out)>;
std::vector<float> medians(int planes, int rows, int cols, const FillRows& fillRows);

} // namespace Orv::render
