// What the opening of a photograph renders in the colour-filter
// application's own main window, over its application controller and the
// engine stand-in: the final previews of the output and of the input at the
// window's view, none again once the image is prepared and the loading box
// goes, and new ones as soon as the view changes.
#include "ColorApplication.h"
#include "FinalPreviews.h"
#include "RightPanelFixture.h"

#include "filter/DelayedCall.h"
#include "image/ImageContainerUIController.h"

#include <QQmlContext>
#include <gtest/gtest.h>

namespace colorlumo_test {
namespace {

using previewarea_test::FinalPreviews;
using rightpanel_test::waitFor;
using vel::plugin::logic::IGeneralProcessingEngine;
using Level = ui::image::ZoomModelItem::ZoomLevel;

// The application's controller, its navigator refresh in reach.
class RefreshWatchedController : public ui::UiController {
public:
    using UiController::UiController;
    using UiController::navigatorRefreshTimer;
};

class OpeningRenderTest : public rightpanel_test::RightPanelFixture {
protected:
    OpeningRenderTest()
        : RightPanelFixture(ui::common::ApplicationConfiguration::ColorLumo,
                            [](QSettings& settings, const common::db::Controller& database) {
                                return std::make_unique<RefreshWatchedController>(
                                    settings, database, std::make_shared<color::UiControllerFactory>());
                            })
    {
    }

    IGeneralProcessingEngine* processing() const
    {
        return engine->rootContext()
            ->contextProperty(QStringLiteral("ProcessingEngine"))
            .value<IGeneralProcessingEngine*>();
    }
    DelayTimer& refreshTimer() const
    {
        return static_cast<RefreshWatchedController&>(*controller).navigatorRefreshTimer();
    }
    ui::image::ImageContainerUIController* images() const
    {
        return qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
    }
};

TEST_F(OpeningRenderTest, TheOpeningRendersItsViewOnceAndAChangedViewAgain)
{
    ASSERT_NE(preview(1240, 780), nullptr);
    ASSERT_NE(processing(), nullptr);
    ASSERT_NE(images(), nullptr);
    FinalPreviews seen(*processing());
    int refreshesAfter = 0;
    QObject scope;
    QObject::connect(images(), &ui::image::ImageContainerUIController::imagePreprocessed, &scope,
                     [&] { seen.prepared = true; });
    QObject::connect(&refreshTimer(), &DelayTimer::timeout, &scope,
                     [&] { refreshesAfter += seen.prepared ? 1 : 0; });

    open(photo("2400x1600"));
    // The navigator's update once the image is prepared has refreshed (or
    // found nothing to refresh), and what that asked for has run.
    ASSERT_TRUE(waitFor([&] { return refreshesAfter > 0 && !refreshTimer().isActive(); }, 60000));
    ASSERT_TRUE(seen.engineIdle());

    EXPECT_GE(seen.outputs + seen.outputsAfter, 1) << "the output at the window's view";
    EXPECT_GE(seen.inputs + seen.inputsAfter, 1) << "the input at the window's view";
    // The render that completed the loading is announced just after the
    // preparation; the view is the same, so nothing else follows it.
    EXPECT_LE(seen.outputsAfter + seen.inputsAfter, 1)
        << seen.outputsAfter << " output and " << seen.inputsAfter << " input previews after the preparation";

    const std::int32_t openedAt = seen.lastOutputScale;
    const int outputsBefore = seen.outputsAfter;
    const int inputsBefore = seen.inputsAfter;
    zoom->zoomUI(Level::ORIGINAL);
    EXPECT_TRUE(waitFor([&] { return seen.outputsAfter > outputsBefore && seen.lastOutputScale != openedAt; }, 120000))
        << "the output at 100 %";
    EXPECT_TRUE(waitFor([&] { return seen.inputsAfter > inputsBefore && seen.lastInputScale != openedAt; }, 120000))
        << "the input at 100 %";
}

} // namespace
} // namespace colorlumo_test
