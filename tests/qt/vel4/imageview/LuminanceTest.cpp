// The luminance zones display over the shipped zone colours, the real zone
// model and drawer: clicks switch zones, hovering previews one, the display
// can be switched off, and a new image starts with every zone off.
#include "luminance/LuminanceDrawer.h"
#include "luminance/LuminanceController.h"
#include "luminance/LuminanceModel.h"

#include <testsupport/QtMessageCapture.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace imageview_test {
namespace {

using ui::luminance::LuminanceController;
using ui::luminance::LuminanceModel;

QJsonDocument shippedParameters()
{
    QFile file(QStringLiteral(":/app/res/luminance/LuminanceParams.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll());
}

// A grey in zone 3 and one in zone 4 (R + 2G + B within the zone's bounds).
constexpr int kZone3Grey = 70;
constexpr int kZone4Grey = 100;

class LuminanceTest : public testing::Test {
protected:
    // The colour the drawer hatches into a grey image, none when it leaves it alone.
    std::optional<QColor> hatchOf(int grey) const
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(qRgb(grey, grey, grey));
        controller.drawer()->draw(image);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(grey, grey, grey))
                    return QColor(image.pixel(x, y));
        return std::nullopt;
    }
    bool pressed(int zone) const
    {
        const QAbstractListModel* model = controller.model();
        return model->index(zone).data(LuminanceModel::UiPressedRole).toBool();
    }

    LuminanceController controller{shippedParameters()};
};

TEST_F(LuminanceTest, ShippedZones)
{
    const QAbstractListModel* model = controller.model();
    ASSERT_EQ(model->rowCount(), 11);
    EXPECT_EQ(model->index(0).data(LuminanceModel::UiColorRole).toString(), "#000000");
    EXPECT_EQ(model->index(10).data(LuminanceModel::UiBorderColorRole).toString(), "#0a0a9e");
    EXPECT_TRUE(controller.enableLuminance());
    EXPECT_FALSE(hatchOf(kZone3Grey));

    controller.activateLuminance(3, true);
    EXPECT_TRUE(pressed(3));
    EXPECT_EQ(hatchOf(kZone3Grey), QColor("#ed5912"));
    EXPECT_FALSE(hatchOf(kZone4Grey));
}

TEST_F(LuminanceTest, HoverPreviewsAZone)
{
    int changes = 0;
    const boost::signals2::scoped_connection counted =
        controller.drawer()->overlayChanged.connect([&] { ++changes; });

    // Clicked, then hovered and left: it stays on.
    controller.activateLuminance(3, true);
    controller.hoverLuminance(3, true);
    controller.hoverLuminance(3, false);
    EXPECT_TRUE(hatchOf(kZone3Grey));
    EXPECT_EQ(changes, 1);

    // Only hovered: on while hovered.
    controller.hoverLuminance(4, true);
    EXPECT_TRUE(controller.model()->index(4).data(LuminanceModel::UiHoveredRole).toBool());
    EXPECT_FALSE(pressed(4));
    EXPECT_EQ(hatchOf(kZone4Grey), QColor("#ed3312"));
    controller.hoverLuminance(4, false);
    EXPECT_FALSE(hatchOf(kZone4Grey));
    EXPECT_EQ(changes, 3);

    // A click on a switched-on zone switches it off.
    controller.activateLuminance(3, false);
    EXPECT_FALSE(hatchOf(kZone3Grey));

    // No button has a negative index: nothing happens.
    testsupport::QtMessageCapture messages;
    controller.activateLuminance(-1, true);
    controller.hoverLuminance(-1, true);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(changes, 4);
}

TEST_F(LuminanceTest, DisplaySwitchAndNewImage)
{
    QSignalSpy enabled(&controller, &LuminanceController::enableLuminanceChanged);
    controller.setProperty("enableLuminance", true);
    EXPECT_EQ(enabled.count(), 0);
    controller.activateLuminance(3, true);
    controller.setEnableLuminance(false);
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_FALSE(hatchOf(kZone3Grey));
    EXPECT_TRUE(pressed(3));

    // A new image: the display on again, every zone off.
    controller.reset();
    EXPECT_EQ(enabled.count(), 2);
    EXPECT_TRUE(controller.enableLuminance());
    EXPECT_FALSE(pressed(3));
    EXPECT_FALSE(hatchOf(kZone3Grey));
    controller.activateLuminance(4, true);
    controller.reset();
    EXPECT_EQ(enabled.count(), 2);
    EXPECT_FALSE(hatchOf(kZone4Grey));
}

TEST(LuminanceController, ADocumentWithoutElevenZonesDrawsNothing)
{
    QJsonArray zones = shippedParameters().array();
    zones.removeLast();
    testsupport::QtMessageCapture messages;
    LuminanceController controller{QJsonDocument(zones)};
    EXPECT_EQ(controller.model()->rowCount(), 10);
    EXPECT_TRUE(messages.contains(QtDebugMsg, "LuminanceDrawer requires input parameter lumModel with exactly 11 values"));
    controller.activateLuminance(3, true);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(kZone3Grey, kZone3Grey, kZone3Grey));
    const QImage before = image;
    controller.drawer()->draw(image);
    EXPECT_EQ(image, before);

    // An application without zones has none.
    LuminanceController none{QJsonDocument()};
    EXPECT_EQ(none.model()->rowCount(), 0);
}

} // namespace
} // namespace imageview_test
