/*
 * Sorts a pixel into a zone by its weighted brightness R + 2G + B and paints it in the overlay
 * color of that zone if the zone is active and the pixel lies on one of its hatch lines. One
 * shared mutex guards the zones' active flags and the enabled flag: changes take it exclusively
 * and drawing takes it shared, so several workers can draw at once.
 */
#include "luminance/LuminanceDrawer.h"

#include "luminance/LuminanceModel.h"

#include <QDebug>
#include <QImage>
#include <algorithm>
#include <mutex>

namespace ui::image {

namespace {

// Zone k holds the pixels with kBounds[k] < R + 2G + B <= kBounds[k + 1].
constexpr int kBounds[LuminanceDrawer::kZones + 1] = {-1, 24, 80, 204, 324, 448, 572, 692, 816, 940, 996, 1020};

// These formats hold each pixel as one 32-bit QRgb, which lets draw access the scan lines
// directly.
bool isRgb32(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

LuminanceDrawer::LuminanceDrawer(const luminance::LuminanceModel& model)
{
    if (model.rowCount() != kZones) {
        qDebug() << "LuminanceDrawer requires input parameter lumModel with exactly 11 values. Otherwise it is "
                    "initialized by empty colors";
        return;
    }
    for (int i = 0; i < kZones; ++i) {
        const QString name = model.data(model.index(i, 0), luminance::LuminanceModel::UiBorderColorRole).toString();
        zones[static_cast<std::size_t>(i)].color = QColor::fromString(name);
    }
}

void LuminanceDrawer::activateLuminance(int index, bool active)
{
    if (index < 0 || index >= kZones) {
        qWarning() << "activateLuminance called to wrong index:" << index;
        return;
    }
    bool announce = false;
    {
        std::unique_lock exclusive(lock);
        Zone& zone = zones[static_cast<std::size_t>(index)];
        if (zone.active == active)
            return;
        zone.active = active;
        // Noted while the lock is held. With the overlay off, a zone change alters nothing that is
        // drawn, so it is not announced.
        announce = enabled;
    }
    // A slot may call draw, which takes the same mutex, so the lock has to be released before
    // this.
    if (announce)
        overlayChanged();
}

void LuminanceDrawer::setEnabled(bool value)
{
    {
        std::shared_lock shared(lock);
        if (enabled == value)
            return;
    }
    {
        std::unique_lock exclusive(lock);
        enabled = value;
    }
    overlayChanged();
}

void LuminanceDrawer::reset()
{
    bool enabledNow = false;
    {
        std::unique_lock exclusive(lock);
        if (!enabled) {
            enabled = true;
            enabledNow = true;
        }
        for (Zone& zone : zones)
            zone.active = false;
    }
    if (enabledNow)
        overlayChanged();
}

void LuminanceDrawer::draw(QImage& image) const
{
    std::shared_lock shared(lock);
    if (!enabled || std::none_of(zones.begin(), zones.end(), [](const Zone& zone) { return zone.active; }))
        return;
    if (image.isNull())
        return;
    // Pixels in these formats are indexes into a color table, so an overlay color cannot be
    // written to them.
    if (image.format() == QImage::Format_Indexed8 || image.depth() == 1) {
        qWarning() << "Luminance zones are not drawn into an image of format" << image.format();
        return;
    }
    // The zone of a pixel on one line family, or none.
    const auto zoneOf = [this](int l, bool rising) -> const Zone* {
        // Rising lines belong to the even zones, the others to the odd ones. A grey of 128 gives
        // 512, which is above 448 and not above 572, so it falls in zone 5 and is left alone on
        // rising lines.
        for (int k = rising ? 0 : 1; k < kZones; k += 2) {
            const Zone& zone = zones[static_cast<std::size_t>(k)];
            if (zone.active && kBounds[k] < l && l <= kBounds[k + 1])
                return zone.color.isValid() ? &zone : nullptr;
        }
        return nullptr;
    };
    const bool fast = isRgb32(image.format());
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = fast ? reinterpret_cast<QRgb*>(image.scanLine(y)) : nullptr;
        for (int x = 0; x < image.width(); ++x) {
            // Where both line families cross, as at x = 4, y = 4, the pixel counts as rising, so
            // only an even zone can paint it. A negative x - y works too, since -8 % 8 is 0.
            const bool rising = (x + y) % 8 == 0;
            if (!rising && (x - y) % 8 != 0)
                continue;
            if (fast) {
                const QRgb pixel = row[x];
                // rgb() returns an opaque value, which is also valid in the premultiplied format.
                if (const Zone* zone = zoneOf(qRed(pixel) + 2 * qGreen(pixel) + qBlue(pixel), rising))
                    row[x] = zone->color.rgb();
            } else {
                const QColor pixel = image.pixelColor(x, y);
                if (const Zone* zone = zoneOf(pixel.red() + 2 * pixel.green() + pixel.blue(), rising))
                    image.setPixelColor(x, y, zone->color);
            }
        }
    }
}

} // namespace ui::image
