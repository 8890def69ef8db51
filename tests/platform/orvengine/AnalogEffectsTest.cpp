// The analog effects ("ZozuraLumoParams" and the older layout's blocks) on
// generated scenes, through targets: each effect changes what it should and
// leaves the rest, sub-images are the same area of the whole render, the
// blurs spread light as their shapes and directions say, the second exposure
// is blended in and a path that is no readable image file is refused.
#include "EngineFixtures.h"

#include "../orvframework/TestSupport.h"

#include <orvengine/Aperture.h>
#include <orvengine/Catalogue.h>
#include <orvengine/Engine.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sys/stat.h>

namespace {

using Orv::Dictionary;
using Orv::Value;
using orvtest::params;

// An analog-effects stack of filters, each {engine key: values}.
Dictionary stack(std::initializer_list<std::pair<const char*, Dictionary>> filters, const char* key = "ZozuraLumoParams")
{
    Orv::ValueArray entries;
    for (const auto& [name, values] : filters)
        entries.Append(Value(params({{name, Value(values)}})));
    return params({{key, Value(entries)}});
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(int x, int y) const { return rgb.data() + (std::size_t(y) * width + x) * 3; }
    // Mean of a channel (3: the luminance) over a rectangle.
    double mean(int c, int x0, int y0, int x1, int y1) const
    {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = at(x, y);
                sum += c < 3 ? p[c] : 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            }
        return sum / (double(x1 - x0) * (y1 - y0));
    }
    // Largest difference to another picture over a rectangle.
    int maxDifference(const Picture& o, int x0, int y0, int x1, int y1) const
    {
        int d = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c)
                    d = std::max(d, std::abs(int(at(x, y)[c]) - int(o.at(x, y)[c])));
        return d;
    }
    // Mean absolute difference of neighbours: how much fine detail there is.
    double detail(int x0, int y0, int x1, int y1) const
    {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x + 1 < x1; ++x)
                sum += std::abs(int(at(x + 1, y)[1]) - int(at(x, y)[1]));
        return sum / (double(x1 - x0 - 1) * (y1 - y0));
    }
};

Picture render(const Orv::Image& image, const Dictionary& parameters)
{
    return {image.Size().width, image.Size().height, orvtest::renderFinal(image, parameters)};
}

class AnalogEffectsTest : public orvtest::EngineTest {
protected:
    static constexpr int kW = 360, kH = 240;
    orvtest::ImagePtr scene = orvtest::sceneImage(kW, kH, 100);
    Picture plain = render(*scene, Dictionary());
};

// --- each effect changes what it should and leaves the rest

struct Region {
    int x0, y0, x1, y1;
};

struct EffectCase {
    const char* name;
    Dictionary parameters;
    Region changed;   // where the effect shows
    Region untouched; // where it leaves the image as it was
    std::function<void(const Picture& plain, const Picture& out)> more;
};

void PrintTo(const EffectCase& c, std::ostream* out)
{
    *out << c.name;
}

const Region kCentre{150, 95, 210, 145};

std::vector<EffectCase> effectCases()
{
    return {
        {"lens vignette darkens outside its outline",
         stack({{"FerrikLensVignette", params({{"vigStrength", Value(-80)}, {"vigSize", Value(40)}})}}),
         {0, 0, 30, 30}, kCentre,
         [](const Picture& p, const Picture& o) { EXPECT_LT(o.mean(3, 0, 0, 30, 30), p.mean(3, 0, 0, 30, 30) - 10); }},
        {"burned top edge darkens only the top",
         stack({{"FerrikBurnEdges", params({{"beStrengthTop", Value(80)}, {"beSizeTop", Value(30)}, {"beTransitionTop", Value(50)}})}}),
         {0, 0, 360, 12}, {0, 130, 360, 240},
         [](const Picture& p, const Picture& o) { EXPECT_LT(o.mean(3, 0, 0, 360, 12), p.mean(3, 0, 0, 360, 12) - 15); }},
        {"a black frame covers the border",
         stack({{"FerrikFrames", params({{"borderType", Value(3)}})}}), {0, 0, 360, 6}, kCentre,
         [](const Picture&, const Picture& o) { EXPECT_LT(o.mean(3, 0, 0, 360, 6), 3); }},
        {"a light leak brightens its corner, in its color",
         stack({{"FerrikTextureLightLeak", params({{"lightLeakTexture", Value("Red Corner")}, {"lightLeakStrength", Value(100)}})}}),
         {0, 200, 40, 240}, {300, 0, 360, 40},
         [](const Picture& p, const Picture& o) {
             EXPECT_GT(o.mean(0, 0, 200, 40, 240) - p.mean(0, 0, 200, 40, 240), 2 * (o.mean(2, 0, 200, 40, 240) - p.mean(2, 0, 200, 40, 240)));
         }},
        {"light dust only lightens",
         stack({{"FerrikTextureDirt", params({{"dirtTexture", Value("Heavy Dust")}, {"dirtStrength", Value(100)}})}}),
         {0, 0, 360, 240}, {0, 0, 0, 0},
         [](const Picture& p, const Picture& o) {
             int lighter = 0, darker = 0;
             for (int y = 0; y < 240; ++y)
                 for (int x = 0; x < 360; ++x) {
                     const int d = int(o.at(x, y)[1]) - int(p.at(x, y)[1]);
                     lighter += d > 8;
                     darker += d < -8;
                 }
             EXPECT_GT(lighter, 20);
             EXPECT_EQ(darker, 0);
         }},
        {"a paper surface adds texture but keeps the brightness",
         stack({{"FerrikTextures", params({{"surfaceTexture", Value("Rough Paper")}, {"surfaceStrength", Value(100)}})}}),
         {0, 0, 360, 240}, {0, 0, 0, 0},
         [](const Picture& p, const Picture& o) { EXPECT_NEAR(o.mean(3, 0, 0, 360, 240), p.mean(3, 0, 0, 360, 240), 4); }},
        {"global adjustments: no saturation is gray",
         stack({{"FerrikGlobalAdjustments", params({{"TamberSaturation", Value(-100)}})}}), {0, 0, 360, 240}, {0, 0, 0, 0},
         [](const Picture&, const Picture& o) {
             for (int y = 0; y < 240; y += 7)
                 for (int x = 0; x < 360; x += 7)
                     EXPECT_LE(std::abs(int(o.at(x, y)[0]) - int(o.at(x, y)[2])), 3) << x << "," << y;
         }},
        {"a cool film turns the image blue",
         stack({{"FilmType", params({{"filmTypePresets", Value("Glacier 3")}, {"GrainIntensity", Value(0)}})}}),
         {0, 0, 360, 240}, {0, 0, 0, 0},
         [](const Picture& p, const Picture& o) {
             EXPECT_GT(o.mean(2, 0, 0, 360, 240) - o.mean(0, 0, 0, 360, 240), p.mean(2, 0, 0, 360, 240) - p.mean(0, 0, 0, 360, 240) + 5);
         }},
        {"bokeh blurs outside its sharp ellipse",
         stack({{"FerrikBokehEllipse", params({{"bokehStrength", Value(100)}, {"innerRadiusX", Value(0.3)}, {"innerRadiusY", Value(0.3)}})}}),
         {0, 0, 90, 240}, kCentre,
         [](const Picture& p, const Picture& o) { EXPECT_LT(o.detail(0, 0, 90, 240), 0.6 * p.detail(0, 0, 90, 240)); }},
        {"zoom blur leaves its protected centre sharp",
         stack({{"FerrikMotionBlurZoomRotate", params({{"zoomStrength", Value(100)}, {"protectCenter", Value(30)}})}}),
         {0, 0, 60, 60}, kCentre,
         [](const Picture& p, const Picture& o) { EXPECT_LT(o.detail(0, 0, 60, 60), 0.8 * p.detail(0, 0, 60, 60)); }},
        {"multilens shows the middle in each of three cells",
         stack({{"Multilens", params({{"lensLayout", Value(0)}})}}), {0, 0, 120, 240}, {150, 0, 210, 240},
         [](const Picture& p, const Picture& o) {
             // The left cell now shows what the middle of the image showed.
             int far = 0;
             for (int y = 10; y < 230; ++y)
                 for (int x = 10; x < 110; ++x)
                     far += std::abs(int(o.at(x, y)[1]) - int(p.at(x + 120, y)[1])) > 12;
             EXPECT_LT(far, 220 * 100 / 20);
         }},
        {"motion blur smears the whole image",
         stack({{"MultiDirectionalBlur", params({{"length0", Value(1.0)}, {"angle0", Value(0)}})}}), {0, 0, 360, 240},
         {0, 0, 0, 0}, [](const Picture& p, const Picture& o) { EXPECT_LT(o.detail(0, 0, 360, 240), 0.7 * p.detail(0, 0, 360, 240)); }},
    };
}

class EffectTest : public AnalogEffectsTest, public testing::WithParamInterface<EffectCase> {};

TEST_P(EffectTest, ChangesWhatItShouldAndLeavesTheRest)
{
    const EffectCase& c = GetParam();
    std::string reason;
    EXPECT_TRUE(Orv::Engine::ValidateParameters(c.parameters, reason)) << reason;
    const Picture out = render(*scene, c.parameters);
    EXPECT_GT(out.maxDifference(plain, c.changed.x0, c.changed.y0, c.changed.x1, c.changed.y1), 8);
    if (c.untouched.x1 > c.untouched.x0)
        EXPECT_LE(out.maxDifference(plain, c.untouched.x0, c.untouched.y0, c.untouched.x1, c.untouched.y1), 1);
    c.more(plain, out);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTest, testing::ValuesIn(effectCases()), [](const auto& info) {
    std::string name;
    for (const char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// --- bands and sub-images

TEST_F(AnalogEffectsTest, SubImagesAreTheSameAreaOfTheWholeRenderAtEveryLevel)
{
    for (const EffectCase& c : effectCases()) {
        Orv::Agent agent(*scene);
        Orv::Target* t = agent.AddTarget("DefaultTarget", Orv::kCorrectionModePreview, c.parameters);
        ASSERT_TRUE(t);
        for (unsigned level : {0u, 1u}) {
            Orv::Size size;
            t->ComputeScaledOutputSize(level, size);
            Orv::PixelData whole(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, size, "");
            ASSERT_TRUE(t->ComputeScaledOutputImage(whole, level, nullptr));
            const Orv::Rect area(70, 50, 160, 110);
            Orv::Rect scaled;
            ASSERT_TRUE(t->ComputeScaledDownOutputRect(level, area, scaled));
            Orv::PixelData part(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, scaled.GetSize(), "");
            ASSERT_TRUE(t->ComputeScaledOutputSubImage(part, level, area, nullptr));
            int differing = 0;
            for (int y = 0; y < scaled.height; ++y)
                differing += std::memcmp(part.Row<std::uint8_t>(y), whole.Row<std::uint8_t>(scaled.y + y) + 3 * scaled.x,
                                         std::size_t(scaled.width) * 3) != 0;
            EXPECT_EQ(differing, 0) << c.name << " at level " << level;
        }
    }
}

// --- blurs on a point of light

// A dark image with one bright square in it, 2 half + 1 pixels wide.
orvtest::ImagePtr pointOfLight(int width, int height, int x, int y, int half = 1)
{
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, width, height, "point");
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            for (int c = 0; c < 3; ++c)
                pixels.Row<std::uint8_t>(j)[3 * i + c] = std::abs(i - x) <= half && std::abs(j - y) <= half ? 255 : 8;
    return orvtest::ImagePtr(Orv::CreateImageFromPixelData(pixels));
}

// The pixels clearly lit around (x, y).
std::vector<std::pair<int, int>> lit(const Picture& p, int threshold)
{
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y)[1] > threshold)
                out.emplace_back(x, y);
    return out;
}

TEST_F(AnalogEffectsTest, MotionBlurSpreadsAPointAlongItsDirection)
{
    const orvtest::ImagePtr point = pointOfLight(400, 300, 200, 150);
    for (const auto& [angle, horizontal] : {std::pair{0.0, true}, {90.0, false}, {180.0, true}, {270.0, false}}) {
        const Picture out = render(*point, stack({{"MultiDirectionalBlur", params({{"length0", Value(1.0)}, {"angle0", Value(angle)}})}}));
        const auto spot = lit(out, 12);
        ASSERT_FALSE(spot.empty());
        int minX = 400, maxX = 0, minY = 300, maxY = 0;
        for (const auto& [x, y] : spot) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        // The smear is 4 % of the 500-pixel diagonal long.
        const int along = horizontal ? maxX - minX : maxY - minY, across = horizontal ? maxY - minY : maxX - minX;
        EXPECT_GE(along, 15) << "angle " << angle;
        EXPECT_LE(across, 4) << "angle " << angle;
        EXPECT_NEAR((horizontal ? minX + maxX : minY + maxY) / 2.0, horizontal ? 200 : 150, 2) << "centred, angle " << angle;
    }
}

// How much of the aperture's own shape (at the blur's radius) the lit spot
// covers, and how much of the spot lies outside it.
void compareWithAperture(const Picture& out, int cx, int cy, const Orv::VelBokehApertureParams& aperture, int radius,
                         double& covered, double& outside)
{
    const auto shape = Orv::VelGetApertureImage(aperture, radius, 2, 4, Orv::Color(nullptr, 1.0f, 1.0f, 1.0f), 0.0f);
    ASSERT_TRUE(shape);
    const int side = shape->Width(), half = side / 2;
    int inShape = 0, both = 0, spotOnly = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool in = shape->template Row<std::uint8_t>(y)[4 * x + 3] > 127;
            const int px = cx - half + x, py = cy - half + y;
            const bool spot = out.at(px, py)[1] > 24;
            inShape += in;
            both += in && spot;
            spotOnly += spot && !in;
        }
    covered = double(both) / inShape;
    outside = double(spotOnly) / inShape;
}

TEST_F(AnalogEffectsTest, BokehTurnsAPointOfLightIntoTheAperturesShape)
{
    // A 400 x 300 image: the blur of strength 100 has a radius of 2 % of the
    // 500-pixel diagonal, 10 pixels; the point lies far outside the sharp zone.
    const orvtest::ImagePtr point = pointOfLight(400, 300, 330, 70, 0);
    for (int type : {0, 1, 4, 7}) {
        Dictionary bokeh = params({{"bokehStrength", Value(100)}, {"bokehBrightness", Value(100)}, {"apertureType", Value(type)},
                                   {"innerRadiusX", Value(0.0)}, {"innerRadiusY", Value(0.0)}, {"apertureParameter", Value(0.0)}});
        const Picture out = render(*point, stack({{"FerrikBokehEllipse", bokeh}}));
        Orv::VelBokehApertureParams aperture;
        aperture.type = type;
        double covered = 0, outside = 0;
        compareWithAperture(out, 330, 70, aperture, 10, covered, outside);
        EXPECT_GT(covered, 0.85) << "type " << type;
        EXPECT_LT(outside, 0.2) << "type " << type;
        // Another shape fits it worse.
        aperture.type = type == 1 ? 0 : 1;
        double otherCovered = 0, otherOutside = 0;
        compareWithAperture(out, 330, 70, aperture, 10, otherCovered, otherOutside);
        EXPECT_GT(otherOutside + (1 - otherCovered), outside + (1 - covered) + 0.05) << "type " << type;
    }
}

// --- the second exposure

struct SecondExposure : AnalogEffectsTest {
    orvtest::TempFolder folder;

    std::string writeImage(const std::string& name, int width, int height, std::array<std::uint8_t, 3> rgb)
    {
        const orvtest::ImagePtr image = orvtest::flatImage(width, height, rgb);
        const std::string path = folder.File(name);
        Orv::ImageStatus status;
        EXPECT_TRUE(image->SaveAsTIFF(path, nullptr, {}, status, nullptr)) << status.message;
        return path;
    }
    static Dictionary exposure(const std::string& path, double opacity = 100)
    {
        return stack({{"DoubleExposure", params({{"secondExposure", Value(path)}, {"exposureOpacity", Value(opacity)},
                                                 {"scaleFactor", Value(4.0)}, {"blendMode", Value("Normal")}})}});
    }
};

TEST_F(SecondExposure, IsBlendedIntoItsFrame)
{
    const std::string blue = writeImage("blue.tif", 200, 150, {20, 40, 230});
    const Picture full = render(*scene, exposure(blue));
    // The frame: 0.8 of the image about its middle.
    EXPECT_NEAR(full.mean(2, 150, 100, 210, 140), 230, 3);
    EXPECT_NEAR(full.mean(0, 150, 100, 210, 140), 20, 3);
    EXPECT_LE(full.maxDifference(plain, 0, 0, 360, 10), 1) << "outside the frame";
    const Picture half = render(*scene, exposure(blue, 50));
    EXPECT_NEAR(half.mean(2, 150, 100, 210, 140), (plain.mean(2, 150, 100, 210, 140) + 230) / 2, 30);
    EXPECT_GT(half.mean(2, 150, 100, 210, 140) - half.mean(0, 150, 100, 210, 140),
              plain.mean(2, 150, 100, 210, 140) - plain.mean(0, 150, 100, 210, 140) + 20);
}

TEST_F(SecondExposure, APathThatIsNoReadableImageFileIsRefused)
{
    const std::string fifo = folder.File("fifo.tif");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    orvtest::WriteFile(folder.File("text.tif"), "not an image");
    const struct {
        const char* what;
        std::string path;
    } refused[] = {{"a FIFO", fifo},
                   {"a folder", folder.Path().string()},
                   {"a missing file", folder.File("missing.tif")},
                   {"a file that is no image", folder.File("text.tif")},
                   {"an image narrower than 72 pixels", writeImage("narrow.tif", 50, 800, {20, 40, 230})}};
    for (const auto& r : refused) {
        orvtest::OrvLogCapture log;
        const Picture out = render(*scene, exposure(r.path));
        EXPECT_LE(out.maxDifference(plain, 0, 0, 360, 240), 1) << r.what;
        EXPECT_TRUE(log.Contains("second exposure")) << r.what;
    }
}

// --- keys

TEST_F(AnalogEffectsTest, ValuesOutOfRangeAreRefusedByValidationAndClampedByRenders)
{
    const Dictionary wild = stack({{"FerrikLensVignette", params({{"vigStrength", Value(-150)}})}});
    std::string reason;
    EXPECT_FALSE(Orv::Engine::ValidateParameters(wild, reason));
    EXPECT_NE(reason.find("vigStrength = -150 is outside [-100, 100]"), std::string::npos) << reason;
    orvtest::OrvLogCapture log;
    const Picture clamped = render(*scene, wild);
    EXPECT_TRUE(log.Contains("vigStrength"));
    EXPECT_TRUE(clamped.rgb == render(*scene, stack({{"FerrikLensVignette", params({{"vigStrength", Value(-100)}})}})).rgb);
    for (const Dictionary& bad : {params({{"ZozuraLumoParams", Value("lens")}}),
                                  stack({{"FerrikFrames", params({{"borderType", Value("black")}})}})})
        EXPECT_FALSE(Orv::Engine::ValidateParameters(bad, reason)) << bad.StringRepr();
}

TEST_F(AnalogEffectsTest, TheOlderLayoutsBlocksRenderAsTheStackAndSwitchedOffFiltersNot)
{
    const Dictionary vignette = params({{"vigStrength", Value(-70)}});
    const Picture current = render(*scene, stack({{"FerrikLensVignette", vignette}}));
    EXPECT_TRUE(render(*scene, stack({{"FerrikLensVignette", vignette}}, "ZozuraLumoFilterParams")).rgb == current.rgb);
    Dictionary off(vignette, true);
    off.SetValueForKey("DisableFilter", Value(true));
    EXPECT_TRUE(render(*scene, stack({{"FerrikLensVignette", off}})).rgb == plain.rgb);
}

// --- texture lists

TEST_F(AnalogEffectsTest, EveryTextureSelectorListsItsTexturesWithPicturesOfThem)
{
    const struct {
        const char* filter;
        const char* model;
    } selectors[] = {{"FerrikTextureLightLeak", "lightLeakTexture"}, {"FerrikTextureDirt", "dirtTexture"},
                     {"FerrikTextures", "surfaceTexture"}};
    for (const auto& s : selectors) {
        std::vector<Orv::VelSelectionListEntry> entries;
        ASSERT_TRUE(Orv::VelGetSelectionListEntries("ZozuraLumoParams", s.filter, s.model, entries)) << s.model;
        ASSERT_GE(entries.size(), 4u);
        std::set<std::string> pictures;
        for (const auto& e : entries) {
            ASSERT_EQ(e.third.rfind("file://", 0), 0u) << e.first;
            pictures.insert(orvtest::ReadFile(e.third.substr(7) + ".jpg"));
        }
        EXPECT_EQ(pictures.size(), entries.size()) << s.model << ": every texture looks different";
    }
}

} // namespace
