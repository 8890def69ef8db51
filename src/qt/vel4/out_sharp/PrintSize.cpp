/*
 * Turns the resolution and pixel counts an image records into a print size in millimetres.
 * printSizeFromMetadata takes each value from its caller or else from the metadata, and a
 * resolution that is not positive is replaced before it is used as a divisor. limitedPrintSize is
 * a separate step: the size computed here comes back unlimited, and whoever needs the limit has to
 * apply it.
 */
#include "PrintSize.h"

#include <orv/Metadata.h>

#include <QDebug>
#include <cmath>
#include <variant>

namespace ui::out_sharp {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kCentimetresPerInch = 2.54;

template <typename T> std::optional<T> tagOf(const Orv::Metadata::Metadata& metadata, Orv::Metadata::TagId tag)
{
    const auto value = metadata.GetTagItem(tag);
    // A tag of another type counts as missing, so a resolution held as an integer is not found
    // when a double is asked for.
    if (!value || !std::holds_alternative<T>(*value))
        return std::nullopt;
    return std::get<T>(*value);
}

} // namespace

int usableResolution(int ppi, const char* source)
{
    if (ppi > 0)
        return ppi;
    qWarning().noquote() << QStringLiteral("The %1 gives a resolution of %2 ppi: %3 ppi is used")
                                .arg(QString::fromLatin1(source))
                                .arg(ppi)
                                .arg(kDefaultResolution);
    return kDefaultResolution;
}

int resolutionFromMetadata(const Orv::Metadata::Metadata& metadata)
{
    const auto recorded = tagOf<double>(metadata, Orv::Metadata::kTagResolution);
    if (!recorded)
        return kDefaultResolution;
    double value = *recorded;
    // A missing unit leaves the value as pixels per inch. 118.11 per centimetre becomes 299.9994
    // and is truncated to 299 below.
    if (tagOf<std::string>(metadata, Orv::Metadata::kTagResolutionUnit) == std::string("Centimeters"))
        value *= kCentimetresPerInch;
    // NaN and values beyond an int are as unusable as zero.
    const int ppi = std::isfinite(value) && value < 2147483647.0 ? static_cast<int>(std::trunc(value)) : 0;
    return usableResolution(ppi, "image");
}

QSizeF printSizeFromMetadata(const Orv::Metadata::Metadata& metadata, std::optional<QSize> pixels,
                             std::optional<int> resolution)
{
    const int ppi = resolution ? usableResolution(*resolution, "caller") : resolutionFromMetadata(metadata);
    // A missing width or height tag counts as 0 pixels and gives a print side of 0.
    if (!pixels)
        pixels = QSize(tagOf<std::int32_t>(metadata, Orv::Metadata::kTagImageWidth).value_or(0),
                       tagOf<std::int32_t>(metadata, Orv::Metadata::kTagImageHeight).value_or(0));
    const double inch = 1.0 / ppi;
    return {pixels->width() * inch * kMillimetresPerInch, pixels->height() * inch * kMillimetresPerInch};
}

QSizeF limitedPrintSize(QSizeF size)
{
    if (std::max(size.width(), size.height()) <= kLongestPrintSide)
        return size;
    // 6000 x 3000 becomes 4572 x 2286. A square takes the second return.
    if (size.width() > size.height())
        return {kLongestPrintSide, size.height() * kLongestPrintSide / size.width()};
    return {size.width() * kLongestPrintSide / size.height(), kLongestPrintSide};
}

} // namespace ui::out_sharp
