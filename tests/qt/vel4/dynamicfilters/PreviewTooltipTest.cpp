// The preview tooltip announces only what changed.
#include "image/PreviewTooltipController.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace dynamicfilters_test {
namespace {

using ui::image::PreviewTooltipController;

TEST(PreviewTooltip, AnnouncesOnlyWhatChanged)
{
    PreviewTooltipController tooltip;
    // Both signals write to one list, so their order is checked too: the text is announced before
    // the tooltip appears.
    std::vector<std::string> events;
    QObject::connect(&tooltip, &PreviewTooltipController::textChanged, [&events] { events.push_back("text"); });
    QObject::connect(&tooltip, &PreviewTooltipController::visibleChanged, [&events] { events.push_back("visible"); });
    struct Step {
        const char* show; // null: hide
        std::vector<std::string> events;
    };
    // The steps build on each other. Hiding keeps the text, so showing "B" again announces only
    // the visibility. The last step shows an empty text, which is not the same as hiding: the
    // tooltip stays visible.
    for (const Step& step : {
             Step{"A", {"text", "visible"}},
             Step{"A", {}},
             Step{"B", {"text"}},
             Step{nullptr, {"visible"}},
             Step{nullptr, {}},
             Step{"B", {"visible"}},
             Step{"", {"text"}},
         }) {
        // Without this the events of earlier steps would be compared again.
        events.clear();
        if (step.show)
            tooltip.showTooltip(QString::fromUtf8(step.show));
        else
            tooltip.hideTooltip();
        EXPECT_EQ(events, step.events) << (step.show ? step.show : "hide");
        EXPECT_EQ(tooltip.visible(), step.show != nullptr);
    }
    EXPECT_EQ(tooltip.text(), "");
}

} // namespace
} // namespace dynamicfilters_test
