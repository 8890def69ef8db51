// The rendered pixels of every pass, pinned: the scalar kernels give exactly
// the reference bytes, and the vector kernels stay within one 8-bit level of
// the scalar ones.
#include "EngineFixtures.h"

#include "render/Kernels.h"

#include <orvengine/Target.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace orvtest;

namespace {

// Not multiples of any vector width, so that the loops' tails are covered.
constexpr int kWidth = 203, kHeight = 131;

// Nests a dictionary one level down, so a parameter group can be written as a single expression.
// group("TamberParams", x) gives a dictionary whose only entry is TamberParams, holding x.
Orv::Dictionary group(const char* name, const Orv::Dictionary& inner)
{
    Orv::Dictionary d;
    d.SetValueForKey(name, Orv::Value(inner));
    return d;
}

// Builds a flat dictionary from key and value pairs, setting them in the order written. An empty
// list gives an empty dictionary, which is what the Plain case renders with.
Orv::Dictionary keys(std::initializer_list<std::pair<const char*, Orv::Value>> entries)
{
    Orv::Dictionary d;
    for (const auto& [key, value] : entries)
        d.SetValueForKey(key, value);
    return d;
}

// One row of the table in cases(), filled by position, so the order of the members matters. The
// members with defaults come last, and a row may stop after its parameters to get an 8-bit RGB
// render at level 0 from 8-bit input.
struct Case {
    const char* name;
    std::uint64_t reference; // FNV-1a of the output bytes of the scalar kernels
    Orv::Dictionary parameters;
    Orv::SampleType output = Orv::kSampleTypeUInt8;
    Orv::SampleLayout layout = Orv::kSampleLayoutRGB;
    // Passed on to both the size computation and the render in renderCase(), which have to agree
    // on it.
    unsigned level = 0;
    bool sixteenBitInput = false;
};

// Builds the parameters first and then the table that pairs them with their hashes. A reference
// holds only for its exact parameters, output format, level and input image, so a change to any of
// these calls for a new hash in each row it reaches.
std::vector<Case> cases()
{
    // Five rows build on this dictionary: ToneAndColor, RotatedAtLevelOne, SixteenBitInAndOut,
    // LinearProPhotoFloat and GrayOutput. Editing a value here therefore invalidates five
    // references at once.
    const Orv::Dictionary toneAndColor = group(
        "TamberParams", keys({{"TamberBrightness", Orv::Value(15)}, {"TamberContrast", Orv::Value(20)},
                              {"TamberSaturation", Orv::Value(10)}, {"TamberWarmth", Orv::Value(10)}}));
    Orv::Dictionary mono = keys({});
    mono.SetValueForKey("ColorFilter", Orv::Value(keys({{"colorFilterHue", Orv::Value(30)},
                                                        {"colorFilterStrength", Orv::Value(100)}})));
    mono.SetValueForKey("FilmTypes", Orv::Value(keys({{"sensR", Orv::Value(40)}, {"sensB", Orv::Value(-30)}})));
    mono.SetValueForKey("FinishingAdjustments",
                        Orv::Value(keys({{"toningStrength", Orv::Value(60)}, {"toneStrengthLow", Orv::Value(50)},
                                         {"toneStrengthHigh", Orv::Value(40)}, {"vigStrength", Orv::Value(-50)},
                                         {"vigSize", Orv::Value(30)}})));
    Orv::Dictionary effects = keys({{"GrainActive", Orv::Value(true)}, {"GrainIntensity", Orv::Value(100)},
                                    {"GrainSize", Orv::Value(2)}});
    effects.SetValueForKey("DuvuroLumoParams",
                           Orv::Value(keys({{"FinishingAdjustments",
                                             Orv::Value(keys({{"vigStrength", Orv::Value(-50)},
                                                              {"vigShape", Orv::Value(3.5)}}))}})));
    // The output keys sit at the top level beside TamberParams, not inside it, so they are added
    // to a copy of the whole dictionary.
    Orv::Dictionary rotatedTone = toneAndColor;
    rotatedTone.SetValueForKey("OutputRotation", Orv::Value(1));
    Orv::Dictionary proPhoto = toneAndColor;
    proPhoto.SetValueForKey("OutputICCProfile", Orv::Value("VelProPhotoGamma10RGB"));
    // Local adjustments whose structure reads the detail before the global structure.
    Orv::Dictionary localShape = keys({{"Type", Orv::Value("RadialGradient")}, {"Center", pointValue(0.4, 0.5)},
                                       {"Radius", Orv::Value(0.3)}, {"LuminanceSelectivity", Orv::Value(10)}});
    Orv::ValueArray locals;
    locals.Append(Orv::Value(localAdjustment({localShape}, keys({{"TamberStructure", Orv::Value(60)},
                                                                   {"TamberBrightness", Orv::Value(30)}}))));
    // The global structure is negative while the local one above is positive, so the two pull in
    // opposite directions within the local shape.
    Orv::Dictionary structureAndLocals = group("TamberParams", keys({{"TamberStructure", Orv::Value(-30)}}));
    structureAndLocals.SetValueForKey("LocalParametersV2", Orv::Value(locals));
    Orv::Dictionary toneMapping = group(
        "HDRLumoToneMappingParams", keys({{"Exposure", Orv::Value(0.5)}, {"ToneCompression", Orv::Value(70)},
                                          {"Detail", Orv::Value(30)}, {"Contrast", Orv::Value(15)}}));
    // Rendered at level 0 and again at level 2, so one set of values stands behind two references.
    Orv::Dictionary quellAndSharpen = keys({{"QuellContrastNoise", Orv::Value(120)}, {"QuellColorNoise", Orv::Value(80)},
                                            {"OutputSharpeningStrength", Orv::Value(90)},
                                            {"OutputRazodivazStructure", Orv::Value(20)}});
    // The color-filter stack: per-pixel filters, one confined to a point, and
    // spatial ones.
    const auto stack = [](std::initializer_list<std::pair<const char*, Orv::Dictionary>> filters) {
        // Each filter becomes a dictionary with a single key, held in an array. The array keeps
        // the filters in the order written, which a dictionary keyed by filter name would not have
        // to do.
        Orv::ValueArray entries;
        for (const auto& [key, values] : filters)
            entries.Append(Orv::Value(group(key, values)));
        return Orv::Value(entries);
    };
    // The point filter of the stack. Its LAIndex lists the id "5", which has to equal the Id given
    // to the blend element below, because that string is the only link between the filter and its
    // shape.
    Orv::Dictionary confined = keys({{"vigStrength", Orv::Value(-80)}});
    Orv::ValueArray id;
    id.Append(Orv::Value("5"));
    confined.SetValueForKey("LAIndex", Orv::Value(id));
    Orv::ValueArray blend;
    blend.Append(Orv::Value(localAdjustment({keys({{"Type", Orv::Value("RadialGradient")}, {"Center", pointValue(0.3, 0.4)},
                                                    {"Radius", Orv::Value(0.25)}, {"MaskValue", Orv::Value(1.0)}})})));
    // The element is taken out of the first array, given its Id and put into a second one. It is
    // blends, not blend, that goes into the parameters.
    Orv::Dictionary blendElement = blend.GetValueAtIndex(0).AsDictionary();
    blendElement.SetValueForKey("Id", Orv::Value("5"));
    Orv::ValueArray blends;
    blends.Append(Orv::Value(blendElement));
    Orv::Dictionary colorFilters = keys({{"LocalParametersV2", Orv::Value(blends)}});
    colorFilters.SetValueForKey(
        "ColorLumoParams",
        stack({{"GraduatedNeutralDensity", keys({{"upperTone", Orv::Value(-60)}, {"rotation", Orv::Value(20)}})},
               {"BrillianceWarmth", keys({{"saturation", Orv::Value(30)}, {"warmth", Orv::Value(25)}})},
               {"CrossProcessing", keys({{"processType", Orv::Value("Green")}, {"strength", Orv::Value(70)}})},
               {"Polarization", keys({{"strength", Orv::Value(80)}})},
               {"Vignette", confined}}));
    const Orv::Dictionary spatialColorFilters = keys(
        {{"ColorLumoParams", stack({{"TonalContrast", keys({{"midtonesContrast", Orv::Value(60)}})},
                                    {"Glow", keys({{"glow", Orv::Value(60)}, {"glowRadius", Orv::Value(30)}})},
                                    {"VignetteBlur", keys({{"blurStrength", Orv::Value(70)}})},
                                    {"SkinSoftener", keys({{"softening", Orv::Value(80)}, {"warmth", Orv::Value(20)}})},
                                    {"FilmGrain", keys({{"grainAmount", Orv::Value(60)}, {"grainSize", Orv::Value(2)}})}})}});

    // The names end up in the test names, and each hash belongs to the parameters on its own row,
    // so rows can be reordered but not mixed.
    return {
        {"Plain", 7210061072823633116ULL, keys({})},
        {"ToneAndColor", 13559487914668213458ULL, toneAndColor},
        {"HueAndTones", 11252883968204107532ULL,
         group("TamberParams", keys({{"TamberHue", Orv::Value(20)}, {"LightingV3Shadows", Orv::Value(30)},
                                     {"LightingV3Highlights", Orv::Value(-25)}, {"TamberRed", Orv::Value(20)}}))},
        {"Structure", 11197798751157660665ULL, group("TamberParams", keys({{"TamberStructure", Orv::Value(40)}}))},
        {"UnsharpMask", 12198848614032425460ULL, keys({{"UnsharpMaskRadius", Orv::Value(2.0)}, {"UnsharpMaskAmount", Orv::Value(120)},
                              {"UnsharpMaskThreshold", Orv::Value(4)}})},
        {"BlackAndWhiteToningVignette", 16863356177203064382ULL, group("DuvuroLumoParams", mono)},
        {"VignetteAndGrain", 17812831526615915382ULL, effects},
        {"RotatedAtLevelOne", 3688240355649872619ULL, rotatedTone, Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 1},
        {"SixteenBitInAndOut", 10233716201618009321ULL, toneAndColor, Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 0, true},
        {"LinearProPhotoFloat", 3438688728428001637ULL, proPhoto, Orv::kSampleTypeFloat32},
        {"GrayOutput", 4110339155945899471ULL, toneAndColor, Orv::kSampleTypeUInt8, Orv::kSampleLayoutGray},
        {"StructureAndLocalStructure", 58202890839605987ULL, structureAndLocals},
        {"ToneMapping", 3941389919181007790ULL, toneMapping},
        {"NoiseReductionAndSharpening", 18205924887356611996ULL, quellAndSharpen},
        {"NoiseReductionAtLevelTwo", 62016309082613962ULL, quellAndSharpen, Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 2},
        {"ColorFilters", 12068782390378289813ULL, colorFilters},
        {"SpatialColorFiltersAtLevelOne", 18117279915062378520ULL, spatialColorFilters, Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 1},
    };
}

// Gives the same scene at either depth. The 16-bit image is derived from the 8-bit one sample by
// sample, so both show the same picture apart from the small offsets added below.
ImagePtr inputImage(bool sixteenBit)
{
    ImagePtr eight = sceneImage(kWidth, kHeight);
    if (!sixteenBit)
        return eight;
    const Orv::PixelData& p = eight->GetPixelData();
    Orv::PixelData wide(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, kWidth, kHeight, "scene16");
    // x counts samples, not pixels, hence the width times three for interleaved RGB. A sample of
    // 100 where x + y is 1 becomes 100 * 257 - 3 = 25697, or 0x6461, whose two bytes differ.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth * 3; ++x)
            // Not a plain 257 multiple, so that the low byte carries information.
            wide.Row<std::uint16_t>(y)[x] = std::uint16_t(p.Row<std::uint8_t>(y)[x] * 257 - ((x + y) % 7) * 3 % 257);
    return ImagePtr(Orv::CreateImageFromPixelData(wide));
}

// Renders one case with whatever kernels are selected at the moment of the call, so the caller has
// to choose them first. If no target can be made, the failure is recorded and an empty vector
// comes back.
std::vector<std::uint8_t> renderCase(const Case& c)
{
    const ImagePtr image = inputImage(c.sixteenBitInput);
    Orv::Agent agent(*image);
    Orv::Target* target = agent.AddTarget("Reference", Orv::kCorrectionModeFinal, c.parameters);
    EXPECT_NE(target, nullptr);
    if (!target)
        return {};
    // The output size depends on the level, so it is asked for before the buffer is created; the
    // render then fills a buffer of just that size.
    Orv::Size size;
    target->ComputeScaledOutputSize(c.level, size);
    Orv::PixelData pixels(c.output, c.layout, size, "out");
    EXPECT_TRUE(target->ComputeScaledOutputImage(pixels, c.level, nullptr));
    // Counts whole rows by their stride, so any padding at the end of a row would enter the hash
    // and the comparison too.
    const std::size_t bytes = std::size_t(pixels.RowBytes()) * std::size_t(pixels.Height());
    // The bytes are copied out because the pixel buffer ends with this function.
    return {pixels.Buffer(), pixels.Buffer() + bytes};
}

// The 64-bit FNV-1a hash: each byte is XORed in before the multiplication, and the unsigned
// product wraps modulo 2^64. An empty render hashes to the starting value, which is none of the
// references, so a failed render cannot pass for a good one.
std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::uint8_t b : bytes)
        h = (h ^ b) * 0x100000001b3ULL;
    return h;
}

// The largest difference between two renders in 8-bit levels.
double largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                         Orv::SampleType type)
{
    // The lambda below raises this maximum; it runs once, for the sample type chosen in the
    // switch.
    double worst = 0.0;
    auto each = [&](auto sample, double toLevels) {
        using T = decltype(sample);
        // The count comes from the first buffer alone, so the second must be at least as long. The
        // test asserts equal sizes before it calls this.
        const std::size_t n = a.size() / sizeof(T);
        for (std::size_t i = 0; i < n; ++i) {
            T x, y;
            // The vectors hold plain bytes, so each sample is copied into a real T instead of
            // being read through a cast pointer.
            std::memcpy(&x, a.data() + i * sizeof(T), sizeof(T));
            std::memcpy(&y, b.data() + i * sizeof(T), sizeof(T));
            worst = std::max(worst, std::abs(double(x) - double(y)) * toLevels);
        }
    };
    switch (type) {
    // The factors bring each type to 8-bit levels. A 16-bit difference of 257 counts as 257 * 255
    // / 65535 = 1 level, and a float difference of 1.0 as 255 levels.
    case Orv::kSampleTypeUInt16: each(std::uint16_t{}, 255.0 / 65535.0); break;
    case Orv::kSampleTypeFloat32: each(float{}, 255.0); break;
    default: each(std::uint8_t{}, 1.0); break;
    }
    return worst;
}

class RenderReferenceTest : public EngineTest, public ::testing::WithParamInterface<Case> {};

// The vector kernels of every instruction set this machine runs.
TEST_P(RenderReferenceTest, ScalarKernelsGiveTheReferenceAndVectorKernelsStayWithinOneLevel)
{
    const Case& c = GetParam();
    // The choice has to come before the render, and it is undone before the vector passes, which
    // would otherwise run the scalar kernels again and compare them with themselves.
    Orv::testing::engine::UseScalarKernels(true);
    const std::vector<std::uint8_t> scalar = renderCase(c);
    // A wrong hash does not end the test, so the vector kernels are still compared with the scalar
    // output, whatever that output now is.
    EXPECT_EQ(fnv1a(scalar), c.reference) << c.name;
    Orv::testing::engine::UseScalarKernels(false);
    const std::vector<std::int64_t> targets = Orv::render::vectorTargets();
    // Without this check an empty list would skip the loop, and the test would pass having
    // compared nothing.
    ASSERT_FALSE(targets.empty());
    for (const std::int64_t target : targets) {
        // Narrows the choice to one instruction set per turn, so that each one listed is rendered
        // and not just the one that would be picked by default.
        Orv::render::restrictVectorTargets(target);
        const std::vector<std::uint8_t> vector = renderCase(c);
        ASSERT_EQ(scalar.size(), vector.size());
        EXPECT_LE(largestDifference(scalar, vector, c.output), 1.0)
            << c.name << " with " << Orv::render::vectorTargetName(target);
    }
    // Called with 0 after the loop, so that the last target tried does not stay selected for the
    // next case.
    Orv::render::restrictVectorTargets(0);
}

// GoogleTest needs parameter names that are unique and made of letters, digits and underscores, so
// the names in cases() must keep to that.
INSTANTIATE_TEST_SUITE_P(Passes, RenderReferenceTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
