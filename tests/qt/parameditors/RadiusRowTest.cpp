// The picker radius row of the colour editors: its dropper and its slider
// arm the editor's picker on the preview, and the radius it reports is a
// whole number of pixels from 1 to 50 whose double-click default is the
// radius it started with.
#include "EditorsFixture.h"

#include <QTest>
#include <cmath>
#include <memory>

namespace parameditors_test {
namespace {

const QByteArray kRow = R"(
    // The preview's tool as the row sets it.
    property QtObject previewSection: QtObject { property var controller: null }
    property var reported: []
    ColorPickerSlider {
        objectName: "radiusRow"
        x: 10; y: 40; width: 320
        controller: ColorPickerFactory.create()
        radius: 7
        onChangeRadius: value => { reported.push(value); radius = value }
    }
    Item { NumberAnimation on x { from: 0; to: 1; duration: 1000; loops: Animation.Infinite } }
)";

class RadiusRowTest : public EditorsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openPhotograph());
        clock = std::make_unique<VirtualClock>();
        shown = scene(kRow, 400, 160);
        ASSERT_TRUE(activate(shown));
        row = item("radiusRow");
        ASSERT_NE(row, nullptr);
        picker = row->property("controller").value<QObject*>();
        ASSERT_NE(picker, nullptr);
    }
    QObject* previewTool() const
    {
        return window->property("previewSection").value<QObject*>()->property("controller").value<QObject*>();
    }
    QQuickItem* handle() const
    {
        return item("Radius_Slider")->property("handle").value<QQuickItem*>();
    }
    QVariantList reported() const { return window->property("reported").toList(); }
    int radius() const { return row->property("radius").toInt(); }

    std::unique_ptr<VirtualClock> clock;
    QQuickItem* row = nullptr;
    QObject* picker = nullptr;
};

TEST_F(RadiusRowTest, TheDropperAndTheSliderArmThePickerOnThePreview)
{
    QQuickItem* dropper = item("ColorPickerDropper");
    ASSERT_NE(dropper, nullptr);
    QTest::mouseClick(shown, Qt::LeftButton, {}, centreOf(dropper));
    EXPECT_EQ(previewTool(), picker);
    // Taken off the preview, the tool is armed again by a touch on the slider.
    window->property("previewSection").value<QObject*>()->setProperty("controller", QVariant());
    QTest::mouseClick(shown, Qt::LeftButton, {}, centreOf(handle()));
    clock->advanceBy(400);
    EXPECT_EQ(previewTool(), picker) << "a touch on the radius arms the picker too";
}

TEST_F(RadiusRowTest, TheRadiusIsAWholeNumberFrom1To50AndResetsToItsFirstValue)
{
    QQuickItem* slider = item("ColorPickerRadiusSlider");
    EXPECT_EQ(slider->property("sliderMinValue").toInt(), 1);
    EXPECT_EQ(slider->property("sliderMaxValue").toInt(), 50);
    const struct {
        const char* what;
        int by;
        int expected;
    } drags[] = {{"far beyond the right end", 600, 50}, {"far beyond the left end", -600, 1}};
    for (const auto& d : drags) {
        SCOPED_TRACE(d.what);
        drag(centreOf(handle()), centreOf(handle()) + QPoint(d.by, 0));
        clock->advanceBy(400);
        ASSERT_FALSE(reported().isEmpty());
        for (const QVariant& value : reported()) {
            EXPECT_EQ(value.toDouble(), std::trunc(value.toDouble())) << "whole pixels";
            EXPECT_GE(value.toInt(), 1);
            EXPECT_LE(value.toInt(), 50);
        }
        EXPECT_EQ(reported().last().toInt(), d.expected);
        EXPECT_EQ(radius(), d.expected);
    }
    // The default is the radius at the start, not the one it has now.
    drag(centreOf(handle()), centreOf(handle()) + QPoint(60, 0));
    clock->advanceBy(400);
    ASSERT_NE(radius(), 7);
    QTest::mouseDClick(shown, Qt::LeftButton, {}, centreOf(handle()));
    clock->advanceBy(400);
    EXPECT_EQ(radius(), 7);
    EXPECT_EQ(reported().last().toInt(), 7);
}

} // namespace
} // namespace parameditors_test
