// Stored colour-filter corrections read back: every control point returns to
// the filter whose element holds it, the background opacity of element k to
// the filter at stack position k, without a step, an engine request or a
// change of the active filter; an element whose id is no number keeps its
// points and sets no opacity.
#include "ControllerFixture.h"

#include "dynamicFilters/FilterModel.h"
#include "DynamicFilterAccessor.h"

#include <testsupport/QtMessageCapture.h>

#include <QUndoStack>
#include <gtest/gtest.h>

namespace colorlumo_test {
namespace {

using vel::Json;
namespace accessor = ui::filter::dynamicFilterAccessor;

const QString kBaseFill = QStringLiteral("baseFill");

class RoundTripTest : public ControllerTest {
protected:
    float opacity(int position) const { return accessor::getFilterSliderValue(*stack, kBaseFill, position); }
    int steps() const { return services->history->getCurrentStackInfo().stack->count(); }
    void apply(const Json& stored)
    {
        owner->applyCorrections(vel::ValueFromJson(stored.dump()).AsDictionary(), nullptr, false);
    }
    // The filter each read point belongs to, as a stack position.
    std::map<int, int> owners(ui::color::LocalAdjustmentsController* controller) const
    {
        std::map<int, int> result;
        for (const auto& la : controller->getLocalAdjustments())
            result[la.id] = stack->indexOfFilterUniqueId(la.filterId);
        return result;
    }
};

TEST_F(RoundTripTest, EachPointAndOpacityReturnsToItsOwnFilter)
{
    stackFilters({"BrillianceWarmth", "Sunlight"});
    setOpacity(0, 50);
    setOpacity(1, 0);
    stack->setActiveFilterIndex(1);
    const int second = addPoint({0.5, 0.2});
    const int classicPoint = addPoint({0.4, 0.4}, classic());
    stack->setActiveFilterIndex(0);
    const int first = addPoint({0.8, 0.8});
    Json stored = corrections(2, 0);
    // The filters' own values are not what restores the opacities here:
    // the blend elements are.
    stored["ColorLumoParams"][0]["BrillianceWarmth"]["baseFill"] = 1.0;
    stored["ColorLumoParams"][1]["Sunlight"]["baseFill"] = 1.0;

    // Another session: the stack holds new filters with new unique ids.
    stack->reset();
    const int before = steps();
    apply(stored);
    ASSERT_EQ(stack->filtersCount(), 2);
    EXPECT_NE(uid(0), stored["LocalParametersV2"][0]["Id"].get<std::string>());
    EXPECT_EQ(owners(advanced()), (std::map<int, int>{{first, 0}, {second, 1}}));
    EXPECT_EQ(owners(classic()), (std::map<int, int>{{classicPoint, 1}}));
    EXPECT_FLOAT_EQ(opacity(0), 50);
    EXPECT_FLOAT_EQ(opacity(1), 0);
    EXPECT_EQ(stack->activeFilterIndex(), 0);
    EXPECT_EQ(steps(), before);
    EXPECT_FALSE(stack->hasPendingHistoryCommand());

    // Written again, the same elements with the new ids.
    const Json again = corrections(2, 0);
    ASSERT_EQ(again["LocalParametersV2"].size(), 2u);
    EXPECT_EQ(again["LocalParametersV2"][1]["Id"], uid(1));
    EXPECT_EQ(again["LocalParametersV2"][1]["Geometry"].size(), 2u);
    EXPECT_DOUBLE_EQ(again["LocalParametersV2"][0]["Geometry"][0]["MaskValue"].get<double>(), 0.5);
}

TEST_F(RoundTripTest, AnElementWhoseIdIsNoNumberKeepsItsPointsAndSetsNoOpacity)
{
    stackFilters({"BrillianceWarmth", "Sunlight"});
    stack->setActiveFilterIndex(0);
    const int point = addPoint({0.5, 0.5});
    Json stored = corrections(1, 0);
    stack->reset();
    stored["LocalParametersV2"][0]["Id"] = "abc";
    stored["LocalParametersV2"][0]["Geometry"][0]["MaskValue"] = 0.1;

    testsupport::QtMessageCapture messages;
    apply(stored);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "ElementId is not a number. Exception handled: "));
    EXPECT_EQ(owners(advanced()), (std::map<int, int>{{point, 0}}));
    // The filter keeps its own stored value (its first point made it transparent), not the element's 10.
    EXPECT_FLOAT_EQ(opacity(0), 0);
}

} // namespace
} // namespace colorlumo_test
