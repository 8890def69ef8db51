/*
 * Holds the image object and the ways to make one, sample it and search it. The CreateImage
 * functions end in CreateFrom, which settles the profile and the EXIF and hands over to
 * ImageAccess::Create; the pixels are then owned, seen through a view of a buffer kept alive, or
 * read on demand through rows. Sampling goes from a clipped box to the mean of its normalised
 * samples, and from there to a color or a gray level. Code that reads pixels looks at the rows
 * first, because an image made from rows has no stored pixels.
 */
#include "orv/Image.h"

#include "FrameworkLog.h"
#include "ImageAccess.h"
#include "orv/ColorTransform.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Orv {

namespace {

const char* UnitName(int unit)
{
    // A number without a case becomes inches, the default that UnitFromName and Resolution share,
    // so 1, 2 and 3 survive the way to a name and back.
    switch (unit) {
    case 3: return "Centimeters";
    case 1: return "None";
    default: return "Inches";
    }
}

int UnitFromName(const std::string& name)
{
    if (name == "Centimeters")
        return 3;
    if (name == "None")
        return 1;
    return 2;
}

} // namespace

void SetPixelItems(std::map<Metadata::TagId, Metadata::TagValue>& items, const Size& size,
                   const std::optional<Resolution>& resolution)
{
    items[Metadata::kTagImageWidth] = size.width;
    items[Metadata::kTagImageHeight] = size.height;
    // The old density items go first: when resolution is empty, the items must not keep a density
    // that belonged to other pixels.
    items.erase(Metadata::kTagResolution);
    items.erase(Metadata::kTagResolutionUnit);
    if (resolution) {
        items[Metadata::kTagResolution] = resolution->value;
        items[Metadata::kTagResolutionUnit] = std::string(UnitName(resolution->unit));
    }
}

std::optional<Resolution> ResolutionFromItems(const std::map<Metadata::TagId, Metadata::TagValue>& items)
{
    const auto value = items.find(Metadata::kTagResolution);
    // An item that holds something other than a double counts as absent, since std::get would
    // throw on it.
    if (value == items.end() || !std::holds_alternative<double>(value->second))
        return std::nullopt;
    Resolution resolution;
    resolution.value = std::get<double>(value->second);
    const auto unit = items.find(Metadata::kTagResolutionUnit);
    // A missing unit, or one that is not text, leaves the default of Resolution, which is 2,
    // inches.
    if (unit != items.end() && std::holds_alternative<std::string>(unit->second))
        resolution.unit = UnitFromName(std::get<std::string>(unit->second));
    // NaN, infinity, zero and negative numbers are no density; the empty result lets the caller
    // turn to another source.
    if (!std::isfinite(resolution.value) || resolution.value <= 0.0)
        return std::nullopt;
    return resolution;
}

std::optional<Resolution> ResolutionFromExif(const Exif& exif)
{
    bool ok = false;
    const double value = exif.GetValue("Exif.Image.XResolution").AsDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0.0)
        return std::nullopt;
    Resolution resolution;
    resolution.value = value;
    const std::uint32_t unit = exif.GetValue("Exif.Image.ResolutionUnit").AsUnsignedInt(&ok);
    // ok now speaks for the unit and no longer for the value. A missing unit or one outside 1 to 3
    // becomes 2, so a value of 300 with unit 7 reads as 300 per inch.
    resolution.unit = ok && unit >= 1 && unit <= 3 ? static_cast<int>(unit) : 2;
    return resolution;
}

Image* ImageAccess::Create(PixelData pixels, const Size& size, SampleType type, SampleLayout layout,
                           std::shared_ptr<const Exif> exif, std::shared_ptr<const Metadata::Metadata> metadata,
                           const ColorSpace* colorSpace)
{
    auto* image = new Image();
    image->m_pixels = std::move(pixels);
    image->m_size = size;
    image->m_sampleType = type;
    image->m_sampleLayout = layout;
    // The image gets an EXIF object even when none is passed, because the lines below dereference
    // it without a check.
    image->m_exif = exif ? std::move(exif) : std::make_shared<const Exif>();
    // Without metadata a minimal set is made from the size and the EXIF's density.
    if (!metadata) {
        std::map<Metadata::TagId, Metadata::TagValue> items;
        SetPixelItems(items, size, ResolutionFromExif(*image->m_exif));
        metadata = std::make_shared<const Metadata::Metadata>(image->m_exif, std::move(items),
                                                              layout == kSampleLayoutGray, std::string());
    }
    image->m_metadata = std::move(metadata);
    // The image takes a reference of its own and gives it back in the destructor, so the caller
    // still has to release the one it came with.
    if (colorSpace) {
        colorSpace->Retain();
        image->m_colorSpace = const_cast<ColorSpace*>(colorSpace);
    }
    return image;
}

Image::~Image()
{
    if (m_colorSpace)
        m_colorSpace->Release();
}

ColorSpace* Image::GetColorSpace() const
{
    // An untagged image answers with sRGB, so this result does not tell whether a profile is
    // embedded; ImageAccess::EmbeddedColorSpace returns null in that case.
    return m_colorSpace ? m_colorSpace : ColorSpace::sRGBColorSpace();
}

namespace {

// Inclusive pixel bounds of a sampling square, clipped to the image.
struct Box {
    std::int32_t x0, y0, x1, y1;
    bool Empty() const { return x1 < x0 || y1 < y0; }
    // One factor is widened before the multiplication, since the count can pass the 32-bit limit:
    // 50000 by 50000 pixels are 2.5 billion.
    std::int64_t Count() const { return Empty() ? 0 : std::int64_t{x1 - x0 + 1} * (y1 - y0 + 1); }
};

Box SamplingBox(float x, float y, float extent, const Size& size)
{
    // The box with x1 below x0 stands for input that samples nothing; callers test Empty before
    // they read pixels.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(extent) || extent < 0.0f)
        return {0, 0, -1, -1};
    // The side is a whole number of pixels: extent 0 gives 1 and extent 1.5 gives 4. As half is
    // floored, an even square reaches one pixel further to the left and top: side 4 around pixel
    // 10 covers 8 to 11.
    const double side = 1.0 + std::trunc(2.0 * static_cast<double>(extent));
    const double half = std::floor(side / 2.0);
    const double cx = std::floor(static_cast<double>(x));
    const double cy = std::floor(static_cast<double>(y));
    // The clipping happens in double and before the casts, because a huge but finite coordinate
    // would not fit a 32-bit integer.
    const double left = std::max(cx - half, 0.0);
    const double top = std::max(cy - half, 0.0);
    const double right = std::min(cx - half + side - 1.0, static_cast<double>(size.width) - 1.0);
    const double bottom = std::min(cy - half + side - 1.0, static_cast<double>(size.height) - 1.0);
    // A square wholly outside the image ends up here: side 1 at column -5 clips to left 0 and
    // right -5.
    if (right < left || bottom < top)
        return {0, 0, -1, -1};
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right),
            static_cast<std::int32_t>(bottom)};
}

template <typename T>
void SumBox(const PixelData& pixels, const Box& box, double sums[3])
{
    // sums has room for three channels, so pixels with more must not come here.
    const int channels = pixels.ChannelCount();
    for (std::int32_t row = box.y0; row <= box.y1; ++row) {
        // The offset counts samples and not pixels: column 10 of an RGB row starts at sample 30.
        const T* samples = pixels.Row<T>(row) + static_cast<std::ptrdiff_t>(box.x0) * channels;
        for (std::int32_t column = box.x0; column <= box.x1; ++column)
            for (int c = 0; c < channels; ++c)
                sums[c] += static_cast<double>(*samples++);
    }
}

// Mean normalised channel values over the box.
bool MeanOverBox(const PixelData& pixels, const Box& box, double mean[3])
{
    double sums[3] = {0.0, 0.0, 0.0};
    switch (pixels.GetSampleType()) {
    case kSampleTypeUInt8: SumBox<std::uint8_t>(pixels, box, sums); break;
    case kSampleTypeUInt16:
    case kSampleTypeUInt16Raw: SumBox<std::uint16_t>(pixels, box, sums); break;
    case kSampleTypeUInt32: SumBox<std::uint32_t>(pixels, box, sums); break;
    case kSampleTypeFloat32: SumBox<float>(pixels, box, sums); break;
    default: return false;
    }
    // Dividing by the count and by the largest sample value gives a mean on a scale of 0 to 1.
    // With a maximum of 255, the samples 255 and 0 sum to 255 and give 255 / (2 * 255) = 0.5. An
    // empty box would divide by zero, hence the callers' check.
    const double scale = 1.0 / (static_cast<double>(box.Count()) * SampleMaxValue(pixels.GetSampleType()));
    for (int c = 0; c < 3; ++c)
        mean[c] = sums[c] * scale;
    // Gray pixels fill the three slots with one value, so that callers can handle the mean like a
    // color.
    if (pixels.ChannelCount() == 1)
        mean[1] = mean[2] = mean[0];
    return true;
}

double Luminance(double red, double green, double blue)
{
    // The Rec. 709 weights add up to 1, so three equal channels give back their own value. They
    // are applied to the samples as stored.
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}

template <typename T>
void NearestWithGray(const PixelData& pixels, double gray, double tolerance, double nearX, double nearY,
                     double& bestDistance, std::int32_t& bestX, std::int32_t& bestY)
{
    const int channels = pixels.ChannelCount();
    const double scale = 1.0 / SampleMaxValue(pixels.GetSampleType());
    for (std::int32_t y = 0; y < pixels.Height(); ++y) {
        const double dy = static_cast<double>(y) - nearY;
        // bestDistance is a squared distance that starts at infinity. A row whose vertical
        // distance alone exceeds it cannot hold a nearer pixel and is passed over unread: with a
        // best of 9, that holds for rows more than 3 away.
        if (dy * dy > bestDistance)
            continue;
        const T* samples = pixels.Row<T>(y);
        for (std::int32_t x = 0; x < pixels.Width(); ++x, samples += channels) {
            const double level = channels == 1 ? samples[0] * scale
                                               : Luminance(samples[0] * scale, samples[1] * scale, samples[2] * scale);
            if (std::abs(level - gray) > tolerance)
                continue;
            const double dx = static_cast<double>(x) - nearX;
            const double distance = dx * dx + dy * dy;
            // The strict comparison keeps the first of several equally near pixels, counting from
            // the top row and from the left within a row.
            if (distance < bestDistance) {
                bestDistance = distance;
                bestX = x;
                bestY = y;
            }
        }
    }
}

// The space the pixels are interpreted in: the embedded profile when it fits
// the layout, else sRGB.
const ColorSpace& PixelSpace(const Image& image)
{
    const ColorSpace* space = image.GetColorSpace();
    const bool gray = image.GetSampleLayout() == kSampleLayoutGray;
    const ColorSpace::ProfileType wanted = gray ? ColorSpace::kProfileTypeGray : ColorSpace::kProfileTypeRGB;
    // An untagged gray image ends at sRGB as well: GetColorSpace gives sRGB, whose type is not
    // gray, and the fall-back is sRGB again. Its mean then passes as three equal RGB components.
    if (space->GetProfileType() == wanted && space->IsValidForReadingData())
        return *space;
    return *ColorSpace::sRGBColorSpace();
}

// The mean over the box of the image's pixels, stored or read.
bool MeanOverImageBox(const Image& image, const Box& box, double mean[3])
{
    if (!image.GetPixelRows())
        return MeanOverBox(image.GetPixelData(), box, mean);
    // The rows are read for this box alone. The copy has its own origin, so the mean runs over a
    // box that starts at 0, 0, and the sizes add 1 because the bounds are inclusive.
    const PixelData read = image.CopyPixels(Rect(box.x0, box.y0, box.x1 - box.x0 + 1, box.y1 - box.y0 + 1));
    return read.IsValid() && MeanOverBox(read, Box{0, 0, read.Width() - 1, read.Height() - 1}, mean);
}

} // namespace

PixelData Image::CopyPixels(const Rect& area) const
{
    if (area.Empty() || area.x < 0 || area.y < 0 || area.x + area.width > m_size.width ||
        area.y + area.height > m_size.height || !HasPixels())
        return PixelData();
    PixelData copy(m_sampleType, GetInterlacedSampleLayout(m_sampleLayout), area.width, area.height, "");
    if (!copy.IsValid())
        return copy;
    // The rows come first, since such an image has no stored pixels to copy from. They are told
    // the copy's row length in bytes.
    if (m_rows) {
        m_rows->ReadRows(area, copy.Buffer(), static_cast<std::size_t>(copy.RowBytes()));
        return copy;
    }
    // Each row is copied by itself, because the two buffers may differ in row length.
    const std::size_t offset = static_cast<std::size_t>(area.x) * static_cast<std::size_t>(m_pixels.BytesPerPixel());
    const std::size_t bytes = static_cast<std::size_t>(area.width) * static_cast<std::size_t>(m_pixels.BytesPerPixel());
    for (std::int32_t y = 0; y < area.height; ++y)
        std::memcpy(copy.Row<std::uint8_t>(y), m_pixels.Row<std::uint8_t>(area.y + y) + offset, bytes);
    return copy;
}

int Image::GetColorAtPoint(float x, float y, float extent, Color& color) const
{
    // A result of 0 means that nothing was sampled and color is unchanged; otherwise the result is
    // the number of pixels behind the mean.
    if (!HasPixels())
        return 0;
    const Box box = SamplingBox(x, y, extent, m_size);
    double mean[3];
    if (box.Empty() || !MeanOverImageBox(*this, box, mean))
        return 0;
    const ColorSpace& source = PixelSpace(*this);
    const ColorSpace* target = color.GetColorSpace();
    // The count is cut to the range of int for the return value; the mean has already been divided
    // by the full count.
    const auto count = static_cast<int>(std::min<std::int64_t>(box.Count(), std::numeric_limits<int>::max()));
    if (target->Equals(source)) {
        color.SetComponents(static_cast<float>(mean[0]), static_cast<float>(mean[1]), static_cast<float>(mean[2]));
        return count;
    }
    const bool sourceGray = source.GetProfileType() == ColorSpace::kProfileTypeGray;
    const bool targetGray = target->GetProfileType() == ColorSpace::kProfileTypeGray;
    // From here on color may change its space, so the caller has to ask it for the space before
    // using the components.
    if (target->GetProfileType() != ColorSpace::kProfileTypeRGB && !targetGray) {
        // Three components cannot hold the target space: report in the image's.
        color = Color(&source, static_cast<float>(mean[0]), static_cast<float>(mean[1]), static_cast<float>(mean[2]));
        return count;
    }
    // The source layout follows the chosen space and not the image's layout, which keeps the
    // transform in step with what PixelSpace returned.
    const ColorTransform transform(source, kSampleTypeFloat32, sourceGray ? kSampleLayoutGray : kSampleLayoutRGB,
                                   *target, kSampleTypeFloat32, targetGray ? kSampleLayoutGray : kSampleLayoutRGB);
    if (!transform.IsValid()) {
        color = Color(&source, static_cast<float>(mean[0]), static_cast<float>(mean[1]), static_cast<float>(mean[2]));
        return count;
    }
    const float in[3] = {static_cast<float>(mean[0]), static_cast<float>(mean[1]), static_cast<float>(mean[2])};
    float out[3] = {0.0f, 0.0f, 0.0f};
    transform.Apply(in, out, 1);
    // A gray target has one component; the other two are set to match it.
    if (targetGray)
        out[1] = out[2] = out[0];
    color.SetComponents(out[0], out[1], out[2]);
    return count;
}

std::optional<float> Image::GetGrayLevelAtPoint(float x, float y, float extent) const
{
    if (!HasPixels())
        return std::nullopt;
    const Box box = SamplingBox(x, y, extent, m_size);
    double mean[3];
    if (box.Empty() || !MeanOverImageBox(*this, box, mean))
        return std::nullopt;
    // Weighting the mean gives the same level as averaging the luminance of each pixel, because
    // the weighting is linear.
    if (ChannelCount(m_sampleLayout) == 1)
        return static_cast<float>(mean[0]);
    return static_cast<float>(Luminance(mean[0], mean[1], mean[2]));
}

std::optional<VecBase2D_T<float>> Image::GetPointFromGrayLevel(float grayLevel, const VecBase2D_T<float>& near,
                                                                float tolerance) const
{
    if (!HasPixels() || !std::isfinite(grayLevel) || !std::isfinite(tolerance) || tolerance < 0.0f ||
        !std::isfinite(near.x) || !std::isfinite(near.y))
        return std::nullopt;
    double best = std::numeric_limits<double>::infinity();
    std::int32_t bestX = -1;
    std::int32_t bestY = -1;
    const double gray = grayLevel;
    // A little slack so that a level stored in 8 bits matches its own value.
    const double slack = static_cast<double>(tolerance) + 1e-6;
    // Pixels read on demand are read once, whole, for the search.
    const PixelData read = m_rows ? CopyPixels(Rect::FromSize(m_size)) : PixelData();
    // The reference binds to the local copy or to the stored pixels without another copy.
    const PixelData& pixels = m_rows ? read : m_pixels;
    switch (pixels.GetSampleType()) {
    case kSampleTypeUInt8: NearestWithGray<std::uint8_t>(pixels, gray, slack, near.x, near.y, best, bestX, bestY); break;
    case kSampleTypeUInt16:
    case kSampleTypeUInt16Raw:
        NearestWithGray<std::uint16_t>(pixels, gray, slack, near.x, near.y, best, bestX, bestY);
        break;
    case kSampleTypeUInt32: NearestWithGray<std::uint32_t>(pixels, gray, slack, near.x, near.y, best, bestX, bestY); break;
    case kSampleTypeFloat32: NearestWithGray<float>(pixels, gray, slack, near.x, near.y, best, bestX, bestY); break;
    default: return std::nullopt;
    }
    // bestX is still -1 when no pixel lies within the tolerance.
    if (bestX < 0)
        return std::nullopt;
    return VecBase2D_T<float>(static_cast<float>(bestX), static_cast<float>(bestY));
}

namespace {

// An image of the given pixels (owned, or a view of them that `keeper` keeps
// alive), or of no stored pixels but the rows that read them.
Image* CreateFrom(PixelData pixels, std::shared_ptr<const PixelData> keeper, std::shared_ptr<const PixelRows> rows,
                  const Exif* exif, const ColorSpace* colorSpace)
{
    // With rows given, pixels is empty, so layout, size and type have to come from the rows.
    const SampleLayout layout = rows ? rows->GetSampleLayout() : pixels.GetSampleLayout();
    if (layout != kSampleLayoutGray && layout != kSampleLayoutRGB) {
        ORV_LOG(detail::kLogError, "CreateImageFromPixelData: images are gray or RGB, not layout %d", layout);
        return nullptr;
    }
    // The EXIF is copied because its profile is rewritten below, and the caller's object has to
    // stay as it is.
    auto ownExif = std::make_shared<Exif>(exif ? *exif : Exif());
    ColorSpace* fromExif = nullptr;
    // A space passed by the caller wins; the EXIF's profile is looked at when there is none.
    if (!colorSpace && ownExif->HasICCProfile()) {
        fromExif = ownExif->GetICCProfileCopy();
        if (fromExif->IsProfileCreated())
            colorSpace = fromExif;
        else
            ORV_LOG(detail::kLogWarning, "CreateImageFromPixelData: the EXIF's ICC profile is unusable; none used");
    }
    // A given space without a created profile leaves the image untagged. The EXIF's profile is not
    // tried in its place, as that choice was made above.
    if (colorSpace && !colorSpace->IsProfileCreated())
        colorSpace = nullptr;
    // The EXIF of an image always names the profile of its pixels.
    ownExif->SetICCProfileData(colorSpace ? colorSpace->GetICCProfileData() : ByteArray());
    // Size and type are read before pixels is moved into Create.
    const Size size = rows ? rows->GetSize() : pixels.Size();
    const SampleType type = rows ? rows->GetSampleType() : pixels.GetSampleType();
    Image* image = ImageAccess::Create(std::move(pixels), size, type, layout, std::move(ownExif), nullptr, colorSpace);
    ImageAccess::KeepPixels(*image, std::move(keeper));
    ImageAccess::ReadPixelsThrough(*image, std::move(rows));
    // The image has retained the space by now, so this function's own reference can go, whether
    // the profile was used or not.
    if (fromExif)
        fromExif->Release();
    return image;
}

Image* CreateCopy(const PixelData& pixels, const Exif* exif, const ColorSpace* colorSpace)
{
    if (!pixels.IsValid()) {
        ORV_LOG(detail::kLogError, "CreateImageFromPixelData: invalid pixel data (status %d)", pixels.Status);
        return nullptr;
    }
    PixelData copy = pixels.Clone();
    // The copy is checked by itself, as copying can fail for valid pixels too.
    if (!copy.IsValid()) {
        ORV_LOG(detail::kLogError, "CreateImageFromPixelData: cannot copy the pixels (status %d)", copy.Status);
        return nullptr;
    }
    return CreateFrom(std::move(copy), nullptr, nullptr, exif, colorSpace);
}

} // namespace

Image* CreateImageFromPixelData(const PixelData& pixels)
{
    return CreateCopy(pixels, nullptr, nullptr);
}

Image* CreateImageFromPixelData(const PixelData& pixels, const ColorSpace* colorSpace)
{
    return CreateCopy(pixels, nullptr, colorSpace);
}

Image* CreateImageFromPixelData(const PixelData& pixels, const Exif& exif)
{
    return CreateCopy(pixels, &exif, nullptr);
}

Image* CreateImageFromPixelData(const PixelData& pixels, const Exif& exif, const ColorSpace* colorSpace)
{
    return CreateCopy(pixels, &exif, colorSpace);
}

Image* CreateImageSharingPixelData(std::shared_ptr<const PixelData> pixels, const Exif& exif,
                                   const ColorSpace* colorSpace)
{
    if (!pixels || !pixels->IsValid()) {
        ORV_LOG(detail::kLogError, "CreateImageSharingPixelData: invalid pixel data (status %d)",
                pixels ? pixels->Status : kPixelDataStatusEmpty);
        return nullptr;
    }
    // The image reads the buffer through a view and never writes it.
    PixelData view = PixelData::CreateNoOwnership(1, const_cast<std::uint8_t*>(pixels->Buffer()),
                                                  pixels->GetSampleType(), pixels->GetSampleLayout(),
                                                  pixels->Width(), pixels->Height(), pixels->RowBytes());
    // The view is a new object and has to be given the rows-ready state, or a reader would not
    // know to wait for rows still being rendered.
    view.SetRowsReady(pixels->GetRowsReady());
    // Moving the shared pointer does not move the buffer, so the view made above stays valid.
    return CreateFrom(std::move(view), std::move(pixels), nullptr, &exif, colorSpace);
}

Image* CreateImageReadingRows(std::shared_ptr<const PixelRows> rows, const Exif& exif, const ColorSpace* colorSpace)
{
    if (!rows) {
        ORV_LOG(detail::kLogError, "CreateImageReadingRows: no rows");
        return nullptr;
    }
    const Size size = rows->GetSize();
    // These checks take the place of IsValid, as there is no pixel buffer to ask.
    if (size.width <= 0 || size.height <= 0 || BytesPerSample(rows->GetSampleType()) == 0) {
        ORV_LOG(detail::kLogError, "CreateImageReadingRows: rows of %d x %d, sample type %d", size.width, size.height,
                rows->GetSampleType());
        return nullptr;
    }
    return CreateFrom(PixelData(), nullptr, std::move(rows), &exif, colorSpace);
}

} // namespace Orv
