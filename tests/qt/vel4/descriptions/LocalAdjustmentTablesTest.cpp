// Local-adjustment naming, the luminosity mask's refresh list and the zones
// of its editor.
#include <controlPoint/AdjustmentNaming.h>
#include <controlPoint/LuminosityMaskPresetsController.h>
#include <interfaces/LocalAdjustmentType.h>

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace {

using namespace ui::controlPoint;

TEST(AdjustmentNames, EachKindCountsOnItsOwn)
{
    AdjustmentNameCounters names;
    const struct {
        int kind;
        const char* name;
    } steps[] = {{PositivePoint, "Control Point 1"},   {PositivePoint, "Control Point 2"},
                 {PositiveLine, "Control Line 1"},     {PositivePoint, "Control Point 3"},
                 {EllipticalPoint, "Control Point 1"}, {AxialLine, "Control Line 1"},
                 {PositiveLine, "Control Line 2"},     {PositivePolygon, "Control Polygon 1"},
                 {LuminosityMask, "Luminosity Mask 1"}};
    for (const auto& step : steps)
        EXPECT_EQ(names.nextName(step.kind), step.name) << step.kind;
    names.reset();
    EXPECT_EQ(names.nextName(PositivePoint), "Control Point 1");
    EXPECT_EQ(kFirstAdjustmentNumbers.size(), 6u);
    EXPECT_EQ(kFirstAdjustmentNumbers.count(NeutralPoint), 0u);
}

TEST(AdjustmentNames, AKnownNameRaisesItsKindsNextNumber)
{
    const struct {
        const char* seen;
        const char* next;
    } cases[] = {
        {"Control Point 7", "Control Point 8"},
        {"Control Point 0", "Control Point 1"},
        {"Control Line 9", "Control Point 1"},
        {"Control Point x", "Control Point 1"},
        {"Control Point 2147483646", "Control Point 2147483647"},
        // The counter saturates instead of overflowing.
        {"Control Point 2147483647", "Control Point 2147483647"},
        {"Control Point 2147483648", "Control Point 1"},
        {"Control Point +3", "Control Point 1"},
    };
    for (const auto& c : cases) {
        AdjustmentNameCounters names;
        names.noteName(PositivePoint, c.seen);
        EXPECT_EQ(names.nextName(PositivePoint), c.next) << c.seen;
    }
    AdjustmentNameCounters names;
    names.noteName(PositivePoint, "Control Point 5");
    names.noteName(PositivePoint, "Control Point 2");
    EXPECT_EQ(names.nextName(PositivePoint), "Control Point 6");
}

TEST(LuminosityMaskRefresh, CopiesTheRangeParametersTheMaskHoldsInOrder)
{
    EXPECT_EQ(kLuminosityMaskRangeParameters, (QStringList{"FadeInStart", "FadeInEnd", "FadeOutStart", "FadeOutEnd"}));
    const std::map<QString, double> mask{{"FadeOutEnd", 0.9}, {"FadeInStart", 0.1}, {"FadeOutStart", 0.7}, {"GrayLevel", 0.5}};
    const auto values = luminosityMaskRangeValues([&](const QString& name) -> std::optional<double> {
        const auto found = mask.find(name);
        return found == mask.end() ? std::nullopt : std::optional<double>(found->second);
    });
    const std::vector<std::pair<QString, double>> expected{{"FadeInStart", 0.1}, {"FadeOutStart", 0.7}, {"FadeOutEnd", 0.9}};
    EXPECT_EQ(values, expected);
}

QVariantList levels(int a, int b, int c, int d)
{
    return {a, b, c, d};
}

TEST(LuminosityMaskZones, ClicksSelectARunOfZones)
{
    const int shift = Qt::ShiftModifier;
    const struct {
        std::vector<std::pair<int, int>> clicks; // (modifiers, zone)
        int first, last;
        QVariantList params;
    } cases[] = {
        {{{0, 4}, {shift, 7}}, 4, 7, levels(53, 93, 185, 225)},
        {{{0, 7}, {shift, 4}}, 4, 7, levels(53, 93, 185, 225)},
        {{{0, 3}, {shift, 7}, {shift, 5}}, 5, 5, levels(76, 116, 140, 180)},
        {{{0, 3}, {shift, 6}, {shift, 1}}, 1, 6, levels(0, 24, 162, 202)},
        {{{shift, 2}}, 2, 2, levels(7, 47, 69, 109)},
        {{{0, 9}, {shift, 10}}, 9, 10, levels(170, 210, 255, 255)},
    };
    for (const auto& c : cases) {
        LuminosityMaskPresetsController controller;
        QSignalSpy changed(&controller, &LuminosityMaskPresetsController::rangeIndicesChanged);
        for (const auto& [modifiers, zone] : c.clicks)
            controller.handleMouse(modifiers, zone);
        EXPECT_EQ(changed.count(), static_cast<int>(c.clicks.size()));
        EXPECT_EQ(controller.rangeIndex1(), c.first);
        EXPECT_EQ(controller.rangeIndex2(), c.last);
        EXPECT_EQ(controller.calculateMaskParams(), c.params);
    }
}

TEST(LuminosityMaskZones, TheMasksLevelsSelectTheZonesTheyMatch)
{
    const struct {
        double a, b, c, d;
        int first, last;
    } cases[] = {
        {0, 0, 23, 63, 0, 0},   {0, 0, 92, 132, 0, 3},  {0, 24, 92, 132, 1, 3},   {193, 233, 255, 255, 10, 10},
        {7, 47, 63, 23, -1, -1}, {22.9, 0, 23, 63, -1, -1}, {1, 2, 3, 4, -1, -1}, {23.0, 63.0, 0, 0, -1, -1},
    };
    for (const auto& c : cases) {
        LuminosityMaskPresetsController controller;
        controller.handleMouse(0, 5);
        QSignalSpy changed(&controller, &LuminosityMaskPresetsController::rangeIndicesChanged);
        controller.selectRangeIndexesFromValue(c.a, c.b, c.c, c.d);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(controller.rangeIndex1(), c.first) << c.a << " " << c.b << " " << c.c << " " << c.d;
        EXPECT_EQ(controller.rangeIndex2(), c.last) << c.a << " " << c.b << " " << c.c << " " << c.d;
    }
}

TEST(LuminosityMaskZones, ResetWritesAndIndicesOutsideTheTable)
{
    LuminosityMaskPresetsController controller;
    controller.handleMouse(0, 3);
    controller.resetRange();
    EXPECT_TRUE(controller.calculateMaskParams().isEmpty());
    QSignalSpy changed(&controller, &LuminosityMaskPresetsController::rangeIndicesChanged);
    controller.setRangeIndex1(-1);
    EXPECT_EQ(changed.count(), 0);
    // QML may write any index; a run reaching outside the table has no range.
    controller.setRangeIndex1(2);
    controller.setRangeIndex2(11);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(controller.calculateMaskParams().isEmpty());
    controller.setRangeIndex2(std::numeric_limits<int>::max());
    EXPECT_TRUE(controller.calculateMaskParams().isEmpty());
    // Written the wrong way round, the run still reads lowest to highest.
    controller.setRangeIndex1(6);
    controller.setRangeIndex2(3);
    EXPECT_EQ(controller.calculateMaskParams(), levels(30, 70, 162, 202));
    // A Shift-click left of the first index written moves that index only.
    controller.handleMouse(Qt::ShiftModifier, 4);
    EXPECT_EQ(controller.rangeIndex1(), 4);
    EXPECT_EQ(controller.rangeIndex2(), 3);
    EXPECT_EQ(controller.calculateMaskParams(), levels(30, 70, 115, 155));
}

TEST(LuminosityMaskZones, TheModelShowsTheTable)
{
    LuminosityMaskPresetsController controller;
    LuminosityMaskPresetsModel& model = *controller.model();
    ASSERT_EQ(model.rowCount(), 11);
    EXPECT_EQ(model.roleNames().value(257), "value");
    EXPECT_EQ(model.roleNames().value(260), "borderColor");
    const struct {
        int row;
        QVariantList value;
        QColor background, label, border;
    } rows[] = {
        {0, levels(0, 0, 23, 63), QColor(11, 11, 11), Qt::white, Qt::white},
        {5, levels(76, 116, 140, 180), QColor(128, 128, 128), Qt::white, Qt::white},
        {6, levels(101, 141, 162, 202), QColor(151, 151, 151), QColor(35, 35, 35), Qt::white},
        {9, levels(170, 210, 232, 255), QColor(221, 221, 221), QColor(35, 35, 35), QColor(151, 151, 151)},
        {10, levels(193, 233, 255, 255), QColor(255, 255, 255), QColor(35, 35, 35), QColor(151, 151, 151)},
    };
    for (const auto& r : rows) {
        const QModelIndex index = model.index(r.row, 0);
        EXPECT_EQ(model.data(index, 257).toList(), r.value) << r.row;
        EXPECT_EQ(model.data(index, 258).value<QColor>(), r.background) << r.row;
        EXPECT_EQ(model.data(index, 259).value<QColor>(), r.label) << r.row;
        EXPECT_EQ(model.data(index, 260).value<QColor>(), r.border) << r.row;
    }
    EXPECT_FALSE(model.data(model.index(0, 0), 261).isValid());
    EXPECT_FALSE(model.data(model.index(11, 0), 257).isValid());
}

} // namespace
