/*
 * Checks how a scaled-down task turns a requested area into the rectangle it renders, and what it
 * does when the buffer or the render is unusable. Two small task classes supply the size and
 * rectangle computations: one uses pure arithmetic and records the render call, the other forwards
 * to a real engine target. In both, run() hands a level to the inherited rescale(), which calls
 * back into the three overrides and leaves its result in buffer. Tests therefore build a task, run
 * it once, then read the recorded values, the inherited output area and the captured log.
 */
#include "LogicFakes.h"

#include "EngineCoordinateConverter.h"
#include "tasks/ScaledDownTask.h"
#include "testsupport/LogCapture.h"

#include "orv/Image.h"
#include "orv/Scale.h"
#include "orvengine/Target.h"

#include <gtest/gtest.h>

using namespace logictest;

namespace {

// Sizes and rectangles as the engine computes them for a full size; the
// render only records what it was asked for.
class GridTask : public ScaledDownTask {
public:
    // The two null arguments and the empty dictionary are enough here, because the overrides below
    // need no engine objects. The container stays owned by the caller and has to outlive the task.
    GridTask(const Params& params, FakeImageContainer* container, Orv::Size fullSize)
        : ScaledDownTask(params, nullptr, Orv::Dictionary(), nullptr, container), full(fullSize)
    {
    }
    // The level rendered is the sum of both scales, so scale 0 with an addition of 1 renders level
    // 1. The cast keeps the sum unsigned, which is why the addition passed in these tests is zero
    // or positive.
    void run() override { buffer = rescale(params.scale + static_cast<unsigned>(params.lowScaleAddition)); }
    void print(std::ostream& stream) const override { stream << "GridTask [ " << params << " ]"; }

    void ComputeScaledDownOutputRect(unsigned level, const Orv::Rect& area, Orv::Rect& out) override
    {
        out = Orv::ScaledDownRect(area, level);
    }
    // Writes no pixels and only notes the arguments, so assertions can look at the request itself.
    // The parameter hides the inherited member of the same name, hence the explicit this-> in the
    // comparison.
    bool ComputeScaledOutputSubImage(Orv::PixelData& into, unsigned level, const Orv::Rect& area,
                                     Orv::Progress* progress) override
    {
        renderedArea = area;
        renderedLevel = level;
        renderedInto = into.Size();
        usedGroupProgress = progress == this->progress.get();
        return renderSucceeds;
    }
    void ComputeScaledOutputSize(unsigned level, Orv::Size& out, Orv::Progress*) override
    {
        out = Orv::ScaledSize(full, level);
    }

    // Builds the result record from the last run's buffer. The size is fixed to level 1, so for a
    // full size of 4000 x 3000 the record carries 2000 x 1500 whatever level was rendered.
    ProcessingResults results() { return createRescaleRequest(Orv::ScaledSize(full, 1), buffer); }
    const Orv::Rect& rendered() const { return outputArea; }

    Orv::Size full;
    // Set to false before run() to make the render report failure.
    bool renderSucceeds = true;
    std::shared_ptr<Orv::PixelData> buffer;
    Orv::Rect renderedArea;
    // Starts at a level no test asks for, so a value still at 99 afterwards proves that the render
    // was not reached.
    unsigned renderedLevel = 99;
    Orv::Size renderedInto;
    bool usedGroupProgress = false;
};

// Builds the request parameters. customID and extra get recognisable values because one test
// checks that the first is left out of the result record and the second comes back as its sequence
// number.
IRunnable::Params preview(Orv::Rect area, std::uint32_t scale, std::int32_t maxLow, std::int32_t low,
                          ImageType type = ImageType::Output)
{
    IRunnable::Params params;
    params.type = type;
    params.area = area;
    params.scale = scale;
    params.maxLowScaleAddition = maxLow;
    params.lowScaleAddition = low;
    params.customID = "ignored";
    params.extra = 42;
    return params;
}

// GoogleTest builds a new fixture for each test, so log lines and a buffer planted in the
// container do not carry over from one test to the next.
class ScaledDownTaskTest : public ::testing::Test {
protected:
    testsupport::LogCapture log;
    FakeImageContainer container;
};

} // namespace

TEST_F(ScaledDownTaskTest, AlignsTheAreaToTheCoarsestLevelOfTheRequest)
{
    // 4000 x 3000, coarsest level 2 (1000 x 750): A = {100, 100, 400, 300} maps
    // to {25, 25, 100, 75} there, grows to {23, 23, 104, 79}, and back at full
    // resolution the aligned area is {92, 92, 416, 316}.
    GridTask task(preview({100, 100, 400, 300}, 0, 2, 1), &container, {4000, 3000});
    task.run();
    ASSERT_NE(task.buffer, nullptr);
    EXPECT_EQ(task.renderedArea, Orv::Rect(92, 92, 416, 316));
    EXPECT_EQ(task.renderedLevel, 1u);
    // The buffer has the aligned area's size at the rendered level, not at the alignment level:
    // 416 x 316 halved gives 208 x 158.
    EXPECT_EQ(task.renderedInto, Orv::Size(208, 158));
    EXPECT_EQ(task.rendered(), Orv::Rect(92, 92, 416, 316));
    EXPECT_TRUE(task.usedGroupProgress);
    EXPECT_TRUE(log.contains(spdlog::level::debug, "(92, 92, 416x316) scaled to (46, 46, 208x158)"));
    EXPECT_TRUE(log.contains(spdlog::level::debug, "for scale 1(scale(0) + lowScaleAddition(1)), we'll get from "
                                                   "engine rectangle x,y=46,46 w,h=208,158"));
    // That message belongs to the case where the aligned area fails to contain the requested one.
    // Here {92, 92, 416, 316} reaches to 508 and 408, beyond the requested edges at 500 and 400.
    EXPECT_FALSE(log.containsText("Adjusted rect"));

    // Every level of the request renders the same region.
    for (int low : {0, 2}) {
        // The maximum addition stays at 2 while the task's own addition changes. Alignment depends
        // on the maximum, so previews of different coarseness cover the same region and can
        // replace one another without a shift.
        GridTask other(preview({100, 100, 400, 300}, 0, 2, low), &container, {4000, 3000});
        other.run();
        EXPECT_EQ(other.renderedArea, Orv::Rect(92, 92, 416, 316)) << low;
    }
}

TEST_F(ScaledDownTaskTest, AlignmentLevelFollowsMaxLowScaleAddition)
{
    struct Case {
        std::uint32_t scale;
        std::int32_t maxLow;
        Orv::Rect aligned;
    };
    // The level used for alignment is scale plus maxLow. For {2, 1} it is 3, a factor of 8: the
    // left edge 100 / 8 rounds down to 12, the right edge 500 / 8 rounds up to 63, and the grown
    // {10, 10, 55, 42} times 8 gives {80, 80, 440, 336}.
    const Case cases[] = {
        {1, 0, {96, 96, 408, 308}},  // level 1 itself: {50, 50, 200, 150} grown by 2
        {2, -1, {96, 96, 408, 308}}, // finer than the task's own scale
        {2, 1, {80, 80, 440, 336}},  // level 3: {12, 12, 51, 38} grown by 2
    };
    for (const auto& c : cases) {
        GridTask task(preview({100, 100, 400, 300}, c.scale, c.maxLow, 0), &container, {4000, 3000});
        task.run();
        EXPECT_EQ(task.renderedArea, c.aligned) << c.scale << " " << c.maxLow;
    }
}

TEST_F(ScaledDownTaskTest, AreaAtTheBorderStaysInsideTheImage)
{
    // At level 2 the area is {950, 725, 50, 25}. Growing by 2 gives {948, 723, 54, 29}, which is
    // cut at the 1000 x 750 border to 52 x 27; times 4 that is {3792, 2892, 208, 108}, ending
    // exactly at 4000 and 3000.
    GridTask task(preview({3800, 2900, 200, 100}, 0, 2, 0), &container, {4000, 3000});
    task.run();
    EXPECT_EQ(task.renderedArea, Orv::Rect(3792, 2892, 208, 108));
    const Orv::Rect image(0, 0, 4000, 3000);
    // Intersect is called on a copy, so the recorded rectangle on the right-hand side is compared
    // unchanged.
    EXPECT_EQ(Orv::Rect(task.renderedArea).Intersect(image), task.renderedArea);
}

TEST_F(ScaledDownTaskTest, OutputAreaIsTruncatedAlignedAreaRoundedUp)
{
    // 1001 x 751 at level 1 is 501 x 376: factors just below 2, so the
    // products of the aligned area round up (975.03 -> 976) and those of the
    // output area truncate (975.03 -> 975), which here loses the area's last column.
    GridTask task(preview({981, 11, 20, 20}, 0, 1, 1), &container, {1001, 751});
    task.run();
    EXPECT_EQ(task.renderedArea, Orv::Rect(976, 6, 26, 30));
    EXPECT_EQ(task.rendered(), Orv::Rect(975, 5, 25, 29));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Adjusted rect doesn't fully contain original one! adjusted: "
                                                 "(488, 3, 13x15) -> (975, 5, 25x29), params: Params: [ type: Output"));
    EXPECT_NE(task.buffer, nullptr); // the render goes on
}

TEST_F(ScaledDownTaskTest, ResultRecordCarriesTheRenderAndItsRequestNumberButNotTheId)
{
    GridTask task(preview({100, 100, 400, 300}, 0, 2, 1), &container, {4000, 3000});
    task.run();
    const ProcessingResults results = task.results();
    EXPECT_EQ(results.type, ImageType::Output);
    EXPECT_EQ(results.pixelData, task.buffer);
    EXPECT_TRUE(results.options.Empty());
    EXPECT_TRUE(results.id.empty());
    EXPECT_EQ(results.sequenceNumber, 42u);
    EXPECT_EQ(results.scale, 0);
    EXPECT_EQ(results.lowScaleAddition, 1);
    // The record keeps both rectangles: the area as it was requested and the larger one that the
    // pixels really cover. A consumer needs the second to place the buffer.
    EXPECT_EQ(results.area, Orv::Rect(100, 100, 400, 300));
    EXPECT_EQ(results.outputArea, Orv::Rect(92, 92, 416, 316));
    EXPECT_EQ(results.scaledSize, Orv::Size(2000, 1500));
    EXPECT_FALSE(results.cpColors.has_value());
    EXPECT_TRUE(task.isLowScale());
    // An addition of 0 means the task renders at its requested scale, so it does not count as low
    // scale even though the maximum addition is 2.
    EXPECT_FALSE(GridTask(preview({}, 0, 2, 0), &container, {10, 10}).isLowScale());
}

TEST_F(ScaledDownTaskTest, BufferOfAnotherSizeOrInvalidOrFailedRenderGivesNothing)
{
    // A container buffer that another party resized meanwhile is not rendered into.
    container.raceWith = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 10, 10, "");
    GridTask raced(preview({100, 100, 400, 300}, 0, 2, 1, ImageType::LoupeOutput), &container, {4000, 3000});
    raced.run();
    EXPECT_EQ(raced.buffer, nullptr);
    EXPECT_EQ(raced.renderedLevel, 99u); // never rendered
    EXPECT_TRUE(log.contains(spdlog::level::err, "PixelData racing error reqSize:208x158, realSize:10x10, Params: [ "
                                                 "type: LoupeOutput"));

    // A default-constructed buffer takes a different path from one of the wrong size, which shows
    // in the separate log message.
    container.raceWith = std::make_shared<Orv::PixelData>();
    GridTask invalid(preview({100, 100, 400, 300}, 0, 2, 1, ImageType::LoupeOutput), &container, {4000, 3000});
    invalid.run();
    EXPECT_EQ(invalid.buffer, nullptr);
    EXPECT_TRUE(log.contains(spdlog::level::err, "LoupeOutput PixelData is invalid, GridTask [ "));

    GridTask failed(preview({100, 100, 400, 300}, 0, 2, 1), &container, {4000, 3000});
    failed.renderSucceeds = false;
    failed.run();
    EXPECT_EQ(failed.buffer, nullptr);

    // With an empty full size there is nothing to scale, and the task ends without a buffer.
    GridTask noSize(preview({100, 100, 400, 300}, 0, 2, 1), &container, {0, 0});
    noSize.run();
    EXPECT_EQ(noSize.buffer, nullptr);
}

TEST(EngineCoordinateConverter, WithoutEngineConverterEveryOperationFails)
{
    EngineCoordinateConverter converter(nullptr);
    float x = 0.5f;
    float y = 0.5f;
    // The same variables serve as input and output, so the final check on x also shows that a
    // failed operation leaves its output untouched.
    EXPECT_FALSE(converter.denormalize("OutputImage", x, y, x, y));
    EXPECT_FALSE(converter.project("InputImage", x, y, "OutputImage", &x, &y));
    EXPECT_FALSE(converter.projectNormalized("InputImage", x, y, "OutputImage", x, y));
    EXPECT_FALSE(converter.finishNormalized(x, y));
    EXPECT_FLOAT_EQ(x, 0.5f);
}

namespace {

// The three computations on a real engine target.
class TargetTask : public ScaledDownTask {
public:
    // The target is borrowed. It comes from the agent in the test, which has to stay alive while
    // the task runs.
    TargetTask(const Params& params, FakeImageContainer* container, Orv::Target* renderTarget)
        : ScaledDownTask(params, nullptr, Orv::Dictionary(), nullptr, container), target(renderTarget)
    {
    }
    void run() override { buffer = rescale(params.scale + static_cast<unsigned>(params.lowScaleAddition)); }
    void print(std::ostream& stream) const override { stream << "TargetTask"; }
    void ComputeScaledDownOutputRect(unsigned level, const Orv::Rect& area, Orv::Rect& out) override
    {
        target->ComputeScaledDownOutputRect(level, area, out);
    }
    bool ComputeScaledOutputSubImage(Orv::PixelData& into, unsigned level, const Orv::Rect& area,
                                     Orv::Progress* progress) override
    {
        return target->ComputeScaledOutputSubImage(into, level, area, progress);
    }
    void ComputeScaledOutputSize(unsigned level, Orv::Size& out, Orv::Progress* progress) override
    {
        target->ComputeScaledOutputSize(level, out, progress);
    }
    const Orv::Rect& rendered() const { return outputArea; }

    Orv::Target* target;
    std::shared_ptr<Orv::PixelData> buffer;
};

} // namespace

TEST_F(ScaledDownTaskTest, AreaRenderOnTheEngineMatchesTheWholeImageAtThatLevel)
{
    // Two smooth ramps and a checkerboard of 16-pixel squares make a shifted render visible: the
    // ramps change slowly with position, while the squares jump between 0 and 255.
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 800, 600, "");
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            auto* p = pixels.Row<std::uint8_t>(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x * 255 / 799);
            p[1] = static_cast<std::uint8_t>(y * 255 / 599);
            p[2] = static_cast<std::uint8_t>((x / 16 + y / 16) % 2 * 255);
        }
    Orv::Image* image = Orv::CreateImageFromPixelData(pixels);
    ASSERT_NE(image, nullptr);
    {
        Orv::Agent agent(*image);
        Orv::Target* target = agent.AddTarget("DefaultTarget", Orv::kCorrectionModePreview, Orv::Dictionary());
        ASSERT_NE(target, nullptr);

        TargetTask task(preview({100, 100, 400, 300}, 0, 2, 1), &container, target);
        task.run();
        ASSERT_NE(task.buffer, nullptr);
        const Orv::Rect area = task.rendered();
        EXPECT_EQ(area, Orv::Rect(92, 92, 416, 316));

        // Level 1 of the 800 x 600 image is 400 x 300, so this buffer holds the complete picture
        // at the level the task rendered.
        Orv::PixelData whole(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 400, 300, "");
        ASSERT_TRUE(target->ComputeScaledOutputImage(whole, 1, nullptr));
        const Orv::PixelData& part = *task.buffer;
        ASSERT_EQ(part.Size(), Orv::Size(208, 158));
        int worst = 0;
        // x counts samples, not pixels, so the horizontal offset is multiplied by 3 as well. With
        // the area starting at 92, the part begins at row 46 and sample 138 of the whole image.
        for (int y = 0; y < part.Height(); ++y)
            for (int x = 0; x < 3 * part.Width(); ++x)
                worst = std::max(worst, std::abs(int(part.Row<std::uint8_t>(y)[x]) -
                                                 int(whole.Row<std::uint8_t>(y + area.y / 2)[x + 3 * (area.x / 2)])));
        // One step of difference is allowed for rounding between the two renders.
        EXPECT_LE(worst, 1);
    }
    image->Release();
}
