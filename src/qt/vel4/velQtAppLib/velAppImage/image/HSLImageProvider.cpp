/*
 * Draws slider backgrounds by filling colours into SVG templates. The constructor reads the
 * templates once into a hash; requestImage picks one by the slider name in the identifier and
 * renders the filled text.
 */
#include "image/HSLImageProvider.h"

#include <QColor>
#include <QFile>
#include <QMetaEnum>
#include <QTextStream>

namespace ui::image {

namespace {

constexpr int kHueSteps = 8;
// Eight steps of 45 degrees make one full turn of 360.
constexpr int kHueStep = 45;

QString hslName(int hue) { return QColor::fromHsl(hue, 255, 127, 255).name(); }

} // namespace

const std::unordered_map<HSLImageProvider::SliderType, QString> kSliderBaseImages{
    {HSLImageProvider::Hue, QStringLiteral(":/app/res/images/slider-bar-slider-hsl-hue-base.svg")},
    {HSLImageProvider::Saturation, QStringLiteral(":/app/res/images/slider-bar-slider-hsl-saturation-base.svg")},
    {HSLImageProvider::Luminance, QStringLiteral(":/app/res/images/slider-bar-slider-hsl-luminance-base.svg")},
};

HSLImageProvider::HSLImageProvider() : QQuickImageProvider(QQuickImageProvider::Image)
{
    for (const auto& [type, path] : kSliderBaseImages) {
        QFile file(path);
        QString text;
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            text = QTextStream(&file).readAll();
        // A file that can't be opened leaves an empty template, which requestImage answers with a
        // null image.
        templates.insert(type, text);
    }
}

QImage HSLImageProvider::requestImage(const QString& id, QSize* size, const QSize&)
{
    // The identifier is a slider name and a value, as in "Hue#90".
    const QStringList parts = id.split(QLatin1Char('#'));
    bool known = false;
    const int type = QMetaEnum::fromType<SliderType>().keyToValue(parts.first().toLatin1().constData(), &known);
    QImage image;
    if (known && !templates.value(type).isEmpty()) {
        QString text = templates.value(type);
        if (type == Hue) {
            const int hue = parts.last().toInt();
            // Each arg() call fills the lowest marker left, so the loop's order is the order of
            // the colours. Hue 300 at step 2 gives 390, wrapped to 30.
            for (int step = 0; step < kHueSteps; ++step)
                text = text.arg(hslName((hue + kHueStep * step) % 360));
        } else {
            text = text.arg(parts.last());
        }
        image = QImage::fromData(text.toUtf8());
    }
    if (size)
        *size = image.size();
    return image;
}

} // namespace ui::image
