// Merge agents on a generated bracket, and the legacy converters on fixtures.
#include "EngineFixtures.h"

#include <orvengine/LegacyConverters.h>
#include <orvengine/MergeAgent.h>

#include <samplegen/Bracket.h>
#include <samplegen/Scene.h>
#include <testsupport/TestRoot.h>

#include <orv/Exif.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace orvtest;
using Orv::Dictionary;
using Orv::Value;

namespace {

// Size of the generated frames. The scene layout is computed for the same size, so its rectangles
// fit both the frames and the full-size merge.
constexpr int kW = 480, kH = 320;

// Averages one channel, green unless told otherwise, over a rectangle. The pixels must be
// interleaved RGB floats: x = 10 with channel 1 reads index 31 of the row. The rectangle must lie
// inside the image and must not be empty, since its area is the divisor.
double meanOver(const Orv::PixelData& p, const samplegen::Rect& r, int channel = 1)
{
    double s = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            s += p.Row<float>(y)[3 * x + channel];
    return s / (double(r.width) * r.height);
}

// A fixture that can't be opened reads as empty text. The converter refuses empty text, so a test
// that needs the fixture to convert stops at its ASSERT_TRUE.
std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(ORVENGINE_FIXTURES) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// GoogleTest builds a new fixture object for each test, so the tests don't share a root.
class MergeTest : public EngineTest {
protected:
    testsupport::TestRoot root;
};

TEST_F(MergeTest, MergingTheBracketRecoversShadowsAndHighlights)
{
    samplegen::RenderOptions options;
    options.width = kW;
    options.height = kH;
    options.noise.iso = 200;
    // The frames are two stops apart, from dark to bright. The checks below rely on this order:
    // frames[0] is the one with crushed shadows and frames[2] the one with a clipped sky.
    const double evs[] = {-2.0, 0.0, 2.0};
    const auto frames = samplegen::renderBracket(options, evs, 4);
    const auto paths = writeBracket(root.path().string(), frames);
    Orv::Progress progress;
    // The unique_ptr takes over the returned pointer. The progress object is declared first, so it
    // is destroyed after the agent that was given its address.
    std::unique_ptr<Orv::IMergeAgent> agent(Orv::IMergeAgent::CreateMergeAgent(paths, &progress));
    ASSERT_TRUE(agent);
    ASSERT_EQ(agent->GetInputCount(), 3);

    const Dictionary merge = agent->GetOutputParams(0, false).GetValueForKey("HDRLumoMergeParams").AsDictionary();
    const Orv::ValueArray ev = merge.GetValueForKey("ExposureValues").AsValueArray();
    const Orv::ValueArray brightness = merge.GetValueForKey("AverageBrightnessValues").AsValueArray();
    ASSERT_EQ(ev.Count(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(ev.GetValueAtIndex(i).AsDictionary().GetValueForKey("ExposureValue").AsDouble(), evs[i], 0.05);
    // Brightness has to rise with exposure. Only the dark and the middle frame are compared.
    EXPECT_LT(brightness.GetValueAtIndex(0).AsDictionary().GetValueForKey("AverageBrightnessValue").AsDouble(),
              brightness.GetValueAtIndex(1).AsDictionary().GetValueForKey("AverageBrightnessValue").AsDouble());
    // The hand-held shifts are found: the frame shows scene pixel (x + shift).
    const Orv::ValueArray shifts = merge.GetValueForKey("InputShifts").AsValueArray();
    for (std::size_t i = 0; i < 3; ++i) {
        const Dictionary s = shifts.GetValueAtIndex(i).AsDictionary();
        // The sign is turned round: a frame drawn with shiftX = 3 is expected to report X = -3.
        EXPECT_NEAR(s.GetValueForKey("X").AsDouble(), -frames[i].shiftX, 0.1) << i;
        EXPECT_NEAR(s.GetValueForKey("Y").AsDouble(), -frames[i].shiftY, 0.1) << i;
        // The expected values are no turn and no change of size, so the match must not explain a
        // plain shift by either of them. A scale error of 3e-4 comes to about 0.14 pixels over the
        // width of 480.
        EXPECT_NEAR(s.GetValueForKey("Rotation").AsDouble(), 0.0, 0.02) << i;
        EXPECT_NEAR(s.GetValueForKey("Scale").AsDouble(), 1.0, 3e-4) << i;
    }
    // Other warnings may be present; only a missing exposure value is ruled out.
    for (const auto& warnings : agent->GetInputWarnings())
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "EvMissing"), 0);

    // The single exposures clip: the bright frame's sky, the dark frame's shadows.
    const samplegen::SceneLayout layout = samplegen::sceneLayout(kW, kH);
    // The insets keep the measurements off the borders of the regions, where a shifted frame would
    // show a neighboring part of the scene.
    const samplegen::Rect sky = layout.sky.inset(8), shadows = layout.shadows.inset(8), flat = layout.flatPatch.inset(4);
    // Each comparison adds 0 or 1, so these count pixels by their green value: 255 is clipped, and
    // 2 or less is crushed.
    int clippedSky = 0, crushedShadows = 0;
    for (int y = sky.y; y < sky.y + sky.height; ++y)
        for (int x = sky.x; x < sky.x + sky.width; ++x)
            clippedSky += frames[2].image.row<std::uint8_t>(y)[3 * x + 1] == 255;
    for (int y = shadows.y; y < shadows.y + shadows.height; ++y)
        for (int x = shadows.x; x < shadows.x + shadows.width; ++x)
            crushedShadows += frames[0].image.row<std::uint8_t>(y)[3 * x + 1] <= 2;
    // These two checks secure the premise of the test: if the single frames held both ends
    // already, a good merge would prove nothing.
    EXPECT_GT(clippedSky, sky.width * sky.height / 2);
    EXPECT_GT(crushedShadows, shadows.width * shadows.height / 2);

    // The merge keeps both ends in proportion to the scene's radiance.
    const Orv::Size size = agent->ComputeScaledOutputSize(true, 0, nullptr);
    // The merge has the size of the frames, so the rectangles of the layout can be used on it
    // without scaling.
    ASSERT_EQ(size, Orv::Size(kW, kH));
    ASSERT_EQ(agent->GetOutputSampleType(true, 0, nullptr), Orv::kSampleTypeFloat32);
    Orv::PixelData result(Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, size, "");
    ASSERT_TRUE(agent->ComputeScaledOutputSubImage(result, 0, Orv::Rect::FromSize(size), true, nullptr));
    // Only ratios to the flat patch are compared below, so the overall scale of the merged values
    // doesn't matter.
    const double mFlat = meanOver(result, flat), mSky = meanOver(result, sky), mShadow = meanOver(result, shadows);
    // The sky and the shadows each span a range of radiances; the middle of the range stands for
    // the expected mean.
    const double skyRadiance = 0.5 * (samplegen::kSkyRadianceMin + samplegen::kSkyRadianceMax);
    const double shadowRadiance = 0.5 * (samplegen::kShadowRadianceMin + samplegen::kShadowRadianceMax);
    // The log2 of a ratio counts in stops, so a tolerance of 1.0 allows a factor of two either
    // way. The shadows get 1.3 stops, a factor of about 2.5.
    EXPECT_NEAR(std::log2(mSky / mFlat), std::log2(skyRadiance / samplegen::kFlatPatchRadiance), 1.0);
    EXPECT_NEAR(std::log2(mShadow / mFlat), std::log2(shadowRadiance / samplegen::kFlatPatchRadiance), 1.3);
    // Detail survives in the sky: no plateau at one clipped value.
    float top = 0;
    // First pass: find the brightest green value in the sky. It has to be complete before the
    // second pass can count the pixels close to it.
    for (int y = sky.y; y < sky.y + sky.height; ++y)
        for (int x = sky.x; x < sky.x + sky.width; ++x)
            top = std::max(top, result.Row<float>(y)[3 * x + 1]);
    int atTop = 0;
    for (int y = sky.y; y < sky.y + sky.height; ++y)
        for (int x = sky.x; x < sky.x + sky.width; ++x)
            atTop += result.Row<float>(y)[3 * x + 1] > 0.99f * top;
    // Fewer than one sky pixel in twenty may come within 1 % of the brightest. A sky clipped to
    // one value would put nearly all of them there.
    EXPECT_LT(atTop, sky.width * sky.height / 20);

    // The preview of the merge is an 8-bit display rendering.
    Orv::PixelData preview(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, agent->ComputeScaledOutputSize(false, 1, nullptr), "");
    // The rectangle covers the full-size frame, while the buffer has the size the agent reported
    // for this scaled output.
    EXPECT_TRUE(agent->ComputeScaledOutputSubImage(preview, 1, Orv::Rect::FromSize(size), false, nullptr));
    EXPECT_EQ(agent->GetOutputExif(true, 0, nullptr)->HasICCProfile(), true);
}

TEST_F(MergeTest, UnusableFilesGiveNoAgentAndSingleShotAgentsShowTheirImage)
{
    // A path without a file and an empty list of paths both give a null agent, not an exception.
    EXPECT_EQ(Orv::IMergeAgent::CreateMergeAgent({root.path().string() + "/missing.tif"}, nullptr), nullptr);
    EXPECT_EQ(Orv::IMergeAgent::CreateMergeAgent({}, nullptr), nullptr);
    ImagePtr image = sceneImage(kW, kH);
    std::unique_ptr<Orv::IMergeAgent> single(Orv::IMergeAgent::CreateSingleShotAgent(*image));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->GetInputCount(), 1);
    // The agent hands back the address of the caller's image, not of a copy. The image is declared
    // before the agent and so outlives it.
    EXPECT_EQ(single->GetInputImage(0), image.get());
    // An index past the last input gives null.
    EXPECT_EQ(single->GetInputImage(1), nullptr);
    EXPECT_FALSE(single->IsNonDestructiveImage());
    EXPECT_TRUE(single->SetParameters(Dictionary()));
    Orv::PixelData thumb(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, single->ComputeScaledInputSize(2, 0, false), "");
    EXPECT_TRUE(single->ComputeScaledInputSubImage(thumb, 2, 0, Orv::Rect(0, 0, kW, kH), false, nullptr));
    // The same image gave an agent above, so the null below comes from the requested failure and
    // not from the input.
    Orv::testing::engine::FailNext("CreateSingleShotAgent");
    EXPECT_EQ(Orv::IMergeAgent::CreateSingleShotAgent(*image), nullptr);
}

TEST_F(EngineTest, SerializedParametersBecomeTheNonDestructiveEntry)
{
    Dictionary out;
    ASSERT_TRUE(Orv::VelSerializedParamToFwkParam(fixture("whetline3.velser"), out));
    // The result holds a list under OrvNonDestructiveData. Its first entry carries Info, Engine
    // and Errors side by side, and the checks below read from there.
    const Dictionary entry = out.GetValueForKey("OrvNonDestructiveData").AsValueArray().GetValueAtIndex(0).AsDictionary();
    EXPECT_EQ(entry.GetValueForKey("Info").AsDictionary().GetValueForKey("pluginName").AsString(), "Whetline3_filter");
    const Dictionary engine = entry.GetValueForKey("Engine").AsDictionary();
    EXPECT_EQ(engine.GetValueForKey("OutputSharpeningStrength").AsInt(), 120);
    EXPECT_DOUBLE_EQ(engine.GetValueForKey("OutputRazodivazFocus").AsDouble(), -12.5);
    EXPECT_NE(entry.StringRepr().find("OutputRazodivaz"), std::string::npos);
    const Orv::ValueArray errors = entry.GetValueForKey("Errors").AsValueArray();
    // The count is asserted before both records are read by index.
    ASSERT_EQ(errors.Count(), 2u);
    const Dictionary inkjet = errors.GetValueAtIndex(0).AsDictionary();
    EXPECT_EQ(inkjet.GetValueForKey("LegacyRazodivazParameter").AsString(), "ZRT_3_0.OutputSharpening.PrintResolution.InkjetPanel");
    EXPECT_EQ(inkjet.GetValueForKey("LegacyRazodivazIndex").AsInt(), 20);
    // A record whose old parameter had no index leaves the key out, instead of storing a 0 that
    // could be taken for a real index.
    EXPECT_FALSE(errors.GetValueAtIndex(1).AsDictionary().GetValueForKey("LegacyRazodivazIndex").IsValid());

    Dictionary tamber;
    ASSERT_TRUE(Orv::VelSerializedParamToFwkParam(fixture("tamber.velser"), tamber));
    const Dictionary params = tamber.GetValueForKey("OrvNonDestructiveData").AsValueArray().GetValueAtIndex(0)
                                  .AsDictionary().GetValueForKey("Engine").AsDictionary();
    EXPECT_EQ(params.GetValueForKey("TamberParams").AsDictionary().GetValueForKey("TamberContrast").AsInt(), 25);
    EXPECT_TRUE(params.GetValueForKey("LocalParametersActive").AsBool());

    // Three unusable inputs: a broken file, JSON without the expected list, and empty text. Each
    // gets a fresh dictionary, so the check that no entry was stored can't see an earlier result.
    for (const std::string& bad : {fixture("broken.velser"), std::string("{\"json\": true}"), std::string()}) {
        Dictionary none;
        EXPECT_FALSE(Orv::VelSerializedParamToFwkParam(bad, none));
        EXPECT_FALSE(none.GetValueForKey("OrvNonDestructiveData").IsValid());
    }
}

// Steps to the Engine part of the first entry. Call it only after a successful conversion, since
// it doesn't check that the entry exists.
Dictionary serializedEngine(const Dictionary& out)
{
    return out.GetValueForKey("OrvNonDestructiveData").AsValueArray().GetValueAtIndex(0).AsDictionary()
        .GetValueForKey("Engine").AsDictionary();
}

TEST_F(EngineTest, SerializedArraysHoldValuesAndDictionaries)
{
    Dictionary out;
    ASSERT_TRUE(Orv::VelSerializedParamToFwkParam(fixture("colorlumo_arrays.velser"), out));
    // Not const, because the conversion further down changes this dictionary in place.
    Dictionary engine = serializedEngine(out);
    const Orv::ValueArray filters = engine.GetValueForKey("ColorLumoParams").AsDictionary().GetValueForKey("Filters").AsValueArray();
    ASSERT_EQ(filters.Count(), 2u);
    EXPECT_EQ(filters.GetValueAtIndex(0).AsString(), "Graduated");
    EXPECT_EQ(filters.GetValueAtIndex(1).AsString(), "Polarization");
    const Orv::ValueArray local = engine.GetValueForKey("LocalParameters").AsValueArray();
    ASSERT_EQ(local.Count(), 2u);
    EXPECT_EQ(local.GetValueAtIndex(1).AsDictionary().GetValueForKey("Id").AsInt(), 4);

    // The arrays are what the older local adjustments need to be converted.
    Orv::ConvertColorLumoFromVel6ToVel7LMFv1(engine);
    // Read again from engine after the conversion; the list fetched above was taken before it.
    const Dictionary first = engine.GetValueForKey("LocalParameters").AsValueArray().GetValueAtIndex(0).AsDictionary();
    EXPECT_EQ(first.GetValueForKey("Id").AsString(), "3");
    // After the conversion the control points are found under Geometry, as PositiveControlPoints.
    const Dictionary cp = first.GetValueForKey("Geometry").AsDictionary().GetValueForKey("PositiveControlPoints")
                              .AsValueArray().GetValueAtIndex(0).AsDictionary();
    const Orv::ValueArray center = cp.GetValueForKey("Center").AsValueArray();
    ASSERT_EQ(center.Count(), 2u);
    EXPECT_DOUBLE_EQ(center.GetValueAtIndex(0).AsDouble(), 0.25);
    EXPECT_DOUBLE_EQ(center.GetValueAtIndex(1).AsDouble(), 0.5);
    EXPECT_DOUBLE_EQ(cp.GetValueForKey("Radius").AsDouble(), 0.1);

    // Nested arrays, and an array inside an error record.
    ASSERT_TRUE(Orv::VelSerializedParamToFwkParam("VELSERIAL 1\nInfo.pluginName=s:Tamber2\nEngine.Curve[0][0]=i:4\n"
                                                  "Engine.Curve[0][1]=i:5\nErrors.0.Panels[0]=s:LAB\n", out));
    // The two lines set elements 0 and 1 of the same inner array, so Curve has one element, and
    // that element holds 4 and 5.
    const Orv::ValueArray curve = serializedEngine(out).GetValueForKey("Curve").AsValueArray();
    ASSERT_EQ(curve.Count(), 1u);
    EXPECT_EQ(curve.GetValueAtIndex(0).AsValueArray().GetValueAtIndex(1).AsInt(), 5);
    // The number of an error record is written as a step of its own, Errors.0, while the array
    // inside the record uses brackets. Both end up as arrays.
    const Dictionary record = out.GetValueForKey("OrvNonDestructiveData").AsValueArray().GetValueAtIndex(0).AsDictionary()
                                  .GetValueForKey("Errors").AsValueArray().GetValueAtIndex(0).AsDictionary();
    EXPECT_EQ(record.GetValueForKey("Panels").AsValueArray().GetValueAtIndex(0).AsString(), "LAB");
}

TEST_F(EngineTest, APresetSlotOfAMultiPresetFileReadsWithItsNameAndErrorRecords)
{
    // These lines end in a carriage return and a line feed. The exact comparison with "Warm" below
    // fails if the carriage return stays in the value.
    const std::string text = "VELSERIAL 1\r\nInfo.pluginName=s:HDRLumoPro2\r\nUI.name=s:Warm\r\n"
                             "Info.Errors[0].LegacyRazodivazParameter=s:Old.Key\r\nEngine.Exposure=d:0.5\r\n";
    // The text must read the same without a slot line, with a named one, and with a first line
    // that merely contains the marker. The last one ends in a bare line feed, so both line endings
    // can occur in one text.
    for (const std::string& slot : {std::string(), std::string("__SLOTNAME=Warm\r\n"), std::string("x__SLOTNAME\n")}) {
        Dictionary out;
        ASSERT_TRUE(Orv::VelSerializedParamToFwkParam(slot + text, out)) << slot;
        const Dictionary entry = out.GetValueForKey("OrvNonDestructiveData").AsValueArray().GetValueAtIndex(0).AsDictionary();
        EXPECT_EQ(entry.GetValueForKey("UI").AsDictionary().GetValueForKey("name").AsString(), "Warm");
        // Errors written below Info stay there, as an array inside Info.
        EXPECT_EQ(entry.GetValueForKey("Info").AsDictionary().GetValueForKey("Errors").AsValueArray().Count(), 1u);
        EXPECT_DOUBLE_EQ(serializedEngine(out).GetValueForKey("Exposure").AsDouble(), 0.5);
    }
    Dictionary plain;
    ASSERT_TRUE(Orv::VelSerializedParamToFwkParam("VELSERIAL 1\nInfo.pluginName=s:Tamber2\n", plain));
    // Without UI lines the entry has no UI key at all, not an empty dictionary.
    EXPECT_FALSE(plain.GetValueForKey("OrvNonDestructiveData").AsValueArray().GetValueAtIndex(0).AsDictionary()
                     .GetValueForKey("UI").IsValid());
    Dictionary twoSlots;
    // A second slot line makes the whole text unusable, even though the rest of it was read above.
    EXPECT_FALSE(Orv::VelSerializedParamToFwkParam("__SLOTNAME=A\n__SLOTNAME=B\n" + text, twoSlots));
}

TEST_F(EngineTest, SerializedArraysThatDoNotAddUpMakeTheTextUnusable)
{
    // Each row is added to a header that converts by itself, as the test above shows, so a refusal
    // comes from the row. Several rows come in pairs with the order swapped, because a key must
    // keep its first shape whichever line comes first.
    const struct {
        const char* line;
        const char* fault;
    } rows[] = {
        {"Engine.List[1]=i:1", "an element skipped"},
        {"Engine.List[0]=i:1\nEngine.List[0]=i:2", "an element set twice"},
        {"Engine.List[0]=i:1\nEngine.List.Key=i:2", "an array used as a dictionary"},
        {"Engine.List.Key=i:1\nEngine.List[0]=i:2", "a dictionary used as an array"},
        {"Engine.List[0]=i:1\nEngine.List[0].Key=i:2", "a value used as a dictionary"},
        {"Engine.List[0].Key=i:1\nEngine.List[0]=i:2", "a dictionary replaced by a value"},
        {"Engine.List[]=i:1", "no index"},
        {"Engine.List[-1]=i:1", "a negative index"},
        {"Engine.List[0=i:1", "an unclosed bracket"},
        {"Engine.List[0]x=i:1", "text after the index"},
        {"Engine.[0]=i:1", "an index without a key"},
        {"Engine.List.=i:1", "an empty last key"},
    };
    for (const auto& row : rows) {
        Dictionary out;
        EXPECT_FALSE(Orv::VelSerializedParamToFwkParam(std::string("VELSERIAL 1\nInfo.pluginName=s:Tamber2\n") + row.line + "\n", out))
            << row.fault;
        // A refused text must leave no entry behind, not even the part read before the faulty
        // line.
        EXPECT_FALSE(out.GetValueForKey("OrvNonDestructiveData").IsValid()) << row.fault;
    }
}

TEST_F(EngineTest, SerializedTextTooDeepOrTooLongIsUnusable)
{
    const std::string head = "VELSERIAL 1\nInfo.pluginName=s:Tamber2\n";
    // Paths of `depth` steps below "Engine": keys, or one key and indices.
    auto keys = [](std::size_t depth) {
        // Each round adds one key: a depth of 2 gives Engine.k.k.
        std::string path = "Engine";
        for (std::size_t i = 0; i < depth; ++i)
            path += ".k";
        return path;
    };
    auto indices = [](std::size_t depth) {
        // The key k is already the first step, so the loop starts at 1: a depth of 3 gives
        // Engine.k[0][0].
        std::string path = "Engine.k";
        for (std::size_t i = 1; i < depth; ++i)
            path += "[0]";
        return path;
    };
    const struct {
        std::string path;
        bool usable;
    } rows[] = {
        {keys(64), true}, {keys(65), false}, {indices(64), true}, {indices(65), false},
        {keys(200000), false}, {indices(200000), false},
    };
    // Keys and indices count alike towards the depth: 64 steps are read and 65 are refused. The
    // rows with 200000 steps must return false too, and not fail by running out of stack.
    for (const auto& row : rows) {
        Dictionary out;
        // On failure the length of the path is printed, as the path itself can have hundreds of
        // thousands of characters.
        EXPECT_EQ(Orv::VelSerializedParamToFwkParam(head + row.path + "=i:1\n", out), row.usable) << row.path.size();
        EXPECT_EQ(out.GetValueForKey("OrvNonDestructiveData").IsValid(), row.usable);
    }

    // Comment lines bring the text to the longest that is read, then past it.
    std::string text = head + "Engine.k=i:1\n#";
    // The 1 taken off leaves room for the line break, so the text ends up exactly at the limit.
    // With a limit of 1000 and 60 characters so far, 939 x and the line break make 1000.
    text += std::string(Orv::kMaxStoredParametersSize - text.size() - 1, 'x') + "\n";
    Dictionary out;
    EXPECT_TRUE(Orv::VelSerializedParamToFwkParam(text, out));
    // The extra character goes before the last line break and so into the comment. The parameters
    // stay the same, and only the length can cause the refusal.
    text.insert(text.size() - 1, "x");
    Dictionary none;
    EXPECT_FALSE(Orv::VelSerializedParamToFwkParam(text, none));
    EXPECT_FALSE(none.GetValueForKey("OrvNonDestructiveData").IsValid());
}

TEST_F(EngineTest, BlockEntryWithBinaryReadsItsSerializedText)
{
    const std::string block = fixture("hdr_binary_entry.json");
    Dictionary fromBlock, fromText;
    ASSERT_TRUE(Orv::VelSerializedParamToFwkParam(block, fromBlock));
    ASSERT_TRUE(Orv::VelSerializedParamToFwkParam(
        "VELSERIAL 1\nInfo.pluginName=s:HDRLumoPro2\nEngine.HDRParams.Strength=i:40\nEngine.HDRParams.Name=s:Bracket\n", fromText));
    // The whole results are compared, so reading through the block may neither add nor lose
    // anything against reading the text directly.
    EXPECT_EQ(fromBlock, fromText);
    EXPECT_EQ(serializedEngine(fromBlock).GetValueForKey("HDRParams").AsDictionary().GetValueForKey("Strength").AsInt(), 40);

    // In a raw string \n is a backslash and an n. The JSON reader turns it into a line break,
    // which gives the binary its separate lines.
    const std::string entry = R"({"Engine":{"binary":"VELSERIAL 1\nInfo.pluginName=s:HDRLumoPro2\n"},"Info":{"pluginName":"HDRLumoPro2"},"UI":{}})";
    // Each row breaks one condition: the block needs exactly one entry, whose binary is serialized
    // text that reads without error and names its plug-in.
    const struct {
        std::string text;
        const char* fault;
    } rows[] = {
        {R"({"OrvNonDestructiveData":[{"Engine":{"binary":"QkxPQg=="},"Info":{"pluginName":"HDRLumoPro2"}}]})", "a binary that is no serialized text"},
        {R"({"OrvNonDestructiveData":[{"Engine":{"binary":"VELSERIAL 1\nEngine.Strength=i:40\n"}}]})", "a binary without a plug-in name"},
        {R"({"OrvNonDestructiveData":[{"Engine":{"binary":"VELSERIAL 1\nInfo.pluginName=s:HDRLumoPro2\nEngine.Strength=x:1\n"}}]})", "a malformed binary"},
        {R"({"OrvNonDestructiveData":[{"Engine":{"binary":42}}]})", "a binary that is no text"},
        {R"({"OrvNonDestructiveData":[{"Engine":{"Strength":40}}]})", "an entry without binary"},
        {R"({"OrvNonDestructiveData":[]})", "no entry"},
        {R"({"OrvNonDestructiveData":[)" + entry + "," + entry + "]}", "two entries"},
        {R"({"OrvNonDestructiveData":[{"Engine":{"binary":"VELSERIAL 1\n")", "broken JSON"},
    };
    for (const auto& row : rows) {
        Dictionary out;
        EXPECT_FALSE(Orv::VelSerializedParamToFwkParam(row.text, out)) << row.fault;
        EXPECT_FALSE(out.GetValueForKey("OrvNonDestructiveData").IsValid()) << row.fault;
    }
    // The reader reads a binary once: a block inside a binary is no serialized text.
    Dictionary nested;
    // The inner block is JSON inside a JSON string, so its quotes and backslashes are escaped once
    // more. Reading the outer block turns \" into a quote and \\n into \n, which leaves a complete
    // block as the binary.
    const std::string inner = R"({\"OrvNonDestructiveData\":[{\"Engine\":{\"binary\":\"VELSERIAL 1\\nInfo.pluginName=s:HDRLumoPro2\\n\"}}]})";
    EXPECT_FALSE(Orv::VelSerializedParamToFwkParam(R"({"OrvNonDestructiveData":[{"Engine":{"binary":")" + inner + R"("}}]})", nested));
}

TEST_F(EngineTest, LocalParametersMoveFromTheFirstToTheSecondLayout)
{
    auto pointValue = [](double x, double y) {
        Orv::ValueArray a;
        a.Append(Value(x));
        a.Append(Value(y));
        return Value(a);
    };
    Dictionary cp;
    cp.SetValueForKey("Center", pointValue(0.3, 0.4));
    cp.SetValueForKey("Radius", Value(0.1));
    Orv::ValueArray cps;
    cps.Append(Value(cp));
    Dictionary geometry;
    geometry.SetValueForKey("PositiveControlPoints", Value(cps));
    Dictionary la;
    // The id starts as a number; the first conversion below must turn it into the text "7".
    la.SetValueForKey("Id", Value(7));
    la.SetValueForKey("ControlPoints", Value(cps));
    // The new layout stores the opposite: Enabled = false has to come out as Options/Disabled =
    // true.
    la.SetValueForKey("Enabled", Value(false));
    Orv::ValueArray list;
    list.Append(Value(la));
    Dictionary vel6;
    vel6.SetValueForKey("LocalParameters", Value(list));

    // Works in place and has to run before the second conversion, which refuses an adjustment
    // without Geometry, as the end of this test shows.
    Orv::ConvertColorLumoFromVel6ToVel7LMFv1(vel6);
    const Dictionary v1 = vel6.GetValueForKey("LocalParameters").AsValueArray().GetValueAtIndex(0).AsDictionary();
    EXPECT_EQ(v1.GetValueForKey("Id").AsString(), "7");
    EXPECT_TRUE(v1.GetValueForKey("Options").AsDictionary().GetValueForKey("Disabled").AsBool());
    EXPECT_EQ(v1.GetValueForKey("Geometry").AsDictionary().GetValueForKey("PositiveControlPoints").AsValueArray().Count(), 1u);

    // Returns the new layout as its result, with the list under LocalParametersV2 and the old key
    // gone.
    const Dictionary v2 = Orv::ConvertFromLMFv1ToLMFv2_Throw(vel6);
    EXPECT_FALSE(v2.GetValueForKey("LocalParameters").IsValid());
    const Orv::ValueArray items = v2.GetValueForKey("LocalParametersV2").AsValueArray().GetValueAtIndex(0)
                                      .AsDictionary().GetValueForKey("Geometry").AsValueArray();
    // One control point gives two items: a background comes first, then the radial gradient made
    // from the point.
    ASSERT_EQ(items.Count(), 2u);
    EXPECT_EQ(items.GetValueAtIndex(0).AsDictionary().GetValueForKey("Type").AsString(), "Background");
    const Dictionary radial = items.GetValueAtIndex(1).AsDictionary();
    EXPECT_EQ(radial.GetValueForKey("Type").AsString(), "RadialGradient");
    // The control point names no reference color point, so its center is expected to serve as one.
    EXPECT_EQ(radial.GetValueForKey("ReferenceColorPoint"), radial.GetValueForKey("Center"));

    Dictionary bad;
    // A number where the list belongs is refused with an exception, not skipped.
    bad.SetValueForKey("LocalParameters", Value(3));
    EXPECT_THROW(Orv::ConvertFromLMFv1ToLMFv2_Throw(bad), std::invalid_argument);
    Orv::ValueArray noGeometry;
    noGeometry.Append(Value(Dictionary()));
    // Replaces the number by a proper list whose single adjustment is empty, so that now the
    // missing Geometry is the cause.
    bad.SetValueForKey("LocalParameters", Value(noGeometry));
    EXPECT_THROW(Orv::ConvertFromLMFv1ToLMFv2_Throw(bad), std::invalid_argument);
}

TEST_F(EngineTest, LegacyAnalogEffectsTakeTheCurrentLayoutOnce)
{
    Dictionary filters;
    // The filter has no settings of its own, yet it must survive the move: its presence alone
    // carries meaning.
    filters.SetValueForKey("FerrikLensVignette", Value(Dictionary()));
    Dictionary legacy;
    legacy.SetValueForKey("LegacyVersion", Value(1));
    legacy.SetValueForKey("Filters", Value(filters));
    legacy.SetValueForKey("Strength", Value(40));
    Dictionary p;
    p.SetValueForKey("ZozuraLumoParams", Value(legacy));
    Orv::ConvertFromZozuraLumoLegacyParameters(p);
    // The filters move out of ZozuraLumoParams into a key of their own beside it.
    EXPECT_TRUE(p.GetValueForKey("ZozuraLumoFilterParams").AsDictionary().GetValueForKey("FerrikLensVignette").IsValid());
    const Dictionary current = p.GetValueForKey("ZozuraLumoParams").AsDictionary();
    // The version mark goes away with the conversion, while other values such as Strength stay
    // where they were.
    EXPECT_FALSE(current.GetValueForKey("LegacyVersion").IsValid());
    EXPECT_EQ(current.GetValueForKey("Strength").AsInt(), 40);
    // Kept to compare with: the call below is a different function from the one above, and it must
    // leave parameters already in the current layout exactly as they are.
    const Dictionary once = p;
    Orv::ConvertToZozuraLumoLegacyParameters(p);
    EXPECT_EQ(p, once);
}
