// The colour-filter main window as an X server of the test's own draws it:
// the stack lists both filters, and the preview is warmer where the filters
// apply. The pictures are kept in the test's folder.
#include "ColorApplication.h"
#include "RightPanelFixture.h"

#include "DynamicFilterAccessor.h"
#include <testsupport/NoXServer.h>


namespace previewarea_test {
extern bool g_haveDisplay;
}

namespace colorlumo_test {
namespace {

namespace accessor = ui::filter::dynamicFilterAccessor;

class ScreenTest : public rightpanel_test::RightPanelFixture {
protected:
    ScreenTest()
        : RightPanelFixture(ui::common::ApplicationConfiguration::ColorLumo,
                            std::make_shared<color::UiControllerFactory>())
    {
    }
    void SetUp() override
    {
        if (!previewarea_test::g_haveDisplay)
            VZ_NO_X_SERVER("no X server");
    }
    // Mean red minus blue of the shot inside the item's scene rectangle, its middle half.
    static double warmth(const QImage& picture, const QQuickItem* item)
    {
        const QRect r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
        const QRect inner = r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4);
        double sum = 0;
        int n = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x, ++n) {
                const QColor c = picture.pixelColor(x, y);
                sum += c.red() - c.blue();
            }
        return n ? sum / n : 0;
    }
};

TEST_F(ScreenTest, TheStackListsBothFiltersAndThePreviewIsWarmer)
{
    openPanel(1200, 800);
    QQuickItem* output = outputImage();
    ASSERT_NE(output, nullptr);
    const QImage plain = screenShot("colorlumo-plain.png");

    QString url = provider->output();
    addFilters({QStringLiteral("BrillianceWarmth"), QStringLiteral("Sunlight")});
    stack->createDynamicFilterParameterHistoryCommand(0, QStringLiteral("%"), stack->getFilterName(0));
    ASSERT_TRUE(accessor::setFilterSliderValue(*stack, QStringLiteral("warmth"), 0, 100));
    stack->storeHistoryCommand();
    ASSERT_TRUE(waitForOutputAfter(url));
    ASSERT_TRUE(rightpanel_test::waitFor([&] { return served(provider->output()) != QImage(); }));
    const QImage filtered = screenShot("colorlumo-two-filters.png");

    EXPECT_GT(warmth(filtered, output), warmth(plain, output) + 3)
        << warmth(filtered, output) << " " << warmth(plain, output);
    for (int row = 0; row < 2; ++row) {
        QQuickItem* s = section(row);
        ASSERT_NE(s, nullptr) << row;
        EXPECT_TRUE(s->isVisible());
        const QRectF r = s->mapRectToScene(QRectF(0, 0, s->width(), s->height()));
        EXPECT_TRUE(QRectF(0, 0, window()->width(), window()->height()).intersects(r)) << row;
    }
    EXPECT_TRUE(section(0)->objectName().startsWith(QStringLiteral("BrillianceWarmth")));
    EXPECT_TRUE(section(1)->objectName().startsWith(QStringLiteral("Sunlight")));
}

} // namespace
} // namespace colorlumo_test
