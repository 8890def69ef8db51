#include "engine/Renderer.h"

#include "engine/EngineLog.h"
#include "engine/TestControl.h"
#include "render/Analysis.h"
#include "render/ColorManagement.h"
#include "render/Pipeline.h"
#include "render/ThreadPool.h"

#include <orv/RowsReady.h>
#include <orv/Scale.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Orv::engine {

EngineStatus makeStatus(EngineStatusCode code, const std::string& message)
{
    EngineStatus s;
    s.code = code;
    s.message = message;
    return s;
}

Orv::Size outputSize(const render::SourceImage& source, int rotation, unsigned level)
{
    int w = 0, h = 0;
    render::outputLevelSize(source, rotation, int(std::min(level, kMaxScaleLevel)), w, h);
    return {w, h};
}

namespace {

// How far, besides the bands in flight, a render may run ahead of a reader
// that bounds it: the reader waits for no more than a part of this beyond
// what it took (a TIFF's save: four strips of a quarter of a MiB).
constexpr std::size_t kReaderWindowBytes = std::size_t{2} << 20;

// The rows of an image that reads its pixels on demand.
class ImageRows final : public render::StoredRows {
public:
    explicit ImageRows(std::shared_ptr<const PixelRows> rows) : m_rows(std::move(rows)) {}
    void read(const render::PixelRect& rect, void* out, std::size_t rowBytes) const override
    {
        m_rows->ReadRows(Rect(rect.x, rect.y, rect.width, rect.height), out, rowBytes);
    }

private:
    std::shared_ptr<const PixelRows> m_rows;
};

// The renderer's sample kind and channel count for an image's, if it reads them.
bool sampleForm(SampleType type, int channels, render::SourcePixels& s)
{
    switch (type) {
    case kSampleTypeUInt8: s.kind = render::SampleKind::UInt8; break;
    case kSampleTypeUInt16:
    case kSampleTypeUInt16Raw: s.kind = render::SampleKind::UInt16; break;
    case kSampleTypeFloat32: s.kind = render::SampleKind::Float32; break;
    default: return false;
    }
    s.channels = channels;
    return channels == 1 || channels == 3;
}

} // namespace

bool sourcePixels(const Image& image, render::SourcePixels& out)
{
    if (const std::shared_ptr<const PixelRows>& rows = image.GetPixelRows()) {
        render::SourcePixels s;
        if (!sampleForm(rows->GetSampleType(), ChannelCount(rows->GetSampleLayout()), s))
            return false;
        s.width = rows->GetSize().width;
        s.height = rows->GetSize().height;
        s.rows = std::make_shared<ImageRows>(rows);
        out = s;
        return true;
    }
    const PixelData& p = image.GetPixelData();
    if (!p.IsValid())
        return false;
    render::SourcePixels s;
    if (!sampleForm(p.GetSampleType(), p.ChannelCount(), s))
        return false;
    s.data = p.Buffer();
    s.width = p.Width();
    s.height = p.Height();
    s.rowBytes = std::size_t(p.RowBytes());
    out = s;
    return true;
}

std::shared_ptr<const render::Profile> imageProfile(const Image& image)
{
    const ColorSpace* space = image.GetColorSpace();
    if (space && space->IsProfileCreated()) {
        const ByteArray bytes = space->GetICCProfileData();
        if (auto p = render::Profile::fromBytes(bytes.Bytes(), bytes.Count()))
            return p;
    }
    return render::Profile::sRGB();
}

namespace {

// Robust noise sigma (8-bit levels) of 8-bit RGB: luminance and the red and
// blue differences to it. Every preview of the noise reduction measures its
// output, so the Laplacians are taken straight from the pixels on all cores,
// without planes of luminance and color in between.
RenderFacts::Noise measureNoise(const PixelData& pixels, int width, int height)
{
    RenderFacts::Noise n;
    if (width < 3 || height < 3)
        return n;
    // Luminance and color of three rows at a time, the middle one's Laplacians.
    const auto laplacians = [&](int first, int end, float* const* out) {
        std::vector<float> l[3], c[3];
        const auto convert = [&](int y) {
            std::vector<float>& ly = l[y % 3];
            std::vector<float>& cy = c[y % 3];
            ly.resize(std::size_t(width));
            cy.resize(std::size_t(width));
            const std::uint8_t* row = pixels.Row<std::uint8_t>(y);
            for (int x = 0; x < width; ++x) {
                const float r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
                const float v = render::kLumaR * r + render::kLumaG * g + render::kLumaB * b;
                ly[std::size_t(x)] = v;
                cy[std::size_t(x)] = 0.5f * ((r - v) + (b - v));
            }
        };
        float* into[2] = {out[0], out[1]};
        // Output row y is pixel row y + 1.
        convert(first);
        convert(first + 1);
        for (int y = first + 1; y <= end; ++y) {
            convert(y + 1);
            for (int plane = 0; plane < 2; ++plane) {
                const std::vector<float>* p = plane == 0 ? l : c;
                const float* up = p[(y - 1) % 3].data();
                const float* mid = p[y % 3].data();
                const float* down = p[(y + 1) % 3].data();
                for (int x = 1; x < width - 1; ++x)
                    *into[plane]++ = std::abs(4.0f * mid[x] - mid[x - 1] - mid[x + 1] - up[x] - down[x]);
            }
        }
    };
    const std::vector<float> m = render::medians(2, height - 2, width - 2, laplacians);
    n.luminance = render::noiseSigmaOfLaplacian(m[0]);
    n.chrominance = render::noiseSigmaOfLaplacian(m[1]);
    return n;
}

} // namespace

EngineStatus renderInto(const render::SourceImage& source, const TargetSettings& settings, unsigned level,
                        const render::PixelRect& area, PixelData& pixels, Progress* progress,
                        const std::string& what, RenderFacts* facts)
{
    recordCall("Render", what + " level " + std::to_string(level));
    // A reader of a buffer still being filled waits for its rows: it gets
    // them band by band, the last ones once the render has succeeded, and
    // learns of every other way out.
    struct Announcer {
        RowsReady* rows;
        bool finished = false;
        ~Announcer()
        {
            if (rows && !finished)
                rows->Fail();
        }
    } announcer{pixels.GetRowsReady().get()};
    // "Render <target>" reaches the renders of that target alone.
    if (injectedFailure("Render") || injectedFailure("Render " + what))
        return makeStatus(kEngineStatusFailed, "injected render failure");
    if (!pixels.IsValid())
        return makeStatus(kEngineStatusInvalidArgument, "the pixel buffer is not valid");
    render::SampleKind kind;
    switch (pixels.GetSampleType()) {
    case kSampleTypeUInt8: kind = render::SampleKind::UInt8; break;
    case kSampleTypeUInt16:
    case kSampleTypeUInt16Raw: kind = render::SampleKind::UInt16; break;
    case kSampleTypeFloat32: kind = render::SampleKind::Float32; break;
    default: return makeStatus(kEngineStatusInvalidArgument, "unsupported sample type of the pixel buffer");
    }
    const int channels = pixels.ChannelCount();
    if (channels != 1 && channels != 3)
        return makeStatus(kEngineStatusInvalidArgument, "unsupported sample layout of the pixel buffer");
    if (settings.iccError)
        return makeStatus(kEngineStatusICCFormatError, settings.iccErrorText);
    if (level > kMaxScaleLevel)
        return makeStatus(kEngineStatusInvalidArgument, "scale level out of range");

    // The test surface's delay: waits, but gives way to a cancellation.
    const auto delay = renderDelay();
    if (delay.count() > 0) {
        const auto end = std::chrono::steady_clock::now() + delay;
        while (std::chrono::steady_clock::now() < end) {
            if (progress && progress->TestCancel())
                return makeStatus(kEngineStatusCancelled, "cancelled");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (progress && progress->TestCancel())
        return makeStatus(kEngineStatusCancelled, "cancelled");

    const int rows = std::min(area.height, pixels.Height());
    const int cols = std::min(area.width, pixels.Width());
    const auto done = [&] {
        if (announcer.rows)
            announcer.rows->Publish(pixels.Height());
        announcer.finished = true;
        return makeStatus(kEngineStatusOk, "");
    };
    if (rows <= 0 || cols <= 0)
        return done();
    const render::PixelRect clipped{area.x, area.y, cols, rows};

    const auto encoder = render::OutputEncoder::shared(settings.encodeProfile, kind, channels);
    const bool mark = (settings.clipHighlights || settings.clipShadows) && kind == render::SampleKind::UInt8 &&
                      channels == 3;
    const std::size_t pixelBytes = std::size_t(pixels.BytesPerPixel());
    auto sink = [&](int x, int y, const float* r, const float* g, const float* b, int count) {
        thread_local std::vector<float> scratch;
        if (scratch.size() < std::size_t(3 * count))
            scratch.resize(std::size_t(3 * count));
        std::uint8_t* row = pixels.Row<std::uint8_t>(y) + std::size_t(x) * pixelBytes;
        encoder->encode(r, g, b, count, row, scratch.data());
        if (mark)
            render::markClipping(row, std::size_t(count), settings.clipHighlights, settings.clipShadows);
    };
    double reported = 0.0;
    bool cancelled = false;
    auto poll = [&](double done) {
        if (progress) {
            if (done > reported) {
                progress->AddCurrentProgress(done - reported);
                reported = done;
            }
            if (progress->TestCancel()) {
                cancelled = true;
                return false;
            }
        }
        return true;
    };
    bool completed = false;
    try {
        render::RowsDone rowsDone;
        if (announcer.rows)
            rowsDone = [&](int finished) { announcer.rows->Publish(std::min(finished, rows - 1)); };
        // A reader that writes the rows out and needs them no more bounds the
        // render: a band starts only once the reader has taken all but the
        // window and the bands in flight (one per render thread, and one
        // more) above its end, and the rows taken give their memory back.
        // What is held is bounded by that, not by the image's height; with
        // many threads the bands in flight alone may cover a small result.
        // The facts read the whole buffer afterwards: not with them.
        render::RowsRoom room;
        std::mutex releasing;
        std::int32_t released = 0;
        if (announcer.rows && !(facts && (settings.histogram || settings.quell))) {
            const int windowRows =
                std::max<int>(1, int(kReaderWindowBytes / std::max<std::size_t>(1, pixels.RowBytes())));
            room = [&, windowRows](int end, int inFlight) {
                const std::int32_t taken = announcer.rows->WaitTaken(end - windowRows - inFlight);
                if (taken <= 0)
                    return;
                std::lock_guard lock(releasing);
                if (taken > released) {
                    pixels.ReleaseLeadingRows(taken);
                    released = taken;
                }
            };
        }
        completed = render::renderArea(source, settings.render, int(level), clipped, sink, poll, rowsDone, room);
    } catch (const std::bad_alloc&) {
        return makeStatus(kEngineStatusOutOfMemory, "out of memory");
    }
    if (!completed)
        return makeStatus(cancelled ? kEngineStatusCancelled : kEngineStatusFailed, cancelled ? "cancelled" : "render stopped");

    if (facts) {
        facts->histogram.reset();
        facts->noise.reset();
        const bool rgb8 = kind == render::SampleKind::UInt8 && channels == 3;
        if (settings.histogram && rgb8) {
            render::Histogram h;
            for (int y = 0; y < rows; ++y)
                h.add(pixels.Row<std::uint8_t>(y), std::size_t(cols));
            facts->histogram = h;
        }
        if (settings.quell && rgb8) {
            RenderFacts::Noise n = measureNoise(pixels, cols, rows);
            n.area = Rect(area.x, area.y, cols, rows);
            n.level = level;
            facts->noise = n;
        }
    }
    return done();
}

// ---------------------------------------------------------------------------

namespace {

class RotationConverter final : public ICoordConverter {
public:
    RotationConverter(Orv::Size input, int rotation) : m_input(input), m_rotation(rotation & 3) {}

    bool CanProject(const std::string& name) const override { return name == kInputImage || name == kOutputImage; }

    bool Project(const std::string& from, float x, float y, const std::string& to, float* outX,
                 float* outY) const override
    {
        if (!CanProject(from) || !CanProject(to) || !outX || !outY)
            return false;
        const float w = float(m_input.width), h = float(m_input.height);
        float ox = x, oy = y;
        if (from != to) {
            const bool forward = from == kInputImage;
            switch (m_rotation) {
            case 1:
                if (forward) { ox = h - y; oy = x; } else { ox = y; oy = h - x; }
                break;
            case 2: ox = w - x; oy = h - y; break;
            case 3:
                if (forward) { ox = y; oy = w - x; } else { ox = w - y; oy = x; }
                break;
            default: break;
            }
        }
        *outX = ox;
        *outY = oy;
        return true;
    }

    bool ProjectNormalized(const std::string& from, float x, float y, const std::string& to, float& outX,
                           float& outY) const override
    {
        if (!CanProject(from) || !CanProject(to))
            return false;
        float ox = x, oy = y;
        if (from != to) {
            const bool forward = from == kInputImage;
            switch (m_rotation) {
            case 1:
                if (forward) { ox = 1 - y; oy = x; } else { ox = y; oy = 1 - x; }
                break;
            case 2: ox = 1 - x; oy = 1 - y; break;
            case 3:
                if (forward) { ox = y; oy = 1 - x; } else { ox = 1 - y; oy = x; }
                break;
            default: break;
            }
        }
        outX = ox;
        outY = oy;
        return true;
    }

    bool Denormalize(const std::string& name, float x, float y, float& outX, float& outY) const override
    {
        if (!CanProject(name))
            return false;
        const bool swap = name == kOutputImage && (m_rotation & 1);
        outX = x * float(swap ? m_input.height : m_input.width);
        outY = y * float(swap ? m_input.width : m_input.height);
        return true;
    }

    bool FinishNormalized(float& x, float& y) const override
    {
        x = std::clamp(x, 0.0f, 1.0f);
        y = std::clamp(y, 0.0f, 1.0f);
        return true;
    }

private:
    Orv::Size m_input;
    int m_rotation;
};

} // namespace

ICoordConverter* makeRotationConverter(Orv::Size input, int rotation)
{
    return new RotationConverter(input, rotation);
}

} // namespace Orv::engine
