/*
 * Tests the conversion of positions, displacements, angles and whole correction documents from
 * output to input coordinates. Most tests use a small fake engine converter whose mapping can be
 * worked out by hand and which can refuse chosen points; the others fetch a converter from an
 * engine target. Documents start as JSON, become a dictionary, are converted in place and are
 * compared as text, so values that should stay alone are checked along with the converted ones.
 * The expected document is a second, hand-converted copy, and both copies must be changed
 * together. Captured log lines show which failures are reported and how often.
 */
#include "CoordinateConverter.h"
#include "PluginCoreFixtures.h"
#include "ValueToJson.h"

#include "orvengine/CoordConverter.h"
#include "orvengine/Target.h"
#include "orvengine/Testing.h"

#include <gtest/gtest.h>
#include <testsupport/LogCapture.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using vel::Json;
using vel::plugin::logic::CoordinateConverter;
using vel::plugin::logic::Displacement;
using vel::plugin::logic::IEngineCoordinateConverter;

constexpr const char* kIn = Orv::ICoordConverter::kInputImage;
constexpr const char* kOut = Orv::ICoordConverter::kOutputImage;

// The output shows the input area x 0.25..0.75, y 0.5..1.0 (of a 400 x 200
// input) turned a quarter clockwise, so the output is 100 x 200 pixels.
// Output (u, v) is input (0.25 + v / 2, 1 - u / 2): shifted, scaled and
// with the axes swapped, so any wrong direction or swap shows. Another
// uScale crops the input's height differently (normalized pixels are then
// no longer square); pixel positions assume the default. The finishing
// step clamps into 0..1; listed output points are refused.
class RotatedCropConverter final : public IEngineCoordinateConverter {
public:
    RotatedCropConverter(std::set<std::pair<float, float>> refusedPoints, float heightScale)
        : refused(std::move(refusedPoints)), uScale(heightScale)
    {
    }

    // Works by way of normalized coordinates: divide by the source size, project, multiply by the
    // target size. Only the widths differ, as both images are 200 high. Output pixel (50, 100) is
    // (0.5, 0.5), which maps to (0.5, 0.75) and so to input pixel (200, 150). On refusal the
    // results are not written.
    bool project(const std::string& from, float x, float y, const std::string& to, float* outX,
                 float* outY) const override
    {
        const float fromWidth = from == kIn ? 400.0f : 100.0f;
        const float toWidth = to == kIn ? 400.0f : 100.0f;
        float u = 0, v = 0;
        if (!projectNormalized(from, x / fromWidth, y / 200.0f, to, u, v))
            return false;
        *outX = u * toWidth;
        *outY = v * 200.0f;
        return true;
    }

    bool projectNormalized(const std::string& from, float x, float y, const std::string& to, float& outX,
                           float& outY) const override
    {
        // Refused points are compared exactly, as normalized source positions in either direction.
        // Tests therefore list fractions such as 0.25 that a float holds without rounding.
        if (!canProject(from) || !canProject(to) || refused.count({x, y}))
            return false;
        if (from == to) {
            outX = x;
            outY = y;
        } else if (from == kOut) {
            // With the default scale, output (0.5, 0.25) gives input (0.375, 0.75).
            outX = 0.25f + y / 2;
            outY = 1.0f - x * uScale;
        } else {
            // The same mapping solved for the output position: input (0.5, 0.75) gives output
            // (0.5, 0.5). The division means uScale must not be zero.
            outX = (1.0f - y) / uScale;
            outY = 2.0f * x - 0.5f;
        }
        return true;
    }

    // Kept apart from the projection so that tests can see whether it ran: output (-1, 0.5)
    // projects to (0.5, 1.5) and becomes (0.5, 1.0) only here.
    bool finishNormalized(float& x, float& y) const override
    {
        x = std::clamp(x, 0.0f, 1.0f);
        y = std::clamp(y, 0.0f, 1.0f);
        return true;
    }

    // An unknown image name is refused before the results are written, so the caller's values
    // survive.
    bool denormalize(const std::string& name, float x, float y, float& outX, float& outY) const override
    {
        if (!canProject(name))
            return false;
        outX = x * (name == kIn ? 400.0f : 100.0f);
        outY = y * 200.0f;
        return true;
    }

private:
    static bool canProject(const std::string& name) { return name == kIn || name == kOut; }

    std::set<std::pair<float, float>> refused;
    // Share of the input's height that the output's width spans; the default 0.5 makes 100 of 200
    // pixels.
    float uScale;
};

// Without arguments this is the plain quarter-turn crop with nothing refused; the expected numbers
// in the tests are worked out for that mapping unless they pass another scale.
CoordinateConverter rotatedCrop(std::set<std::pair<float, float>> refused = {}, float uScale = 0.5f)
{
    return CoordinateConverter(std::make_unique<RotatedCropConverter>(std::move(refused), uScale));
}

// The stand-in engine's converter of an unturned 40 x 20 image: every
// position stays where it is.
std::shared_ptr<CoordinateConverter> straightEngineConverter()
{
    const auto image = plugincoretest::patternImage(40, 20);
    // The agent is gone once this function returns, while the converter is used afterwards, so
    // what was fetched must not depend on it.
    Orv::Agent agent(*image);
    Orv::Target* target = agent.AddTarget("GeometryTarget", Orv::kCorrectionModePreview, Orv::Dictionary());
    auto converter = std::make_shared<CoordinateConverter>();
    // Without a target the converter stays empty; its conversions then fail and the calling test
    // reports it.
    if (target)
        converter->fetchEngineConverter(*target);
    return converter;
}

Orv::Dictionary dictionaryOf(const Json& json) { return vel::valueFromJsonNode(json).AsDictionary(); }

// The strict text form: a changed value or type (1 against 1.0) shows.
std::string textOf(const Orv::Dictionary& corrections)
{
    return vel::ValueToJson(Orv::Value(corrections)).dump(2);
}

// Converts a dictionary copy, so the caller's JSON stays usable for building expectations. The
// conversion is expected to succeed even for documents with refused or broken members; those show
// up in the text and the log, not in the result.
std::string convertedText(CoordinateConverter& converter, const Json& corrections)
{
    Orv::Dictionary dictionary = dictionaryOf(corrections);
    EXPECT_TRUE(converter.convertToInputCoordinates(dictionary));
    return textOf(dictionary);
}

// Collects warnings and anything more severe in the order logged. Comparing the whole list catches
// a missing message as well as an extra or repeated one.
std::vector<std::string> errorLines(const testsupport::LogCapture& log)
{
    std::vector<std::string> lines;
    for (const auto& line : log.lines())
        if (line.level >= spdlog::level::warn)
            lines.push_back(line.text);
    return lines;
}

// Multilens positions (i, j) at output (i / 4, j / 4), input (0.25 + j / 8,
// 1 - i / 8). Position (3, 0) is present but not one the lens table names.
Json multilens(bool converted)
{
    // The extra position (3, 0) has the same values in both forms, since the conversion must pass
    // over it.
    Json lens = {{"lensCount", 4}, {"posX3_0", 0.75}, {"posY3_0", 0.0}};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 5; ++j) {
            // Leaves out (3, 0) and (3, 1), so 18 of the 20 grid positions remain to be converted.
            if (i == 3 && j < 2)
                continue;
            const std::string index = std::to_string(i) + "_" + std::to_string(j);
            // Lens (1, 2) goes from output (0.25, 0.5) to input (0.5, 0.875). Eighths are exact in
            // single precision, so the converted text matches these doubles digit for digit.
            lens["posX" + index] = converted ? 0.25 + j / 8.0 : i / 4.0;
            lens["posY" + index] = converted ? 1.0 - i / 8.0 : j / 4.0;
        }
    }
    return lens;
}

// Blur point i at output (i / 8, 0.5), input (0.5, 1 - i / 16).
Json multiDirectionalBlur(bool converted, int unconvertedPoint = -1)
{
    Json blur = {{"blurCount", 8}};
    for (int i = 0; i < 8; ++i) {
        // The default of -1 matches no point. With 2, point 2 keeps its output position (0.25,
        // 0.5) while its neighbours are converted, as after a refusal by the engine.
        const bool done = converted && i != unconvertedPoint;
        blur["centerX" + std::to_string(i)] = done ? 0.5 : i / 8.0;
        blur["centerY" + std::to_string(i)] = done ? 1.0 - i / 16.0 : 0.5;
    }
    return blur;
}

// The color-filter application's corrections with every kind of stored
// position, and the same corrections in input coordinates.
Json colorFilterCorrections()
{
    // Some entries are there to be left alone: Graduated and FerrikTextureGrain use the same
    // member names as converted effects, and Background has no position. The values of -1 lie
    // outside the image and show where clamping takes place. The polygon path has seven numbers,
    // three corners and one left over, which must survive unchanged.
    Json corrections = Json::parse(R"({
      "ColorLumoParams": [
        {"Vignette": {"vignetteCenterX": 0.5, "vignetteCenterY": 0.5, "vigStrength": -30}},
        {"DarkenLightenCenter": {"vignetteCenterX": -1, "vignetteCenterY": 0, "Opacity": 1}},
        {"VignetteBlur": {"vignetteCenterX": 0.25, "vignetteCenterY": 1}},
        {"VignetteFilter": {"vignetteCenterX": 1, "vignetteCenterY": 1}},
        {"Graduated": {"vignetteCenterX": 0.5, "vignetteCenterY": 0.5}}
      ],
      "ZozuraLumoFilterParams": [
        {"FerrikTextureLightLeak": {"posXLightLeak": 0.75, "posYLightLeak": 0.25, "lightLeakStrength": 40}},
        {"FerrikTextureDirt": {"posXScratch": 0.5, "posYScratch": 0}},
        {"FerrikLensVignette": {"vignetteCenterX": -1, "vignetteCenterY": 1}},
        {"FerrikTextureGrain": {"posXLightLeak": 0.5, "posYLightLeak": 0.5}}
      ],
      "ZozuraLumoDoubleExposureParams": [
        {"DoubleExposure": {"centerX": 0.5, "centerY": 0.25, "posX": 0.25, "posY": 0.75, "blend": 50}}
      ],
      "ZozuraLumoGeometryParams": [
        {"FerrikBokehEllipse": {"centerX": 0.5, "centerY": 0.5}},
        {"FerrikMotionBlurZoomRotate": {"centerX": 0, "centerY": 0}}
      ],
      "LocalParametersV2": [
        {"Id": "1", "Opacity": 100, "Options": {"Disabled": false}, "Geometry": [
          {"Type": "Background", "MaskValue": 0},
          {"Type": "RadialGradient", "Center": [-1, 0.5], "ReferenceColorPoint": [-1, 0.5], "Radius": 0.2,
           "AngleOfSecondAxis": 0},
          {"Type": "AxialGradient", "ReferenceColorPoint": [0.5, 0.5], "FullCorrectionPoint": [0, 0],
           "NoCorrectionPoint": [1, 1]},
          {"Type": "Polygon", "Path": [0, 0, 1, 0, 0.5, 1, 0.75], "ReferenceColorPoint": [0.5, 0.5],
           "FeatherRadius": 0.1}
        ]}
      ],
      "TamberParams": {"TamberContrast": 20, "TamberHue": 12.5},
      "OutputRotation": 1
    })");
    // Appended as the last filter entry, which lets the test with a broken lens reach it through
    // back().
    corrections["ZozuraLumoFilterParams"].push_back({{"Multilens", multilens(false)}});
    corrections["ZozuraLumoGeometryParams"].push_back({{"MultiDirectionalBlur", multiDirectionalBlur(false)}});
    return corrections;
}

// Worked out by hand from the fake's mapping: VignetteBlur goes from (0.25, 1) to (0.75, 0.875),
// and DarkenLightenCenter from (-1, 0) to (0.25, 1.5), clamped to 1.0. The radial gradient shows
// both rules for one point, as its Center keeps 1.5 while its ReferenceColorPoint ends at 1.0. The
// null angle is a placeholder filled in before returning. Converted numbers are written as
// floating point, since the text comparison tells 1 from 1.0.
Json colorFilterCorrectionsInInputCoordinates()
{
    // Vignettes and effect positions are finished (kept inside the image);
    // control-point centres and polygon corners are not.
    Json corrections = Json::parse(R"({
      "ColorLumoParams": [
        {"Vignette": {"vignetteCenterX": 0.5, "vignetteCenterY": 0.75, "vigStrength": -30}},
        {"DarkenLightenCenter": {"vignetteCenterX": 0.25, "vignetteCenterY": 1.0, "Opacity": 1}},
        {"VignetteBlur": {"vignetteCenterX": 0.75, "vignetteCenterY": 0.875}},
        {"VignetteFilter": {"vignetteCenterX": 0.75, "vignetteCenterY": 0.5}},
        {"Graduated": {"vignetteCenterX": 0.5, "vignetteCenterY": 0.5}}
      ],
      "ZozuraLumoFilterParams": [
        {"FerrikTextureLightLeak": {"posXLightLeak": 0.375, "posYLightLeak": 0.625, "lightLeakStrength": 40}},
        {"FerrikTextureDirt": {"posXScratch": 0.25, "posYScratch": 0.75}},
        {"FerrikLensVignette": {"vignetteCenterX": 0.75, "vignetteCenterY": 1.0}},
        {"FerrikTextureGrain": {"posXLightLeak": 0.5, "posYLightLeak": 0.5}}
      ],
      "ZozuraLumoDoubleExposureParams": [
        {"DoubleExposure": {"centerX": 0.375, "centerY": 0.75, "posX": 0.625, "posY": 0.875, "blend": 50}}
      ],
      "ZozuraLumoGeometryParams": [
        {"FerrikBokehEllipse": {"centerX": 0.5, "centerY": 0.75}},
        {"FerrikMotionBlurZoomRotate": {"centerX": 0.25, "centerY": 1.0}}
      ],
      "LocalParametersV2": [
        {"Id": "1", "Opacity": 100, "Options": {"Disabled": false}, "Geometry": [
          {"Type": "Background", "MaskValue": 0},
          {"Type": "RadialGradient", "Center": [0.5, 1.5], "ReferenceColorPoint": [0.5, 1.0], "Radius": 0.2,
           "AngleOfSecondAxis": null},
          {"Type": "AxialGradient", "ReferenceColorPoint": [0.5, 0.75], "FullCorrectionPoint": [0.25, 1.0],
           "NoCorrectionPoint": [0.75, 0.5]},
          {"Type": "Polygon", "Path": [0.25, 1.0, 0.25, 0.5, 0.75, 0.75, 0.75], "ReferenceColorPoint": [0.5, 0.75],
           "FeatherRadius": 0.1}
        ]}
      ],
      "TamberParams": {"TamberContrast": 20, "TamberHue": 12.5},
      "OutputRotation": 1
    })");
    corrections["ZozuraLumoFilterParams"].push_back({{"Multilens", multilens(true)}});
    corrections["ZozuraLumoGeometryParams"].push_back({{"MultiDirectionalBlur", multiDirectionalBlur(true)}});
    // The direction 0 (output x axis) is the input's -y axis, measured in
    // single precision.
    corrections["LocalParametersV2"][0]["Geometry"][1]["AngleOfSecondAxis"] =
        static_cast<double>(std::atan2(-0.5f, 0.0f)) * 0.3183098861837907 * 180.0;
    return corrections;
}

// The empty log matters as much as the text: effects the converter does not handle, and the odd
// number at the end of the path, must be passed over without a warning.
TEST(CoordinateConverter, WholeCorrectionsDocumentComesBackInInputCoordinates)
{
    testsupport::LogCapture log;
    CoordinateConverter converter = rotatedCrop();
    EXPECT_EQ(convertedText(converter, colorFilterCorrections()), colorFilterCorrectionsInInputCoordinates().dump(2));
    EXPECT_EQ(errorLines(log), std::vector<std::string>{});
}

// The order of precedence is HDRLumoToneMappingParams, DuvuroLumoParams, ColorLumoParams. Cases
// with two keys expect the later block unchanged, so converting both would fail as surely as
// choosing the wrong one.
TEST(CoordinateConverter, FirstApplicationKeyChoosesTheVignette)
{
    const Json hdr = {{"Vignette", {{"vignetteCenterX", 0.5}, {"vignetteCenterY", 0.5}}}, {"Exposure", 0.5}};
    const Json hdrConverted = {{"Vignette", {{"vignetteCenterX", 0.5}, {"vignetteCenterY", 0.75}}},
                               {"Exposure", 0.5}};
    const Json duvuro = {{"FinishingAdjustments", {{"vignetteCenterX", 1.0}, {"vignetteCenterY", 1.0}}}};
    const Json duvuroConverted = {{"FinishingAdjustments", {{"vignetteCenterX", 0.75}, {"vignetteCenterY", 0.5}}}};
    // Color filters are a list of one-key objects, unlike the other two blocks, and Json::array
    // makes the outer braces a list for certain.
    const Json color = Json::array({{{"Vignette", {{"vignetteCenterX", 0.5}, {"vignetteCenterY", 0.5}}}}});
    const Json colorConverted = Json::array({{{"Vignette", {{"vignetteCenterX", 0.5}, {"vignetteCenterY", 0.75}}}}});
    struct Case {
        const char* name;
        Json corrections;
        Json expected;
        // Messages of warning level or above that the case must produce, in order; empty means
        // that silence is expected.
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"tone mapping alone", {{"HDRLumoToneMappingParams", hdr}}, {{"HDRLumoToneMappingParams", hdrConverted}}, {}},
        {"tone mapping before black and white",
         {{"HDRLumoToneMappingParams", hdr}, {"DuvuroLumoParams", duvuro}},
         {{"HDRLumoToneMappingParams", hdrConverted}, {"DuvuroLumoParams", duvuro}},
         {}},
        {"black and white before color filters",
         {{"DuvuroLumoParams", duvuro}, {"ColorLumoParams", color}},
         {{"DuvuroLumoParams", duvuroConverted}, {"ColorLumoParams", color}},
         {}},
        {"color filters alone", {{"ColorLumoParams", color}}, {{"ColorLumoParams", colorConverted}}, {}},
        // The first key present decides even when its vignette is missing:
        // corrections without a vignette have nothing of it to convert.
        {"tone mapping without vignette",
         {{"HDRLumoToneMappingParams", {{"Exposure", 1}}}, {"DuvuroLumoParams", duvuro}},
         {{"HDRLumoToneMappingParams", {{"Exposure", 1}}}, {"DuvuroLumoParams", duvuro}},
         {}},
        {"vignette of the wrong type",
         {{"DuvuroLumoParams", {{"FinishingAdjustments", 3}}}},
         {{"DuvuroLumoParams", {{"FinishingAdjustments", 3}}}},
         {"Failed to convert vignette coordinates: [json.exception.type_error.304] cannot use at() with number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        // Built anew with its own log for each case, so neither messages nor state carry over.
        CoordinateConverter converter = rotatedCrop();
        EXPECT_EQ(convertedText(converter, c.corrections), c.expected.dump(2));
        EXPECT_EQ(errorLines(log), c.errors);
    }
}

TEST(CoordinateConverter, RefusedPositionsKeepTheirValues)
{
    testsupport::LogCapture log;
    // Refused: the first colour-filter vignette, the light leak and the third
    // blur point; everything after them is still converted.
    CoordinateConverter converter = rotatedCrop({{0.5f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.5f}});
    const Json corrections = {
        {"ColorLumoParams",
         Json::array({{{"Vignette", {{"vignetteCenterX", 0.5}, {"vignetteCenterY", 0.25}}}},
                      {{"VignetteBlur", {{"vignetteCenterX", 0.25}, {"vignetteCenterY", 1.0}}}}})},
        {"ZozuraLumoFilterParams",
         Json::array({{{"FerrikTextureLightLeak", {{"posXLightLeak", 0.75}, {"posYLightLeak", 0.25}}}},
                      {{"FerrikTextureDirt", {{"posXScratch", 0.5}, {"posYScratch", 0}}}}})},
        {"ZozuraLumoGeometryParams", Json::array({{{"MultiDirectionalBlur", multiDirectionalBlur(false)}}})},
    };
    // Refused entries keep both numbers as they were, while the entry after each is converted:
    // VignetteBlur to (0.75, 0.875) and FerrikTextureDirt to (0.25, 0.75). The argument 2 is the
    // third blur point, at output (0.25, 0.5).
    const Json expected = {
        {"ColorLumoParams",
         Json::array({{{"Vignette", {{"vignetteCenterX", 0.5}, {"vignetteCenterY", 0.25}}}},
                      {{"VignetteBlur", {{"vignetteCenterX", 0.75}, {"vignetteCenterY", 0.875}}}}})},
        {"ZozuraLumoFilterParams",
         Json::array({{{"FerrikTextureLightLeak", {{"posXLightLeak", 0.75}, {"posYLightLeak", 0.25}}}},
                      {{"FerrikTextureDirt", {{"posXScratch", 0.25}, {"posYScratch", 0.75}}}}})},
        {"ZozuraLumoGeometryParams", Json::array({{{"MultiDirectionalBlur", multiDirectionalBlur(true, 2)}}})},
    };
    EXPECT_EQ(convertedText(converter, corrections), expected.dump(2));
    // A refused light leak is silent; the blur reports once for its eight points.
    EXPECT_EQ(errorLines(log),
              (std::vector<std::string>{
                  "Failed to convert vignette coordinates for Vignette, coordinates wont be correct",
                  "Failed to convert MultiDirectionalBlur coordinates, coordinates wont be correct"}));
}

TEST(CoordinateConverter, RefusedLensReportsOnceAndTheOthersConvert)
{
    testsupport::LogCapture log;
    CoordinateConverter converter = rotatedCrop({{0.25f, 0.5f}}); // lens (1, 2)
    Json expectedLens = multilens(true);
    // Puts the output position back for the one refused lens, which would otherwise be (0.5,
    // 0.875). Neither coordinate may change alone.
    expectedLens["posX1_2"] = 0.25;
    expectedLens["posY1_2"] = 0.5;
    const Json corrections = {{"ZozuraLumoFilterParams", Json::array({{{"Multilens", multilens(false)}}})}};
    const Json expected = {{"ZozuraLumoFilterParams", Json::array({{{"Multilens", expectedLens}}})}};
    EXPECT_EQ(convertedText(converter, corrections), expected.dump(2));
    EXPECT_EQ(errorLines(log),
              std::vector<std::string>{"Failed to convert Multilens coordinates, coordinates wont be correct"});
}

// A broken member stops the effect conversion where it stands: what came
// before is converted, the later blocks are not; the other passes still run.
TEST(CoordinateConverter, BrokenEffectMemberStopsTheEffectConversion)
{
    struct Case {
        const char* name;
        std::string member;
        // Replacement for the named member; null means that the member is removed instead.
        Json value;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"missing lens position", "posY0_0", nullptr,
         "Failed to convert Zozura Lumo filter params [json.exception.out_of_range.403] key 'posY0_0' not found"},
        {"lens position as text", "posX0_0", "0.5",
         "Failed to convert Zozura Lumo filter params [json.exception.type_error.302] type must be number, but is "
         "string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        CoordinateConverter converter = rotatedCrop();
        Json lens = multilens(false);
        if (c.value.is_null())
            lens.erase(c.member);
        else
            lens[c.member] = c.value;
        Json corrections = colorFilterCorrections();
        // The broken lens replaces the intact one in the input, and the same object goes into the
        // expectation, because no position of that lens may be converted.
        corrections["ZozuraLumoFilterParams"].back()["Multilens"] = lens;

        Json expected = colorFilterCorrectionsInInputCoordinates();
        expected["ZozuraLumoFilterParams"].back()["Multilens"] = lens;
        // Both blocks are handled after the filters and so keep their output coordinates.
        // Vignettes and local corrections stay converted in the expected document, as those passes
        // do not depend on the effects.
        expected["ZozuraLumoDoubleExposureParams"] = corrections["ZozuraLumoDoubleExposureParams"];
        expected["ZozuraLumoGeometryParams"] = corrections["ZozuraLumoGeometryParams"];
        EXPECT_EQ(convertedText(converter, corrections), expected.dump(2));
        EXPECT_EQ(errorLines(log), std::vector<std::string>{c.error});
    }
}

TEST(CoordinateConverter, BrokenColorFilterVignetteStopsOnlyTheColorFilterWalk)
{
    testsupport::LogCapture log;
    CoordinateConverter converter = rotatedCrop();
    Json corrections = colorFilterCorrections();
    // The entry keeps its X coordinate, so the expectation also shows that a vignette with one
    // coordinate missing is not converted by half.
    corrections["ColorLumoParams"][2]["VignetteBlur"].erase("vignetteCenterY");
    Json expected = colorFilterCorrectionsInInputCoordinates();
    // Entries 0 and 1 come before the broken one and are converted; 2 and 3 keep their values.
    // Entry 4 is the same in both documents and needs no copy.
    expected["ColorLumoParams"][2] = corrections["ColorLumoParams"][2];
    expected["ColorLumoParams"][3] = corrections["ColorLumoParams"][3];
    EXPECT_EQ(convertedText(converter, corrections), expected.dump(2));
    EXPECT_EQ(errorLines(log), std::vector<std::string>{"Failed to convert QLX vignette coordinates: "
                                                        "[json.exception.out_of_range.403] key 'vignetteCenterY' "
                                                        "not found"});
}

TEST(CoordinateConverter, StoredNumbersBecomeWidenedSinglePrecision)
{
    const auto converter = straightEngineConverter();
    // 0.25 is exact in a float and comes back unchanged. 0.1 is not, and widening the nearest
    // float to a double gives the longer number expected below.
    Json x = 0.25, y = 0.1;
    ASSERT_TRUE(converter->convertCoord(x, y, true));
    EXPECT_EQ(x.dump(), "0.25");
    EXPECT_EQ(y.dump(), "0.10000000149011612");

    // Integers and booleans are read as numbers and stored as floating point.
    Json one = 1, yes = true;
    ASSERT_TRUE(converter->convertCoord(one, yes, true));
    EXPECT_EQ(one.dump(), "1.0");
    EXPECT_EQ(yes.dump(), "1.0");
    // The pair is converted together or not at all: the text in the first value throws, and the
    // second must still print as 0, not 0.0.
    Json text = "0.5", number = 0;
    EXPECT_THROW(converter->convertCoord(text, number, true), Json::type_error);
    EXPECT_EQ(number.dump(), "0");

    // Directions come back in [-pi, pi].
    EXPECT_NEAR(*converter->convertAngle(1.5 * M_PI), -M_PI / 2, 1e-6);

    // Refused by the engine: both values stay as they were.
    CoordinateConverter refusing = rotatedCrop({{1.0f, 0.0f}});
    // Integers on purpose: printing 1 and 0 afterwards, not 1.0 and 0.0, shows that the values
    // were not even rewritten.
    Json refusedX = 1, refusedY = 0;
    EXPECT_FALSE(refusing.convertCoord(refusedX, refusedY, true));
    EXPECT_EQ(refusedX.dump(), "1");
    EXPECT_EQ(refusedY.dump(), "0");
}

TEST(CoordinateConverter, CorrectionsWithoutPositionsStillComeBackThroughJson)
{
    testsupport::LogCapture log;
    CoordinateConverter converter = rotatedCrop();
    Orv::Dictionary corrections;
    // A document with nothing to convert is still replaced by its JSON round trip, so types that
    // JSON lacks do not survive. Callers cannot count on getting the same dictionary back.
    corrections.SetValueForKey("Bytes", Orv::Value(Orv::ByteArray(std::vector<std::uint8_t>{1, 2})));
    corrections.SetValueForKey("Count", Orv::Value(std::uint32_t(7)));
    ASSERT_TRUE(converter.convertToInputCoordinates(corrections));
    // Bytes come back as a list of numbers.
    EXPECT_TRUE(corrections.GetValueForKey("Bytes").IsTypeEqual(Orv::Value::kValueArray));
    EXPECT_EQ(textOf(corrections), Json({{"Bytes", {1, 2}}, {"Count", 7}}).dump(2));
    EXPECT_EQ(errorLines(log), std::vector<std::string>{});
}

TEST(CoordinateConverter, CorrectionsThatJsonCannotHoldStayUntouched)
{
    testsupport::LogCapture log;
    CoordinateConverter converter = rotatedCrop();
    Orv::Dictionary corrections;
    // The byte ff never occurs in valid UTF-8, so this string cannot be written as JSON. The
    // vignette beside it could be converted, which makes a partly converted result visible.
    corrections.SetValueForKey("Name", Orv::Value(std::string("bad \xff text")));
    corrections.SetValueForKey("DuvuroLumoParams", Orv::Value(dictionaryOf(
                                                       {{"FinishingAdjustments",
                                                         {{"vignetteCenterX", 1}, {"vignetteCenterY", 1}}}})));
    // Taken before the call, so the comparison covers the vignette as well as the bad string.
    const Orv::Dictionary before(corrections, true);
    EXPECT_FALSE(converter.convertToInputCoordinates(corrections));
    EXPECT_TRUE(corrections == before);
    EXPECT_TRUE(log.contains(spdlog::level::err, "Can not convert to input coordinates: "));
}

TEST(CoordinateConverter, WithoutEngineConverterEveryConversionFails)
{
    testsupport::LogCapture log;
    CoordinateConverter converter;
    EXPECT_EQ(converter.getOutputSize().width, 0);
    EXPECT_EQ(converter.getOutputSize().height, 0);
    // Point, displacement and angle each come back empty, so a caller has to test the result
    // before using it.
    EXPECT_FALSE(converter.convertCoord(0.5f, 0.5f, true, true));
    EXPECT_FALSE(converter.convertCoord(Displacement{0.5f, 0.5f}, false, false));
    EXPECT_FALSE(converter.convertAngle(1.0));
    EXPECT_TRUE(log.contains(spdlog::level::err,
                             "Can not convert coordinates from OutputImage to InputImage: engine converter in null"));

    // Different values for x and y, so that a swap would show as well as a change.
    float x = 0.5f, y = 0.25f;
    EXPECT_FALSE(converter.denormalizeCoords(kIn, x, y));
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.25f);
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to denormilize coordinates!"));

    Orv::Dictionary corrections = dictionaryOf(colorFilterCorrections());
    const std::string before = textOf(corrections);
    // The single conversions above logged errors, which would hide whether converting a whole
    // document stays quiet.
    log.clear();
    EXPECT_FALSE(converter.convertToInputCoordinates(corrections));
    EXPECT_EQ(textOf(corrections), before);
    // Before the first image this is expected, and no error.
    EXPECT_TRUE(errorLines(log).empty());
}

TEST(CoordinateConverter, PointDisplacementAndAngleForms)
{
    testsupport::LogCapture log;
    // The refused point (0.5, 0.25) is used once as a position and once as the far end of a
    // displacement; the remaining calls avoid it.
    CoordinateConverter converter = rotatedCrop({{0.5f, 0.25f}});
    using PointF = CoordinateConverter::PointF;

    // Normalized, finished or not; pixels through the pixel projection.
    EXPECT_EQ(converter.convertCoord(-1.0f, 0.5f, true, false), (PointF{0.5f, 1.5f}));
    EXPECT_EQ(converter.convertCoord(-1.0f, 0.5f, true, true), (PointF{0.5f, 1.0f}));
    // Pixel (50, 100) of the 100 x 200 output is its centre, normalized (0.5, 0.5), and lands on
    // (0.5, 0.75) of the 400 x 200 input.
    EXPECT_EQ(converter.convertCoord(50.0f, 100.0f, false, false), (PointF{200.0f, 150.0f}));
    EXPECT_FALSE(converter.convertCoord(0.5f, 0.25f, true, false));

    // A displacement is the difference of two converted points: the origin
    // offset drops out and only the scaled, swapped axes stay.
    EXPECT_EQ(converter.convertCoord(Displacement{0.5f, 0.5f}, true, false), (PointF{0.25f, -0.25f}));
    // One refused end is enough to leave the displacement without a result.
    EXPECT_FALSE(converter.convertCoord(Displacement{0.5f, 0.25f}, true, false));

    // The output's x axis is the input's -y axis and its y axis the input's x axis.
    EXPECT_NEAR(*converter.convertAngle(0.0), -M_PI / 2, 1e-6);
    EXPECT_NEAR(*converter.convertAngle(M_PI / 2), 0.0, 1e-6);
    // The diagonal gets equal shares of both axes, (0.5, -0.5) times the same factor, so the scale
    // cancels and only the turn shows.
    EXPECT_NEAR(*converter.convertAngle(M_PI / 4), -M_PI / 4, 1e-6);
    // Unequal scales of the normalized axes change a diagonal by more than the turn.
    CoordinateConverter flatCrop = rotatedCrop({}, 0.25f);
    // Here the output's x axis counts a quarter and its y axis a half, so the diagonal becomes
    // (0.5, -0.25), about -27 degrees instead of -45.
    EXPECT_NEAR(*flatCrop.convertAngle(M_PI / 4), std::atan2(-0.25, 0.5), 1e-6);

    // The other direction, then into pixels, as the control-point colour task uses it.
    float x = 0.5f, y = 0.75f;
    // Input (0.5, 0.75) gives output (0.5, 0.5), written back into x and y. The next call
    // multiplies that by 100 x 200 to reach pixel (50, 100).
    ASSERT_TRUE(converter.convertCoord(kIn, kOut, x, y, true, true));
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
    ASSERT_TRUE(converter.denormalizeCoords(kOut, x, y));
    EXPECT_EQ(x, 50.0f);
    EXPECT_EQ(y, 100.0f);
    // A name that is neither image is refused, logged, and leaves the pixel values from the
    // previous call in place.
    EXPECT_FALSE(converter.denormalizeCoords("Elsewhere", x, y));
    EXPECT_EQ(x, 50.0f);
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to denormilize coordinates!"));
}

// The real engine converter of a geometry target: a quarter turn of a
// 40 x 20 image.
TEST(CoordinateConverter, FetchesTheGeometryTargetsConverter)
{
    testsupport::LogCapture log;
    const auto image = plugincoretest::patternImage(40, 20);
    Orv::Agent agent(*image);
    Orv::Dictionary turned;
    turned.SetValueForKey("OutputRotation", Orv::Value(std::int32_t(1)));
    // The turned target is used first and the straight one later on the same converter, so a size
    // or mapping left over from the first fetch would show.
    Orv::Target* quarterTurn = agent.AddTarget("GeometryTarget", Orv::kCorrectionModePreview, turned);
    Orv::Target* straight = agent.AddTarget("StraightTarget", Orv::kCorrectionModePreview, Orv::Dictionary());
    ASSERT_NE(quarterTurn, nullptr);
    ASSERT_NE(straight, nullptr);

    CoordinateConverter converter;
    converter.fetchEngineConverter(*quarterTurn);
    // The quarter turn exchanges width and height, 40 x 20 becoming 20 x 40.
    EXPECT_EQ(converter.getOutputSize().width, 20);
    EXPECT_EQ(converter.getOutputSize().height, 40);
    using PointF = CoordinateConverter::PointF;
    EXPECT_EQ(converter.convertCoord(0.25f, 0.5f, true, true), (PointF{0.5f, 0.75f}));
    // Pixel (5, 10) of the 20 x 40 output is (0.25, 0.25) and turns into (0.25, 0.75), which is
    // pixel (10, 15) of the 40 x 20 input.
    EXPECT_EQ(converter.convertCoord(5.0f, 10.0f, false, false), (PointF{10.0f, 15.0f}));
    float x = 0.5f, y = 0.75f;
    ASSERT_TRUE(converter.denormalizeCoords(kIn, x, y));
    EXPECT_EQ(x, 20.0f);
    EXPECT_EQ(y, 15.0f);

    // The same point as in the direct conversion above, now inside a document, so both ways must
    // agree on (0.5, 0.75).
    Orv::Dictionary corrections = dictionaryOf(
        {{"HDRLumoToneMappingParams", {{"Vignette", {{"vignetteCenterX", 0.25}, {"vignetteCenterY", 0.5}}}}}});
    ASSERT_TRUE(converter.convertToInputCoordinates(corrections));
    EXPECT_EQ(textOf(corrections),
              Json({{"HDRLumoToneMappingParams", {{"Vignette", {{"vignetteCenterX", 0.5}, {"vignetteCenterY", 0.75}}}}}})
                  .dump(2));

    // A later fetch replaces the converter and the size.
    converter.fetchEngineConverter(*straight);
    EXPECT_EQ(converter.getOutputSize().width, 40);
    EXPECT_EQ(converter.getOutputSize().height, 20);
    EXPECT_EQ(converter.convertCoord(0.25f, 0.5f, true, true), (PointF{0.25f, 0.5f}));
    EXPECT_EQ(errorLines(log), std::vector<std::string>{});
}

} // namespace

namespace {

// A geometry target that cannot be prepared or measured keeps the converter
// and the size of the last good fetch.
TEST(CoordinateConverter, FailedFetchKeepsThePreviousConverter)
{
    struct Case {
        const char* failing;
        const char* line;
    };
    // The two steps of a fetch that can fail, each with the one message expected for it.
    for (const Case& c : {Case{"EnsurePrepared", "Failed to prepare geometry target"},
                          Case{"ComputeOutputSize", "Failed to compute output size"}}) {
        SCOPED_TRACE(c.failing);
        testsupport::LogCapture log;
        const auto image = plugincoretest::patternImage(40, 20);
        Orv::Agent agent(*image);
        Orv::Dictionary turned;
        turned.SetValueForKey("OutputRotation", Orv::Value(std::int32_t(1)));
        Orv::Target* quarterTurn = agent.AddTarget("GeometryTarget", Orv::kCorrectionModePreview, turned);
        Orv::Target* straight = agent.AddTarget("StraightTarget", Orv::kCorrectionModePreview, Orv::Dictionary());
        ASSERT_NE(quarterTurn, nullptr);
        ASSERT_NE(straight, nullptr);

        CoordinateConverter converter;
        // This fetch has to succeed, since its size and mapping are what must survive the failing
        // one.
        converter.fetchEngineConverter(*quarterTurn);
        Orv::testing::engine::FailNext(c.failing);
        converter.fetchEngineConverter(*straight);
        // Clears the requested failure, so the checks below and the second case start from a
        // working engine.
        Orv::testing::engine::Reset();

        // The list holds exactly one line, which also shows that the first fetch reported nothing.
        EXPECT_EQ(errorLines(log), std::vector<std::string>{c.line});
        EXPECT_EQ(converter.getOutputSize().width, 20);
        EXPECT_EQ(converter.getOutputSize().height, 40);
        // The straight target would give 40 x 20 and leave the point at (0.25, 0.5), so these
        // values can only come from the quarter turn. Size and mapping are both checked because
        // replacing just one would leave them out of step.
        EXPECT_EQ(converter.convertCoord(0.25f, 0.5f, true, true), (CoordinateConverter::PointF{0.5f, 0.75f}));
    }
}

} // namespace
