/*
 * Exercises the helpers that read colours and gray levels from an engine target, the status line
 * they log, and the walk over control points in a corrections document. The target tests share a
 * fixture with a two-colour image, whose halves make the expected values obvious. The walk tests
 * feed JSON documents to a recording callback and compare the visits with a table. Failures are
 * expected to show as an empty result or a shortened walk plus a log line, not as an exception.
 */
#include "tasks/Utils.h"

#include "common/OrvImagePtr.h"
#include "testsupport/LogCapture.h"

#include "orv/Image.h"
#include "orvengine/Target.h"
#include "orvengine/Testing.h"

#include <gtest/gtest.h>

using namespace vel::plugin::logic;

namespace {

// A 64 x 48 image: red on the left half, blue on the right.
OrvImagePtr twoColorImage()
{
    // The hard edge at column 32 lets a test tell from the x coordinate alone which colour it
    // should meet.
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 64, 48, "");
    for (int y = 0; y < pixels.Height(); ++y) {
        auto* row = pixels.Row<std::uint8_t>(y);
        for (int x = 0; x < pixels.Width(); ++x) {
            row[3 * x] = x < 32 ? 255 : 0;
            row[3 * x + 1] = 0;
            row[3 * x + 2] = x < 32 ? 0 : 255;
        }
    }
    return createOrvImagePtr(Orv::CreateImageFromPixelData(pixels));
}

class TargetUtilsTest : public ::testing::Test {
protected:
    // The target is created here and not in an initialiser, because a fatal assertion can stop a
    // test from SetUp but not from a constructor.
    void SetUp() override
    {
        ASSERT_TRUE(image);
        target = agent.AddTarget("DefaultTarget", Orv::kCorrectionModePreview, Orv::Dictionary());
        ASSERT_NE(target, nullptr);
    }
    // Clears what a test has set in the engine's process-wide test hooks, so an armed failure
    // cannot reach the next test.
    void TearDown() override { Orv::testing::engine::Reset(); }

    testsupport::LogCapture log;
    // Declared before the agent, which is initialised from it. Members are destroyed in reverse
    // order, so the agent goes first and the image is still there while it does.
    OrvImagePtr image = twoColorImage();
    Orv::Agent agent{*image};
    // A raw pointer obtained from the agent; the fixture does not delete it.
    Orv::Target* target = nullptr;
};

} // namespace

TEST_F(TargetUtilsTest, ColorAndGrayLevelOfAnArea)
{
    // Columns 8 to 10 lie well inside the red half and columns 50 to 52 inside the blue one, so
    // the edge does not affect the averages. The tolerance of 0.02 leaves room for the engine's
    // colour conversion.
    const auto red = getColorFromTarget(target, {8, 20, 3, 3});
    ASSERT_TRUE(red.has_value());
    EXPECT_NEAR(red->GetRGB()[0], 1.0f, 0.02f);
    EXPECT_NEAR(red->GetRGB()[2], 0.0f, 0.02f);
    const auto blue = getColorFromTarget(target, {50, 20, 3, 3});
    ASSERT_TRUE(blue.has_value());
    EXPECT_NEAR(blue->GetRGB()[2], 1.0f, 0.02f);

    const auto redGray = getGrayLevelFromTarget(target, {8, 20, 3, 3});
    const auto blueGray = getGrayLevelFromTarget(target, {50, 20, 3, 3});
    ASSERT_TRUE(redGray.has_value());
    ASSERT_TRUE(blueGray.has_value());
    // The gap of 0.1 matters for the search below: with a tolerance of 0.01 the blue level cannot
    // match a red pixel.
    EXPECT_GT(*redGray, *blueGray + 0.1f); // red is the lighter of the two

    // The blue level searched from the top-left corner is found in the right half.
    const auto point = getPointFromGrayLevel(target, *blueGray, {0.0f, 0.0f}, 0.01f);
    ASSERT_TRUE(point.has_value());
    EXPECT_GE(point->x, 32.0f);
    // Neither half comes near 0.99, so the search runs through without a match and returns
    // nothing.
    EXPECT_FALSE(getPointFromGrayLevel(target, 0.99f, {0.0f, 0.0f}, 0.01f).has_value());
}

TEST_F(TargetUtilsTest, NullTargetGivesNothingAndLogsNothing)
{
    EXPECT_FALSE(getColorFromTarget(nullptr, {8, 20, 3, 3}).has_value());
    EXPECT_FALSE(getGrayLevelFromTarget(nullptr, {8, 20, 3, 3}).has_value());
    EXPECT_FALSE(getPointFromGrayLevel(nullptr, 0.5f, {}, 0.01f).has_value());
    // A missing target is an ordinary state here and must stay silent, unlike an engine failure.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TargetUtilsTest, EngineFailuresAreLoggedWithTheirStatus)
{
    // Makes the next render fail. The colour lookup renders the small area directly, which is the
    // step named in the log line.
    Orv::testing::engine::FailNext("Render");
    EXPECT_FALSE(getColorFromTarget(target, {8, 20, 3, 3}).has_value());
    EXPECT_TRUE(log.contains(spdlog::level::err,
                             "ComputeOutputSubImage to receive color for CP Target: DefaultTarget Engine status: error 1"));

    // The failure is armed again because the first call used it up. The gray level search renders
    // a scaled image instead, so a different message is expected.
    Orv::testing::engine::FailNext("Render");
    EXPECT_FALSE(getPointFromGrayLevel(target, 0.5f, {}, 0.01f).has_value());
    EXPECT_TRUE(log.contains(spdlog::level::err,
                             "ComputeScaledOutputImage failed Target: DefaultTarget Engine status: error 1"));
}

TEST_F(TargetUtilsTest, StatusLineLevels)
{
    // 32 x 24 is the size of the 64 x 48 image at level 1, the level passed to the renders below.
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 32, 24, "");
    ASSERT_TRUE(target->ComputeScaledOutputImage(pixels, 1, nullptr));
    // The line reports the status the last render left in the target, so it has to be logged
    // before another render replaces it.
    logTargetEngineStatus(*target, 1, "Fine:");
    EXPECT_TRUE(log.contains(spdlog::level::trace, "Fine: Target: DefaultTarget Engine status: no error"));

    // A render cancelled by its progress object returns false, yet it is logged at trace level:
    // cancelling is part of normal work.
    Orv::Progress cancelled;
    cancelled.Cancel();
    EXPECT_FALSE(target->ComputeScaledOutputImage(pixels, 1, &cancelled));
    logTargetEngineStatus(*target, 1, "Stopped:");
    EXPECT_TRUE(log.contains(spdlog::level::trace, "Stopped: Target: DefaultTarget Engine status: canceled"));

    Orv::Dictionary badProfile;
    badProfile.SetValueForKey("DisplayICCProfile", Orv::Value("Custom"));
    badProfile.SetValueForKey("DisplayICCProfilePath", Orv::Value("/nonexistent/display.icc"));
    // Setting the parameters succeeds although the profile file does not exist; the problem
    // appears at the next render. This case comes last because the bad profile stays set on the
    // target.
    ASSERT_TRUE(target->SetParameters(badProfile));
    EXPECT_FALSE(target->ComputeScaledOutputImage(pixels, 1, nullptr));
    logTargetEngineStatus(*target, 1, "Profile:");
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Profile: Target: DefaultTarget Engine status: ICC format error"));
}

namespace {

struct WalkCase {
    const char* name;
    const char* document;
    std::vector<std::pair<int, std::string>> visits; // id, point as JSON text
    // Null means that the walk must log nothing at all.
    const char* logLine;
    // Zero-based, so 0 stops at the first visit; -1 matches no visit and lets the walk run to its
    // end.
    int stopAfter = -1; // the callback answers false at this visit
};

} // namespace

TEST(CpWalk, VisitsPointsOfTheLocalAdjustments)
{
    // Adjustments are walked from last to first, the points inside one from first to last. That
    // order explains the error rows: with "x" as the last id nothing is visited, while a missing
    // point in the first adjustment still leaves the visit to id 2. In the older form an
    // adjustment with control points has its lines ignored, so [0.9,0.9] is absent from the
    // visits. In the row that stops, the false at [3] skips [4], but the walk continues with id 1.
    const WalkCase cases[] = {
        {"current form, last adjustment first, background skipped",
         R"({"LocalParametersV2": [
               {"Id": "1", "Geometry": [{"Type": "Point", "ReferenceColorPoint": [0.1, 0.2]},
                                        {"Type": "Background"},
                                        {"Type": "Line", "ReferenceColorPoint": [0.3, 0.4]}]},
               {"Id": "2", "Geometry": [{"Type": "Point", "ReferenceColorPoint": [0.5, 0.6]}]}]})",
         {{2, "[0.5,0.6]"}, {1, "[0.1,0.2]"}, {1, "[0.3,0.4]"}},
         nullptr},
        {"current form wins over the older one",
         R"({"LocalParameters": [{"Id": "9", "Geometry": {"PositiveControlPoints": [{"Center": [1, 1]}]}}],
             "LocalParametersV2": {"a": {"Id": "3", "Geometry": [{"Type": "P", "ReferenceColorPoint": [0, 0]}]}}})",
         {{3, "[0,0]"}},
         nullptr},
        {"older form: control points before control lines",
         R"({"LocalParameters": [
               {"Id": "4", "Geometry": {"PositiveControlPoints": [{"Center": [0.1, 0.1]}, {"Center": [0.2, 0.2]}],
                                        "PositiveControlLines": [{"ReferenceColorPoint": [0.9, 0.9]}]}},
               {"Id": "5", "Geometry": {"PositiveControlLines": [{"ReferenceColorPoint": [0.7, 0.7]}]}},
               {"Id": "6", "Geometry": {}}]})",
         {{5, "[0.7,0.7]"}, {4, "[0.1,0.1]"}, {4, "[0.2,0.2]"}},
         nullptr},
        {"false leaves only the adjustment in hand",
         R"({"LocalParametersV2": [
               {"Id": "1", "Geometry": [{"Type": "P", "ReferenceColorPoint": [1]}, {"Type": "P", "ReferenceColorPoint": [2]}]},
               {"Id": "2", "Geometry": [{"Type": "P", "ReferenceColorPoint": [3]}, {"Type": "P", "ReferenceColorPoint": [4]}]}]})",
         {{2, "[3]"}, {1, "[1]"}, {1, "[2]"}},
         nullptr,
         0},
        {"an id that is no number ends the walk",
         R"({"LocalParametersV2": [
               {"Id": "1", "Geometry": [{"Type": "P", "ReferenceColorPoint": [1]}]},
               {"Id": "x", "Geometry": [{"Type": "P", "ReferenceColorPoint": [2]}]}]})",
         {},
         "Failed to do cp and cl conversions: "},
        {"a missing point ends the walk after what was found",
         R"({"LocalParametersV2": [
               {"Id": "1", "Geometry": [{"Type": "P"}]},
               {"Id": "2", "Geometry": [{"Type": "P", "ReferenceColorPoint": [2]}]}]})",
         {{2, "[2]"}},
         "Failed to do cp and cl conversions: "},
        {"no local adjustments", R"({"Exposure": 1})", {}, nullptr},
        {"not an object", R"([1, 2])", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per row keeps an error logged by one row from satisfying or spoiling the
        // check of another.
        testsupport::LogCapture log;
        std::vector<std::pair<int, std::string>> visits;
        int count = 0;
        execForEachCpCenterAndRefColorPoint(nlohmann::json::parse(c.document),
                                            [&](int id, const nlohmann::json& point) {
                                                visits.emplace_back(id, point.dump());
                                                // The counter is compared before it is raised, so it
                                                // equals the index of the current visit.
                                                return count++ != c.stopAfter;
                                            });
        EXPECT_EQ(visits, c.visits);
        if (c.logLine) {
            EXPECT_TRUE(log.contains(spdlog::level::err, c.logLine));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST(CpWalk, ExceptionsOfTheCallbackAreContained)
{
    testsupport::LogCapture log;
    const auto document = nlohmann::json::parse(
        R"({"LocalParametersV2": [{"Id": "1", "Geometry": [{"Type": "P", "ReferenceColorPoint": [1]}]}]})");
    EXPECT_NO_THROW(execForEachCpCenterAndRefColorPoint(document, [](int, const nlohmann::json&) -> bool {
        throw std::runtime_error("boom");
    }));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to do cp and cl conversions: boom"));
    // A thrown value that is not a std::exception carries no text, so it is reported by a fixed
    // message and as a warning.
    EXPECT_NO_THROW(execForEachCpCenterAndRefColorPoint(document, [](int, const nlohmann::json&) -> bool { throw 7; }));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Unknown exception. Failed to do cp and cl conversions"));
}
