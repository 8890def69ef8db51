// A person's way through the colour-filter application in its own main
// window, over the real application controller with this application's
// factory, the engine stand-in and a generated photograph: two filters from
// the list, a warmer first filter, both opacities, a control point that
// confines the second filter to the sky, undo and redo, a non-destructive
// TIFF saved and opened again.
#include "ColorApplication.h"
#include "CorrectionController.h"
#include "LocalAdjustmentsController.h"
#include "RightPanelFixture.h"

#include "history/HistoryCommandController.h"
#include "DynamicFilterAccessor.h"

#include <testsupport/ImageDifference.h>

#include <QImage>
#include <gtest/gtest.h>

namespace colorlumo_test {
namespace {

using rightpanel_test::findItem;
using rightpanel_test::waitFor;
using testsupport::largestDifference;
namespace accessor = ui::filter::dynamicFilterAccessor;

const QString kBaseFill = QStringLiteral("baseFill");

// Mean of red minus blue over a square of the image around a normalized point.
double warmthAt(const QImage& image, QPointF at, int half = 6)
{
    const int cx = static_cast<int>(at.x() * image.width()), cy = static_cast<int>(at.y() * image.height());
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, cy - half); y < std::min(image.height(), cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(image.width(), cx + half); ++x, ++n) {
            const QRgb p = image.pixel(x, y);
            sum += qRed(p) - qBlue(p);
        }
    return n ? sum / n : 0;
}

class UserPathTest : public rightpanel_test::RightPanelFixture {
protected:
    UserPathTest()
        : RightPanelFixture(ui::common::ApplicationConfiguration::ColorLumo,
                            std::make_shared<color::UiControllerFactory>())
    {
    }

    // One slider gesture of the filter at that position, as its slider makes it.
    void slide(int position, const QString& name, float value)
    {
        stack->createDynamicFilterParameterHistoryCommand(position, QStringLiteral("%"), stack->getFilterName(position));
        ASSERT_TRUE(accessor::setFilterSliderValue(*stack, name, position, value));
        stack->storeHistoryCommand();
    }
    // The next output the engine renders, once the pending update has run.
    QImage nextOutput(const QString& after)
    {
        EXPECT_TRUE(waitForOutputAfter(after));
        return served(provider->output());
    }
    ui::color::LocalAdjustmentsController* las() const
    {
        return dynamic_cast<ui::color::LocalAdjustmentsController*>(corrections->localAdjustmentsController());
    }
};

TEST_F(UserPathTest, FiltersOpacitiesAndAPointOfTheSecondFilterSurviveASavedFile)
{
    ASSERT_NE(dynamic_cast<ui::color::CorrectionController*>(corrections), nullptr);
    openPanel();
    const QPointF sky(0.5, 0.12), ground(0.5, 0.88);

    // 1. Two filters from the list.
    QString url = provider->output();
    addFilters({QStringLiteral("BrillianceWarmth"), QStringLiteral("Sunlight")});
    QImage shown = nextOutput(url);
    EXPECT_EQ(stackOrder(), (QStringList{"BrillianceWarmth", "Sunlight"}));

    // 2. A warmer first filter.
    const double before = warmthAt(shown, ground, 40);
    url = provider->output();
    slide(0, QStringLiteral("warmth"), 100);
    shown = nextOutput(url);
    EXPECT_GT(warmthAt(shown, ground, 40), before + 1);

    // 3. The opacities.
    url = provider->output();
    slide(0, kBaseFill, 50);
    slide(1, kBaseFill, 0);
    const QImage withoutSecond = nextOutput(url);

    // 4. A point of the second filter on the sky, placed with that filter's
    // add button and a click on the photograph: the second filter shows only there.
    QQuickItem* add = nullptr;
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* manager = findItem(section(1), QStringLiteral("newLocalAdjustmentsLoader"));
        add = manager ? findItem(manager, QStringLiteral("AddEllipseCP")) : nullptr;
        return add != nullptr;
    }));
    bringIntoView(add);
    click(add);
    ASSERT_TRUE(waitFor([&] {
        return stack->activeFilterIndex() == 1 && las()->addingLocalAdjustment() == ui::controlPoint::EllipticalPoint;
    }));
    url = provider->output();
    const QQuickItem* image = outputImage();
    clickAt(image->mapToScene({sky.x() * image->width(), sky.y() * image->height()}));
    ASSERT_TRUE(waitFor([&] { return las()->localAdjustmentsCount() == 1; }));
    EXPECT_EQ(stack->indexOfFilterUniqueId(las()->getLocalAdjustments().front().filterId), 1);
    const QImage withPoint = nextOutput(url);
    EXPECT_GT(std::abs(warmthAt(withPoint, sky) - warmthAt(withoutSecond, sky)), 1.0);
    EXPECT_LT(std::abs(warmthAt(withPoint, ground) - warmthAt(withoutSecond, ground)), 0.5);

    // 5. Undo and redo, twice: the redone point is one step again, which the
    // next undo takes away, and neither records a step of its own.
    auto* history = qobject_cast<ui::history::HistoryCommandController*>(contextObject("HistoryCommandController"));
    ASSERT_NE(history, nullptr);
    const QUndoStack& steps = *history->getCurrentStackInfo().stack;
    const int count = steps.count(), current = steps.index();
    QImage saved;
    for (int round = 0; round < 2; ++round) {
        url = provider->output();
        history->undo();
        EXPECT_TRUE(waitFor([&] { return las()->localAdjustmentsCount() == 0; })) << round;
        EXPECT_LE(largestDifference(nextOutput(url), withoutSecond), 1) << round;
        url = provider->output();
        history->redo();
        EXPECT_TRUE(waitFor([&] { return las()->localAdjustmentsCount() == 1; })) << round;
        saved = nextOutput(url);
        EXPECT_LE(largestDifference(saved, withPoint), 1) << round;
        EXPECT_EQ(steps.count(), count) << round;
        EXPECT_EQ(steps.index(), current) << round;
    }

    // 6. A non-destructive TIFF.
    const std::filesystem::path file = folder / "edited-nondestructive.tif";
    ASSERT_TRUE(saveNonDestructive(file));

    // 7. Opened again: the point is the second filter's, the opacities are back, the render is the saved one.
    open(file);
    ASSERT_TRUE(waitFor([&] { return stack->filtersCount() == 2 && las() && las()->localAdjustmentsCount() == 1; }));
    const auto read = las()->getLocalAdjustments();
    EXPECT_EQ(stack->indexOfFilterUniqueId(read.front().filterId), 1);
    EXPECT_FLOAT_EQ(accessor::getFilterSliderValue(*stack, kBaseFill, 0), 50);
    EXPECT_FLOAT_EQ(accessor::getFilterSliderValue(*stack, kBaseFill, 1), 0);
    // The second filter, active as when it was saved, lists its point in its manager.
    EXPECT_EQ(stack->activeFilterIndex(), 1);
    EXPECT_TRUE(waitFor([&] {
        QQuickItem* manager = findItem(section(1), QStringLiteral("newLocalAdjustmentsLoader"));
        QQuickItem* list = manager ? findItem(manager, QStringLiteral("CPList")) : nullptr;
        return list && list->property("count").toInt() == 1;
    }));
    EXPECT_TRUE(waitFor([&] { return largestDifference(served(provider->output()), saved) <= 1; }))
        << largestDifference(served(provider->output()), saved);
}

} // namespace
} // namespace colorlumo_test
