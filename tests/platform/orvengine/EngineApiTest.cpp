// The engine's public API: initialisation, validation, agents and targets.
#include "EngineFixtures.h"

#include <testsupport/ChildProcess.h>
#include <testsupport/TestRoot.h>

#include <orvengine/Engine.h>
#include <orvengine/Target.h>

#include <samplegen/Scene.h>

#include <orv/RowsReady.h>
#include <orv/Scale.h>

#include "engine/Parameters.h"
#include "render/Analysis.h"
#include "render/ColorManagement.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <thread>

using namespace orvtest;
using Orv::Dictionary;
using Orv::Value;

namespace {

// Keeps the callbacks as strings in the order they arrive, so that one comparison with a list
// checks the order, the count and the absence of a callback together.
struct Observer : Orv::IEngineObserver {
    std::vector<std::string> events;
    void notifyFrameworkInitializationComplete() override { events.push_back("framework"); }
    void notifyEngineInitializationComplete() override { events.push_back("engine"); }
};


// Three bytes a pixel: the tests find channel c of pixel x at 3 * x + c of a row, and compare runs
// of pixels as width * 3 bytes.
Orv::PixelData rgb8(Orv::Size size)
{
    return Orv::PixelData(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, size, "");
}

float srgbDecode(float v)
{
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
float srgbEncode(float l)
{
    return l <= 0.0031308f ? 12.92f * l : 1.055f * std::pow(l, 1 / 2.4f) - 0.055f;
}

// An adjustment of the current layout with the brightness at its top.
Value adjustment(const std::vector<Dictionary>& shapes, int brightness = 0)
{
    Dictionary la = localAdjustment(shapes);
    // A brightness of 0 leaves the key out instead of storing a zero, so the default gives an
    // adjustment that holds only what localAdjustment puts there.
    if (brightness)
        la.SetValueForKey("TamberBrightness", Value(brightness));
    return Value(la);
}

// A polygon of n vertices on a circle around the middle of the image.
Dictionary polygon(std::size_t n, double radius = 0.45)
{
    // The path is a flat array of x and y in turn, so n vertices make 2n values. With n = 4 and
    // the default radius the first vertex is (0.95, 0.5) and the second (0.5, 0.95); the default
    // keeps the whole polygon within 0.05 to 0.95 of the image.
    Orv::ValueArray path;
    for (std::size_t i = 0; i < n; ++i) {
        const double a = 2.0 * 3.141592653589793 * double(i) / double(n);
        path.Append(Value(0.5 + radius * std::cos(a)));
        path.Append(Value(0.5 + radius * std::sin(a)));
    }
    return params({{"Type", Value("Polygon")}, {"Path", Value(path)}, {"FeatheringIntensity", Value(0)}});
}

// Serves both layouts: as a shape in the geometry array of the current one and as a control point
// of the older one.
Dictionary radialPoint()
{
    return params({{"Type", Value("RadialGradient")}, {"Center", pointValue(0.5, 0.5)}, {"Radius", Value(0.9)},
                 {"LuminanceSelectivity", Value(0)}, {"ChrominanceSelectivity", Value(0)}});
}

// The empty adjustments come first, so the given ones land at the end, right at a bound. With 199
// empty ones a single given adjustment is the 200th entry, with 200 it is the 201st.
Orv::ValueArray list(std::initializer_list<Value> adjustments, std::size_t emptyOnesFirst = 0)
{
    Orv::ValueArray a;
    for (std::size_t i = 0; i < emptyOnesFirst; ++i)
        a.Append(adjustment({}));
    for (const Value& v : adjustments)
        a.Append(v);
    return a;
}

// The older layout: one adjustment holding n control points.
Orv::ValueArray controlPoints(std::size_t n)
{
    // The array returned has one element whatever n is, so a large n tests the bound on geometry
    // items without touching the one on adjustments.
    Orv::ValueArray points;
    for (std::size_t i = 0; i < n; ++i)
        points.Append(Value(radialPoint()));
    Dictionary geometry;
    geometry.SetValueForKey("PositiveControlPoints", Value(points));
    Dictionary la;
    la.SetValueForKey("Geometry", Value(geometry));
    Orv::ValueArray a;
    a.Append(Value(la));
    return a;
}

class TargetTest : public EngineTest {
protected:
    // The agent is built from the image, and members are built in the order they are declared: the
    // image has to stay above the agent. It is then also destroyed after it. Each test gets a new
    // pair, so targets of one test are not seen by another.
    ImagePtr image = sceneImage(480, 320);
    Orv::Agent agent{*image};
};

} // namespace

TEST_F(EngineTest, InitializeTellsTheObserverFrameworkFirstThenEngine)
{
    Observer observer;
    Orv::Engine::Configuration configuration;
    EXPECT_EQ(Orv::Engine::Initialize(configuration, &observer), Orv::Engine::kInitializationSucceeded);
    EXPECT_EQ(observer.events, (std::vector<std::string>{"framework", "engine"}));
    // Asking for the GPU is not a failure here: the engine starts and reports that it works on the
    // processor. This call also shows that the observer may be null.
    configuration.gpuOff = false;
    EXPECT_EQ(Orv::Engine::Initialize(configuration, nullptr), Orv::Engine::kInitializationProcessorOnly);

    Observer failing;
    // The injected failure hits the one next initialisation. Failing at this point comes before
    // both callbacks, so the observer hears nothing.
    Orv::testing::engine::FailNext("Initialize");
    EXPECT_EQ(Orv::Engine::Initialize(configuration, &failing), Orv::Engine::kInitializationFailed);
    EXPECT_TRUE(failing.events.empty());
    Observer failingLate;
    // This failure point lies between the two callbacks: the framework has been announced already,
    // the engine is not, and the result is the same failed status as for the early failure.
    Orv::testing::engine::FailNext("InitializeEngine");
    EXPECT_EQ(Orv::Engine::Initialize(configuration, &failingLate), Orv::Engine::kInitializationFailed);
    EXPECT_EQ(failingLate.events, std::vector<std::string>{"framework"});

    EXPECT_TRUE(Orv::Engine::Finalize());
    // An injected failure of Finalize shows as an exception, not as a false return, unlike those
    // of Initialize, which come back as a status.
    Orv::testing::engine::FailNext("Finalize");
    EXPECT_THROW(Orv::Engine::Finalize(), std::runtime_error);
}

TEST_F(EngineTest, ValidateParametersNamesTheFirstProblem)
{
    // The reason is matched by a part of its text, so the wording around it may change. Valid
    // cases leave the part empty, since it is not looked at for them.
    struct Case {
        Dictionary parameters;
        bool valid;
        const char* reasonPart;
    };
    Dictionary tamber;
    // A number, but out of range: the message has to give the path through the nested dictionary
    // as well as the value refused.
    tamber.SetValueForKey("TamberContrast", Value(150));
    Dictionary tamberText;
    // A value of the wrong type inside the nested dictionary, which gets a different message from
    // a number out of range.
    tamberText.SetValueForKey("TamberSaturation", Value("much"));
    // A key without a value (a JSON null) holds no value of its kind either.
    Dictionary tamberNull;
    tamberNull.SetValueForKey("TamberContrast", Value());
    const Case cases[] = {
        {params({{"OutputRotation", Value(1)}, {"ColorPipeline", Value("Classic")}}), true, ""},
        // Noise data as a measurement gives it back.
        {params({{"QuellEstimationProfile", Value(Orv::ByteArray(std::vector<std::uint8_t>(104, 1)))}}), true, ""},
        {params({{"OutputRotation", Value("left")}}), false, "OutputRotation"},
        {params({{"OutputICCProfile", Value("AdobeRGB")}}), false, "OutputICCProfile"},
        {params({{"TamberParams", Value(tamber)}}), false, "TamberParams/TamberContrast = 150"},
        {params({{"TamberParams", Value(tamberText)}}), false, "must be a number"},
        {params({{"TamberParams", Value(tamberNull)}}), false, "TamberParams/TamberContrast must be a number"},
        {params({{"TamberParams", Value()}}), false, "TamberParams must be a dictionary"},
        {params({{"TamberParams", Value(3)}}), false, "must be a dictionary"},
        {params({{"QuellContrastNoise", Value(-1.0)}}), false, "QuellContrastNoise"},
        {params({{"LocalParametersV2", Value(Dictionary())}}), false, "must be an array"},
    };
    for (const Case& c : cases) {
        // A marker that no validation message would equal. Valid parameters must leave the string
        // as the caller had it, not clear it.
        std::string reason = "untouched";
        EXPECT_EQ(Orv::Engine::ValidateParameters(c.parameters, reason), c.valid) << c.parameters.StringRepr();
        if (c.valid)
            EXPECT_EQ(reason, "untouched");
        else
            EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
    }
}

TEST_F(EngineTest, ValidateParametersRefusesLocalAdjustmentsBeyondTheirBounds)
{
    using Orv::engine::kMaxGeometryItems;
    using Orv::engine::kMaxLocalAdjustments;
    using Orv::engine::kMaxPolygonVertices;
    // Half the vertices allowed, to show that they are summed over all adjustments: 1000 + 1000 is
    // just within the bound of 2000, while 1000 + 1001 is refused although neither polygon is too
    // large by itself.
    const Value half = adjustment({polygon(kMaxPolygonVertices / 2)});
    // Each bound is tried at its exact value, which is valid, and at one more, which is not. An
    // off-by-one in a comparison therefore fails one of the two cases.
    const struct {
        const char* key;
        Orv::ValueArray list;
        const char* reason; // null: valid
    } cases[] = {
        {"LocalParametersV2", list({}, kMaxLocalAdjustments), nullptr},
        {"LocalParametersV2", list({}, kMaxLocalAdjustments + 1),
         "LocalParametersV2 holds more than 200 local adjustments"},
        // The bound is the reason, before any value of the elements is looked at.
        {"LocalParametersV2", list({adjustment({}, 500)}, kMaxLocalAdjustments),
         "LocalParametersV2 holds more than 200 local adjustments"},
        {"LocalParameters", controlPoints(kMaxGeometryItems), nullptr},
        {"LocalParameters", controlPoints(kMaxGeometryItems + 1),
         "LocalParameters holds more than 1000 geometry items"},
        {"LocalParametersV2", list({half, half}), nullptr},
        {"LocalParametersV2", list({half, adjustment({polygon(kMaxPolygonVertices / 2 + 1)})}),
         "LocalParametersV2 holds more than 2000 polygon vertices"},
    };
    for (const auto& c : cases) {
        std::string reason;
        // The key varies with the case because the older layout and the current one are stored
        // under different names, and the message has to start with the one that was given.
        const bool valid = Orv::Engine::ValidateParameters(params({{c.key, Value(c.list)}}), reason);
        EXPECT_EQ(valid, c.reason == nullptr) << c.key << " of " << c.list.Count() << ": " << reason;
        if (c.reason)
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

TEST_F(EngineTest, TargetsLeaveOutTheAdjustmentsBeyondTheBounds)
{
    using Orv::engine::kMaxLocalAdjustments;
    using Orv::engine::kMaxPolygonVertices;
    ImagePtr image = sceneImage(96, 64);
    Orv::Agent agent(*image);
    // All renders go through one target: the first call makes it, later ones find it by name.
    // SetParameters replaces the whole set each time, so no adjustment of one case carries over
    // into the next.
    auto render = [&](const Orv::ValueArray& locals) {
        Orv::Target* t = agent.GetTarget("DefaultTarget");
        if (!t)
            t = agent.AddTarget("DefaultTarget", Orv::kCorrectionModeFinal, Dictionary());
        t->SetParameters(params({{"LocalParametersV2", Value(locals)}}));
        Orv::PixelData pixels = rgb8({96, 64});
        // The render has to succeed even with too many adjustments. Beyond the bounds a target
        // drops what is too much, where ValidateParameters refuses the parameters as a whole.
        EXPECT_TRUE(t->ComputeOutputImage(pixels, nullptr));
        // Copies all 64 rows in one run from row 0, so it relies on rows that follow each other
        // without padding: 96 * 3 = 288 bytes each.
        return std::vector<std::uint8_t>(pixels.Row<std::uint8_t>(0), pixels.Row<std::uint8_t>(0) + 96 * 64 * 3);
    };
    // The image without adjustments is the yardstick: a case counts as rendered if its bytes
    // differ from these in any place.
    const std::vector<std::uint8_t> plain = render({});
    // The visible adjustment, brightness 80, is the last entry. After 199 empty ones it is the
    // 200th and shows; after 200 it is the 201st, gets left out, and the image equals the plain
    // one. The polygons do the same with one vertex more than allowed.
    const struct {
        Orv::ValueArray list;
        bool rendered;
    } cases[] = {
        {list({adjustment({radialPoint()}, 80)}, kMaxLocalAdjustments - 1), true},
        {list({adjustment({radialPoint()}, 80)}, kMaxLocalAdjustments), false},
        {list({adjustment({polygon(kMaxPolygonVertices)}, 80)}), true},
        {list({adjustment({polygon(kMaxPolygonVertices + 1)}, 80)}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render(c.list) != plain, c.rendered) << c.list.Count() << " adjustments";
}

TEST_F(TargetTest, TargetsHaveNamesAndReadBackTheirLastParameters)
{
    Orv::Target* t = agent.AddTarget("DefaultTarget", Orv::kCorrectionModePreview, params({{"OutputRotation", Value(0)}}));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetName(), "DefaultTarget");
    // A name can be taken once per agent. The second attempt gives null and leaves the first
    // target with its parameters, which the next check reads.
    EXPECT_EQ(agent.AddTarget("DefaultTarget", Orv::kCorrectionModePreview, Dictionary()), nullptr);
    EXPECT_EQ(t->GetParameters().GetValueForKey("OutputRotation").AsInt(), 0);
    // The new set has a key the first one lacked, and the comparison covers the whole dictionary,
    // so it would show a leftover as well as a lost key.
    const Dictionary next = params({{"OutputRotation", Value(1)}, {"HistogramActive", Value(true)}});
    EXPECT_TRUE(t->SetParameters(next));
    EXPECT_EQ(t->GetParameters(), next);

    // A SetParameters that fails must not store half of its work: the read-back still gives the
    // set of the last successful call, not the empty one just passed.
    Orv::testing::engine::FailNext("SetParameters");
    EXPECT_FALSE(t->SetParameters(Dictionary()));
    EXPECT_EQ(t->GetParameters(), next);

    // Reading while another thread sets parameters is safe.
    std::atomic<bool> stop{false};
    // The value read is dropped, since any rotation that was set may be seen. What is tried is the
    // overlap itself: each read takes a copy of a dictionary that the main thread is replacing.
    std::thread reader([&] {
        while (!stop)
            (void)t->GetParameters().GetValueForKey("OutputRotation");
    });
    for (int i = 0; i < 50; ++i)
        t->SetParameters(params({{"OutputRotation", Value(i % 4)}}));
    // Has to come before the join, because the reader leaves its loop on this flag alone.
    stop = true;
    reader.join();

    EXPECT_TRUE(agent.RemoveTarget("DefaultTarget"));
    EXPECT_EQ(agent.GetTarget("DefaultTarget"), nullptr);
    // The name is unused, so the null comes from the injected failure and not from the check for
    // duplicates.
    Orv::testing::engine::FailNext("AddTarget");
    EXPECT_EQ(agent.AddTarget("Other", Orv::kCorrectionModeFinal, Dictionary()), nullptr);
}

TEST_F(TargetTest, SizesFollowTheRotationAndLevelsAndFailuresLeaveOutputsAlone)
{
    // One quarter turn swaps the sides: the 480 x 320 image has an output of 320 x 480.
    Orv::Target* t = agent.AddTarget("GeometryTarget", Orv::kCorrectionModePreview, params({{"OutputRotation", Value(1)}}));
    Orv::Size size;
    ASSERT_TRUE(t->ComputeOutputSize(size));
    EXPECT_EQ(size, Orv::Size(320, 480));
    // A level halves the size that many times. Level 3 divides by 8, which makes 320 x 480 into 40
    // x 60.
    ASSERT_TRUE(t->ComputeScaledOutputSize(3, size));
    EXPECT_EQ(size, Orv::Size(40, 60));
    Orv::Rect r;
    // The scaled rectangle is rounded outwards so that it covers the whole area. At level 2 the
    // left edge 10 / 4 = 2.5 goes down to 2 and the right edge 111 / 4 = 27.75 up to 28, a width
    // of 26; from top 2 to bottom 60 / 4 = 15 is a height of 13.
    ASSERT_TRUE(t->ComputeScaledDownOutputRect(2, Orv::Rect(10, 10, 101, 50), r));
    EXPECT_EQ(r, Orv::Rect(2, 2, 26, 13));

    // Values that none of the calculations here would give, so a function that writes its output
    // before it finds the error is noticed.
    const Orv::Size before(7, 7);
    size = before;
    EXPECT_FALSE(t->ComputeScaledOutputSize(40, size));
    EXPECT_EQ(size, before);
    const Orv::Rect unchanged(1, 2, 3, 4);
    r = unchanged;
    // The area lies wholly outside the 320 x 480 output, so there is nothing to scale, and this is
    // a failure and not an empty rectangle.
    EXPECT_FALSE(t->ComputeScaledDownOutputRect(0, Orv::Rect(1000, 1000, 10, 10), r));
    EXPECT_EQ(r, unchanged);
}

TEST_F(TargetTest, PreviewAtALevelMatchesTheDownscaledFullRender)
{
    Dictionary tamber;
    tamber.SetValueForKey("TamberBrightness", Value(20));
    tamber.SetValueForKey("TamberContrast", Value(30));
    tamber.SetValueForKey("TamberSaturation", Value(25));
    tamber.SetValueForKey("TamberWarmth", Value(15));
    // The adjustments act on pixel values and the turn on the geometry. A preview that applied
    // either differently at a smaller scale would drift from the full render.
    Orv::Target* t = agent.AddTarget("DefaultTarget", Orv::kCorrectionModePreview,
                                     params({{"TamberParams", Value(tamber)}, {"OutputRotation", Value(3)}}));
    Orv::Size full;
    t->ComputeOutputSize(full);
    Orv::PixelData whole = rgb8(full);
    ASSERT_TRUE(t->ComputeOutputImage(whole, nullptr));
    for (unsigned level : {1u, 2u, 3u}) {
        Orv::Size s;
        t->ComputeScaledOutputSize(level, s);
        Orv::PixelData preview = rgb8(s);
        ASSERT_TRUE(t->ComputeScaledOutputImage(preview, level, nullptr));
        // The side of the block of full-size pixels behind one preview pixel: 2, 4 and 8 for the
        // three levels.
        const int f = 1 << level;
        double sum = 0;
        // Each preview pixel is compared with the mean of its block, taken in linear light and
        // encoded again. The upper limits cut blocks at the right and bottom edges, and n counts
        // the pixels really summed. 480 and 320 both divide by 8, so here each block is a full f x
        // f.
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                for (int c = 0; c < 3; ++c) {
                    double acc = 0;
                    int n = 0;
                    for (int yy = y * f; yy < std::min(full.height, (y + 1) * f); ++yy)
                        for (int xx = x * f; xx < std::min(full.width, (x + 1) * f); ++xx, ++n)
                            acc += srgbDecode(whole.Row<std::uint8_t>(yy)[3 * xx + c] / 255.0f);
                    const double expected = 255.0 * srgbEncode(float(acc / n));
                    sum += std::abs(expected - preview.Row<std::uint8_t>(y)[3 * x + c]);
                }
        // The bound is on the mean difference over all channels, in steps of 0 to 255. Single
        // pixels at hard edges may differ by more, because the filtering need not be a plain block
        // mean.
        EXPECT_LT(sum / (3.0 * s.width * s.height), 2.0) << "level " << level;
    }
}

TEST_F(TargetTest, SubImageMatchesTheSameAreaOfTheWholeImage)
{
    Dictionary tamber;
    tamber.SetValueForKey("TamberStructure", Value(60));
    // Structure, sharpening and noise reduction use the pixels around the one they compute. A
    // sub-image matches only if its render also takes in a margin outside the area; without it the
    // borders of the part would differ.
    Orv::Target* t = agent.AddTarget("DefaultTarget", Orv::kCorrectionModePreview,
                                     params({{"TamberParams", Value(tamber)}, {"UnsharpMaskAmount", Value(150)},
                                             {"UnsharpMaskRadius", Value(1.5)}, {"QuellContrastNoise", Value(100)}}));
    for (unsigned level : {0u, 1u}) {
        Orv::Size size;
        t->ComputeScaledOutputSize(level, size);
        Orv::PixelData whole = rgb8(size);
        ASSERT_TRUE(t->ComputeScaledOutputImage(whole, level, nullptr));
        // The area is given in full-size output pixels at both levels. At level 1 it becomes (50,
        // 30, 100, 60), and that scaled rectangle sets the size of the buffer and the place to
        // compare with.
        const Orv::Rect area(100, 60, 200, 120);
        Orv::Rect scaled;
        ASSERT_TRUE(t->ComputeScaledDownOutputRect(level, area, scaled));
        Orv::PixelData part = rgb8(scaled.GetSize());
        ASSERT_TRUE(t->ComputeScaledOutputSubImage(part, level, area, nullptr));
        int differing = 0;
        // Row y of the part belongs to row scaled.y + y of the whole, starting 3 * scaled.x bytes
        // in. The comparison is exact: one differing byte makes the row count.
        for (int y = 0; y < scaled.height; ++y)
            differing += std::memcmp(part.Row<std::uint8_t>(y), whole.Row<std::uint8_t>(scaled.y + y) + 3 * scaled.x,
                                     std::size_t(scaled.width) * 3) != 0;
        EXPECT_EQ(differing, 0) << "level " << level;
    }
}

// A render into a buffer that a reader takes the rows of as they are
// published: what the reader saw of each row when it was published, and the
// buffer at the end.
struct StreamedRender {
    bool rendered = false;
    Orv::PixelData seen;
    Orv::PixelData buffer;
    // Shared, because the buffer is handed the same object that the reader waits on and that the
    // tests ask for the final state.
    std::shared_ptr<Orv::RowsReady> rows = std::make_shared<Orv::RowsReady>();
};

// Runs a reader thread beside the render. The reader copies each row as soon as it is published,
// so a row changed after that leaves an old version in seen while buffer has the new one.
StreamedRender renderStreamed(Orv::Target& target, Orv::Size size, Orv::SampleType type = Orv::kSampleTypeUInt8)
{
    // Sets the first three members; rows is left out and keeps its default, a new object for each
    // render.
    StreamedRender r{false, Orv::PixelData(type, Orv::kSampleLayoutRGB, size, ""),
                     Orv::PixelData(type, Orv::kSampleLayoutRGB, size, "")};
    // The buffer must know the rows object before the render starts, or nothing would be published
    // and the reader would wait for good.
    r.buffer.SetRowsReady(r.rows);
    r.rows->Publish(0);
    std::thread reader([&] {
        for (int done = 0; done < size.height;) {
            // Waits for at least one row beyond those already copied. False means that the render
            // has failed, and the thread ends so that the join below returns.
            if (!r.rows->WaitFor(done + 1))
                return;
            // More rows than the one waited for may be ready by now. All of them are taken in this
            // pass, so the reader goes on from the count it saw and copies no row twice.
            const int ready = r.rows->Ready();
            for (int y = done; y < ready; ++y)
                std::memcpy(r.seen.Row<std::uint8_t>(y), r.buffer.Row<std::uint8_t>(y),
                            std::size_t(r.buffer.RowBytes()));
            done = ready;
        }
    });
    r.rendered = target.ComputeOutputImage(r.buffer, nullptr);
    // The thread works on r by reference, so it has to end before r is returned. The join also
    // makes its copies in seen visible to the caller.
    reader.join();
    return r;
}

// The rows of two buffers of one size that differ.
int differingRows(const Orv::PixelData& a, const Orv::PixelData& b)
{
    int differing = 0;
    // Compares bytes and not sample values. Float rows therefore count as equal only if every bit
    // agrees.
    for (int y = 0; y < a.Height(); ++y)
        differing += std::memcmp(a.Row<std::uint8_t>(y), b.Row<std::uint8_t>(y), std::size_t(a.RowBytes())) != 0;
    return differing;
}

// A buffer that a save reads while the render fills it: every row the
// render publishes is final, the last ones come once it has succeeded, and a
// render that fails says so instead of leaving the reader waiting.
TEST_F(EngineTest, RendersPublishOnlyFinishedRows)
{
    // Wide enough for structure's tiles: a band row is done only with all its tiles.
    const ImagePtr wide = sceneImage(2400, 300);
    Orv::Agent wideAgent(*wide);
    Dictionary tamber;
    tamber.SetValueForKey("TamberStructure", Value(60));
    tamber.SetValueForKey("TamberContrast", Value(20));
    // Once without corrections and once with filters, so that both a plain copy and a render in
    // tiles have to publish their rows correctly.
    for (const Dictionary& corrections : {Dictionary(), params({{"TamberParams", Value(tamber)}})}) {
        Orv::Target* t = wideAgent.AddTarget("ResultImageTarget", Orv::kCorrectionModeFinal, corrections);
        Orv::Size size;
        t->ComputeOutputSize(size);
        Orv::PixelData plain = rgb8(size);
        ASSERT_TRUE(t->ComputeOutputImage(plain, nullptr));

        // The plain render above is the reference and uses no rows object; the streamed one of the
        // same target must end with every row published and no failure set.
        const StreamedRender streamed = renderStreamed(*t, size);
        ASSERT_TRUE(streamed.rendered);
        EXPECT_EQ(streamed.rows->Ready(), size.height);
        EXPECT_FALSE(streamed.rows->Failed());
        // Checks the reader's copies and not the final buffer: a row published before it was
        // finished would be right in the buffer by the end but wrong here.
        EXPECT_EQ(differingRows(streamed.seen, plain), 0);
        wideAgent.RemoveTarget("ResultImageTarget");
    }

    Orv::Target* t = wideAgent.AddTarget("ResultImageTarget", Orv::kCorrectionModeFinal, Dictionary());
    Orv::Size size;
    t->ComputeOutputSize(size);
    Orv::PixelData failing = rgb8(size);
    auto rows = std::make_shared<Orv::RowsReady>();
    failing.SetRowsReady(rows);
    // No reader thread is needed for the failing render: the state is looked at after the call has
    // returned.
    Orv::testing::engine::FailNext("Render");
    EXPECT_FALSE(t->ComputeOutputImage(failing, nullptr));
    EXPECT_TRUE(rows->Failed());
    // Asks for rows that will not come. The failure has to make this return false; if the wait
    // ignored it, the test would hang here.
    EXPECT_FALSE(rows->WaitFor(size.height));
}

// The same photograph saves the same on every machine: the bytes of a render
// with the filters that read beyond a pixel do not depend on how many threads
// share its area (and so on how it is cut into bands and tiles), nor on
// whether a reader takes its rows as they come, and every row a render
// publishes is final. Float results show the last bits of the work; the
// sizes give tiles at few threads and at many, and rows that no vector
// width divides.
TEST_F(EngineTest, RenderBytesDoNotDependOnTheThreadsNorOnStreaming)
{
    Dictionary structure;
    structure.SetValueForKey("TamberStructure", Value(60));
    structure.SetValueForKey("TamberContrast", Value(20));
    Dictionary localStructure =
        localAdjustment({params({{"Type", Value("RadialGradient")},
                                 {"Center", pointValue(0.4, 0.6)},
                                 {"Radius", Value(0.5)},
                                 {"LuminanceSelectivity", Value(0)},
                                 {"ChrominanceSelectivity", Value(0)}})},
                        params({{"TamberStructure", Value(80)}, {"TamberBrightness", Value(30)}}));
    Orv::ValueArray locals;
    locals.Append(Value(localStructure));
    Orv::ValueArray blur;
    blur.Append(
        Value(params({{"MultiDirectionalBlur", Value(params({{"length0", Value(0.6)}, {"angle0", Value(30)}}))}})));
    // The name goes into the trace, which tells from a failure which filter depends on the
    // threads.
    struct Filter {
        const char* name;
        Dictionary corrections;
    };
    const Filter filters[] = {
        {"structure", params({{"TamberParams", Value(structure)}})},
        {"sharpening", params({{"UnsharpMaskAmount", Value(150)}, {"UnsharpMaskRadius", Value(1.5)}})},
        {"noise reduction", params({{"QuellContrastNoise", Value(100)}})},
        {"blur", params({{"ZozuraLumoParams", Value(blur)}})},
        {"local adjustments", params({{"LocalParametersV2", Value(locals)}})},
    };
    // A wide image and a tall one, with odd numbers of rows and columns, so that bands and tiles
    // do not come out evenly.
    const Orv::Size sizes[] = {{645, 101}, {157, 389}};
    // Starts with the single thread of the reference, which shows first that a repeated render
    // gives the same bytes at all, and goes on through odd counts and counts around 16.
    const int threadCounts[] = {1, 2, 3, 7, 13, 14, 15, 16, 31, 64};
    const auto result = [](Orv::Size size) {
        return Orv::PixelData(Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, size, "");
    };
    for (const Orv::Size& imageSize : sizes) {
        const ImagePtr image = sceneImage(imageSize.width, imageSize.height);
        Orv::Agent agent(*image);
        for (const Filter& filter : filters) {
            SCOPED_TRACE(std::string(filter.name) + ", " + std::to_string(imageSize.width) + " x " +
                         std::to_string(imageSize.height));
            Orv::Target* t = agent.AddTarget("ResultImageTarget", Orv::kCorrectionModeFinal, filter.corrections);
            ASSERT_NE(t, nullptr);
            Orv::Size size;
            t->ComputeOutputSize(size);
            // The reference is made on one thread, so the area is not shared out when the bytes
            // are fixed that all the others are compared with.
            Orv::testing::engine::SetRenderThreads(1);
            Orv::PixelData reference = result(size);
            ASSERT_TRUE(t->ComputeOutputImage(reference, nullptr));
            for (const int threads : threadCounts) {
                SCOPED_TRACE(std::to_string(threads) + " threads");
                Orv::testing::engine::SetRenderThreads(threads);
                Orv::PixelData plain = result(size);
                ASSERT_TRUE(t->ComputeOutputImage(plain, nullptr));
                EXPECT_EQ(differingRows(plain, reference), 0) << "plain";
                // Two things can go wrong when streaming, and the checks tell them apart. A
                // difference in buffer means that the render itself came out differently; one in
                // seen alone means that a row was published before it was final.
                const StreamedRender streamed = renderStreamed(*t, size, Orv::kSampleTypeFloat32);
                ASSERT_TRUE(streamed.rendered);
                EXPECT_EQ(differingRows(streamed.buffer, reference), 0) << "streamed";
                EXPECT_EQ(differingRows(streamed.seen, reference), 0) << "streamed, as published";
            }
            // Frees the name: the next filter adds its target under the same one, and would get
            // null if this were still there.
            agent.RemoveTarget("ResultImageTarget");
        }
    }
}

// A save that takes the rows as it writes them bounds the render: the
// render keeps a window ahead of it and gives the written rows' memory back.
// The file holds the very pixels of a render of the whole, margins, tiles
// and the parallel compression included. Uncompressed, the top rows are gone
// from the buffer by the end (a photograph taller than the window); the
// compressing save reads ahead as many strips as it has helpers, here the
// whole photograph.
TEST_F(EngineTest, ARenderBoundByItsSaveWritesThePixelsOfTheWholeRender)
{
    // On as many threads on every machine: the window ahead of the save
    // grows by the rows in flight, one band per thread, and on 64 threads
    // those cover the whole photograph.
    Orv::testing::engine::SetRenderThreads(4);
    const ImagePtr large = sceneImage(1500, 2400);
    Orv::Agent largeAgent(*large);
    Dictionary tamber;
    tamber.SetValueForKey("TamberStructure", Value(60));
    tamber.SetValueForKey("TamberContrast", Value(20));
    // The filters decide how far beyond a row the render has to read, the compression how the save
    // takes the rows, so the cases vary both.
    struct Case {
        const char* name;
        Dictionary corrections;
        int compression;
    };
    const Case cases[] = {
        {"copy", Dictionary(), Orv::Image::kTIFFCompressionNone},
        {"structure, LZW", params({{"TamberParams", Value(tamber)}}), Orv::Image::kTIFFCompressionLZW},
        {"sharpening and noise reduction",
         params({{"UnsharpMaskAmount", Value(150)}, {"UnsharpMaskRadius", Value(1.5)},
                 {"QuellContrastNoise", Value(100)}}),
         Orv::Image::kTIFFCompressionNone},
    };
    testsupport::TestRoot root;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Orv::Target* t = largeAgent.AddTarget("ResultImageTarget", Orv::kCorrectionModeFinal, c.corrections);
        Orv::Size size;
        t->ComputeOutputSize(size);
        Orv::PixelData whole = rgb8(size);
        // Rendered first into a buffer without a rows object, so nothing is given back and all of
        // it is there to compare the file with.
        ASSERT_TRUE(t->ComputeOutputImage(whole, nullptr));

        // The buffer is shared by the render, which fills it, and by the image below, which the
        // save reads from while it is being filled.
        auto streamed = std::make_shared<Orv::PixelData>(rgb8(size));
        auto rows = std::make_shared<Orv::RowsReady>();
        streamed->SetRowsReady(rows);
        // Announces the reader before either side starts. This is what lets the render wait for
        // the save and give rows back; in renderStreamed nobody is announced, and the buffer keeps
        // all its rows.
        rows->ExpectReader();
        rows->Publish(0);
        const ImagePtr result(Orv::CreateImageSharingPixelData(streamed, Orv::Exif(), nullptr));
        ASSERT_TRUE(result);
        const std::string path = (root.path() / "result.tif").string();
        Orv::Image::TIFFSaveOptions options;
        options.compression = c.compression;
        bool saved = false;
        std::string failure;
        // The save has to run beside the render, since each waits for the other: the save for rows
        // to be published, the render for rows to be taken once it is a window ahead.
        std::thread save([&] {
            Orv::ImageStatus status;
            saved = result->SaveAsTIFF(path, nullptr, options, status, nullptr);
            // The status lives inside the thread, so its message is copied out for the assertion
            // after the join.
            failure = status.message;
            // Reached whether the save succeeded or not, so that a render waiting for its reader
            // learns that no more rows will be taken.
            rows->Leave();
        });
        const bool rendered = t->ComputeOutputImage(*streamed, nullptr);
        // Both results are kept in variables and checked after the join. An ASSERT that left the
        // function with the thread still running would end the whole program.
        save.join();
        ASSERT_TRUE(rendered);
        ASSERT_TRUE(saved) << failure;

        Orv::ImageStatus status;
        const ImagePtr written(Orv::LoadFullImage(path, Orv::Dictionary(), status, nullptr));
        ASSERT_TRUE(written) << status.message;
        const Orv::PixelData& pixels = written->GetPixelData();
        ASSERT_EQ(pixels.Size(), size);
        // The loaded file is compared with the whole render, not with the streamed buffer, whose
        // top rows may be gone.
        int differing = 0;
        for (int y = 0; y < size.height; ++y)
            differing += std::memcmp(pixels.Row<std::uint8_t>(y), whole.Row<std::uint8_t>(y),
                                     std::size_t(size.width) * 3) != 0;
        EXPECT_EQ(differing, 0);
        const auto zero = [](const std::uint8_t* row, int bytes) {
            return std::all_of(row, row + bytes, [](std::uint8_t v) { return v == 0; });
        };
        // Makes the next check mean something: if the first row of the picture were black anyway,
        // zeros in the streamed buffer would not show that it had been given back.
        EXPECT_FALSE(zero(whole.Row<std::uint8_t>(0), size.width * 3));
        if (c.compression == Orv::Image::kTIFFCompressionNone)
            EXPECT_TRUE(zero(streamed->Row<std::uint8_t>(0), size.width * 3));
        largeAgent.RemoveTarget("ResultImageTarget");
    }
    Orv::testing::engine::SetRenderThreads(0);
}

TEST_F(TargetTest, CancellingTheProgressEndsARenderWithStatusThree)
{
    Orv::Target* t = agent.AddTarget("DefaultTarget", Orv::kCorrectionModePreview, Dictionary());
    Orv::Size size;
    t->ComputeOutputSize(size);
    Orv::PixelData pixels = rgb8(size);
    // Without cancellation this render would wait ten minutes.
    Orv::testing::engine::SetRenderDelay(std::chrono::minutes(10));
    // The canceller sleeps a little so that the cancel arrives during the render's wait, not
    // before it has begun. The wait therefore has to watch the progress object.
    Orv::Progress progress;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        progress.Cancel();
    });
    EXPECT_FALSE(t->ComputeOutputImage(pixels, &progress));
    canceller.join();
    EXPECT_EQ(t->GetError(0, nullptr).code, Orv::kEngineStatusCancelled);

    // Has to be set back before the next render, which would otherwise wait out the ten minutes.
    Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(0));
    // The old progress object stays cancelled, so the render that is to succeed gets a new one.
    Orv::Progress fresh;
    EXPECT_TRUE(t->ComputeOutputImage(pixels, &fresh));
    EXPECT_NEAR(fresh.ProgressValue(), 1.0, 1e-6);
    // The status is that of the latest render: the success replaces the cancellation before it,
    // and the failure below replaces the success.
    EXPECT_EQ(t->GetError(0, nullptr).code, Orv::kEngineStatusOk);

    Orv::testing::engine::FailNext("Render");
    EXPECT_FALSE(t->ComputeOutputImage(pixels, nullptr));
    EXPECT_EQ(t->GetError(0, nullptr).code, Orv::kEngineStatusFailed);

    // An injected exception is used up by one call, like an injected failure.
    Orv::testing::engine::ThrowNext("Render");
    EXPECT_THROW(t->ComputeOutputImage(pixels, nullptr), std::runtime_error);
    // Succeeds without any reset in between, so a render that ended in an exception leaves the
    // target usable.
    EXPECT_TRUE(t->ComputeOutputImage(pixels, nullptr));
}

TEST_F(TargetTest, ARenderFailureNamedForATargetFailsThatTargetsRendersAlone)
{
    Orv::Target* named = agent.AddTarget("TemporaryTarget", Orv::kCorrectionModePreview, Dictionary());
    Orv::Target* other = agent.AddTarget("DefaultTarget", Orv::kCorrectionModePreview, Dictionary());
    Orv::Size size;
    // Neither target has corrections, so one size and one buffer serve the renders of both.
    named->ComputeOutputSize(size);
    Orv::PixelData pixels = rgb8(size);
    // The failure is tied to a target by its name and holds for two renders. The calls below
    // alternate between the targets to show that renders of the other one neither fail nor use up
    // the count.
    Orv::testing::engine::FailNext("Render TemporaryTarget", 2);
    EXPECT_TRUE(other->ComputeOutputImage(pixels, nullptr));
    EXPECT_FALSE(named->ComputeOutputImage(pixels, nullptr));
    EXPECT_EQ(named->GetError(0, nullptr).code, Orv::kEngineStatusFailed);
    EXPECT_TRUE(other->ComputeOutputImage(pixels, nullptr));
    EXPECT_FALSE(named->ComputeOutputImage(pixels, nullptr));
    EXPECT_TRUE(named->ComputeOutputImage(pixels, nullptr)) << "both injected failures are used up";
}

TEST_F(TargetTest, RecordingKeepsTheParametersEachTargetWasLastGivenAlsoAfterItsRemoval)
{
    // A set with a single number in it, so that the value found in a record tells which call it
    // came from.
    const auto strength = [](double value) {
        Dictionary parameters;
        parameters.SetValueForKey("QuellContrastNoise", Orv::Value(value));
        return parameters;
    };
    agent.AddTarget("DefaultTarget", Orv::kCorrectionModePreview, strength(50));
    // The target exists and has parameters, but a record is made when parameters are given, and
    // that was before the recording began.
    EXPECT_TRUE(Orv::testing::engine::RecordedParameters("DefaultTarget").Empty()) << "made before recording";

    Orv::testing::engine::SetCallRecording(true);
    Orv::Target* made = agent.AddTarget("ResultImageTarget", Orv::kCorrectionModeFinal, strength(100));
    ASSERT_NE(made, nullptr);
    // The record is kept by name apart from the target, so the 100 can still be read after the
    // target is gone.
    agent.RemoveTarget("ResultImageTarget");
    // Two sets in a row: the record holds the later value, 200, and not the first or a list of
    // both.
    ASSERT_TRUE(agent.GetTarget("DefaultTarget")->SetParameters(strength(20)));
    ASSERT_TRUE(agent.GetTarget("DefaultTarget")->SetParameters(strength(200)));
    const auto recorded = [](const char* target) {
        return Orv::testing::engine::RecordedParameters(target).GetValueForKey("QuellContrastNoise").AsDouble();
    };
    EXPECT_DOUBLE_EQ(recorded("ResultImageTarget"), 100);
    EXPECT_DOUBLE_EQ(recorded("DefaultTarget"), 200);
    // A name that no target had gives an empty dictionary and not an error.
    EXPECT_TRUE(Orv::testing::engine::RecordedParameters("GeometryTarget").Empty());

    // Drops the records as well as the injected behavior, so that what one test recorded does not
    // reach another.
    Orv::testing::engine::Reset();
    EXPECT_TRUE(Orv::testing::engine::RecordedParameters("DefaultTarget").Empty());
}

TEST_F(TargetTest, AnUnusableCustomProfileIsAnIccFormatError)
{
    // The path comes from stored settings: nothing there may block or fill the memory.
    testsupport::TestRoot root;
    // Opening a pipe for reading blocks until somebody opens it for writing, which nobody does
    // here. The file's kind must be checked without such an open.
    testsupport::NamedPipe pipe(root.path() / "pipe.icc");
    // Four kinds of path that cannot be read as a profile: one that is missing, a device that
    // gives bytes without end, a pipe, and a directory. Reading /dev/zero to its end would fill
    // the memory.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {"/nonexistent/profile.icc", "No such file"},
        {"/dev/zero", "not a regular file"},
        {pipe.path().string(), "not a regular file"},
        {root.path().string(), "not a regular file"},
    };
    for (const auto& c : cases) {
        // The whole life of the target runs under the time limit, because any of these calls might
        // be the one that touches the path. A call that hangs then fails the test instead of
        // stopping the run.
        ASSERT_TRUE(pipe.returnsWithin(10, [&] {
            Orv::Target* t = agent.AddTarget("ResultImageTarget", Orv::kCorrectionModeFinal,
                                             params({{"OutputICCProfile", Value("Custom")},
                                                     {"OutputICCProfilePath", Value(c.path)}}));
            Orv::Size size;
            t->ComputeOutputSize(size);
            Orv::PixelData pixels = rgb8(size);
            // The bad path does not stop the target from being made; the error shows when it
            // renders. Its status has to carry the reason for this path, and asking for the color
            // space throws.
            EXPECT_FALSE(t->ComputeOutputImage(pixels, nullptr)) << c.path;
            const Orv::EngineStatus error = t->GetError(0, nullptr);
            EXPECT_EQ(error.code, Orv::kEngineStatusICCFormatError) << c.path;
            EXPECT_NE(error.message.find(c.reason), std::string::npos) << c.path << ": " << error.message;
            EXPECT_THROW(t->GetOutputImageColorSpace_throws(0), std::runtime_error);
            agent.RemoveTarget("ResultImageTarget");
        })) << c.path << " blocked";
    }
}

TEST_F(TargetTest, FloatResultsAreLinearProPhoto)
{
    Orv::Target* t = agent.AddTarget("ResultImageTarget", Orv::kCorrectionModeFinal,
                                     params({{"OutputICCProfile", Value("VelProPhotoGamma10RGB")}}));
    Orv::Size size;
    t->ComputeOutputSize(size);
    Orv::PixelData pixels(Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, size, "");
    ASSERT_TRUE(t->ComputeOutputImage(pixels, nullptr));
    Orv::ColorSpace* space = t->GetOutputImageColorSpace_throws(0);
    ASSERT_NE(space, nullptr);
    EXPECT_TRUE(space->IsValidForExportingData());
    // The flat patch's 18 % gray comes out near 0.18 (neutral in any RGB space).
    const samplegen::Rect patch = samplegen::sceneLayout(480, 320).flatPatch;
    const float* px = pixels.Row<float>(patch.y + patch.height / 2) + 3 * (patch.x + patch.width / 2);
    EXPECT_NEAR(px[0], px[1], 0.03);
    // The range is wide enough for differences in tone but tells linear from encoded values: 0.18
    // in linear light would be about 0.46 after sRGB encoding, well above 0.3.
    EXPECT_GT(px[1], 0.08);
    EXPECT_LT(px[1], 0.3);
}

TEST_F(TargetTest, HistogramDataHasTheLayoutTheViewReads)
{
    Orv::Target* t = agent.AddTarget("HistogramTarget", Orv::kCorrectionModePreview, params({{"HistogramActive", Value(true)}}));
    // The level is chosen from the image size, and the same one has to be used for the render and
    // for GetOutputParams, since the histogram belongs to the render at that level.
    const unsigned level = unsigned(Orv::FullScaleForImageSize({480, 320}));
    Orv::Size size;
    t->ComputeScaledOutputSize(level, size);
    Orv::PixelData pixels = rgb8(size);
    ASSERT_TRUE(t->ComputeScaledOutputImage(pixels, level, nullptr));
    const Dictionary data = t->GetOutputParams(level, false).GetValueForKey("HistogramData").AsDictionary();
    std::uint32_t largest = 0;
    for (const char* channel : {"Red", "Green", "Blue", "Luminance"}) {
        const Orv::ByteArray bytes = data.GetValueForKey(channel).AsByteArray();
        // 256 bins with a count of four bytes each. They are copied into an array of integers,
        // because the byte array need not be aligned for reading them in place.
        ASSERT_EQ(bytes.Count(), 1024u) << channel;
        std::uint32_t bins[256];
        std::memcpy(bins, bytes.Bytes(), sizeof bins);
        // Every pixel falls into one bin of each channel, so each channel adds up to the number of
        // pixels of the scaled output, not of the full image.
        EXPECT_EQ(std::accumulate(bins, bins + 256, 0u), std::uint32_t(size.width * size.height));
        largest = std::max(largest, *std::max_element(bins, bins + 256));
    }
    // The scale the view draws it at: spikes are left out of it (the
    // histogram's own tests).
    const std::uint32_t peak = data.GetValueForKey("Peak").AsUnsignedInt();
    EXPECT_GT(peak, 0u);
    EXPECT_LE(peak, largest);

    // Taking the key away removes the data from the output parameters at once, with no new render
    // in between.
    t->SetParameters(Dictionary());
    EXPECT_FALSE(t->GetOutputParams(level, false).GetValueForKey("HistogramData").IsValid());
}

TEST_F(TargetTest, QuellEstimationMeasuresTheNoiseThatNoiseReductionLowers)
{
    ImagePtr noisy = sceneImage(480, 320, 3200);
    Orv::Agent a(*noisy);
    // In an area of one even tone the variation between pixels is noise and not picture detail.
    // The inset keeps the edges of the patch out of it.
    const samplegen::Rect patch = samplegen::sceneLayout(480, 320).flatPatch.inset(4);
    const Orv::Rect area(patch.x, patch.y, patch.width, patch.height);
    // Takes the dictionary by value, so the key added here does not reach the caller's. Both
    // measurements use one target, whose parameters are replaced for the second.
    auto measure = [&](Dictionary p) {
        p.SetValueForKey("QuellActive", Value(true));
        Orv::Target* t = a.GetTarget("TemporaryTarget");
        if (!t)
            t = a.AddTarget("TemporaryTarget", Orv::kCorrectionModePreview, p);
        t->SetParameters(p);
        Orv::PixelData pixels = rgb8(area.GetSize());
        EXPECT_TRUE(t->ComputeScaledOutputSubImage(pixels, 0, area, nullptr));
        return t->GetOutputParams(0, false).GetValueForKey("QuellEstimation").AsDictionary();
    };
    const Dictionary before = measure(Dictionary());
    const Dictionary after = measure(params({{"QuellContrastNoise", Value(160)}, {"QuellColorNoise", Value(160)}}));
    const double l0 = before.GetValueForKey("LuminanceNoise").AsDouble();
    // Makes sure there is noise to begin with; with almost none, the comparison of the halves
    // below would say little.
    EXPECT_GT(l0, 1.0);
    EXPECT_LT(after.GetValueForKey("LuminanceNoise").AsDouble(), 0.5 * l0);
    EXPECT_LT(after.GetValueForKey("ChrominanceNoise").AsDouble(), before.GetValueForKey("ChrominanceNoise").AsDouble());
}

// The figures are those of the rendered pixels' luminance and color planes,
// over a whole render whose rows the measurement cuts into many pieces.
TEST_F(TargetTest, QuellEstimationIsTheNoiseOfTheRenderedLuminanceAndColor)
{
    ImagePtr noisy = sceneImage(480, 320, 3200);
    Orv::Agent a(*noisy);
    Orv::Target* t = a.AddTarget("TemporaryTarget", Orv::kCorrectionModePreview, params({{"QuellActive", Value(true)}}));
    // The level 1 pass shows that the figures are those of the scaled pixels that were rendered
    // and not of the full-size image.
    for (const unsigned level : {0u, 1u}) {
        Orv::Size size;
        ASSERT_TRUE(t->ComputeScaledOutputSize(level, size));
        Orv::PixelData pixels = rgb8(size);
        ASSERT_TRUE(t->ComputeScaledOutputImage(pixels, level, nullptr));
        std::vector<float> luma, chroma;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const std::uint8_t* p = pixels.Row<std::uint8_t>(y) + 3 * x;
                const float r = p[0], g = p[1], b = p[2];
                // The weights are taken from the engine, and the arithmetic stays in float on
                // values of 0 to 255. The comparison below is exact, so another precision, scale
                // or order of operations could make it fail.
                const float l = Orv::render::kLumaR * r + Orv::render::kLumaG * g + Orv::render::kLumaB * b;
                luma.push_back(l);
                // One color plane made of two differences: half of red minus luminance plus blue
                // minus luminance. With r = 120, b = 100 and l = 100 it is 0.5 * (20 + 0) = 10.
                chroma.push_back(0.5f * ((r - l) + (b - l)));
            }
        const Dictionary q = t->GetOutputParams(level, false).GetValueForKey("QuellEstimation").AsDictionary();
        // Equality without tolerance, although the engine measures in pieces: how the rows are
        // divided must not change the figure.
        EXPECT_EQ(q.GetValueForKey("LuminanceNoise").AsDouble(),
                  Orv::render::estimateNoiseSigma(luma.data(), size.width, size.height, size.width))
            << "level " << level;
        EXPECT_EQ(q.GetValueForKey("ChrominanceNoise").AsDouble(),
                  Orv::render::estimateNoiseSigma(chroma.data(), size.width, size.height, size.width))
            << "level " << level;
    }
}

TEST_F(TargetTest, CoordConverterMapsBetweenInputAndOutput)
{
    Orv::Target* t = agent.AddTarget("GeometryTarget", Orv::kCorrectionModePreview, params({{"OutputRotation", Value(1)}}));
    const Dictionary out = t->GetOutputParams(0, false);
    const Orv::ICoordConverter* c = Orv::Target::GetCoordConverterFromOutputParams(out);
    ASSERT_NE(c, nullptr);
    // Holds a reference of its own while the converter is used; the Release at the end of the test
    // is its counterpart.
    c->Retain();
    using C = Orv::ICoordConverter;
    float x = 0, y = 0;
    ASSERT_TRUE(c->Project(C::kInputImage, 10.0f, 20.0f, C::kOutputImage, &x, &y));
    EXPECT_FLOAT_EQ(x, 300.0f); // 320 - 20 after a clockwise turn
    EXPECT_FLOAT_EQ(y, 10.0f);
    // The results of the first call go in and are overwritten by the way back, which has to give
    // the starting point again. The inputs are passed by value, so using the same variables is
    // fine.
    ASSERT_TRUE(c->Project(C::kOutputImage, x, y, C::kInputImage, &x, &y));
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 20.0f);
    // The same turn in fractions of the image: x becomes 1 - 0.1 = 0.9 and y takes the old x,
    // 0.25.
    ASSERT_TRUE(c->ProjectNormalized(C::kInputImage, 0.25f, 0.1f, C::kOutputImage, x, y));
    EXPECT_FLOAT_EQ(x, 0.9f);
    EXPECT_FLOAT_EQ(y, 0.25f);
    // Uses the size of the turned output: half of 320 is 160 and half of 480 is 240.
    ASSERT_TRUE(c->Denormalize(C::kOutputImage, 0.5f, 0.5f, x, y));
    EXPECT_FLOAT_EQ(x, 160.0f);
    EXPECT_FLOAT_EQ(y, 240.0f);
    x = 1.5f;
    y = -0.2f;
    // Brings both values back into 0 to 1: 1.5 becomes 1 and -0.2 becomes 0.
    EXPECT_TRUE(c->FinishNormalized(x, y));
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);
    x = y = 7.0f;
    // An unknown name for an image space is refused, and the output keeps the 7 it had.
    EXPECT_FALSE(c->ProjectNormalized("Elsewhere", 0.1f, 0.1f, C::kOutputImage, x, y));
    EXPECT_EQ(x, 7.0f);
    c->Release();
}

TEST_F(TargetTest, FiltersKeepKeysFromTheRenderButNotFromTheReadBack)
{
    Dictionary tamber;
    // Strong brightening drives highlights to the limit, so that the clipping display has pixels
    // to mark.
    tamber.SetValueForKey("TamberBrightness", Value(100));
    tamber.SetValueForKey("LightingV3Highlights", Value(100));
    const Dictionary p = params({{"TamberParams", Value(tamber)}, {"ClippingHighlightActive", Value(true)}});
    // The filter names the key to be kept from the render. Both targets get the same parameters,
    // so the difference in their images comes from the filter.
    auto filter = std::make_shared<Orv::SimpleFilter>(std::set<std::string>{"ClippingHighlightActive"});
    Orv::Target* plain = agent.AddTarget("DefaultTarget", Orv::kCorrectionModePreview, p);
    Orv::Target* filtered = agent.AddTarget("HistogramTarget", Orv::kCorrectionModePreview, p, filter);
    EXPECT_EQ(filtered->GetParameters(), p);
    // Counts pure red, 255, 0, 0, the color in which clipped highlights are marked. The plain
    // target has to show some of it, or the zero of the filtered one would prove nothing.
    auto redPixels = [](Orv::Target* t) {
        Orv::Size s;
        t->ComputeScaledOutputSize(1, s);
        Orv::PixelData px = rgb8(s);
        EXPECT_TRUE(t->ComputeScaledOutputImage(px, 1, nullptr));
        int n = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const std::uint8_t* q = px.Row<std::uint8_t>(y) + 3 * x;
                n += q[0] == 255 && q[1] == 0 && q[2] == 0;
            }
        return n;
    };
    EXPECT_GT(redPixels(plain), 20);
    EXPECT_EQ(redPixels(filtered), 0);
}

TEST_F(TargetTest, BlackAndWhiteGroupGivesEqualChannels)
{
    Dictionary duvuro;
    Dictionary filter;
    // A strong color filter is set, so the channels have to agree with it at work too, not just
    // for a plain conversion to gray.
    filter.SetValueForKey("colorFilterHue", Value(30));
    filter.SetValueForKey("colorFilterStrength", Value(120));
    duvuro.SetValueForKey("ColorFilter", Value(filter));
    Orv::Target* t = agent.AddTarget("DefaultTarget", Orv::kCorrectionModeFinal, params({{"DuvuroLumoParams", Value(duvuro)}}));
    Orv::Size s;
    t->ComputeScaledOutputSize(1, s);
    Orv::PixelData px = rgb8(s);
    ASSERT_TRUE(t->ComputeScaledOutputImage(px, 1, nullptr));
    // Looks at every seventh row and every fifth pixel, which spreads the checks over the image;
    // the first unequal pixel ends the test.
    for (int y = 0; y < s.height; y += 7)
        for (int x = 0; x < s.width; x += 5) {
            const std::uint8_t* q = px.Row<std::uint8_t>(y) + 3 * x;
            ASSERT_EQ(q[0], q[1]);
            ASSERT_EQ(q[1], q[2]);
        }
}

TEST_F(TargetTest, LocalAdjustmentBrightensAroundItsControlPoint)
{
    const samplegen::Rect sky = samplegen::sceneLayout(480, 320).sky;
    // The middle of the sky as fractions of the image, the form in which shapes give their
    // positions. The reference color is taken at the same point, so the sky matches its own color.
    const float cx = (sky.x + sky.width / 2.0f) / 480.0f, cy = (sky.y + sky.height / 2.0f) / 320.0f;
    Dictionary background;
    background.SetValueForKey("Type", Value("Background"));
    Dictionary radial;
    radial.SetValueForKey("Type", Value("RadialGradient"));
    radial.SetValueForKey("Center", pointValue(cx, cy));
    radial.SetValueForKey("ReferenceColorPoint", pointValue(cx, cy));
    radial.SetValueForKey("Radius", Value(0.08));
    Orv::ValueArray geometry;
    geometry.Append(Value(background));
    geometry.Append(Value(radial));
    Dictionary la;
    la.SetValueForKey("Id", Value("1"));
    la.SetValueForKey("Geometry", Value(geometry));
    la.SetValueForKey("TamberBrightness", Value(80));
    Orv::ValueArray list;
    list.Append(Value(la));
    // Neither target turns or scales the image, so a pixel has the same place in both buffers and
    // in the scene's layout.
    Orv::Target* plain = agent.AddTarget("InputImageTarget", Orv::kCorrectionModeFinal, Dictionary());
    Orv::Target* local = agent.AddTarget("DefaultTarget", Orv::kCorrectionModeFinal, params({{"LocalParametersV2", Value(list)}}));
    Orv::Size s;
    plain->ComputeOutputSize(s);
    Orv::PixelData a = rgb8(s), b = rgb8(s);
    ASSERT_TRUE(plain->ComputeOutputImage(a, nullptr));
    ASSERT_TRUE(local->ComputeOutputImage(b, nullptr));
    // Back from fractions to pixels, to look at the very point on which the shape is centered.
    const int px = int(cx * 480), py = int(cy * 320);
    // Compares the green channel, the 1 in the index. A margin of more than 10 steps makes sure
    // that the adjustment is at work and not just a rounding difference.
    EXPECT_GT(b.Row<std::uint8_t>(py)[3 * px + 1], a.Row<std::uint8_t>(py)[3 * px + 1] + 10);
    // A pixel near the bottom right corner has to stay exactly the same, which shows that the
    // brightening keeps to its shape and does not act on the whole image.
    EXPECT_EQ(b.Row<std::uint8_t>(310)[3 * 470 + 1], a.Row<std::uint8_t>(310)[3 * 470 + 1]);
}
