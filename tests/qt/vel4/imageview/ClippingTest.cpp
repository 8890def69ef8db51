// The clipping switches over the logic layer's real manager: every write
// reaches it (and so the next render's parameters), a reset announces both
// switches, and a silent reset leaves the preview to the next render.
#include "ClippingColorsManager.h"
#include "image/ClippingColorsUIController.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace imageview_test {
namespace {

using ui::image::ClippingColorsUIController;

class ClippingTest : public testing::Test {
protected:
    ClippingTest()
    {
        connection = manager->changed.connect([this] { ++notifications; });
    }
    ~ClippingTest() override { connection.disconnect(); }

    std::pair<bool, bool> renderFlags() const
    {
        Orv::Dictionary parameters;
        manager->addToParameters(parameters);
        return {parameters.GetValueForKey("ClippingHighlightActive").AsBool(),
                parameters.GetValueForKey("ClippingShadowActive").AsBool()};
    }

    std::shared_ptr<vel::plugin::logic::ClippingColorsManager> manager =
        std::make_shared<vel::plugin::logic::ClippingColorsManager>();
    ClippingColorsUIController controller{manager};
    boost::signals2::connection connection;
    int notifications = 0;
};

TEST_F(ClippingTest, EveryWriteReachesTheManager)
{
    EXPECT_FALSE(controller.showHighlights());
    EXPECT_FALSE(controller.showShadows());
    QSignalSpy highlights(&controller, &ClippingColorsUIController::highlightsChanged);
    QSignalSpy shadows(&controller, &ClippingColorsUIController::shadowsChanged);

    controller.setProperty("showHighlights", true);
    controller.setProperty("showHighlights", true);
    EXPECT_EQ(highlights.count(), 2);
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(renderFlags(), std::make_pair(true, false));

    controller.setShowShadows(true);
    EXPECT_EQ(shadows.count(), 1);
    EXPECT_EQ(notifications, 3);
    EXPECT_EQ(renderFlags(), std::make_pair(true, true));
    EXPECT_TRUE(controller.showShadows());
}

TEST_F(ClippingTest, ResetAnnouncesBothSwitches)
{
    controller.setShowHighlights(true);
    controller.setShowShadows(true);
    notifications = 0;
    std::vector<std::string> order;
    QObject::connect(&controller, &ClippingColorsUIController::highlightsChanged, [&] { order.push_back("highlights"); });
    QObject::connect(&controller, &ClippingColorsUIController::shadowsChanged, [&] { order.push_back("shadows"); });

    // Silent: the corrections applied next render the preview.
    controller.resetClipping(true);
    EXPECT_EQ(order, (std::vector<std::string>{"highlights", "shadows"}));
    EXPECT_FALSE(controller.showHighlights());
    EXPECT_FALSE(controller.showShadows());
    EXPECT_EQ(renderFlags(), std::make_pair(false, false));
    EXPECT_EQ(notifications, 0);

    // Already off, still announced; not silent, the manager asks for a render.
    controller.resetClipping(false);
    EXPECT_EQ(order.size(), 4u);
    EXPECT_EQ(notifications, 1);
}

} // namespace
} // namespace imageview_test
