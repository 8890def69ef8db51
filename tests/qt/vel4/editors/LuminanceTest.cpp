// Luminance zones: the panel's model, which pixels the drawer hatches in
// which color, when it announces a change, and drawing on several threads
// while the zones are switched.
#include "luminance/LuminanceDrawer.h"
#include "luminance/LuminanceModel.h"

#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

namespace editors_test {
namespace {

using ui::image::LuminanceDrawer;
using ui::luminance::LuminanceModel;

// The zone colors the black-and-white application ships, as its controller reads them.
std::vector<std::pair<QString, QString>> shippedColors()
{
    QFile file(QStringLiteral(":/app/res/luminance/LuminanceParams.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<std::pair<QString, QString>> colors;
    for (const QJsonValue& zone : QJsonDocument::fromJson(file.readAll()).array())
        colors.emplace_back(zone["zoneColor"].toString(), zone["overlayColor"].toString());
    return colors;
}

// A grey whose R + 2G + B is 4 v.
QRgb grey(int v)
{
    return qRgb(v, v, v);
}

class Luminance : public ::testing::Test {
protected:
    LuminanceModel model{shippedColors()};
    LuminanceDrawer drawer{model};
    int announced = 0;
    boost::signals2::scoped_connection counting = drawer.overlayChanged.connect([this] { ++announced; });

    // The pixel at (x, y) of an image of one color, once drawn.
    QRgb drawnAt(QRgb color, int x, int y)
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(color);
        drawer.draw(image);
        return image.pixel(x, y);
    }
};

TEST_F(Luminance, TheModelHasOneButtonPerZone)
{
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 11);
    EXPECT_EQ(model.index(1, 0).data(LuminanceModel::UiColorRole).toString(), "#191919");
    EXPECT_EQ(model.index(1, 0).data(LuminanceModel::UiBorderColorRole).toString(), "#edc712");
    EXPECT_EQ(model.roleNames().value(LuminanceModel::UiHoveredRole), "uiHovered");

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.activateLuminance(3, true);
    model.hoverLuminance(4, true);
    model.activateLuminance(11, true);
    model.hoverLuminance(-1, true);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(model.index(3, 0).data(LuminanceModel::UiPressedRole).toBool());
    EXPECT_TRUE(model.index(4, 0).data(LuminanceModel::UiHoveredRole).toBool());
    changed.clear();
    model.reset();
    EXPECT_EQ(changed.count(), 11);
    EXPECT_FALSE(model.index(3, 0).data(LuminanceModel::UiPressedRole).toBool());
    EXPECT_TRUE(model.index(4, 0).data(LuminanceModel::UiHoveredRole).toBool());
}

TEST_F(Luminance, ActiveZonesAreHatchedOnTheirLines)
{
    EXPECT_EQ(drawnAt(grey(0), 0, 0), grey(0)); // nothing active
    drawer.activateLuminance(0, true);
    EXPECT_EQ(drawnAt(qRgb(0, 0, 0), 0, 0), qRgb(0xf5, 0xf5, 0x08));
    EXPECT_EQ(drawnAt(qRgb(0, 0, 0), 1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(drawnAt(qRgb(0, 0, 0), 1, 1), qRgb(0, 0, 0)); // the even zones use x + y only
    EXPECT_EQ(drawnAt(qRgb(0, 0, 0), 3, 5), qRgb(0xf5, 0xf5, 0x08));

    drawer.activateLuminance(0, false);
    drawer.activateLuminance(1, true);
    const QRgb l25 = qRgb(25, 0, 0);
    EXPECT_EQ(drawnAt(l25, 1, 1), qRgb(0xed, 0xc7, 0x12));
    EXPECT_EQ(drawnAt(l25, 9, 1), qRgb(0xed, 0xc7, 0x12));
    EXPECT_EQ(drawnAt(l25, 4, 4), l25); // on the even family
    EXPECT_EQ(drawnAt(qRgb(24, 0, 0), 1, 1), qRgb(24, 0, 0)); // zone 0
    drawer.activateLuminance(10, true);
    EXPECT_EQ(drawnAt(qRgb(255, 255, 255), 0, 0), qRgb(0x0a, 0x0a, 0x9e));
    EXPECT_EQ(drawnAt(qRgb(255, 255, 253), 0, 0), qRgb(0x0a, 0x0a, 0x9e)); // 1018 is zone 10 too
    EXPECT_EQ(drawnAt(qRgb(250, 250, 245), 0, 0), qRgb(250, 250, 245)); // 995 is zone 9

    // Other formats are hatched alike.
    QImage rgb888(8, 8, QImage::Format_RGB888);
    rgb888.fill(Qt::white);
    drawer.draw(rgb888);
    EXPECT_EQ(rgb888.pixel(0, 0), qRgb(0x0a, 0x0a, 0x9e));
    EXPECT_EQ(rgb888.pixel(1, 0), qRgb(255, 255, 255));
    QImage empty;
    drawer.draw(empty);
    EXPECT_TRUE(empty.isNull());
}

TEST_F(Luminance, AnnouncesOnlyWhatChangesTheDrawing)
{
    drawer.activateLuminance(2, true);
    drawer.activateLuminance(2, true);
    EXPECT_EQ(announced, 1);
    drawer.setEnabled(false);
    drawer.setEnabled(false);
    EXPECT_EQ(announced, 2);
    drawer.activateLuminance(4, true); // shows at the next enabling
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(drawnAt(grey(100), 0, 0), grey(100));
    drawer.setEnabled(true);
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(drawnAt(grey(100), 0, 0), qRgb(0xed, 0x33, 0x12));

    // A reset of an enabled overlay clears the zones silently; of a disabled one it enables it.
    drawer.reset();
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(drawnAt(grey(100), 0, 0), grey(100));
    drawer.setEnabled(false);
    drawer.reset();
    EXPECT_EQ(announced, 5);

    testsupport::QtMessageCapture messages;
    drawer.activateLuminance(11, true);
    drawer.activateLuminance(-1, true);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "activateLuminance called to wrong index: 11"));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "activateLuminance called to wrong index: -1"));
    EXPECT_EQ(announced, 5);
}

TEST_F(Luminance, AReceiverMayDrawAgain)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(grey(0));
    boost::signals2::scoped_connection redraw = drawer.overlayChanged.connect([&] { drawer.draw(image); });
    drawer.activateLuminance(0, true);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0xf5, 0xf5, 0x08));
}

TEST(LuminanceDrawer, WithoutElevenZonesNothingIsHatched)
{
    testsupport::QtMessageCapture messages;
    LuminanceModel none({});
    EXPECT_EQ(none.rowCount(), 0);
    LuminanceDrawer drawer(none);
    EXPECT_TRUE(
        messages.contains(QtDebugMsg, "LuminanceDrawer requires input parameter lumModel with exactly 11 values"));
    for (int zone = 0; zone < LuminanceDrawer::kZones; ++zone)
        drawer.activateLuminance(zone, true);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(grey(100));
    drawer.draw(image);
    EXPECT_EQ(image.pixel(0, 0), grey(100));
}

// Workers draw while the GUI thread switches zones: every pass sees the
// zones of one moment, never half of a change.
TEST_F(Luminance, DrawsOnSeveralThreadsWhileZonesSwitch)
{
    // Left half zone 0, right half zone 2; zone 0 and zone 2 switch together.
    QImage source(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, x < 32 ? grey(0) : grey(30));
    std::atomic<bool> stop{false};
    std::atomic<int> passes{0};
    std::atomic<int> torn{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            while (!stop) {
                QImage image = source.copy();
                drawer.draw(image);
                const bool left = image.pixel(0, 0) != grey(0);
                const bool right = image.pixel(32, 0) != grey(30);
                int hatched = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        hatched += image.pixel(x, y) != source.pixel(x, y);
                // One pixel in eight lies on x + y = 8n: 128 of each half.
                if (left != right || hatched != (left ? 256 : 0))
                    ++torn;
                ++passes;
            }
        });
    }
    for (int i = 0; i < 2000 || passes < 200; ++i) {
        const bool on = i % 2 == 0;
        if (i % 3 == 0) {
            drawer.reset();
            if (on) {
                // Both at once, seen together, through a disabled overlay.
                drawer.setEnabled(false);
                drawer.activateLuminance(0, true);
                drawer.activateLuminance(2, true);
                drawer.setEnabled(true);
            }
        } else {
            drawer.setEnabled(false);
            drawer.activateLuminance(0, on);
            drawer.activateLuminance(2, on);
            drawer.setEnabled(true);
        }
    }
    stop = true;
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_GT(passes.load(), 0);
    EXPECT_EQ(torn.load(), 0);
}

} // namespace
} // namespace editors_test
