// One named slider of the filter at a stack position: read, written through
// the stack's edit path or restored silently; the first section that holds
// the name wins; a position without filter warns.
#include "ControllerFixture.h"

#include "DynamicFilterAccessor.h"

#include <testsupport/QtMessageCapture.h>

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace colorlumo_test {
namespace {

namespace accessor = ui::filter::dynamicFilterAccessor;

// The opacity slider in percent: 30 written here reads back as 0.3 from getFilterOpacity.
const QString kBaseFill = QStringLiteral("baseFill");
// Has to match the accessor's warning word for word. If the wording drifted apart, the checks for
// one warning would fail, but the check for none would pass without proving anything.
constexpr const char* kNoFilter = "There is no active Filter model currently set.";

class AccessorTest : public ControllerTest {
protected:
    // Counts the captured warnings that contain kNoFilter, so unrelated Qt output during a test
    // does not disturb the number.
    int warnings(const testsupport::QtMessageCapture& messages) const
    {
        int count = 0;
        for (const auto& [type, line] : messages.messages())
            count += type == QtWarningMsg && line.contains(QLatin1String(kNoFilter)) ? 1 : 0;
        return count;
    }
};

TEST_F(AccessorTest, ReadsAndWritesTheFilterAtItsPositionOnly)
{
    // Both filters have a baseFill slider, so a write that reached the wrong position would show
    // as a changed value at the other one.
    stackFilters({"Sunlight", "BrillianceWarmth"});
    stack->setActiveFilterIndex(0);
    EXPECT_FLOAT_EQ(accessor::getFilterSliderValue(*stack, kBaseFill, 0), 100);
    EXPECT_TRUE(accessor::setFilterSliderValue(*stack, QStringLiteral("warmth"), 0, 45));
    EXPECT_FLOAT_EQ(accessor::getFilterSliderValue(*stack, QStringLiteral("warmth"), 0), 45);

    EXPECT_TRUE(accessor::setFilterSliderValue(*stack, kBaseFill, 1, 30));
    EXPECT_FLOAT_EQ(accessor::getFilterSliderValue(*stack, kBaseFill, 1), 30);
    EXPECT_FLOAT_EQ(accessor::getFilterSliderValue(*stack, kBaseFill, 0), 100);
    EXPECT_DOUBLE_EQ(stack->getFilterOpacity(1), 0.3);

    // A restore changes the value and nothing else: no pending edit, the active filter stays.
    stack->setActiveFilterIndex(0);
    // The command is opened for position 0 while the restore below goes to position 1, so a
    // restore that made its own filter active would be seen in activeFilterIndex.
    stack->createDynamicFilterParameterHistoryCommand(0, QStringLiteral("%"), QStringLiteral("Sunlight"));
    EXPECT_TRUE(accessor::restoreFilterSliderValue(*stack, kBaseFill, 1, 60));
    EXPECT_FLOAT_EQ(accessor::getFilterSliderValue(*stack, kBaseFill, 1), 60);
    EXPECT_EQ(stack->activeFilterIndex(), 0);
    stack->dropHistoryCommand();

    // The capture covers the unknown name only. With a filter at the position, a missing slider
    // reads as 0 and refuses the write, both without the warning.
    testsupport::QtMessageCapture messages;
    EXPECT_FLOAT_EQ(accessor::getFilterSliderValue(*stack, QStringLiteral("missing"), 0), 0);
    EXPECT_FALSE(accessor::setFilterSliderValue(*stack, QStringLiteral("missing"), 0, 5));
    EXPECT_EQ(warnings(messages), 0);
}

TEST_F(AccessorTest, APositionWithoutFilterWarnsOnceAndGivesNothing)
{
    stackFilters({"Sunlight"});
    // One past the end of a stack of one filter, and one before its start.
    for (const int position : {1, -1}) {
        // A new capture for each position starts the count at zero. The count is taken straight
        // after the read, so whether the write and restore calls warn as well is left unchecked.
        testsupport::QtMessageCapture messages;
        EXPECT_FLOAT_EQ(accessor::getFilterSliderValue(*stack, kBaseFill, position), 0);
        EXPECT_EQ(warnings(messages), 1) << position;
        EXPECT_FALSE(accessor::setFilterSliderValue(*stack, kBaseFill, position, 5));
        EXPECT_FALSE(accessor::restoreFilterSliderValue(*stack, kBaseFill, position, 5));
        EXPECT_TRUE(accessor::getSectionsForSpecifiedModelByUIType(*stack, position, "Sliders").isEmpty());
    }
}

TEST_F(AccessorTest, TheFirstSectionHoldingTheNameWins)
{
    // Sunlight with a second opacity section in front of its own.
    ::common::db::filter::BasicInfo info = *filters->findBasicInfo(QStringLiteral("Sunlight"));
    // Qt's JSON classes are values: items and scheme are copies, so the changed array has to be
    // put back into scheme and scheme into info before the click. The entry in the filter database
    // keeps its own scheme.
    QJsonObject scheme = info.scheme;
    QJsonArray items = scheme.value("items").toArray();
    items.insert(0, items.at(opacitySectionOf(items)));
    scheme.insert("items", items);
    info.scheme = scheme;
    stack->filterButtonClicked(info);
    // Sunlight's two slider sections and the inserted copy.
    ASSERT_EQ(accessor::getSectionsForSpecifiedModelByUIType(*stack, 0, "Sliders").size(), 3);

    EXPECT_TRUE(accessor::setFilterSliderValue(*stack, kBaseFill, 0, 20));
    EXPECT_FLOAT_EQ(accessor::getFilterSliderValue(*stack, kBaseFill, 0), 20);
    const QList<QModelIndex> sections = accessor::getSectionsForSpecifiedModelByUIType(*stack, 0, "Sliders");
    // The same role number serves two levels: on a section it gives the model of its sliders as a
    // QObject, on a slider its value. Row 0 is read, so baseFill has to be the first slider of its
    // section.
    const auto valueIn = [](const QModelIndex& section) {
        auto* items = qobject_cast<QAbstractItemModel*>(section.data(Qt::UserRole + 2).value<QObject*>());
        return items->index(0, 0).data(Qt::UserRole + 2).toFloat();
    };
    // The write of 20 reached the copy in front, and the filter's own opacity section, last in the
    // list, still holds 100.
    EXPECT_FLOAT_EQ(valueIn(sections.front()), 20);
    EXPECT_FLOAT_EQ(valueIn(sections.back()), 100);
}

} // namespace
} // namespace colorlumo_test
