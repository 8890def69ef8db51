// The preview of a view composed from a preview result and a full-scale
// result: which result shows, where its pixels land, the partial preview laid
// over the full-scale one, and the sizes in level and device pixels. The
// results are painted with blocks of 100 image pixels, each of its own
// color, so that every sampled pixel of the composed image tells which part
// of the image and which result it shows.
#include "ProviderFixture.h"

#include "image/PreviewComposition.h"


#include <QColor>
#include <QPointF>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using ui::image::ComposeRequest;
using ui::image::composePreview;
using ui::image::cropToView;
using vel::plugin::logic::ImageType;
using vel::plugin::logic::ProcessingResults;

constexpr int kBlock = 100;
constexpr int kPreviewBlue = 200;
constexpr int kFullScaleBlue = 40;

QColor blockColor(QPointF imagePoint, int blue)
{
    const int bx = static_cast<int>(imagePoint.x()) / kBlock;
    const int by = static_cast<int>(imagePoint.y()) / kBlock;
    return QColor((bx * 37 + 20) % 256, (by * 53 + 10) % 256, blue);
}

ProcessingResults render(ImageType type, QSize imageSize, int level, QRect area, QRect covered, int blue)
{
    return previewimage_test::renderOf(type, imageSize, level, area, covered,
                                       [blue](QPointF at) { return blockColor(at, blue); });
}

enum class Shows { Preview, FullScale, PreviewOverFullScale, Nothing };

struct Case {
    std::string name;
    QSize imageSize;
    int level;
    float viewScale;
    QRect view;
    bool wholeImageVisible;
    // Preview result: requested and covered areas (empty: the whole image).
    std::optional<std::pair<QRect, QRect>> preview;
    bool fullScale;
    Shows shows;
    QSize size; // of the composed image
};

ComposeRequest requestFor(const Case& c)
{
    ComposeRequest request;
    if (c.preview)
        request.previewResults = render(ImageType::Output, c.imageSize, c.level, c.preview->first,
                                        c.preview->second, kPreviewBlue);
    if (c.fullScale)
        request.fullScaleResults =
            render(ImageType::FullScaleOutput, c.imageSize, c.level + 1, {}, {}, kFullScaleBlue);
    request.wholeImageVisible = c.wholeImageVisible;
    request.imageSize = c.imageSize;
    request.visibleRect = c.view;
    request.scaleLevel = c.level;
    request.viewScale = c.viewScale;
    return request;
}

// Whether p lies within the rectangle by more than the margin (1), outside it
// by more than the margin (0), or too near its edge to tell (-1).
int clearlyInside(QPointF p, QRect r, double margin)
{
    const double left = r.x(), top = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
    if (p.x() > left + margin && p.x() < right - margin && p.y() > top + margin && p.y() < bottom - margin)
        return 1;
    if (p.x() < left - margin || p.x() > right + margin || p.y() < top - margin || p.y() > bottom + margin)
        return 0;
    return -1;
}

// Samples the composed image on a grid: each pixel away from block edges
// shows its block in the color of the result expected there.
void expectShows(const QImage& image, const Case& c)
{
    const double imagePerDevice = std::ldexp(1.0, c.level) / c.viewScale;
    // Smoothing, the full-scale level's coarser pixels and the crops' rounding stay within this.
    const double margin = 2 * std::ldexp(1.0, c.level + 1) + 2 * imagePerDevice;
    const QRect covered = c.preview && !c.preview->second.isEmpty() ? c.preview->second : QRect();
    int checked = 0;
    for (int gy = 0; gy < 24; ++gy) {
        for (int gx = 0; gx < 24; ++gx) {
            const int u = (image.width() - 1) * gx / 23;
            const int v = (image.height() - 1) * gy / 23;
            const QPointF p(c.view.x() + (u + 0.5) * imagePerDevice, c.view.y() + (v + 0.5) * imagePerDevice);
            const double bx = std::fmod(p.x(), kBlock), by = std::fmod(p.y(), kBlock);
            if (bx < margin || bx > kBlock - margin || by < margin || by > kBlock - margin)
                continue;
            int blue = c.shows == Shows::FullScale ? kFullScaleBlue : kPreviewBlue;
            if (c.shows == Shows::PreviewOverFullScale) {
                const int inside = clearlyInside(p, covered, margin);
                if (inside < 0)
                    continue;
                blue = inside ? kPreviewBlue : kFullScaleBlue;
            }
            const QColor expected = blockColor(p, blue);
            const QColor actual = image.pixelColor(u, v);
            ASSERT_LE(std::abs(actual.red() - expected.red()) + std::abs(actual.green() - expected.green()) +
                          std::abs(actual.blue() - expected.blue()),
                      3)
                << "device pixel " << u << "," << v << " (image " << p.x() << "," << p.y() << ") is "
                << actual.name().toStdString() << ", expected " << expected.name().toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

TEST(PreviewComposition, PicksTheResultThatCoversTheView)
{
    const QSize image(2400, 1600);
    const QRect whole(QPoint(0, 0), image);
    const QRect view(800, 400, 800, 600);
    const std::vector<Case> cases = {
        {"whole image, whole preview", image, 1, 0.6f, whole, true, {{{}, {}}}, true, Shows::Preview, {720, 480}},
        {"whole image, no full-scale result", image, 1, 0.6f, whole, true, {{{}, {}}}, false, Shows::Preview,
         {720, 480}},
        {"whole image visible, preview of a part", image, 1, 0.6f, whole, true,
         {{view, view.adjusted(-64, -64, 64, 64)}}, true, Shows::FullScale, {720, 480}},
        {"preview of exactly the view", image, 0, 1.5f, view, false, {{view, view.adjusted(-32, -32, 32, 32)}},
         false, Shows::Preview, {1200, 900}},
        {"preview of an area around the view", image, 1, 2.0f, view,
         false, {{view.adjusted(-200, -100, 300, 100), view.adjusted(-264, -164, 364, 164)}}, false, Shows::Preview,
         {802, 602}},
        {"preview beside the view", image, 1, 2.0f, view, false,
         {{QRect(1700, 0, 600, 300), QRect(1636, 0, 728, 364)}}, true, Shows::FullScale, {802, 602}},
        {"preview covering part of the view", image, 1, 1.0f, view, false,
         {{QRect(1200, 600, 800, 600), QRect(1136, 536, 864, 728)}}, true, Shows::PreviewOverFullScale, {400, 300}},
        {"view at the image's corner", image, 2, 3.0f, QRect(1800, 1000, 600, 600), false, {}, true,
         Shows::FullScale, {450, 450}},
        {"preview of the view at the corner", image, 0, 1.25f, QRect(1800, 1000, 600, 600), false,
         {{QRect(1800, 1000, 600, 600), QRect(1768, 968, 632, 632)}}, false, Shows::Preview, {750, 750}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage composed = composePreview(requestFor(c));
        ASSERT_FALSE(composed.isNull());
        EXPECT_EQ(composed.size(), c.size);
        expectShows(composed, c);
    }
}

TEST(PreviewComposition, NothingToShow)
{
    const QSize image(2400, 1600);
    const QRect view(800, 400, 800, 600);
    const std::vector<Case> cases = {
        {"no results", image, 1, 1.0f, view, false, {}, false, Shows::Nothing, {}},
        {"preview of a part of the view, no full-scale result", image, 1, 1.0f, view, false,
         {{QRect(1200, 600, 800, 600), QRect(1136, 536, 864, 728)}}, false, Shows::Nothing, {}},
        {"preview beside the view, no full-scale result", image, 1, 1.0f, view, false,
         {{QRect(1700, 0, 600, 300), QRect(1636, 0, 728, 364)}}, false, Shows::Nothing, {}},
        {"whole image visible, only a preview of a part", image, 1, 1.0f, QRect(QPoint(0, 0), image), true,
         {{view, view}}, false, Shows::Nothing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(composePreview(requestFor(c)).isNull());
    }
}

TEST(PreviewComposition, WithoutTheImageSizesNothingIsCut)
{
    // Before the view knows the image, or from a result without its scaled size.
    ComposeRequest request;
    request.previewResults = render(ImageType::Output, QSize(600, 400), 0, {}, {}, kPreviewBlue);
    request.visibleRect = QRect(0, 0, 600, 400);
    EXPECT_TRUE(composePreview(request).isNull());
    request.imageSize = QSize(600, 400);
    request.previewResults.scaledSize = Orv::Size();
    EXPECT_TRUE(composePreview(request).isNull());
    request.previewResults.scaledSize = Orv::Size(600, 400);
    EXPECT_EQ(composePreview(request).size(), QSize(600, 400));
}

TEST(PreviewComposition, BackgroundCanvasIsInLevelPixels)
{
    // 1001 x 600 image pixels at level 1 make a canvas of 500 x 300.
    Case c{"canvas", QSize(2400, 1600), 1, 1.0f, QRect(600, 400, 1001, 600), false,
           {{QRect(1000, 600, 800, 600), QRect(968, 568, 864, 664)}}, true, Shows::PreviewOverFullScale, {500, 300}};
    const QImage composed = composePreview(requestFor(c));
    EXPECT_EQ(composed.size(), QSize(500, 300));
    expectShows(composed, c);
}

TEST(PreviewComposition, CropAtTheImageEdgeStaysWithinTheImage)
{
    const QSize image(2400, 1600);
    const ProcessingResults full = render(ImageType::FullScaleOutput, image, 2, {}, {}, kFullScaleBlue);
    // The view's corner is the image's: growing the source by one engine
    // pixel would leave the 600 x 400 engine image.
    const auto crop = cropToView(image, full, 1, QRect(1600, 1200, 800, 400));
    EXPECT_EQ(crop.image.size(), QSize(402, 202));
    EXPECT_EQ(crop.rect, QRect(2, 2, 400, 200));
    const auto corner = cropToView(image, full, 1, QRect(0, 0, 800, 400));
    // The far corners round half up: 401 x 201 level pixels.
    EXPECT_EQ(corner.rect, QRect(0, 0, 401, 201));
    EXPECT_TRUE(QRect(QPoint(0, 0), corner.image.size()).contains(corner.rect));
}

} // namespace
