/*
 * Keeps the open pictures as interleaved samples in one byte vector each, and reads and writes
 * them through the image framework. DocumentStore gives every added document an id, a first
 * history snapshot and the current selection. The list of past selections decides which document
 * becomes current when one is closed or the former one is asked for. Depth changes go through
 * Document::sample, which brings integer samples to the range 0 to 1.
 */
#include "testhost/Documents.h"

#include "LargePages.h"

#include <orv/Image.h>
#include <samplegen/Render.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace testhost {
namespace {

Orv::SampleType sampleTypeOf(int depth)
{
    return depth == 32 ? Orv::kSampleTypeFloat32 : depth == 16 ? Orv::kSampleTypeUInt16 : Orv::kSampleTypeUInt8;
}

// Owns one reference to a framework image and gives it back on every way out of a function. Do not
// copy it: each copy would release the same reference.
struct ImageRef {
    Orv::Image* image = nullptr;
    ~ImageRef()
    {
        if (image)
            image->Release();
    }
};

void setError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

} // namespace

Document generatedDocument(int width, int height, int depth, const std::string& title)
{
    samplegen::RenderOptions options;
    options.width = width;
    options.height = height;
    options.sampleType = depth == 32   ? samplegen::SampleType::Float32
                         : depth == 16 ? samplegen::SampleType::UInt16
                                       : samplegen::SampleType::UInt8;
    return generatedDocument(options, title);
}

Document generatedDocument(const samplegen::RenderOptions& options, const std::string& title)
{
    const samplegen::RgbImage image = samplegen::render(options);
    Document document;
    document.title = title;
    document.width = options.width;
    document.height = options.height;
    document.depth = options.sampleType == samplegen::SampleType::Float32  ? 32
                     : options.sampleType == samplegen::SampleType::UInt16 ? 16
                                                                           : 8;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.data());
    document.pixels.assign(bytes, bytes + image.sizeBytes());
    return document;
}

int Document::imageMode() const
{
    // A colorMode of 0 or more overrides the mode derived from the depth.
    if (colorMode >= 0)
        return colorMode;
    return depth == 32 ? hostModeRGB96 : depth == 16 ? hostModeRGB48 : hostModeRGBColor;
}

double Document::sample(int x, int y, int plane) const
{
    // With three planes of 8 bits and rows of 30 bytes, x 2, y 1, plane 1 is at 30 + (2 * 3 + 1) =
    // 37. Nothing checks the coordinates, so callers must stay inside the image.
    const std::size_t at = static_cast<std::size_t>(y) * rowBytes() + (static_cast<std::size_t>(x) * planes + plane) * bytesPerSample();
    if (depth == 8)
        return pixels[at] / 255.0;
    if (depth == 16) {
        std::uint16_t v;
        std::memcpy(&v, &pixels[at], 2);
        return v / 65535.0;
    }
    float f;
    // Float samples come back unscaled and may lie outside 0 to 1. The memcpy avoids reading a
    // float through a byte pointer.
    std::memcpy(&f, &pixels[at], 4);
    return f;
}

// Returns the widest gap between the first three planes of a pixel, on the 8-bit scale: a pixel of
// 1.0, 0.5, 0.5 gives 128, and a pure grey picture gives 0. The document needs at least three
// planes.
int largestChannelSpread(const Document& document)
{
    double spread = 0;
    for (int y = 0; y < document.height; ++y)
        for (int x = 0; x < document.width; ++x) {
            const double r = document.sample(x, y, 0), g = document.sample(x, y, 1), b = document.sample(x, y, 2);
            spread = std::max(spread, std::max({r, g, b}) - std::min({r, g, b}));
        }
    return int(std::lround(255 * spread));
}

Document& DocumentStore::add(Document document)
{
    document.id = nextId_++;
    // The first snapshot bears the title, so the opening state can be found by that name later. A
    // document that arrives with a history keeps it.
    if (document.history.empty()) {
        Document::Snapshot opened{document.title, {}};
        resizeOnLargePages(opened.pixels, document.pixels.size(), document.pixels.data());
        document.history.push_back(std::move(opened));
    }
    documents_.push_back(std::move(document));
    current_ = documents_.back().id;
    selections_.push_back(current_);
    return documents_.back();
}

Document* DocumentStore::open(const std::filesystem::path& file, std::string* error)
{
    // The observer hears of the file before it is read, so it is also told of files that then fail
    // to load.
    if (openObserver_)
        openObserver_(file);
    Orv::Dictionary options;
    Orv::ImageStatus status{};
    ImageRef loaded{Orv::LoadFullImage(file.string(), options, status, nullptr)};
    if (!loaded.image) {
        setError(error, "cannot read " + file.string() + " (status " + std::to_string(static_cast<int>(status.code)) + " " + status.message + ")");
        return nullptr;
    }
    const Orv::PixelData& pixels = loaded.image->GetPixelData();
    const Orv::SampleType type = pixels.GetSampleType();
    const int depth = type == Orv::kSampleTypeFloat32 ? 32 : (type == Orv::kSampleTypeUInt16 || type == Orv::kSampleTypeUInt16Raw) ? 16 : 8;
    // A sample type that matched none of the tests above was given depth 8, and the second
    // condition turns it away unless it really is 8-bit.
    if (loaded.image->GetSampleLayout() != Orv::kSampleLayoutRGB || (depth == 8 && type != Orv::kSampleTypeUInt8)) {
        setError(error, "not an RGB image of 8, 16 or 32 bits: " + file.string());
        return nullptr;
    }
    Document document;
    document.title = file.filename().string();
    document.path = std::filesystem::absolute(file).string();
    document.depth = depth;
    document.width = pixels.Width();
    document.height = loaded.image->Size().height;
    // rowBytes depends on the width and depth, so those fields must be set before this. The copy
    // goes row by row because the framework's rows may be spaced differently.
    resizeOnLargePages(document.pixels, document.rowBytes() * static_cast<std::size_t>(document.height));
    for (int y = 0; y < document.height; ++y)
        std::memcpy(&document.pixels[static_cast<std::size_t>(y) * document.rowBytes()], pixels.Row<std::uint8_t>(y),
                    document.rowBytes());
    if (const Orv::ColorSpace* space = loaded.image->GetColorSpace()) {
        const auto bytes = space->GetICCProfileData();
        document.iccProfile = bytes.Data();
    }
    return &add(std::move(document));
}

bool DocumentStore::saveTiff(const Document& document, const std::filesystem::path& file, std::string* error)
{
    // The pixel data only borrows the document's bytes, so the document must outlive the image
    // made from it. The cast is there because the wrapper takes a mutable pointer.
    const Orv::PixelData pixels = Orv::PixelData::CreateNoOwnership(
        1, const_cast<std::uint8_t*>(document.pixels.data()), sampleTypeOf(document.depth), Orv::kSampleLayoutRGB,
        document.width, document.height, static_cast<std::int32_t>(document.rowBytes()));
    if (!pixels.IsValid()) {
        setError(error, "unusable pixels");
        return false;
    }
    ImageRef image{Orv::CreateImageFromPixelData(pixels)};
    if (!image.image) {
        setError(error, "the image framework refused the pixels");
        return false;
    }
    Orv::Image::TIFFSaveOptions options;
    options.compression = Orv::Image::kTIFFCompressionNone;
    Orv::ImageStatus status{};
    if (!image.image->SaveAsTIFF(file.string(), nullptr, options, status, nullptr)) {
        setError(error, "cannot write " + file.string() + " (status " + std::to_string(static_cast<int>(status.code)) + " " + status.message + ")");
        return false;
    }
    return true;
}

Document* DocumentStore::current()
{
    return find(current_);
}

Document* DocumentStore::find(int id)
{
    const auto it = std::find_if(documents_.begin(), documents_.end(), [id](const Document& d) { return d.id == id; });
    return it == documents_.end() ? nullptr : &*it;
}

bool DocumentStore::select(int id)
{
    if (!find(id))
        return false;
    current_ = id;
    // Selecting the current document again adds a repeated id, which selectFormer skips by
    // comparing with current_.
    selections_.push_back(id);
    return true;
}

bool DocumentStore::selectFormer()
{
    // The last selection before the current one that is still open.
    for (auto it = selections_.rbegin(); it != selections_.rend(); ++it)
        if (*it != current_ && find(*it))
            return select(*it);
    return false;
}

bool DocumentStore::closeCurrent()
{
    const int closing = current_;
    const auto it = std::find_if(documents_.begin(), documents_.end(), [closing](const Document& d) { return d.id == closing; });
    if (it == documents_.end())
        return false;
    documents_.erase(it);
    // Every mention of the closed id goes, so the last one left is the document used most
    // recently: 1, 2, 3, 2 with 2 closed leaves 3 current. With no document left the current id is
    // 0.
    std::erase(selections_, closing);
    current_ = selections_.empty() ? (documents_.empty() ? 0 : documents_.back().id) : selections_.back();
    return true;
}

bool DocumentStore::changeDepth(int depth)
{
    Document* document = current();
    if (!document || (depth != 8 && depth != 16 && depth != 32))
        return false;
    if (document->depth == depth)
        return true;
    // The conversion writes to a copy because sample still has to read the old pixels at the old
    // depth.
    Document changed = *document;
    changed.depth = depth;
    changed.pixels.assign(changed.rowBytes() * static_cast<std::size_t>(changed.height), 0);
    const std::size_t samples = static_cast<std::size_t>(changed.width) * changed.height * changed.planes;
    for (std::size_t i = 0; i < samples; ++i) {
        // i counts samples across packed rows: with width 10 and three planes, i = 37 is pixel 12,
        // so x 2, y 1, plane 1.
        const int x = static_cast<int>((i / changed.planes) % changed.width);
        const int y = static_cast<int>((i / changed.planes) / changed.width);
        // Integer depths clip at 1.0, so a float 1.5 becomes 255 in 8 bits, while float keeps such
        // highlights. An 8-bit 128 becomes 32896 in 16 bits.
        const double v = std::clamp(document->sample(x, y, static_cast<int>(i % changed.planes)), 0.0, depth == 32 ? 1e30 : 1.0);
        std::uint8_t* at = &changed.pixels[i * changed.bytesPerSample()];
        if (depth == 8) {
            *at = static_cast<std::uint8_t>(std::lround(v * 255.0));
        } else if (depth == 16) {
            const auto s = static_cast<std::uint16_t>(std::lround(v * 65535.0));
            std::memcpy(at, &s, 2);
        } else {
            const auto f = static_cast<float>(v);
            std::memcpy(at, &f, 4);
        }
    }
    *document = std::move(changed);
    return true;
}

} // namespace testhost
