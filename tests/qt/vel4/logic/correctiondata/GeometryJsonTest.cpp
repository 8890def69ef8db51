/*
 * Runs the in-place JSON geometry conversions against a fake converter whose shift is easy to
 * check by hand. The GeometryJson tests call the helpers for single points, angles, shapes and
 * typed entries, while the LegacyGeometry tests run the three whole-document passes over both
 * local parameter lists. The converter notes the finish flag of each coordinate pair it is given,
 * so a test can check the sequence of calls as well as the values. Its switches are public fields
 * that a test sets before the call they should affect.
 */
#include "ICoordinateConverter.h"
#include "SmartCopyPasteDataHandler.h"
#include "ValueToJson.h"

#include <gtest/gtest.h>
#include <testsupport/LogCapture.h>

#include <cmath>
#include <vector>

namespace {

using vel::Json;

// Moves every point by (+0.5, +0.25) and turns every angle by +90 degrees;
// fails for points whose x is the configured failing value.
class ShiftingConverter final : public vel::plugin::logic::ICoordinateConverter {
public:
    Orv::Size getOutputSize() const override { return {}; }
    bool convertToInputCoordinates(Orv::Dictionary&) override { return false; }
    bool denormalizeCoords(const std::string&, float&, float&) override { return false; }
    std::optional<PointF> convertCoord(float x, float y, bool normalized, bool finish) override
    {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so can't be used
        // in a function that returns one.
        EXPECT_TRUE(normalized);
        // Recorded before the failure check, so a point that fails to convert still leaves its
        // flag in the list.
        finishes.push_back(finish);
        if (x == failX)
            return std::nullopt;
        if (identity)
            return PointF{x, y};
        return PointF{x + 0.5f, y + 0.25f};
    }
    std::optional<PointF> convertCoord(vel::plugin::logic::Displacement, bool, bool) override { return std::nullopt; }
    std::optional<double> convertAngle(double angle) override
    {
        if (failAngles)
            return std::nullopt;
        // The shift is in radians while the JSON holds degrees: 45 degrees comes back as 135 only
        // if the caller converts on the way in and out.
        return angle + M_PI / 2;
    }

    std::vector<bool> finishes;
    // Compared exactly, so a test has to pick a value that a float represents exactly, such as
    // 0.5. The default lies away from the coordinates used here.
    float failX = -100.0f;
    bool identity = false;
    bool failAngles = false;
};

Json point(double x, double y) { return Json::array({x, y}); }

TEST(GeometryJson, ControlPointConvertsCenterAndOptionalMembers)
{
    ShiftingConverter converter;
    Json onlyCenter = {{"Center", point(0.0, 0.0)}, {"Radius", 3}};
    vel::convertRadialGradientGeometry(onlyCenter, converter, false);
    // The optional members may be absent, and "Radius" stays the integer 3 because only positions
    // and angles are converted.
    EXPECT_EQ(onlyCenter, (Json{{"Center", point(0.5, 0.25)}, {"Radius", 3}}));
    EXPECT_EQ(converter.finishes, (std::vector<bool>{false}));

    converter.finishes.clear();
    Json full = {{"Center", point(0.0, 0.0)}, {"ReferenceColorPoint", point(0.0, 0.5)}, {"AngleOfSecondAxis", 45}};
    vel::convertRadialGradientGeometry(full, converter, true);
    // From (0.0, 0.5) the shift gives (0.5, 0.75).
    EXPECT_EQ(full["ReferenceColorPoint"], point(0.5, 0.75));
    EXPECT_NEAR(full["AngleOfSecondAxis"].get<double>(), 135.0, 1e-9);
    // The input 45 was an integer; the result is stored as a floating-point number even where its
    // value is whole.
    EXPECT_TRUE(full["AngleOfSecondAxis"].is_number_float());
    // The caller's finish flag reaches both points, the centre and the reference colour point.
    EXPECT_EQ(converter.finishes, (std::vector<bool>{true, true}));
}

TEST(GeometryJson, ConvertedCoordinatesAreWidenedSinglePrecision)
{
    ShiftingConverter converter;
    converter.identity = true;
    // 0.25 survives the trip through float unchanged, but 0.1 becomes the nearest float, and
    // widening that back to double shows the extra digits in the dump.
    Json x = 0.25, y = 0.1;
    vel::convertJsonPoint(x, y, converter, false);
    EXPECT_EQ(x.dump(), "0.25");
    EXPECT_EQ(y.dump(), "0.10000000149011612");
    // Integers and booleans are accepted as coordinates: 1 and true both read as 1 and are written
    // back as floating-point, hence "1.0".
    Json ix = 1, iy = true;
    vel::convertJsonPoint(ix, iy, converter, false);
    EXPECT_EQ(ix.dump(), "1.0");
    EXPECT_EQ(iy.dump(), "1.0");
}

TEST(GeometryJson, FailuresNameTheValuesAndKeepThem)
{
    ShiftingConverter converter;
    converter.failX = 0.5f;
    Json x = 0.5, y = 0.25;
    try {
        vel::convertJsonPoint(x, y, converter, false);
        // Reached only if nothing was thrown; FAIL then leaves the test, so the checks further
        // down don't run.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to convert point: 0.5, 0.25");
    }
    // The exception comes before the result is written, so the caller still holds the old value.
    EXPECT_EQ(x, 0.5);

    converter.failAngles = true;
    Json angle = 45;
    try {
        vel::convertJsonAngle(angle, converter);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to convert angle: 45");
    }
    EXPECT_EQ(angle, 45);

    // A value of the wrong kind surfaces as the JSON library's type_error, which is not a
    // std::runtime_error; handlers for conversion failures alone would miss it.
    Json text = "a";
    EXPECT_THROW(vel::convertJsonAngle(text, converter), Json::type_error);
    // The second coordinate is missing, so the read throws before the first one has been changed.
    Json single = {{"Center", Json::array({0.1})}};
    EXPECT_THROW(vel::convertRadialGradientGeometry(single, converter, false), Json::out_of_range);
    EXPECT_EQ(single["Center"], Json::array({0.1}));
}

TEST(GeometryJson, ControlLineFailsAtMissingPointAfterConvertingTheOthers)
{
    ShiftingConverter converter;
    // "NoCorrectionPoint" is left out. The two points present are converted before the exception
    // and are not rolled back, so a caller that catches it holds a partly converted line.
    Json line = {{"ReferenceColorPoint", point(0, 0)}, {"FullCorrectionPoint", point(0, 0)}};
    EXPECT_THROW(vel::convertAxialGradientGeometry(line, converter), Json::out_of_range);
    EXPECT_EQ(line["ReferenceColorPoint"], point(0.5, 0.25));
    EXPECT_EQ(line["FullCorrectionPoint"], point(0.5, 0.25));
    EXPECT_EQ(converter.finishes, (std::vector<bool>{true, false}));
}

TEST(GeometryJson, PolygonPathCases)
{
    ShiftingConverter converter;
    // Without a "Path" key the polygon is left whole: even its reference colour point stays
    // unconverted.
    Json noPath = {{"ReferenceColorPoint", point(0, 0)}};
    vel::convertPolygonGeometry(noPath, converter);
    EXPECT_EQ(noPath["ReferenceColorPoint"], point(0, 0));

    // The path is a flat list of x, y pairs. Three numbers make one pair, which becomes 0.5, 0.25,
    // and a leftover 0.0 that is kept as it was.
    Json odd = {{"Path", Json::array({0.0, 0.0, 0.0})}, {"ReferenceColorPoint", point(0, 0)}};
    vel::convertPolygonGeometry(odd, converter);
    EXPECT_EQ(odd["Path"], Json::array({0.5, 0.25, 0.0}));
    EXPECT_EQ(odd["ReferenceColorPoint"], point(0.5, 0.25));

    // Here the key exists but holds no list. The path is kept as it is, yet the reference colour
    // point is converted, so the presence of the key decides, not its content.
    for (const Json& path : {Json(nullptr), Json(3)}) {
        Json polygon = {{"Path", path}, {"ReferenceColorPoint", point(0, 0)}};
        vel::convertPolygonGeometry(polygon, converter);
        EXPECT_EQ(polygon["Path"], path);
        EXPECT_EQ(polygon["ReferenceColorPoint"], point(0.5, 0.25));
    }
}

TEST(GeometryJson, TypedEntriesConvertOnlyTheirType)
{
    ShiftingConverter converter;
    // A "Type" that isn't a string merely fails to match and the entry is passed over, whereas a
    // missing "Type" throws.
    Json numberType = {{"Type", 3}, {"Center", point(0, 0)}};
    vel::convertRadialGradientEntry(numberType, converter);
    EXPECT_EQ(numberType["Center"], point(0, 0));
    Json untyped = {{"Center", point(0, 0)}};
    EXPECT_THROW(vel::convertRadialGradientEntry(untyped, converter), Json::out_of_range);
    Json radial = {{"Type", "RadialGradient"}, {"Center", point(0, 0)}};
    vel::convertAxialGradientEntry(radial, converter);
    vel::convertPolygonEntry(radial, converter);
    EXPECT_EQ(radial["Center"], point(0, 0));
    vel::convertRadialGradientEntry(radial, converter);
    EXPECT_EQ(radial["Center"], point(0.5, 0.25));
}

Json legacyPoint() { return Json{{"Center", point(0, 0)}}; }
// Includes "NoCorrectionPoint", whose absence makes the axial conversion throw.
Json legacyLine() { return Json{{"ReferenceColorPoint", point(0, 0)}, {"FullCorrectionPoint", point(0, 0)}, {"NoCorrectionPoint", point(0, 0)}}; }

TEST(LegacyGeometry, PassesWalkBothListsAndKeepOtherMembers)
{
    ShiftingConverter converter;
    // The first older element holds its list directly in "Geometry", the second under "Elements"
    // with another list beside it. The second V2 element has a null geometry, which the passes
    // must step over without logging.
    Json document = {
        {"LocalParameters",
         Json::array({{{"Geometry", {{"PositiveControlPoints", Json::array({legacyPoint()})}}}},
                      {{"Geometry",
                        {{"Elements", Json::array({{{"PositiveControlLines", Json::array({legacyLine()})}}})},
                         {"PositiveControlPoints", Json::array({legacyPoint()})}}}}})},
        {"LocalParametersV2",
         Json::array({{{"Geometry", Json::array({{{"Type", "RadialGradient"}, {"Center", point(0, 0)}},
                                                 {{"Type", "Polygon"}, {"Path", Json::array({0.0, 0.0})},
                                                  {"ReferenceColorPoint", point(0, 0)}}})}},
                      {{"Geometry", nullptr}}})},
    };
    testsupport::LogCapture log;
    vel::convertControlPoints(document, converter);
    vel::convertControlLines(document, converter);
    vel::convertPolygons(document, converter);
    EXPECT_TRUE(log.lines().empty());

    const Json& lp = document["LocalParameters"];
    EXPECT_EQ(lp[0]["Geometry"]["PositiveControlPoints"][0]["Center"], point(0.5, 0.25));
    // Beside "Elements", the members of the geometry stay as they were.
    EXPECT_EQ(lp[1]["Geometry"]["PositiveControlPoints"][0]["Center"], point(0, 0));
    EXPECT_EQ(lp[1]["Geometry"]["Elements"][0]["PositiveControlLines"][0]["NoCorrectionPoint"], point(0.5, 0.25));
    const Json& v2 = document["LocalParametersV2"][0]["Geometry"];
    EXPECT_EQ(v2[0]["Center"], point(0.5, 0.25));
    EXPECT_EQ(v2[1]["Path"], Json::array({0.5, 0.25}));
}

TEST(LegacyGeometry, FailureEndsOnlyItsPass)
{
    ShiftingConverter converter;
    // The older element has no "Geometry". That ends the control point and control line passes,
    // but not the polygon pass.
    Json document = {
        {"LocalParameters", Json::array({{{"Id", "1"}}})},
        {"LocalParametersV2",
         Json::array({{{"Geometry", Json::array({{{"Type", "RadialGradient"}, {"Center", point(0, 0)}},
                                                 {{"Type", "Polygon"}, {"Path", Json::array({0.0, 0.0})},
                                                  {"ReferenceColorPoint", point(0, 0)}}})}}})},
    };
    testsupport::LogCapture log;
    vel::convertControlPoints(document, converter);
    vel::convertControlLines(document, converter);
    vel::convertPolygons(document, converter);
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Failed to do cp conversions: "));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Failed to do cl conversions: "));
    EXPECT_FALSE(log.containsText("polygon conversions"));
    // The control point pass stopped at the older list, so it did not get as far as this radial
    // entry in the V2 list.
    EXPECT_EQ(document["LocalParametersV2"][0]["Geometry"][0]["Center"], point(0, 0));
    EXPECT_EQ(document["LocalParametersV2"][0]["Geometry"][1]["Path"], Json::array({0.5, 0.25}));
    // The warning carries the whole document, indented by 4.
    EXPECT_TRUE(log.containsText("\n{\n    \"LocalParameters\""));
}

} // namespace
