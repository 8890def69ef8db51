/*
 * Measures float planes and 8-bit RGB pixels. The noise estimate hands medians() a callback that
 * writes absolute Laplacians row by row, and scales the median it gets back to a sigma. medians()
 * runs that callback on several threads at once, so it must write its own rows alone and share no
 * changing state. Histograms add up over calls and can be merged from parts, while the clipping
 * marks overwrite the pixels, so a histogram taken afterwards would count the marker colors.
 */
#include "render/Analysis.h"

#include "render/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace Orv::render {

namespace {

// The bits of a float that is not negative order as the float does.
std::uint32_t orderedBits(float v)
{
    // Copying the bytes reads the bits without breaking the aliasing rules. A set sign bit would
    // order a value above all positive ones, which is why the planes must hold no negative values.
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

} // namespace

std::vector<float> medians(int planes, int rows, int cols, const FillRows& fillRows)
{
    std::vector<float> result(std::size_t(std::max(planes, 0)), 0.0f);
    const std::size_t count = std::size_t(std::max(rows, 0)) * std::size_t(std::max(cols, 0));
    if (count == 0 || planes <= 0)
        return result;
    std::vector<std::unique_ptr<float[]>> storage;
    std::vector<float*> values;
    for (int p = 0; p < planes; ++p) {
        // Plain new leaves the floats unset, which saves a pass over the memory but obliges
        // fillRows to write every value of its rows.
        storage.emplace_back(new float[count]);
        values.push_back(storage.back().get());
    }
    // Two loops on all cores, each over every plane: the values with a count
    // of their top bits (sign, exponent and four bits of the mantissa), then
    // the values of the bin that holds the middle one, of which a plain
    // selection takes it.
    constexpr int kShift = 19;
    // 8192 bins, sixteen to each power of two: 1.0f has the bits 0x3F800000 and falls into bin
    // 2032.
    constexpr std::size_t kBins = std::size_t(1) << (32 - kShift);
    // No more chunks than rows, so each chunk has at least one. With 100 rows and 32 chunks the
    // first covers rows 0 to 2, the second 3 to 5.
    const int chunks = std::min(rows, 32);
    const auto rowOf = [&](int chunk) { return int(std::int64_t(rows) * chunk / chunks); };
    // Each chunk counts into its own slice of bins per plane, so the threads need no lock; the
    // slices are summed afterwards.
    std::vector<std::uint32_t> counts(std::size_t(chunks) * std::size_t(planes) * kBins, 0);
    ThreadPool& pool = ThreadPool::instance();
    pool.parallelFor(chunks, [&](int chunk) {
        const std::size_t first = std::size_t(rowOf(chunk)) * std::size_t(cols);
        const std::size_t end = std::size_t(rowOf(chunk + 1)) * std::size_t(cols);
        std::vector<float*> at(values.size());
        for (int p = 0; p < planes; ++p)
            at[std::size_t(p)] = values[std::size_t(p)] + first;
        fillRows(rowOf(chunk), rowOf(chunk + 1), at.data());
        for (int p = 0; p < planes; ++p) {
            std::uint32_t* c = counts.data() + (std::size_t(chunk) * std::size_t(planes) + std::size_t(p)) * kBins;
            const float* v = values[std::size_t(p)];
            for (std::size_t i = first; i < end; ++i)
                ++c[orderedBits(v[i]) >> kShift];
        }
    });
    std::vector<std::uint32_t> bin(std::size_t(planes), 0);
    // The zero-based rank of the median. For an even count it is the upper of the two middle
    // values: of 6 values, rank 3 is the fourth smallest.
    std::vector<std::size_t> rank(std::size_t(planes), count / 2);
    for (int p = 0; p < planes; ++p)
        for (std::size_t b = 0; b < kBins; ++b) {
            std::size_t inBin = 0;
            for (int chunk = 0; chunk < chunks; ++chunk)
                inBin += counts[(std::size_t(chunk) * std::size_t(planes) + std::size_t(p)) * kBins + b];
            // Walks up the bins until the rank falls inside one. With 3 and 5 values in the first
            // two bins the rank starts at 4, drops to 1 after the first bin and then lies in the
            // second.
            if (rank[std::size_t(p)] < inBin) {
                bin[std::size_t(p)] = std::uint32_t(b);
                break;
            }
            rank[std::size_t(p)] -= inBin;
        }
    std::vector<std::vector<float>> picked(std::size_t(chunks) * std::size_t(planes));
    pool.parallelFor(chunks, [&](int chunk) {
        const std::size_t first = std::size_t(rowOf(chunk)) * std::size_t(cols);
        const std::size_t end = std::size_t(rowOf(chunk + 1)) * std::size_t(cols);
        for (int p = 0; p < planes; ++p) {
            // Again one list per chunk and plane, so that threads do not append to the same
            // vector.
            std::vector<float>& into = picked[std::size_t(chunk) * std::size_t(planes) + std::size_t(p)];
            const float* v = values[std::size_t(p)];
            for (std::size_t i = first; i < end; ++i)
                if (orderedBits(v[i]) >> kShift == bin[std::size_t(p)])
                    into.push_back(v[i]);
        }
    });
    for (int p = 0; p < planes; ++p) {
        std::vector<float> inBin;
        for (int chunk = 0; chunk < chunks; ++chunk) {
            const auto& part = picked[std::size_t(chunk) * std::size_t(planes) + std::size_t(p)];
            inBin.insert(inBin.end(), part.begin(), part.end());
        }
        // The rank left over from the bin search is below the number of values in that bin, so
        // this points at an element. The order in which the chunks were joined does not matter to
        // the selection.
        auto middle = inBin.begin() + std::ptrdiff_t(rank[std::size_t(p)]);
        std::nth_element(inBin.begin(), middle, inBin.end());
        result[std::size_t(p)] = *middle;
    }
    return result;
}

float noiseSigmaOfLaplacian(float median)
{
    // 1.4826 turns the median absolute value of a normal distribution into its sigma. The 20 is
    // the sum of the squared weights, 4 x 4 plus four times 1. A median of 3.0 gives about 0.995.
    return 1.4826f * median / std::sqrt(20.0f);
}

float estimateNoiseSigma(const float* p, int width, int height, int stride)
{
    // Without an inner pixel there is no Laplacian to take.
    if (width < 3 || height < 3)
        return 0.0f;
    const auto laplacians = [&](int first, int end, float* const* out) {
        float* into = out[0];
        for (int y = first; y < end; ++y) {
            // Output row y is centred on input row y + 1, as the border has no full set of
            // neighbours. That is why medians() is asked for two rows and two columns fewer.
            const float* up = p + std::size_t(y) * stride;
            const float* row = up + stride;
            const float* down = row + stride;
            for (int x = 1; x < width - 1; ++x)
                *into++ = std::abs(4.0f * row[x] - row[x - 1] - row[x + 1] - up[x] - down[x]);
        }
    };
    return noiseSigmaOfLaplacian(medians(1, height - 2, width - 2, laplacians)[0]);
}

void Histogram::add(const std::uint8_t* rgb, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        ++red[r];
        ++green[g];
        ++blue[b];
        // The weights sum to 256, and 128 rounds to nearest. White gives (65280 + 128) >> 8 = 255,
        // so the index stays within the bins.
        ++luminance[(54u * r + 183u * g + 19u * b + 128u) >> 8];
    }
}

void Histogram::merge(const Histogram& o)
{
    for (int i = 0; i < 256; ++i) {
        red[i] += o.red[i];
        green[i] += o.green[i];
        blue[i] += o.blue[i];
        luminance[i] += o.luminance[i];
    }
}

std::uint32_t Histogram::peak() const
{
    // Gathers the counts of the non-empty levels 1 to 254 of all four channels in one list, so one
    // limit holds for all of them.
    std::vector<std::uint32_t> inner;
    std::uint32_t largest = 0;
    for (const auto* channel : {&red, &green, &blue, &luminance}) {
        largest = std::max(largest, *std::max_element(channel->begin(), channel->end()));
        for (int level = 1; level < 255; ++level)
            if ((*channel)[level] > 0)
                inner.push_back((*channel)[level]);
    }
    if (inner.empty())
        return largest;
    // With the counts 1 to 10 and a spike of 1000, the index is 9 x 10 / 10 = 9, which holds 10,
    // so the peak becomes 20 instead of 1000.
    const auto ninth = inner.begin() + std::ptrdiff_t(9 * (inner.size() - 1) / 10);
    std::nth_element(inner.begin(), ninth, inner.end());
    const std::uint32_t tallest = *std::max_element(inner.begin(), inner.end());
    // The doubling is done in 64 bits so that a large count cannot wrap; the minimum fits 32 bits
    // again because the tallest count does.
    return std::min<std::uint64_t>(tallest, 2 * std::uint64_t(*ninth));
}

void markClipping(std::uint8_t* rgb, std::size_t pixels, bool highlights, bool shadows)
{
    if (!highlights && !shadows)
        return;
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint8_t* p = rgb + 3 * i;
        // The marks go into the same pixels that are tested. A second pass with highlights on
        // would turn the blue shadow marks red, since their blue is 255.
        if (highlights && (p[0] == 255 || p[1] == 255 || p[2] == 255)) {
            p[0] = kHighlightClipColor[0];
            p[1] = kHighlightClipColor[1];
            p[2] = kHighlightClipColor[2];
        } else if (shadows && p[0] == 0 && p[1] == 0 && p[2] == 0) {
            p[0] = kShadowClipColor[0];
            p[1] = kShadowClipColor[1];
            p[2] = kShadowClipColor[2];
        }
    }
}

} // namespace Orv::render
