// The tables of the editors: the HSL editor's description and slider bars,
// the labels of decoration undo rows and the white-balance ranges.
#include "DescriptionFixtures.h"

#include <filter/hsl/HslDescription.h>
#include <decoration/DecorationHistoryLabels.h>
#include <filter/whiteBalance/WhiteBalanceRange.h>
#include <testsupport/QtMessageCapture.h>

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using descriptions_test::parse;

const char* kHsl = R"({
    "HSLColoredSliders":{"parameters":[{"name":"hue","engineValueRange":[-100,100]},{"name":"sat","engineValueRange":[-100,100]},
                                       {"name":"lum","engineValueRange":[-100,100]},{"name":"extra","backgroundImage":"keep.svg","engineValueRange":[0,1]}]},
    "HSLMainSliders":{"EnablePallete":"HSLActive","parameters":[{"name":"master","backgroundImage":"main.svg","engineValueRange":[0,1]}]},
    "HSLChannels":{"parameters":[{"color":"#ff0000","Fade":{"from":330,"to":30}},{"color":"#00ff00","Fade":{}},{"color":"#808080"}]}})";

TEST(HslDescription, ColouredChannelsGetTheBarsOfTheirColour)
{
    const auto hsl = ui::HslDescription::read(parse(kHsl));
    ASSERT_TRUE(hsl);
    EXPECT_EQ(hsl->enablePallete, QString("HSLActive"));
    ASSERT_EQ(hsl->channels.size(), 3u);
    const auto& red = hsl->channels[0];
    ASSERT_TRUE(red.fade);
    EXPECT_EQ(red.fade->value("from").toInt(), 330);
    ASSERT_EQ(red.sliders.size(), 4u);
    EXPECT_EQ(red.sliders[0].backgroundImage, "image://hslSliderImageProvider/Hue#0");
    EXPECT_EQ(red.sliders[1].backgroundImage, "image://hslSliderImageProvider/Saturation#ff0000");
    EXPECT_EQ(red.sliders[2].backgroundImage, "image://hslSliderImageProvider/Luminance#ff0000");
    EXPECT_EQ(red.sliders[3].backgroundImage, "qrc:/app/res/images/keep.svg");
    EXPECT_EQ(hsl->channels[1].sliders[0].backgroundImage, "image://hslSliderImageProvider/Hue#120");
    // A channel without a hue range shows the main sliders as described.
    const auto& grey = hsl->channels[2];
    EXPECT_FALSE(grey.fade);
    ASSERT_EQ(grey.sliders.size(), 1u);
    EXPECT_EQ(grey.sliders[0].backgroundImage, "qrc:/app/res/images/main.svg");
    // The described coloured sliders themselves keep their own images.
    EXPECT_TRUE(hsl->coloredSliders[0].backgroundImage.isEmpty());
}

TEST(HslDescription, ABarsColourFollowsTheCentreOfAHueRange)
{
    const struct {
        int hue;
        QStringList images;
    } cases[] = {
        {0, {"image://hslSliderImageProvider/Hue#0", "image://hslSliderImageProvider/Saturation#fe0000",
             "image://hslSliderImageProvider/Luminance#fe0000"}},
        {240, {"image://hslSliderImageProvider/Hue#240", "image://hslSliderImageProvider/Saturation#0000fe",
               "image://hslSliderImageProvider/Luminance#0000fe"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::hslSliderImages(c.hue), c.images) << c.hue;
}

TEST(HslDescription, ADescriptionLackingAPartIsRefused)
{
    for (const char* missing : {"HSLChannels", "HSLColoredSliders", "HSLMainSliders"}) {
        QJsonObject description = parse(kHsl);
        description.remove(missing);
        testsupport::QtMessageCapture capture;
        EXPECT_FALSE(ui::HslDescription::read(description)) << missing;
        EXPECT_TRUE(capture.contains(QtCriticalMsg, "Cannot parse HSL params fron JSON")) << missing;
    }
}

TEST(DecorationHistoryLabels, LabelsUnitsAndNames)
{
    using ui::filter::decoration::decorationHistoryLabel;
    using ui::filter::decoration::kDecorationHistoryLabels;
    EXPECT_EQ(kDecorationHistoryLabels.size(), 32u);
    EXPECT_EQ(kDecorationHistoryLabels.count(76), 0u);
    EXPECT_EQ(kDecorationHistoryLabels.count(88), 0u);
    const struct {
        int id;
        const char* name;
        const char* label;
        const char* unit;
    } cases[] = {
        {59, "", "Protect Center", "%"},
        {59, "Protect", "Protect", "%"},
        {-1, "", "", ""},
        {61, "", "Rotation", "\u00B0"},
        {73, "", "Position Subimage", ""},
        {90, "", "Reset Angle/Strength Blur Point", "%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decorationHistoryLabel(c.id, c.name), std::make_pair(QString(c.label), QString::fromUtf8(c.unit)))
            << c.id << " " << c.name;
    // No decoration passes an id without a row; one that did gets a plain row.
    testsupport::QtMessageCapture capture;
    EXPECT_EQ(decorationHistoryLabel(88, "Picked"), std::make_pair(QString("Picked"), QString()));
    EXPECT_TRUE(capture.contains(QtWarningMsg, "88"));
}

TEST(WhiteBalanceRange, SliderAndTemperatureMapThroughTheirNeutralPoints)
{
    using namespace ui::filter;
    const struct {
        int slider;
        double temperature;
    } toTemperature[] = {{0, 5200}, {100, 10000}, {-100, 2000}, {50, 7600}, {-50, 3600}};
    for (const auto& c : toTemperature)
        EXPECT_DOUBLE_EQ(whiteBalanceTemperature(c.slider), c.temperature) << c.slider;
    const struct {
        double temperature;
        int slider;
    } toSlider[] = {{6000, 16}, {3000, -68}, {5200, 0}, {12000, 100}, {1000, -100}, {10000, 100}};
    for (const auto& c : toSlider)
        EXPECT_EQ(whiteBalanceSliderValue(c.temperature), c.slider) << c.temperature;
    EXPECT_DOUBLE_EQ(kWhiteBalanceTemperatureInterval.middle, 5200);
    EXPECT_DOUBLE_EQ(kWhiteBalanceSliderInterval.middle, 0);
}

} // namespace
