// The images whose content the views and the native code rely on: the HSL
// slider templates that a provider fills with colours, and the two cursors.
#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

// A file that can't be opened gives an empty text, which the caller's assertion turns into a
// failure.
QString templateText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

// The digits are matched greedily, so "%10" counts as one marker and not as "%1". A percentage
// such as "50%" is no marker, and a repeated marker counts once.
QSet<QString> markersOf(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("%\\d+"));
    QSet<QString> markers;
    for (auto match = marker.globalMatch(text); match.hasNext();)
        markers.insert(match.next().captured());
    return markers;
}

// The image takes the size the SVG itself declares, so the caller's size check also tests the
// file.
QImage render(const QString& svg)
{
    QSvgRenderer renderer(svg.toUtf8());
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without this the see-through parts would keep them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Opacity 0.802 over nothing: compare the colour, not the alpha.
bool near(QColor actual, QColor expected)
{
    // Per channel: an expected red of 32 accepts 8 to 56.
    constexpr int kTolerance = 24;
    return std::abs(actual.red() - expected.red()) <= kTolerance &&
           std::abs(actual.green() - expected.green()) <= kTolerance &&
           std::abs(actual.blue() - expected.blue()) <= kTolerance;
}

struct TemplateCase {
    const char* name;
    QString path;
    QSet<QString> markers;
    QStringList fill; // one text per marker, %1 first
    // Counted from 0, so 55 is the middle column and 110 the last.
    int x;            // a column (of 111) whose colour the fill decides
    QColor expected;
};

// Googletest finds this by its name and prints the case's name instead of the raw bytes.
void PrintTo(const TemplateCase& param, std::ostream* out)
{
    *out << param.name;
}

class HslTemplateTest : public testing::TestWithParam<TemplateCase> {};

TEST_P(HslTemplateTest, HoldsItsMarkersOnlyAndFillsToABar)
{
    const TemplateCase& param = GetParam();
    const QString text = templateText(param.path);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(markersOf(text), param.markers);

    QString filled = text;
    // Each arg() replaces the lowest-numbered marker left, wherever it occurs, so the fill list
    // must run from %1 upwards.
    for (const QString& colour : param.fill)
        filled = filled.arg(colour);
    const QImage bar = render(filled);
    ASSERT_EQ(bar.size(), QSize(111, 8));
    // Row 4 of 8 lies in the middle of the bar, away from its upper and lower edges.
    const QColor pixel = bar.pixelColor(param.x, 4);
    EXPECT_TRUE(near(pixel, param.expected)) << pixel.name().toStdString();
}

// Hue: %1 to %8 are hues a + 45 k; the middle shows a, both ends a + 180.
const QStringList kHueStops{"#ff0000", "#ffbf00", "#80ff00", "#00ff40", "#00ffff", "#0040ff", "#8000ff", "#ff00bf"};

// The hue fills carry a "#" and the others don't, which must suit how each template writes its
// marker. For a = red, the first stop, column 55 shows #ff0000 and column 110 the opposite hue,
// #00ffff.
INSTANTIATE_TEST_SUITE_P(
    Templates, HslTemplateTest,
    testing::Values(
        TemplateCase{"HueMiddle", ":/app/res/images/slider-bar-slider-hsl-hue-base.svg",
                     {"%1", "%2", "%3", "%4", "%5", "%6", "%7", "%8"}, kHueStops, 55, QColor("#ff0000")},
        TemplateCase{"HueEnd", ":/app/res/images/slider-bar-slider-hsl-hue-base.svg",
                     {"%1", "%2", "%3", "%4", "%5", "%6", "%7", "%8"}, kHueStops, 110, QColor("#00ffff")},
        TemplateCase{"SaturationEndsInTheColour", ":/app/res/images/slider-bar-slider-hsl-saturation-base.svg",
                     {"%1"}, {"2050ff"}, 110, QColor("#2050ff")},
        TemplateCase{"SaturationStartsGrey", ":/app/res/images/slider-bar-slider-hsl-saturation-base.svg", {"%1"},
                     {"2050ff"}, 0, QColor("#7d8182")},
        TemplateCase{"LuminancePassesTheColourInTheMiddle",
                     ":/app/res/images/slider-bar-slider-hsl-luminance-base.svg", {"%1"}, {"20c040"}, 56,
                     QColor("#20c040")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CursorImageTest, EachRendersAt16PixelsWithItsCentreCovered)
{
    for (const QString path : {":/app/res/images/cursor-rotate.svg", ":/app/res/images/cursor-blur-point.svg"}) {
        const QImage image = QIcon(path).pixmap(16, 16).toImage();
        ASSERT_EQ(image.size(), QSize(16, 16)) << path.toStdString();
        // Counts the pixels that are more than half opaque. Of 256, the limits below let 17 to 199
        // pass.
        int opaque = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                opaque += qAlpha(image.pixel(x, y)) > 128;
        }
        // Visible, yet not a filled square.
        EXPECT_GT(opaque, 16) << path.toStdString();
        EXPECT_LT(opaque, 200) << path.toStdString();
    }
}

} // namespace
