#pragma once

#include "render/ColorManagement.h"
#include "render/FloatImage.h"
#include "render/NoiseProfile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Orv::render {

// Samples read on demand instead of from memory: interleaved, of the
// source's kind and channels, row after row rowBytes apart. Called from any
// number of threads at once.
class StoredRows {
public:
    virtual ~StoredRows() = default;
    virtual void read(const PixelRect& rect, void* out, std::size_t rowBytes) const = 0;
};

// Stored pixels the renderer reads without owning them: in memory at data,
// or read through rows.
struct SourcePixels {
    const void* data = nullptr;
    int width = 0;
    int height = 0;
    std::size_t rowBytes = 0;
    SampleKind kind = SampleKind::UInt8;
    int channels = 3;
    std::shared_ptr<const StoredRows> rows; // set: data is null
};

// Size of an image side at a level: ceil(side / 2^level), at least 1.
inline int levelSide(int side, int level)
{
    if (side <= 0)
        return 0;
    const long long s = (static_cast<long long>(side) + (1LL << level) - 1) >> level;
    return s < 1 ? 1 : static_cast<int>(s);
}

// Halves a linear image by area averaging: each pixel is the mean of the up
// to four pixels it covers (fewer at an odd edge).
void downsample(const FloatImage& src, FloatImage& dst);

// The input of a render: the stored pixels, decoded on demand at level 0,
// and an area-averaged pyramid of linear working RGB for the coarser levels,
// built once and then shared by every render of every target.
class SourceImage {
public:
    SourceImage(SourcePixels pixels, std::shared_ptr<const Profile> profile);

    int width() const { return m_pixels.width; }
    int height() const { return m_pixels.height; }
    const SourcePixels& pixels() const { return m_pixels; }
    const std::shared_ptr<const Profile>& profile() const { return m_profile; }

    // Builds the levels 1..level (once; thread-safe).
    void ensureLevel(int level) const;
    // The coarsest level built so far; 0 while there is no pyramid.
    int builtLevels() const;
    // Whether the pyramid holds level n (>= 1) now: level 1 only once a
    // render asked for it.
    bool holdsLevel(int n) const;
    // Lets go of the pyramid, which the next render that needs it builds
    // again alike; the statistics stay. No level may be in use.
    void releaseLevels() const;
    // Level n >= 1 of the pyramid, built when missing; it lives as long as
    // the source.
    const FloatImage& level(int n) const;

    // Linear working RGB of `rect` (inside the level's bounds) into out's
    // planes at (outX, outY). Level 1, when it is not held, is made row by
    // row from the stored pixels, by the same sums.
    void fetchLinear(int level, const PixelRect& rect, FloatImage& out, int outX, int outY) const;

    const InputDecoder& decoder() const { return m_decoder; }
    // Full resolution, when the decoder decodesChannelsByTable8: the stored
    // samples of `rect` through one table per channel (256 entries each)
    // into out's planes at (outX, outY).
    void fetchThrough(const PixelRect& rect, const std::array<std::vector<float>, 3>& tables, FloatImage& out,
                      int outX, int outY) const;

    // Image-wide figures, from the coarsest level with a side of at most 512.
    struct Statistics {
        float logAverageLuminance = 0.18f; // geometric mean of linear luminance
        float maxLuminance = 1.0f;         // 99.9th percentile
        NoiseProfile noise;                // at full resolution
        std::vector<PixelRect> noiseAreas; // full-resolution tiles that gave its figures
        // The color of the haze (p-domain): the mean of the brightest
        // thousandth of the dark channel (the smallest channel, least over a
        // window of a hundredth of the longer side).
        std::array<float, 3> airlight{1.0f, 1.0f, 1.0f};
    };
    const Statistics& statistics() const;

    // Mean p-domain color of the 3 x 3 full-resolution pixels around a
    // normalised input position (for reference colors of local adjustments).
    std::array<float, 3> colorAt(float nx, float ny) const;

    // The coarsest level whose longer side is at most 512.
    int statisticsLevel() const;

private:
    // Row y of level 1, from two stored rows decoded into `stored`, into
    // row outY of out.
    void levelOneRow(int y, FloatImage& stored, FloatImage& out, int outY) const;
    // The stored samples of `rect`, rowBytes apart: in place, or read into
    // the buffer (rows may read another source's rows meanwhile).
    const std::uint8_t* storedRows(const PixelRect& rect, std::size_t& rowBytes, std::vector<std::uint8_t>& buffer) const;

    SourcePixels m_pixels;
    std::shared_ptr<const Profile> m_profile;
    InputDecoder m_decoder;
    mutable std::mutex m_mutex;
    // index = level; [0] unused, [1] empty until a render reads level 1
    mutable std::vector<std::unique_ptr<FloatImage>> m_levels;
    mutable bool m_haveStatistics = false;
    mutable Statistics m_statistics;

};

} // namespace Orv::render
