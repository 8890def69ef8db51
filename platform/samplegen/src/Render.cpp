/*
 * Renders a scene under exposure, lens falloff and noise, either straight to RGB samples or
 * through a simulated Bayer mosaic. Options are validated, a Scene is built from them, and rows
 * are then worked on in parallel. On the direct path each thread samples a row of radiance into
 * its own buffer and encodes it into the image; on the mosaic path a first pass fills a shared raw
 * plane and a second one demosaics it. Each row is written by one thread, and noise depends on
 * seed and pixel position, so the thread count does not alter the picture.
 */
#include "samplegen/Render.h"

#include "EncodeTable.h"
#include "Hash.h"
#include "RenderFrame.h"
#include "samplegen/CameraResponse.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <thread>
#include <vector>

namespace samplegen {

namespace detail {

namespace {

constexpr int kRowsPerChunk = 16;

// Everything a row needs that is the same for the whole frame.
struct FrameConstants {
    float exposure;
    bool vignette;
    float vignetting;
    float centerX, centerY, invHalfDiagonal2;
    bool noise;
    float shotVar, readVar;     // already multiplied by the gain
    float lumaWeight, chromaWeight;
    std::uint64_t noiseKey;
};

FrameConstants frameConstants(const RenderOptions& o)
{
    FrameConstants k{};
    k.exposure = static_cast<float>(std::exp2(o.ev));
    k.vignette = o.vignetting > 0.0f;
    k.vignetting = o.vignetting;
    k.centerX = o.width / 2.0f;
    k.centerY = o.height / 2.0f;
    // Scales squared distances so that the frame's corner is at 1. With a vignetting of 0.1 the
    // corner has q = 1.1 and keeps 1 / 1.21, about 83 %, of its light.
    k.invHalfDiagonal2 = 1.0f / (k.centerX * k.centerX + k.centerY * k.centerY);
    k.noise = o.noise.enabled;
    const float g = o.noise.gain();
    // The same variance as in NoiseModel::sigma, split into a part that grows with the signal and
    // a constant part, so the pixel loop need not repeat the gain products.
    k.shotVar = g * o.noise.shotVariance;
    k.readVar = g * g * o.noise.readSigma * o.noise.readSigma;
    // Square roots, because variances add: lumaShare + (1 - lumaShare) = 1, so the split leaves
    // each channel's total noise unchanged.
    k.lumaWeight = std::sqrt(o.noise.lumaShare);
    k.chromaWeight = std::sqrt(1.0f - o.noise.lumaShare);
    // Pixel counters are added to this key. With the bare seed as key, neighbouring seeds would
    // use overlapping counters and repeat each other's noise at shifted places.
    k.noiseKey = mix64(o.seed ^ 0x6E6F697365ULL);
    return k;
}

template <class T> T quantize(const EncodeTable& encode, float linear);

template <> std::uint8_t quantize<std::uint8_t>(const EncodeTable& encode, float linear)
{
    // Adding a half before truncation rounds to nearest; full scale becomes 255.5 and still
    // truncates to 255.
    return static_cast<std::uint8_t>(encode(linear) * 255.0f + 0.5f);
}

template <> std::uint16_t quantize<std::uint16_t>(const EncodeTable& encode, float linear)
{
    return static_cast<std::uint16_t>(encode(linear) * 65535.0f + 0.5f);
}

// Float frames keep linear light; only the negative excursions of noise in
// the deepest shadows are cut, as a sensor records no negative light.
template <> float quantize<float>(const EncodeTable&, float linear) { return std::max(linear, 0.0f); }

// Turns a row of scene radiance into recorded samples: exposure, lens
// falloff, sensor noise, then the camera's encoding.
template <class T>
void recordRow(const FrameConstants& k, int y, int width, const float* radiance, T* out)
{
    // Distances are taken from pixel centres, so the falloff is symmetric about the middle of the
    // frame.
    const float dy = y + 0.5f - k.centerY;
    const EncodeTable& encode = encodeTable();
    const std::uint64_t rowIndex = static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(width);
    for (int x = 0; x < width; ++x, radiance += 3, out += 3) {
        float gain = k.exposure;
        if (k.vignette) {
            const float dx = x + 0.5f - k.centerX;
            const float q = 1.0f + k.vignetting * (dx * dx + dy * dy) * k.invHalfDiagonal2;
            gain /= q * q;
        }
        float s[3] = {radiance[0] * gain, radiance[1] * gain, radiance[2] * gain};
        if (k.noise) {
            // Each pixel owns four counters, one for the shared draw and one per channel. In a
            // frame 100 wide, pixel x = 2, y = 1 has index 102 and uses key + 408 to key + 411; a
            // smaller step would make neighbours share draws.
            const std::uint64_t base = k.noiseKey + (rowIndex + static_cast<std::uint64_t>(x)) * 4;
            const float luma = k.lumaWeight * gaussianFromHash(mix64(base));
            for (int c = 0; c < 3; ++c) {
                // Taken from the channel's signal before its noise is added; the max keeps the
                // root defined for a negative signal.
                const float sigma = std::sqrt(k.shotVar * std::max(s[c], 0.0f) + k.readVar);
                s[c] += sigma * (luma + k.chromaWeight * gaussianFromHash(mix64(base + 1 + c)));
            }
        }
        for (int c = 0; c < 3; ++c)
            out[c] = quantize<T>(encode, s[c]);
    }
}

// Where a frame's pixels lie in the scene.
struct Pose {
    bool turned = false; // rotation or scale
    double m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    double cx = 0, cy = 0;
};

Pose poseOf(const RenderOptions& o)
{
    Pose p;
    // The exact comparison is deliberate in effect: only a frame with no turn and a scale of
    // exactly 1 takes the whole-row path in sceneRow.
    p.turned = o.rotation != 0.0 || o.scale != 1.0;
    const double a = o.rotation * std::numbers::pi / 180.0;
    p.m00 = o.scale * std::cos(a);
    p.m01 = -o.scale * std::sin(a);
    p.m10 = o.scale * std::sin(a);
    p.m11 = o.scale * std::cos(a);
    p.cx = o.width / 2.0;
    p.cy = o.height / 2.0;
    return p;
}

void overlay(const SceneObject& object, float px, float py, float* rgb)
{
    const float cover = object.cover(px, py);
    // Blends by coverage: at 0.25 the result is a quarter object and three quarters background,
    // all in linear light.
    if (cover > 0.0f)
        for (int c = 0; c < 3; ++c)
            rgb[c] += (object.radiance[c] - rgb[c]) * cover;
}

// The scene radiance that row y of the frame sees.
void sceneRow(const Scene& scene, const RenderOptions& o, const Pose& pose, int y, float* radiance)
{
    // A radius of 0 means that there is no object.
    const bool object = o.object.radius > 0.0f;
    if (!pose.turned) {
        scene.radianceRow(o.shiftX, y + o.shiftY, o.width, radiance);
        // The object is placed in scene coordinates, so it is tested at the shifted pixel centre
        // and moves with the scene.
        if (object)
            for (int x = 0; x < o.width; ++x)
                overlay(o.object, x + o.shiftX + 0.5f, y + o.shiftY + 0.5f, radiance + 3 * x);
        return;
    }
    for (int x = 0; x < o.width; ++x) {
        // Rotation and scale act about the frame's centre, and the shift is added afterwards,
        // along the scene's axes. At scale 2 without rotation or shift, pixel 0 of a 100-wide
        // frame has px = -49.5 and samples x = 50 - 99 = -49, outside the frame's own range.
        const double px = x + 0.5 - pose.cx, py = y + 0.5 - pose.cy;
        const auto qx = static_cast<float>(pose.cx + pose.m00 * px + pose.m01 * py + o.shiftX);
        const auto qy = static_cast<float>(pose.cy + pose.m10 * px + pose.m11 * py + o.shiftY);
        float* rgb = radiance + 3 * x;
        scene.radianceAt(qx, qy, rgb);
        if (object)
            overlay(o.object, qx, qy, rgb);
    }
}

// Runs rowWork(thread, y) for every row of the frame, the rows shared out
// in chunks among the threads.
template <class F> void forEachRow(int height, int threadCount, F rowWork)
{
    // Rounds up, so a short last chunk is kept: 100 rows make 7 chunks, the last with rows 96 to
    // 99.
    const int chunks = (height + kRowsPerChunk - 1) / kRowsPerChunk;
    std::atomic<int> next{0};
    auto work = [&](int t) {
        // The atomic increment gives each chunk to exactly one thread, and a thread that finishes
        // early simply takes the next. Values past the last chunk just end the loop.
        for (int chunk = next++; chunk < chunks; chunk = next++) {
            const int end = std::min(height, (chunk + 1) * kRowsPerChunk);
            for (int y = chunk * kRowsPerChunk; y < end; ++y)
                rowWork(t, y);
        }
    };
    // Declared after next and work, so it is destroyed first: the jthread destructors join while
    // both still exist. The function therefore returns only when all rows are done, which the
    // second pass in renderRows relies on.
    std::vector<std::jthread> threads;
    // Needs a threadCount of at least 1; renderFrame clamps it.
    threads.reserve(threadCount - 1);
    for (int t = 1; t < threadCount; ++t)
        threads.emplace_back(work, t);
    // The calling thread takes part as thread 0.
    work(0);
}

// One raw row of a Bayer sensor: the signal of each pixel's colour over its
// white-balance gain, with that sample's own noise; saturation clips it.
void rawRow(const FrameConstants& k, const CameraPipeline& sensor, int y, int width, const float* radiance,
            float* raw)
{
    const float dy = y + 0.5f - k.centerY;
    const std::uint64_t rowIndex = static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(width);
    for (int x = 0; x < width; ++x) {
        float gain = k.exposure;
        if (k.vignette) {
            const float dx = x + 0.5f - k.centerX;
            const float q = 1.0f + k.vignetting * (dx * dx + dy * dy) * k.invHalfDiagonal2;
            gain /= q * q;
        }
        // The phase numbers the four places of the 2 x 2 Bayer cell from 0 to 3. demosaicRow
        // computes it the same way, and the two must agree or colours would be swapped.
        const int c = bayerChannel(2 * (y & 1) + (x & 1));
        // Divided here and multiplied back in demosaicRow. With a gain of 2, a signal of 0.5 is
        // recorded as 0.25, gets the noise of 0.25, and has that noise doubled along with it
        // later.
        float s = radiance[3 * x + c] * gain / sensor.whiteBalance[std::size_t(c)];
        if (k.noise) {
            // The same counter spacing as in recordRow, though a raw pixel has one sample and uses
            // only the first counter.
            const std::uint64_t base = k.noiseKey + (rowIndex + static_cast<std::uint64_t>(x)) * 4;
            s += std::sqrt(k.shotVar * std::max(s, 0.0f) + k.readVar) * gaussianFromHash(mix64(base));
        }
        // Only the top is clipped. Negative noise stays in the mosaic, so the averaging in the
        // demosaic step is not biased upwards in the shadows.
        raw[x] = std::min(s, 1.0f);
    }
}

// Mirrors an index into 0 .. n - 1 about the edge samples, which keeps the
// Bayer phase of every sample.
inline int mirrored(int i, int n)
{
    // With a single sample the loop below would swing between -1 and 1 for ever.
    if (n == 1)
        return 0;
    // For n = 6, -1 becomes 1 and 7 becomes 3, so odd stays odd. Very small n can take several
    // reflections: for n = 2, -2 becomes 2 and then 0.
    while (i < 0 || i >= n)
        i = i < 0 ? -i : 2 * (n - 1) - i;
    return i;
}

// One demosaicked, white-balanced and encoded row from the raw mosaic.
template <class T>
void demosaicRow(const CameraPipeline& sensor, const std::vector<float>& raw, int width, int height, int y, T* out)
{
    const EncodeTable& encode = encodeTable();
    const float* rows[5];
    // Resolves the five source rows once per output row; at the top, row -1 reads row 1, which
    // holds the same colours.
    for (int dy = -2; dy <= 2; ++dy)
        rows[dy + 2] = raw.data() + static_cast<std::size_t>(mirrored(y + dy, height)) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x, out += 3) {
        int columns[5];
        for (int dx = -2; dx <= 2; ++dx)
            columns[dx + 2] = mirrored(x + dx, width);
        const int phase = 2 * (y & 1) + (x & 1);
        for (int c = 0; c < 3; ++c) {
            // The weights depend on both the wanted channel and the pixel's place in the Bayer
            // cell.
            const DemosaicKernel& kernel = demosaicKernel(sensor.demosaic, c, phase);
            float sum = 0.0f;
            for (int j = 0; j < 5; ++j)
                for (int i = 0; i < 5; ++i)
                    if (const float w = kernel[std::size_t(5 * j + i)]; w != 0.0f)
                        sum += w * rows[j][columns[i]];
            // Applying the gain undoes the division in rawRow. A clipped raw sample of 1 thus
            // reaches the encoder as the gain itself, which integer formats clip at white and
            // float frames keep.
            out[c] = quantize<T>(encode, sum * sensor.whiteBalance[std::size_t(c)]);
        }
    }
}

template <class T> void renderRows(const Scene& scene, const RenderOptions& o, RgbImage& image, int threadCount)
{
    const FrameConstants k = frameConstants(o);
    const Pose pose = poseOf(o);
    // One radiance row per thread, allocated before any thread starts.
    std::vector<std::vector<float>> rows(threadCount, std::vector<float>(static_cast<std::size_t>(o.width) * 3));
    if (!o.sensor.mosaicked()) {
        forEachRow(o.height, threadCount, [&](int t, int y) {
            sceneRow(scene, o, pose, y, rows[t].data());
            recordRow(k, y, o.width, rows[t].data(), image.row<T>(y));
        });
        return;
    }
    // The whole mosaic first: a demosaicked row reads two raw rows on either side.
    std::vector<float> raw(static_cast<std::size_t>(o.width) * static_cast<std::size_t>(o.height));
    // This pass must be complete before the next starts, since a demosaicked row may need raw rows
    // from a chunk that another thread handles.
    forEachRow(o.height, threadCount, [&](int t, int y) {
        sceneRow(scene, o, pose, y, rows[t].data());
        rawRow(k, o.sensor, y, o.width, rows[t].data(), raw.data() + static_cast<std::size_t>(y) * o.width);
    });
    forEachRow(o.height, threadCount,
               [&](int, int y) { demosaicRow(o.sensor, raw, o.width, o.height, y, image.row<T>(y)); });
}

} // namespace

const EncodeTable& encodeTable()
{
    // The first use may come from several render threads at once; the language lets one build the
    // table while the others wait.
    static const EncodeTable table;
    return table;
}

void validate(const RenderOptions& o)
{
    sceneLayout(o.width, o.height); // throws for a bad size
    if (o.scene == SceneKind::Photograph &&
        (!o.photograph || o.photograph->width() < o.width || o.photograph->height() < o.height))
        throw std::invalid_argument("a frame of a photograph needs the photograph, at least the frame's size");
    if (!std::isfinite(o.ev) || std::abs(o.ev) > 30.0)
        throw std::invalid_argument("exposure offset must be a finite number of EV within +-30");
    // Written as a negated comparison so that NaN, for which every ordered comparison is false, is
    // rejected too. The checks below use the same form.
    if (!(o.vignetting >= 0.0f) || !std::isfinite(o.vignetting))
        throw std::invalid_argument("vignetting must be zero or positive");
    const NoiseModel& n = o.noise;
    if (n.iso <= 0 || !(n.shotVariance >= 0.0f) || !(n.readSigma >= 0.0f) || !(n.lumaShare >= 0.0f) ||
        !(n.lumaShare <= 1.0f) || !std::isfinite(n.shotVariance) || !std::isfinite(n.readSigma))
        throw std::invalid_argument("noise model needs ISO > 0, non-negative variances and a luma share in [0, 1]");
    if (std::any_of(o.sensor.whiteBalance.begin(), o.sensor.whiteBalance.end(),
                    [](float g) { return !(g > 0.0f) || !std::isfinite(g); }))
        throw std::invalid_argument("white-balance gains must be positive and finite");
    if (std::abs(o.shiftX) > kMaxSceneSide || std::abs(o.shiftY) > kMaxSceneSide)
        throw std::invalid_argument("frame shift is larger than a scene can be");
    if (!std::isfinite(o.rotation) || std::abs(o.rotation) > 45.0 || !std::isfinite(o.scale) || o.scale < 0.5 ||
        o.scale > 2.0)
        throw std::invalid_argument("a frame turns by at most 45 degrees and scales by 0.5 to 2");
    const SceneObject& object = o.object;
    const bool finite = std::isfinite(object.x) && std::isfinite(object.y) && std::isfinite(object.radius);
    if (!finite || object.radius < 0.0f || object.radius > kMaxSceneSide ||
        std::any_of(object.radiance.begin(), object.radiance.end(), [](float v) { return !(v >= 0.0f) || !std::isfinite(v); }))
        throw std::invalid_argument("an object needs a finite place, a radius of 0 to 65500 pixels and a non-negative radiance");
    // Zero is allowed and leaves the choice of thread count to renderFrame.
    if (o.threads < 0)
        throw std::invalid_argument("thread count must not be negative");
}

Scene sceneOf(const RenderOptions& o)
{
    if (o.scene == SceneKind::Photograph)
        return Scene(o.photograph, o.width, o.height);
    return Scene(o.width, o.height, o.scene);
}

RgbImage renderFrame(const Scene& scene, const RenderOptions& o)
{
    // Its samples start uninitialised, so each path below has to write every row in full.
    RgbImage image(o.width, o.height, o.sampleType);
    int threadCount = o.threads > 0 ? o.threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, hence the lower bound. More threads than chunks would
    // have nothing to do: 40 rows make 3 chunks and so at most 3 threads.
    threadCount = std::clamp(threadCount, 1, std::max(1, (o.height + kRowsPerChunk - 1) / kRowsPerChunk));
    switch (o.sampleType) {
    case SampleType::UInt8: renderRows<std::uint8_t>(scene, o, image, threadCount); break;
    case SampleType::UInt16: renderRows<std::uint16_t>(scene, o, image, threadCount); break;
    case SampleType::Float32: renderRows<float>(scene, o, image, threadCount); break;
    }
    return image;
}

} // namespace detail

float SceneObject::cover(float px, float py) const
{
    // Without this test a radius of 0 would still cover a pixel centred on the object by half.
    if (radius <= 0.0f)
        return 0.0f;
    const float dx = px - x;
    const float dy = py - y;
    // Gives a soft edge one pixel wide: for a radius of 10, cover is 1 up to a distance of 9.5,
    // 0.5 at 10 and 0 from 10.5.
    return std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
}

ExifData exifFor(const RenderOptions& options)
{
    ExifData e;
    e.make = options.camera.make;
    e.model = options.camera.model;
    // Treats the offset as a longer or shorter exposure: +1 EV doubles the base time, matching the
    // doubled signal in frameConstants.
    e.exposureTime = options.camera.baseExposureTime * std::exp2(options.ev);
    e.fNumber = options.camera.fNumber;
    e.isoSpeed = options.noise.iso;
    e.exposureBias = options.ev;
    e.dateTimeOriginal = options.camera.dateTimeOriginal;
    return e;
}

RgbImage render(const RenderOptions& options)
{
    // Has to come first, as sceneOf and renderFrame use the options without checking them again.
    detail::validate(options);
    return detail::renderFrame(detail::sceneOf(options), options);
}

} // namespace samplegen
