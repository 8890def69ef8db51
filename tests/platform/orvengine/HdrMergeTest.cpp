// The merge of hand-held brackets: alignment by shift, rotation and scale,
// ghosts of moving things, the analysis in phases, the pre-processed inputs
// and the default tone mapping, on series of the sample generator.
#include "EngineFixtures.h"

#include "render/ColorManagement.h"
#include "render/ToneMap.h"

#include <orvengine/MergeAgent.h>

#include <samplegen/Bracket.h>
#include <samplegen/Scene.h>
#include <testsupport/OrvRef.h>
#include <testsupport/TestRoot.h>

#include <orv/Progress.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

using namespace orvtest;
using Orv::Dictionary;
using Orv::Value;

namespace {

constexpr double kPi = std::numbers::pi;

samplegen::RenderOptions camera(int width, int height, bool noise)
{
    samplegen::RenderOptions o;
    o.width = width;
    o.height = height;
    o.noise.enabled = noise;
    o.noise.iso = 200;
    return o;
}

using AgentPtr = std::unique_ptr<Orv::IMergeAgent>;

Dictionary mergeParams(const Orv::IMergeAgent& agent)
{
    return agent.GetOutputParams(0, false).GetValueForKey("HDRLumoMergeParams").AsDictionary();
}

// The merge itself: linear working RGB as 32-bit floats.
Orv::PixelData mergedResult(Orv::IMergeAgent& agent)
{
    const Orv::Size size = agent.ComputeScaledOutputSize(true, 0, nullptr);
    Orv::PixelData result(Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, size, "");
    EXPECT_TRUE(agent.ComputeScaledOutputSubImage(result, 0, Orv::Rect::FromSize(size), true, nullptr));
    return result;
}

Orv::PixelData display(Orv::IMergeAgent& agent)
{
    const Orv::Size size = agent.ComputeScaledOutputSize(false, 0, nullptr);
    Orv::PixelData preview(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, size, "");
    EXPECT_TRUE(agent.ComputeScaledOutputSubImage(preview, 0, Orv::Rect::FromSize(size), false, nullptr));
    return preview;
}

const float* px(const Orv::PixelData& p, int x, int y) { return p.Row<float>(y) + 3 * x; }

samplegen::RgbImage copy(const samplegen::RgbImage& image)
{
    samplegen::RgbImage out(image.width(), image.height(), image.sampleType());
    std::memcpy(out.data(), image.data(), image.sizeBytes());
    return out;
}

// The merge's linear values are ProPhoto; for sharpness only their
// luminance counts, on a perceptual scale.
double lightness(const Orv::PixelData& p, int x, int y)
{
    const float* v = px(p, x, y);
    return std::sqrt(std::max(0.0f, 0.288f * v[0] + 0.712f * v[1] + 0.0001f * v[2]));
}

double gradient(const Orv::PixelData& p, int x, int y)
{
    return std::hypot(lightness(p, x + 1, y) - lightness(p, x - 1, y), lightness(p, x, y + 1) - lightness(p, x, y - 1));
}

// Mean edge strength in a tile, over the pixels where the sharp merge has
// its strongest tenth of edges.
double edgeSharpness(const Orv::PixelData& image, const Orv::PixelData& sharp, const samplegen::Rect& tile)
{
    std::vector<double> strengths;
    for (int y = tile.y; y < tile.y + tile.height; ++y)
        for (int x = tile.x; x < tile.x + tile.width; ++x)
            strengths.push_back(gradient(sharp, x, y));
    std::vector<double> sorted = strengths;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() * 9 / 10), sorted.end());
    const double threshold = sorted[sorted.size() * 9 / 10];
    double sum = 0;
    int count = 0;
    std::size_t i = 0;
    for (int y = tile.y; y < tile.y + tile.height; ++y)
        for (int x = tile.x; x < tile.x + tile.width; ++x, ++i)
            if (strengths[i] >= threshold) {
                sum += gradient(image, x, y);
                ++count;
            }
    return sum / count;
}

// The reference: the input of median brightness (stable order).
int referenceOf(const Orv::IMergeAgent& agent)
{
    const Orv::ValueArray b = mergeParams(agent).GetValueForKey("AverageBrightnessValues").AsValueArray();
    std::vector<int> order(b.Count());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    auto value = [&](int i) { return b.GetValueAtIndex(std::size_t(i)).AsDictionary().GetValueForKey("AverageBrightnessValue").AsDouble(); };
    std::stable_sort(order.begin(), order.end(), [&](int l, int r) { return value(l) < value(r); });
    return order[order.size() / 2];
}

} // namespace

class HdrMergeTest : public EngineTest {
protected:
    AgentPtr merge(const std::vector<samplegen::BracketFrame>& frames, const std::string& name)
    {
        const std::filesystem::path folder = root.path() / name;
        std::filesystem::create_directories(folder);
        Orv::Progress progress;
        AgentPtr agent(Orv::IMergeAgent::CreateMergeAgent(writeBracket(folder.string(), frames), &progress));
        EXPECT_TRUE(agent);
        return agent;
    }

    // A noisy three-frame series of that size, shot by hand (shifted up to 4 px).
    AgentPtr handHeldSeries(int width, int height, const std::string& name)
    {
        const double evs[] = {-2.0, 0.0, 2.0};
        samplegen::BracketMotion handHeld;
        handHeld.maxShift = 4;
        return merge(samplegen::renderBracket(camera(width, height, true), evs, handHeld), name);
    }

    testsupport::TestRoot root;
};

// A hand-held series: one frame turned by half a degree and scaled by 1.002
// besides its shift. The transform is found to half a pixel everywhere, no
// frame is suspect, and the corners of the merge are as sharp as those of a
// series shot from a tripod.
TEST_F(HdrMergeTest, HandHeldFramesAreLaidOntoTheReferenceByShiftRotationAndScale)
{
    constexpr int kW = 960, kH = 640;
    const double evs[] = {-2.0, 0.0, 2.0};
    samplegen::BracketMotion handHeld;
    handHeld.maxShift = 6;
    handHeld.turnedFrame = 2;
    handHeld.rotation = 0.5;
    handHeld.scale = 1.002;
    const auto frames = samplegen::renderBracket(camera(kW, kH, false), evs, handHeld);
    const auto still = samplegen::renderBracket(camera(kW, kH, false), evs);
    AgentPtr agent = merge(frames, "handheld");
    AgentPtr tripod = merge(still, "tripod");
    ASSERT_TRUE(agent && tripod);
    ASSERT_EQ(referenceOf(*agent), 1);

    const Orv::ValueArray transforms = mergeParams(*agent).GetValueForKey("InputShifts").AsValueArray();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const Dictionary t = transforms.GetValueAtIndex(i).AsDictionary();
        const double s = t.GetValueForKey("Scale").AsDouble(), r = t.GetValueForKey("Rotation").AsDouble() * kPi / 180;
        const double fs = frames[i].scale, fr = frames[i].rotation * kPi / 180;
        for (double y : {0.0, kH / 2.0, double(kH)})
            for (double x : {0.0, kW / 2.0, double(kW)}) {
                // Found: reference position p shows the frame at c + s R (p - c) + t.
                const double u = x - kW / 2.0, v = y - kH / 2.0;
                const double qx = kW / 2.0 + s * (std::cos(r) * u - std::sin(r) * v) + t.GetValueForKey("X").AsDouble();
                const double qy = kH / 2.0 + s * (std::sin(r) * u + std::cos(r) * v) + t.GetValueForKey("Y").AsDouble();
                // Known: the frame shows the scene at c + M (q - c) + shift.
                const double du = x - kW / 2.0 - frames[i].shiftX, dv = y - kH / 2.0 - frames[i].shiftY;
                const double ex = kW / 2.0 + (std::cos(fr) * du + std::sin(fr) * dv) / fs;
                const double ey = kH / 2.0 + (-std::sin(fr) * du + std::cos(fr) * dv) / fs;
                EXPECT_LT(std::hypot(qx - ex, qy - ey), 0.5) << "at " << x << ", " << y;
            }
    }
    for (const auto& warnings : agent->GetInputWarnings())
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "LowAlignmentConfidence"), 0);

    const Orv::PixelData moved = mergedResult(*agent), steady = mergedResult(*tripod);
    const int tw = kW / 5, th = kH / 5;
    for (const samplegen::Rect& corner : {samplegen::Rect{2, 2, tw, th}, samplegen::Rect{kW - tw - 2, 2, tw, th},
                                          samplegen::Rect{2, kH - th - 2, tw, th},
                                          samplegen::Rect{kW - tw - 2, kH - th - 2, tw, th}}) {
        SCOPED_TRACE(testing::Message() << "corner " << corner.x << ", " << corner.y);
        EXPECT_NEAR(edgeSharpness(moved, steady, corner) / edgeSharpness(steady, steady, corner), 1.0, 0.1);
    }
}

// An object that moves while the series is shot shows where the reference
// shows it, whole, and nowhere else - at the default and the strongest ghost
// reduction, and also where the reference is clipped and the darker frames
// decide among themselves.
TEST_F(HdrMergeTest, MovingObjectComesWholeFromTheReference)
{
    constexpr int kW = 512, kH = 340;
    Dictionary strongest;
    Dictionary panel;
    panel.SetValueForKey("antiGhostingEnabled", Value(true));
    panel.SetValueForKey("antiGhostingStrength", Value(1.0));
    strongest.SetValueForKey("HDRLumoMergeParams", Value(panel));
    const struct {
        const char* name;
        std::vector<double> evs;
        samplegen::SceneObject object;
        float step;
        std::vector<Dictionary> options;
    } rows[] = {
        {"well exposed", {-2, 0, 2}, {0.15f * kW, 0.6f * kH, 20.0f}, 0.3f * kW, {Dictionary(), strongest}},
        {"clipped sky", {-2, 0, 2, 4}, {0.12f * kW, 0.16f * kH, 20.0f, {0.15f, 0.05f, 0.03f}}, 0.25f * kW, {Dictionary()}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        samplegen::BracketMotion motion;
        motion.object = row.object;
        motion.objectStepX = row.step;
        const auto frames = samplegen::renderBracket(camera(kW, kH, true), row.evs, motion);
        const auto clean = samplegen::renderBracket(camera(kW, kH, true), row.evs);
        AgentPtr agent = merge(frames, std::string(row.name) + "-object");
        ASSERT_TRUE(agent);
        const int reference = referenceOf(*agent);
        // What the merge shows without the object, and without the frame
        // that shows it elsewhere (frames of other exposures merge into
        // slightly other values, which are no ghost), at the exposure of the
        // whole series' reference.
        std::vector<Orv::PixelData> backgrounds;
        for (std::size_t left = 0; left < clean.size(); ++left) {
            std::vector<samplegen::BracketFrame> others;
            for (std::size_t i = 0; i < clean.size(); ++i)
                if (i != left || int(left) == reference)
                    others.push_back({clean[i].ev, 0, 0, 0.0, 1.0, {}, clean[i].exif, copy(clean[i].image)});
            AgentPtr empty = merge(others, std::string(row.name) + "-clean-" + std::to_string(left));
            ASSERT_TRUE(empty);
            Orv::PixelData merged = mergedResult(*empty);
            const float scale = float(std::exp2(row.evs[std::size_t(reference)] - others[std::size_t(referenceOf(*empty))].ev));
            for (int y = 0; y < merged.Height(); ++y)
                for (int x = 0; x < 3 * merged.Width(); ++x)
                    merged.Row<float>(y)[x] *= scale;
            backgrounds.push_back(std::move(merged));
        }
        for (const Dictionary& options : row.options) {
            SCOPED_TRACE(options.StringRepr());
            agent->SetParameters(options);
            const Orv::PixelData with = mergedResult(*agent);
            // The object as the reference shows it, from the middle of it there.
            const samplegen::SceneObject& shown = frames[std::size_t(reference)].object;
            double object[3] = {0, 0, 0};
            int n = 0;
            for (int y = int(shown.y) - 6; y < int(shown.y) + 6; ++y)
                for (int x = int(shown.x) - 6; x < int(shown.x) + 6; ++x, ++n)
                    for (int c = 0; c < 3; ++c)
                        object[c] += px(with, x, y)[c];
            for (double& v : object)
                v /= n;
            for (std::size_t i = 0; i < frames.size(); ++i) {
                // How much of the object the merge shows where frame i has
                // it: over all it covers, and inside its edge where the
                // reference has it (its edge pixels are part sky there,
                // which may clip).
                const samplegen::SceneObject& o = frames[i].object;
                const bool inReference = int(i) == reference;
                const Orv::PixelData& background = backgrounds[i];
                double shownPart = 0, whole = 0;
                for (int y = int(o.y - o.radius) - 1; y <= int(o.y + o.radius) + 1; ++y)
                    for (int x = int(o.x - o.radius) - 1; x <= int(o.x + o.radius) + 1; ++x) {
                        const double d = std::hypot(x + 0.5 - o.x, y + 0.5 - o.y);
                        if (inReference ? d > o.radius - 2 : o.cover(x + 0.5f, y + 0.5f) <= 0.0f)
                            continue;
                        for (int c = 0; c < 3; ++c) {
                            const double b = px(background, x, y)[c];
                            shownPart += (px(with, x, y)[c] - b) * (object[c] - b);
                            whole += (object[c] - b) * (object[c] - b);
                        }
                    }
                const double opacity = shownPart / whole;
                if (inReference)
                    EXPECT_GE(opacity, 0.95) << "frame " << i;
                else
                    EXPECT_LE(opacity, 0.05) << "frame " << i;
            }
        }
    }
}

// Creating the agent analyses the files in phases that each report; the
// merge waits for the first render, and options that change only the merge
// merge again without a new analysis.
TEST_F(HdrMergeTest, AnalysisRunsOnceInPhasesAndOnlyTheMergeRunsAgain)
{
    const double evs[] = {-2.0, 0.0, 2.0};
    const auto frames = samplegen::renderBracket(camera(320, 240, true), evs, 3);
    const std::filesystem::path folder = root.path() / "phases";
    std::filesystem::create_directories(folder);
    const auto paths = writeBracket(folder.string(), frames);
    std::vector<double> values;
    Orv::ProgressWithCallback progress([&](double, double value) { values.push_back(value); });
    Orv::testing::engine::SetCallRecording(true);
    AgentPtr agent(Orv::IMergeAgent::CreateMergeAgent(paths, &progress));
    ASSERT_TRUE(agent);
    EXPECT_GE(values.size(), 5u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_NEAR(progress.ProgressValue(), 1.0, 1e-9);

    auto render = [&](const Dictionary& parameters) {
        EXPECT_TRUE(agent->SetParameters(parameters));
        Orv::PixelData preview(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, agent->ComputeScaledOutputSize(false, 1, nullptr), "");
        EXPECT_TRUE(agent->ComputeScaledOutputSubImage(preview, 1, Orv::Rect(0, 0, 320, 240), false, nullptr));
        const std::vector<std::string> calls = Orv::testing::engine::TakeRecordedCalls();
        return std::make_pair(std::count(calls.begin(), calls.end(), "Merge 3 inputs"),
                              std::count(calls.begin(), calls.end(), "Analyse 3 inputs"));
    };
    const std::vector<std::string> created = Orv::testing::engine::TakeRecordedCalls();
    EXPECT_EQ(std::count(created.begin(), created.end(), "Analyse 3 inputs"), 1);
    EXPECT_EQ(std::count(created.begin(), created.end(), "Merge 3 inputs"), 0);

    Dictionary ghost;
    ghost.SetValueForKey("HDRLumoGhostReduction", Value(40));
    Dictionary toned = ghost;
    Dictionary toneMapping;
    toneMapping.SetValueForKey("Exposure", Value(1.0));
    toned.SetValueForKey("HDRLumoToneMappingParams", Value(toneMapping));
    Dictionary unaligned = toned;
    unaligned.SetValueForKey("HDRLumoAlignmentActive", Value(false));
    const struct {
        const char* change;
        Dictionary parameters;
        long merges;
    } steps[] = {
        {"first render", ghost, 1},
        {"same options", ghost, 0},
        {"tone mapping only", toned, 0},
        {"alignment off", unaligned, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        const auto [merges, analyses] = render(step.parameters);
        EXPECT_EQ(merges, step.merges);
        EXPECT_EQ(analyses, 0);
    }
}

// The whole result leaves for tone mapping with the merge in it: the agent
// keeps no merge of its own, and the previews after it, which merge again,
// show the very pixels they showed before - the merged image, an input and a
// pre-processed input alike. A part of the result keeps the merge.
TEST_F(HdrMergeTest, TheWholeResultTakesTheMergeAlongAndLaterPreviewsComeBackAlike)
{
    constexpr int kW = 320, kH = 240;
    AgentPtr agent = handHeldSeries(kW, kH, "result");
    ASSERT_TRUE(agent);
    const Orv::Rect all(0, 0, kW, kH);
    auto previews = [&] {
        std::vector<Orv::PixelData> shown;
        for (unsigned level : {0u, 2u}) {
            const Orv::Size size = agent->ComputeScaledOutputSize(false, level, nullptr);
            shown.emplace_back(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, size, "");
            EXPECT_TRUE(agent->ComputeScaledOutputSubImage(shown.back(), level, all, false, nullptr));
            shown.emplace_back(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, size, "");
            EXPECT_TRUE(agent->ComputeScaledInputSubImage(shown.back(), level, 0, all, false, nullptr));
            shown.emplace_back(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, size, "");
            EXPECT_TRUE(agent->ComputeScaledPreProcessedSubImage(shown.back(), level, 2, all, false, nullptr));
        }
        return shown;
    };
    auto resultOver = [&](const Orv::Rect& area) {
        Orv::PixelData pixels(Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, kW, kH, "");
        EXPECT_TRUE(agent->ComputeScaledOutputSubImage(pixels, 0, area, true, nullptr));
        return pixels;
    };
    auto merges = [] {
        const std::vector<std::string> calls = Orv::testing::engine::TakeRecordedCalls();
        return std::count(calls.begin(), calls.end(), "Merge 3 inputs");
    };
    const std::vector<Orv::PixelData> before = previews();
    const Orv::PixelData firstResult = resultOver(all);
    Orv::testing::engine::SetCallRecording(true);
    const std::vector<Orv::PixelData> after = previews();
    EXPECT_EQ(merges(), 1);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::memcmp(after[i].Buffer(), before[i].Buffer(), std::size_t(before[i].RowBytes()) * before[i].Height()), 0);
    }
    resultOver(Orv::Rect(0, 0, kW / 2, kH));
    previews();
    EXPECT_EQ(merges(), 0);
    const Orv::PixelData secondResult = resultOver(all);
    EXPECT_EQ(std::memcmp(secondResult.Buffer(), firstResult.Buffer(), std::size_t(firstResult.RowBytes()) * kH), 0);
}

// The whole result takes over the merge's own buffer instead of filling a
// second one beside it, with the very pixels that the result's parts, each
// rendered into a buffer of its own while the merge stays, give.
TEST_F(HdrMergeTest, TheWholeResultTakesOverTheMergesBufferWithTheSamePixels)
{
    constexpr int kW = 320, kH = 240;
    AgentPtr agent = handHeldSeries(kW, kH, "handover");
    ASSERT_TRUE(agent);
    Orv::PixelData preview(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, agent->ComputeScaledOutputSize(false, 2, nullptr), "");
    ASSERT_TRUE(agent->ComputeScaledOutputSubImage(preview, 2, Orv::Rect(0, 0, kW, kH), false, nullptr));
    Orv::testing::engine::SetCallRecording(true);
    const int split = kH / 3;
    Orv::PixelData top(Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, kW, split, "");
    Orv::PixelData bottom(Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, kW, kH - split, "");
    ASSERT_TRUE(agent->ComputeScaledOutputSubImage(top, 0, Orv::Rect(0, 0, kW, split), true, nullptr));
    ASSERT_TRUE(agent->ComputeScaledOutputSubImage(bottom, 0, Orv::Rect(0, split, kW, kH - split), true, nullptr));
    Orv::PixelData whole(Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, kW, kH, "");
    const std::uint8_t* given = whole.Buffer();
    ASSERT_TRUE(agent->ComputeScaledOutputSubImage(whole, 0, Orv::Rect(0, 0, kW, kH), true, nullptr));
    const std::vector<std::string> calls = Orv::testing::engine::TakeRecordedCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Merge 3 inputs"), 0); // the preview's merge served all three
    EXPECT_NE(whole.Buffer(), given);
    ASSERT_TRUE(whole.IsValid());
    ASSERT_EQ(whole.Size(), Orv::Size(kW, kH));
    const std::size_t row = std::size_t(kW) * 3 * sizeof(float);
    for (int y = 0; y < kH; ++y) {
        const std::uint8_t* part = y < split ? top.Row<std::uint8_t>(y) : bottom.Row<std::uint8_t>(y - split);
        ASSERT_EQ(std::memcmp(whole.Row<std::uint8_t>(y), part, row), 0) << "row " << y;
    }
}

// An input as loaded shows only in its thumbnail: the pyramid its render
// makes goes with it, and the next thumbnail, made again from the pixels,
// comes back alike. A pyramid that the pre-processed previews made stays for
// them, and a thumbnail reads it without letting it go.
TEST_F(HdrMergeTest, AThumbnailOfAnInputKeepsNoPyramidOfItsOwn)
{
    constexpr int kW = 320, kH = 240;
    const double evs[] = {-2.0, 0.0, 2.0};
    AgentPtr agent = merge(samplegen::renderBracket(camera(kW, kH, false), evs, {}), "thumbnails");
    ASSERT_TRUE(agent);
    const int reference = referenceOf(*agent);
    const int other = (reference + 1) % 3;
    constexpr unsigned kLevel = 3;
    const Orv::Rect all(0, 0, kW, kH);
    auto shown = [&](int index, bool preProcessed) {
        Orv::PixelData p(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, agent->ComputeScaledInputSize(kLevel, index, false), "");
        EXPECT_TRUE(preProcessed ? agent->ComputeScaledPreProcessedSubImage(p, kLevel, index, all, false, nullptr)
                                 : agent->ComputeScaledInputSubImage(p, kLevel, index, all, false, nullptr));
        return p;
    };
    auto pyramidsMade = [](int index) {
        const std::vector<std::string> calls = Orv::testing::engine::TakeRecordedCalls();
        return std::count(calls.begin(), calls.end(), "InputLevels built for input " + std::to_string(index));
    };
    auto same = [](const Orv::PixelData& a, const Orv::PixelData& b) {
        return std::memcmp(a.Buffer(), b.Buffer(), std::size_t(a.RowBytes()) * std::size_t(a.Height())) == 0;
    };
    Orv::testing::engine::SetCallRecording(true);
    const Orv::PixelData first = shown(other, false);
    EXPECT_EQ(pyramidsMade(other), 1);
    EXPECT_TRUE(same(shown(other, false), first));
    EXPECT_EQ(pyramidsMade(other), 1); // made again: the first thumbnail let it go

    const Orv::PixelData preview = shown(reference, true);
    EXPECT_EQ(pyramidsMade(reference), 1);
    const Orv::PixelData thumbnail = shown(reference, false);
    EXPECT_TRUE(same(shown(reference, true), preview));
    EXPECT_EQ(pyramidsMade(reference), 0);
    EXPECT_TRUE(same(shown(reference, false), thumbnail));
}

// Each pre-processed input is the input laid onto the reference: equal
// exposures make it the reference's twin, while the input as loaded is not.
TEST_F(HdrMergeTest, PreProcessedInputsAreShownAligned)
{
    constexpr int kW = 480, kH = 320;
    const double evs[] = {0.0, 0.0, 0.0};
    samplegen::BracketMotion handHeld;
    handHeld.maxShift = 5;
    handHeld.turnedFrame = 2;
    handHeld.rotation = 0.5;
    handHeld.scale = 1.002;
    AgentPtr agent = merge(samplegen::renderBracket(camera(kW, kH, false), evs, handHeld), "aligned");
    ASSERT_TRUE(agent);
    const int reference = referenceOf(*agent);
    auto shown = [&](int index, bool preProcessed) {
        Orv::PixelData p(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, kW, kH, "");
        const Orv::Rect all(0, 0, kW, kH);
        EXPECT_TRUE(preProcessed ? agent->ComputeScaledPreProcessedSubImage(p, 0, index, all, false, nullptr)
                                 : agent->ComputeScaledInputSubImage(p, 0, index, all, false, nullptr));
        return p;
    };
    auto difference = [&](const Orv::PixelData& a, const Orv::PixelData& b) {
        double sum = 0;
        int n = 0;
        for (int y = 16; y < kH - 16; ++y)
            for (int x = 16 * 3; x < (kW - 16) * 3; ++x, ++n)
                sum += std::abs(int(a.Row<std::uint8_t>(y)[x]) - int(b.Row<std::uint8_t>(y)[x]));
        return sum / n;
    };
    const Orv::PixelData target = shown(reference, false);
    for (int i = 0; i < 3; ++i) {
        if (i == reference)
            continue;
        SCOPED_TRACE(i);
        EXPECT_LT(difference(shown(i, true), target), 3.0);
        EXPECT_GT(difference(shown(i, false), target), 6.0);
    }
}

// A frame without detail cannot be placed: the merge says so.
TEST_F(HdrMergeTest, AFrameThatCannotBeAlignedIsReported)
{
    const double evs[] = {-1.0, 0.0, 1.0};
    auto frames = samplegen::renderBracket(camera(480, 320, true), evs, 3);
    for (int y = 0; y < frames[2].image.height(); ++y)
        std::fill(frames[2].image.row<std::uint8_t>(y), frames[2].image.row<std::uint8_t>(y) + 480 * 3, std::uint8_t(150));
    AgentPtr agent = merge(frames, "featureless");
    ASSERT_TRUE(agent);
    const auto& warnings = agent->GetInputWarnings();
    const auto low = [&](int i) {
        return std::count(warnings[std::size_t(i)].begin(), warnings[std::size_t(i)].end(), "LowAlignmentConfidence");
    };
    EXPECT_EQ(low(0), 0);
    EXPECT_EQ(low(1), 0);
    EXPECT_EQ(low(2), 1);
}

// Only a frame whose place is in doubt is suspect. Brackets 3 EV apart,
// where the brighter frame shows little of the reference's detail (its sky
// and its light parts clip) and the darker one lets noise hide its shadows,
// lie where the merge puts them and warn of nothing: the tiles they cannot
// show tell nothing either way. A frame that shows detail only in a corner
// leaves its turn loose far from it: that one warns.
TEST_F(HdrMergeTest, OnlyAFrameWhosePlaceIsInDoubtIsSuspect)
{
    const double evs[] = {-3.0, 0.0, 3.0};
    samplegen::BracketMotion handHeld;
    handHeld.maxShift = 6;
    const auto series = samplegen::renderBracket(camera(640, 400, true), evs, handHeld);
    auto cornered = samplegen::renderBracket(camera(640, 400, true), evs, handHeld);
    // The last frame keeps its detail in the top left corner only.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            if (x > 160 || y > 100)
                std::fill_n(cornered[2].image.row<std::uint8_t>(y) + 3 * x, 3, std::uint8_t(200));
    const struct {
        const char* name;
        const std::vector<samplegen::BracketFrame>* frames;
        bool suspect[3];
    } rows[] = {{"far-apart", &series, {false, false, false}}, {"cornered", &cornered, {false, false, true}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AgentPtr agent = merge(*row.frames, row.name);
        ASSERT_TRUE(agent);
        const auto& warnings = agent->GetInputWarnings();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::count(warnings[std::size_t(i)].begin(), warnings[std::size_t(i)].end(), "LowAlignmentConfidence"),
                      row.suspect[i] ? 1 : 0)
                << "frame " << i;
    }
}

// A frame of another size is left out of the merge: whatever its
// brightness, it never becomes the reference, and the merge has the size of
// the photographs.
TEST_F(HdrMergeTest, AFrameOfAnotherSizeNeverBecomesTheReference)
{
    const double evs[] = {-1.0, 1.0};
    const auto photos = samplegen::renderBracket(camera(240, 160, false), evs);
    samplegen::BracketFrame strip;
    strip.exif = photos[0].exif;
    strip.image = samplegen::RgbImage(1, 4000, samplegen::SampleType::UInt8);
    struct Case {
        const char* name;
        std::uint8_t stripLevel;
        std::vector<int> frames; // indexes of the photographs; -1 the strip
    };
    const Case cases[] = {
        {"a bright strip beside one photograph", 250, {0, -1}},
        {"a strip of median brightness", 120, {-1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(strip.image.data(), c.stripLevel, strip.image.sizeBytes());
        std::vector<samplegen::BracketFrame> frames;
        for (const int i : c.frames) {
            const samplegen::BracketFrame& source = i < 0 ? strip : photos[std::size_t(i)];
            samplegen::BracketFrame frame;
            frame.exif = source.exif;
            frame.image = copy(source.image);
            frames.push_back(std::move(frame));
        }
        AgentPtr agent = merge(frames, c.name);
        ASSERT_TRUE(agent);
        const Orv::Size size = agent->ComputeScaledOutputSize(false, 0, nullptr);
        EXPECT_EQ(size.width, 240);
        EXPECT_EQ(size.height, 160);
        const auto& warnings = agent->GetInputWarnings();
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const bool left = std::count(warnings[i].begin(), warnings[i].end(), "DifferentSize") == 1;
            EXPECT_EQ(left, c.frames[i] < 0) << i;
        }
    }
}

namespace {

struct Lab {
    double l, chroma;
};

Lab lab(const std::uint8_t* rgb)
{
    double lin[3];
    for (int c = 0; c < 3; ++c) {
        const double v = rgb[c] / 255.0;
        lin[c] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    const double x = (0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.95047;
    const double y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
    const double z = (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    const double a = 500 * (f(x) - f(y)), b = 200 * (f(y) - f(z));
    return {116 * f(y) - 16, std::hypot(a, b)};
}

} // namespace

// Without tone-mapping parameters the merge looks like its reference frame
// where that frame is well exposed, for a dim and for a bright reference,
// and clips no more than the reference does.
TEST_F(HdrMergeTest, DefaultToneMappingKeepsTheLookOfTheReference)
{
    constexpr int kW = 480, kH = 320;
    const struct {
        const char* scene;
        std::vector<double> evs;
    } rows[] = {
        {"dim", {-3, -1, 1}},
        {"bright", {-1, 1, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scene);
        const auto frames = samplegen::renderBracket(camera(kW, kH, true), row.evs);
        AgentPtr agent = merge(frames, row.scene);
        ASSERT_TRUE(agent);
        const samplegen::RgbImage& ref = frames[std::size_t(referenceOf(*agent))].image;
        const Orv::PixelData toned = display(*agent);
        double lRef = 0, lOut = 0, cRef = 0, cOut = 0;
        int n = 0, clippedRef = 0, clippedOut = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint8_t* r = ref.row<std::uint8_t>(y) + 3 * x;
                const std::uint8_t* o = toned.Row<std::uint8_t>(y) + 3 * x;
                clippedRef += *std::max_element(r, r + 3) == 255;
                clippedOut += *std::max_element(o, o + 3) == 255;
                const int top = *std::max_element(r, r + 3);
                if (top < 20 || top > 235)
                    continue; // not well exposed in the reference
                const Lab a = lab(r), b = lab(o);
                lRef += a.l;
                lOut += b.l;
                cRef += a.chroma;
                cOut += b.chroma;
                ++n;
            }
        ASSERT_GT(n, kW * kH / 2);
        EXPECT_NEAR(lOut / n, lRef / n, 3.0);
        EXPECT_NEAR(cOut / cRef, 1.0, 0.1);
        EXPECT_LE(clippedOut, clippedRef);
    }
}

// The tone curve keeps mid-tones and rolls the highlights off onto white;
// colors the output cannot hold are desaturated into it at their luminance.
TEST_F(HdrMergeTest, ToneMappingCompressesHighlightsAndSaturatedColorsIntoTheGamut)
{
    Orv::render::SourceImage::Statistics statistics;
    statistics.maxLuminance = 8.0f;
    const Orv::render::ToneMapper mapper({true, 0.0f, 0.5f, 0.0f}, statistics);
    EXPECT_FLOAT_EQ(mapper.curve(0.18f), 0.18f);
    EXPECT_FLOAT_EQ(mapper.curve(0.5f), 0.5f);
    EXPECT_NEAR(mapper.curve(8.0f), 1.0f, 1e-5);
    EXPECT_LT(mapper.curve(4.0f), mapper.curve(6.0f));
    const struct {
        float in[3];
        bool kept; // inside the gamut and far enough from its edge to stay as it is
    } rows[] = {
        {{0.20f, 0.12f, 0.05f}, true},
        {{0.05f, 0.30f, 0.60f}, true},
        {{1.60f, 0.10f, 0.05f}, false}, // a saturated red beyond the output's red
        {{0.02f, 0.05f, 1.50f}, false},
        {{-0.05f, 0.40f, 0.10f}, false}, // a green beyond the working gamut
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.in[0] << ", " << row.in[1] << ", " << row.in[2]);
        float r = row.in[0], g = row.in[1], b = row.in[2];
        mapper.apply(r, g, b);
        const float l = 0.2126f * row.in[0] + 0.7152f * row.in[1] + 0.0722f * row.in[2];
        EXPECT_NEAR(0.2126f * r + 0.7152f * g + 0.0722f * b, mapper.curve(l), 1e-5);
        for (float v : {r, g, b}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
        // The hue's order of channels stays.
        EXPECT_EQ(r > g, row.in[0] > row.in[1]);
        EXPECT_EQ(g > b, row.in[1] > row.in[2]);
        if (row.kept) {
            EXPECT_FLOAT_EQ(r, row.in[0]);
            EXPECT_FLOAT_EQ(b, row.in[2]);
        }
    }
}

// The merged output of a single image, read on demand, is the stored one bit
// for bit, piece by piece (left edges on and off the renderer's alignment,
// right edges inside the row and at its end), after the agent has gone; and
// tone mapping over it renders what it renders over the stored floats. A
// series has no such rows: its merge is made once.
TEST_F(HdrMergeTest, ASingleImagesResultReadOnDemandHoldsTheStoredSamples)
{
    constexpr int kW = 613, kH = 45;
    const samplegen::RgbImage frame = [] {
        samplegen::RenderOptions options;
        options.width = kW;
        options.height = kH;
        options.noise.iso = 800;
        return samplegen::render(options);
    }();
    const auto linearProPhoto = Orv::render::Profile::linearProPhoto();
    const testsupport::OrvRef<Orv::ColorSpace> wide(
        new Orv::ColorSpace(linearProPhoto->iccBytes().data(), linearProPhoto->iccBytes().size()));
    // The frame in each kind of input: 8-bit untagged, 16-bit in a wide
    // space (a matrix between it and the renderer's), 8-bit gray.
    auto inputs = [&] {
        std::vector<std::pair<const char*, ImagePtr>> list;
        list.emplace_back("8-bit sRGB", frameImage(frame));
        Orv::PixelData deep(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, kW, kH, "");
        Orv::PixelData gray(Orv::kSampleTypeUInt8, Orv::kSampleLayoutGray, kW, kH, "");
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint8_t* s = frame.row<std::uint8_t>(y) + 3 * x;
                for (int c = 0; c < 3; ++c)
                    deep.Row<std::uint16_t>(y)[3 * x + c] = std::uint16_t(s[c] * 257 + (x * 7 + y) % 211);
                gray.Row<std::uint8_t>(y)[x] = s[1];
            }
        list.emplace_back("16-bit wide gamut", ImagePtr(Orv::CreateImageFromPixelData(deep, wide.get())));
        list.emplace_back("8-bit gray", ImagePtr(Orv::CreateImageFromPixelData(gray)));
        return list;
    }();
    const Dictionary toning = params({{"HDRLumoToneMappingParams",
                                       Value(params({{"Exposure", Value(0.7)},
                                                     {"ToneCompression", Value(70.0)},
                                                     {"Saturation", Value(20.0)},
                                                     {"styleStrength", Value(60.0)}}))},
                                      {"OutputRazodivazActive", Value(true)},
                                      {"OutputSharpeningStrength", Value(150.0)}});
    for (auto& [name, image] : inputs) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(image);
        AgentPtr agent(Orv::IMergeAgent::CreateSingleShotAgent(*image));
        ASSERT_TRUE(agent);
        const std::shared_ptr<const Orv::PixelRows> rows = agent->GetResultRows();
        ASSERT_TRUE(rows);
        const Orv::PixelData stored = mergedResult(*agent);
        const auto exif = agent->GetOutputExif(true, 0, nullptr);
        agent.reset();
        image.reset();
        ASSERT_EQ(rows->GetSize(), Orv::Size(kW, kH));
        EXPECT_EQ(rows->GetSampleType(), Orv::kSampleTypeFloat32);
        EXPECT_EQ(rows->GetSampleLayout(), Orv::kSampleLayoutRGB);

        for (const Orv::Rect& piece : {Orv::Rect(0, 0, kW, kH), Orv::Rect(0, 0, 1, 1), Orv::Rect(1, 3, 7, 2),
                                       Orv::Rect(255, 0, 3, 5), Orv::Rect(250, 7, 300, 4), Orv::Rect(257, 1, kW - 257, 3),
                                       Orv::Rect(kW - 3, kH - 2, 3, 2)}) {
            SCOPED_TRACE(::testing::Message() << piece);
            const std::size_t rowBytes = std::size_t(piece.width) * 3 * sizeof(float);
            std::vector<std::uint8_t> read(rowBytes * std::size_t(piece.height));
            rows->ReadRows(piece, read.data(), rowBytes);
            for (int y = 0; y < piece.height; ++y)
                ASSERT_EQ(std::memcmp(read.data() + std::size_t(y) * rowBytes,
                                      stored.Row<std::uint8_t>(piece.y + y) + std::size_t(piece.x) * 3 * sizeof(float),
                                      rowBytes),
                          0)
                    << "row " << piece.y + y;
        }

        const ImagePtr readImage(Orv::CreateImageReadingRows(rows, *exif, nullptr));
        const ImagePtr storedImage(Orv::CreateImageFromPixelData(stored, *exif));
        ASSERT_TRUE(readImage && storedImage);
        EXPECT_TRUE(readImage->HasPixels());
        EXPECT_FALSE(readImage->GetPixelData().IsValid());
        Orv::Agent overRead(*readImage);
        Orv::Agent overStored(*storedImage);
        Orv::Target* fromRead = overRead.AddTarget("Final", Orv::kCorrectionModeFinal, toning);
        Orv::Target* fromStored = overStored.AddTarget("Final", Orv::kCorrectionModeFinal, toning);
        ASSERT_TRUE(fromRead && fromStored);
        for (const unsigned level : {0u, 1u})
            for (const Orv::SampleType type : {Orv::kSampleTypeUInt8, Orv::kSampleTypeUInt16}) {
                SCOPED_TRACE(::testing::Message() << "level " << level << ", sample type " << type);
                Orv::Size size;
                ASSERT_TRUE(fromStored->ComputeScaledOutputSize(level, size));
                Orv::PixelData a(type, Orv::kSampleLayoutRGB, size, "");
                Orv::PixelData b(type, Orv::kSampleLayoutRGB, size, "");
                ASSERT_TRUE(fromRead->ComputeScaledOutputImage(a, level, nullptr));
                ASSERT_TRUE(fromStored->ComputeScaledOutputImage(b, level, nullptr));
                const std::size_t bytes = std::size_t(size.width) * std::size_t(a.BytesPerPixel());
                for (int y = 0; y < size.height; ++y)
                    ASSERT_EQ(std::memcmp(a.Row<std::uint8_t>(y), b.Row<std::uint8_t>(y), bytes), 0) << "row " << y;
            }
    }

    AgentPtr series = handHeldSeries(160, 120, "series-rows");
    ASSERT_TRUE(series);
    EXPECT_FALSE(series->GetResultRows());
}
