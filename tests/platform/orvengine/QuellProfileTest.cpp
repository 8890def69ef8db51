// Noise profiles: files written and read back, damaged and foreign files
// refused with a status, the scores, and the noise data a measurement of a
// generated photograph gives, against the generator's own noise model.
#include "EngineFixtures.h"

#include <orvengine/QuellProfile.h>

#include <testsupport/TestRoot.h>

#include "quell/NoiseData.h"
#include "quell/NoiseMeasurement.h"
#include "render/ColorManagement.h"

#include <samplegen/CameraResponse.h>
#include <samplegen/Scene.h>

#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <sys/stat.h>

using namespace orvtest;
using Orv::Dictionary;
using Orv::Value;

namespace fs = std::filesystem;

namespace {

// Puts profile files through writing, reading, saving, loading and scoring, then measures a
// generated photograph and holds the result against a noise model. The file tests share noise data
// computed by one helper, so what comes back can be compared with a fresh call. Refusals are
// reached by cutting or flipping bytes of a good file, or by rewriting them under a fitting
// checksum so that the content itself is judged. The measurement test works out the expected sigma
// first, allows a tolerance around it, and sends the measured bytes through save and load as well.
Orv::ByteArray noiseData(float scale = 1.0f)
{
    Orv::render::NoiseProfile p;
    // Sigma rises from node to node and falls from channel to channel, so swapped nodes or
    // channels would show in a comparison. At scale 1, channel 1, node 2 it is (0.002 + 0.002) / 2
    // = 0.002.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < Orv::render::NoiseProfile::kNodes; ++i)
            p.sigma[std::size_t(c)][std::size_t(i)] = scale * (0.002f + 0.001f * float(i)) / float(c + 1);
    return Orv::quell::encodeNoiseData(p);
}

// Each test gets its own fixture object and with it its own root folder, so the tests can reuse
// file names without meeting each other's files.
class QuellProfileTest : public EngineTest {
protected:
    std::string file(const char* name) const { return (m_root.path() / name).string(); }
    std::string written(const Orv::QuellProfile& profile, const char* name = "written.quell")
    {
        // EXPECT, since ASSERT returns without a value and would not compile in a function that
        // returns a string.
        EXPECT_EQ(Orv::WriteQuellProfile(file(name), profile), Orv::kQuellProfileOk);
        return testsupport::readBytes(file(name));
    }
    Orv::QuellProfileStatus read(const std::string& bytes, std::string* reason = nullptr)
    {
        // The file stays in place after the call, and a test may go on to load or score
        // "read.quell" to put the same bytes through another entry point. The next call overwrites
        // it.
        testsupport::writeBytes(file("read.quell"), bytes);
        Orv::QuellProfile profile;
        return Orv::ReadQuellProfile(file("read.quell"), profile, reason);
    }

    testsupport::TestRoot m_root;
};

// Changes bytes of a valid file and gives it a fitting checksum again, as a
// later format or a careless writer would.
std::string rewritten(std::string bytes, std::size_t at, const std::string& with)
{
    // As many bytes go out as come in, so the file keeps its length and the offsets of the later
    // records hold. This needs at + with.size() to stay within the string.
    bytes.replace(at, with.size(), with);
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    // The checksum covers everything before the last four bytes, which hold the checksum itself.
    // The inner call with Z_NULL gives zlib's starting value.
    const std::uint32_t crc = std::uint32_t(crc32(crc32(0L, Z_NULL, 0), data, uInt(bytes.size() - 4)));
    // The lowest byte is stored first: 0x11223344 ends the file as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + std::size_t(i)] = char(crc >> (8 * i));
    return bytes;
}

} // namespace

TEST_F(QuellProfileTest, WhatIsSavedIsLoadedBack)
{
    Dictionary values;
    values.SetValueForKey("QuellEstimationProfile", Value(noiseData()));
    // The space at the end is deliberate: the name is expected back without it.
    values.SetValueForKey("QuellEstimationCamera", Value("Synthetic Camera SG-1 "));
    values.SetValueForKey("QuellEstimationISO", Value("800"));
    ASSERT_TRUE(Orv::SaveQuellProfile(values, file("a.quell")));
    Orv::QuellProfile profile;
    ASSERT_EQ(Orv::ReadQuellProfile(file("a.quell"), profile), Orv::kQuellProfileOk);
    EXPECT_EQ(profile.noiseData, noiseData());
    EXPECT_EQ(profile.camera, "Synthetic Camera SG-1");
    EXPECT_EQ(profile.iso, "800");
    EXPECT_EQ(Orv::LoadQuellProfile(file("a.quell")), noiseData());

    // Camera and ISO speed are optional; saving over a profile replaces it.
    Dictionary bare;
    // Doubled sigmas tell the new file from the old one; with the same noise data a save that
    // wrote nothing would pass unnoticed.
    bare.SetValueForKey("QuellEstimationProfile", Value(noiseData(2.0f)));
    ASSERT_TRUE(Orv::SaveQuellProfile(bare, file("a.quell")));
    // The profile still holds the camera and ISO speed of the first read, so the empty strings
    // below also show that reading clears what the file does not give.
    ASSERT_EQ(Orv::ReadQuellProfile(file("a.quell"), profile), Orv::kQuellProfileOk);
    EXPECT_EQ(profile.noiseData, noiseData(2.0f));
    EXPECT_TRUE(profile.camera.empty());
    EXPECT_TRUE(profile.iso.empty());
}

TEST_F(QuellProfileTest, EveryCutAndEveryChangedByteIsRefused)
{
    const std::string bytes = written({noiseData(), "Synthetic Camera SG-1", "800"});
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(read(bytes), Orv::kQuellProfileOk);
    // Every length from zero to one byte short. Only the empty file counts as foreign; a single
    // byte of the right beginning already makes a damaged profile.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const Orv::QuellProfileStatus status = read(bytes.substr(0, cut));
        EXPECT_EQ(status, cut == 0 ? Orv::kQuellProfileForeign : Orv::kQuellProfileDamaged) << "cut at " << cut;
        EXPECT_FALSE(Orv::LoadQuellProfile(file("read.quell"))) << "cut at " << cut;
    }
    // A byte too many is refused like a missing one, so the file must end right after its
    // checksum.
    EXPECT_EQ(read(bytes + '\0'), Orv::kQuellProfileDamaged);
    // The masks flip the lowest bit, the highest bit and all bits. None is zero, so the byte
    // differs each time. The exact status is left open because it may depend on which byte was
    // hit.
    for (std::size_t at = 0; at < bytes.size(); ++at)
        for (const unsigned char mask : {0x01, 0x80, 0xFF}) {
            std::string changed = bytes;
            changed[at] = char(changed[at] ^ mask);
            EXPECT_NE(read(changed), Orv::kQuellProfileOk) << "byte " << at << " ^ " << int(mask);
            // Asked with the camera and ISO speed the file was written for, so a mismatch cannot
            // be the reason for the refusal.
            EXPECT_FALSE(Orv::EvaluateQuellProfile(file("read.quell"), "Synthetic Camera SG-1", "800"));
        }
}

TEST_F(QuellProfileTest, ForeignFilesAndWholeFilesOfUnusableContentAreRefused)
{
    const std::string valid = written({noiseData(), "Cam", "400"});
    // The records begin at 16: tag, length (two bytes), value; the noise data first.
    Orv::render::NoiseProfile notFinite;
    notFinite.sigma[1][2] = NAN;
    // The length is passed explicitly because the data may contain zero bytes. The encoded
    // temporary lives until the end of the statement, long enough to be copied.
    const std::string nanData(reinterpret_cast<const char*>(Orv::quell::encodeNoiseData(notFinite).Bytes()),
                              Orv::quell::kNoiseDataBytes);
    // Record start, three bytes of tag and length, then the noise data. The camera's tag is
    // therefore at this offset and the first letter of its name three bytes further on.
    const std::size_t camera = 16 + 3 + Orv::quell::kNoiseDataBytes; // the camera record
    // The first two cases do not begin like a profile. The others are rewritten from the valid
    // file and pass the checksum, so their content decides the status. Offset 8 holds the format
    // version, 10 the number of records and 19 the first byte of the noise data. The ISO speed
    // "400" is the last value, three characters before the four checksum bytes, hence size - 7.
    // The version is built with an explicit length because its second byte is zero.
    const struct {
        const char* what;
        std::string bytes;
        Orv::QuellProfileStatus status;
    } cases[] = {
        {"a JPEG file", "\xFF\xD8\xFF\xE0" + std::string(200, 'j'), Orv::kQuellProfileForeign},
        {"a text", "noise profile: 12\n", Orv::kQuellProfileForeign},
        {"a later format", rewritten(valid, 8, std::string("\x02\x00", 2)), Orv::kQuellProfileUnsupportedVersion},
        {"noise data that are not numbers", rewritten(valid, 19, nanData), Orv::kQuellProfileInvalid},
        {"an unknown record", rewritten(valid, camera, "\x09"), Orv::kQuellProfileInvalid},
        {"a repeated record", rewritten(valid, camera, "\x03"), Orv::kQuellProfileInvalid},
        {"an ISO speed of letters", rewritten(valid, valid.size() - 7, "abc"), Orv::kQuellProfileInvalid},
        {"a camera with a control character", rewritten(valid, camera + 3, "\x07"), Orv::kQuellProfileInvalid},
        {"one record fewer than it says", rewritten(valid, 10, "\x04"), Orv::kQuellProfileInvalid},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_EQ(read(c.bytes, &reason), c.status) << c.what;
        // Each refusal must also come with a text that says why.
        EXPECT_FALSE(reason.empty()) << c.what;
    }

    Orv::QuellProfile profile;
    EXPECT_EQ(Orv::ReadQuellProfile(file("missing.quell"), profile), Orv::kQuellProfileUnreadable);
    fs::create_directory(file("folder.quell"));
    EXPECT_EQ(Orv::ReadQuellProfile(file("folder.quell"), profile), Orv::kQuellProfileUnreadable);
    // Nobody writes to this pipe, so a plain blocking open for reading would wait forever and hang
    // the test. It has to be turned away without waiting.
    ASSERT_EQ(::mkfifo(file("fifo.quell").c_str(), 0600), 0);
    EXPECT_EQ(Orv::ReadQuellProfile(file("fifo.quell"), profile), Orv::kQuellProfileUnreadable);
    // One extra byte makes a file damaged, but one this much too long is reported as unreadable.
    testsupport::writeBytes(file("large.quell"), valid + std::string(70000, '\0'));
    EXPECT_EQ(Orv::ReadQuellProfile(file("large.quell"), profile), Orv::kQuellProfileUnreadable);
    EXPECT_FALSE(Orv::LoadQuellProfile(file("fifo.quell")));
}

TEST_F(QuellProfileTest, OnlyUsableValuesAreSaved)
{
    // Builds the values for one case in place, so that the table below shows just the keys that
    // matter to it.
    auto with = [](std::initializer_list<std::pair<const char*, Value>> entries) {
        Dictionary d;
        for (const auto& [key, value] : entries)
            d.SetValueForKey(key, value);
        return d;
    };
    const Value data(noiseData());
    // Each set has one flaw. Even a bad optional value refuses the whole save rather than being
    // dropped, and the ISO speed must be text: the number 800 is refused where "800" is accepted.
    const struct {
        const char* what;
        Dictionary values;
    } cases[] = {
        {"no noise data", with({{"QuellEstimationCamera", Value("Cam")}})},
        {"noise data as text", with({{"QuellEstimationProfile", Value("ONPD")}})},
        {"bytes that are no noise data", with({{"QuellEstimationProfile", Value(Orv::ByteArray("ONPD", 4))}})},
        {"a camera with a line break", with({{"QuellEstimationProfile", data}, {"QuellEstimationCamera", Value("A\nB")}})},
        {"an ISO speed that is no number", with({{"QuellEstimationProfile", data}, {"QuellEstimationISO", Value("high")}})},
        {"an ISO speed as a number", with({{"QuellEstimationProfile", data}, {"QuellEstimationISO", Value(800)}})},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Orv::SaveQuellProfile(c.values, file("refused.quell"))) << c.what;
        // A refused save must leave no file behind. The cases share one name, so a file left by
        // one of them would also fail those after it.
        EXPECT_FALSE(fs::exists(file("refused.quell"))) << c.what;
    }
    // Noise data also come as an array of byte values.
    Orv::ValueArray numbers;
    for (std::size_t i = 0; i < noiseData().Count(); ++i)
        numbers.Append(Value(std::int32_t(noiseData().Bytes()[i])));
    EXPECT_TRUE(Orv::SaveQuellProfile(with({{"QuellEstimationProfile", Value(numbers)}}), file("array.quell")));
    EXPECT_EQ(Orv::LoadQuellProfile(file("array.quell")), noiseData());
    // Missing folders on the way are not created; the save fails.
    EXPECT_FALSE(Orv::SaveQuellProfile(with({{"QuellEstimationProfile", data}}), file("no/such/folder/a.quell")));
}

TEST_F(QuellProfileTest, TheScoreFavoursTheSameCameraThenTheNearestIsoSpeed)
{
    written({noiseData(), "Synthetic Camera SG-1", "800"}, "camera.quell");
    written({noiseData(), "", "800"}, "any-camera.quell");
    written({noiseData(), "Synthetic Camera SG-1", ""}, "no-iso.quell");
    // The expected scores fit 1000 for a profile that names the camera asked for, plus 100 less 25
    // for each doubling or halving between the ISO speeds, not below 0. From 800 to 200 is two
    // halvings, so 1000 + 50; from 800 to 102400 is seven doublings, so 0. An ISO speed missing on
    // either side adds nothing. A profile that names a camera gives no score for another or an
    // empty one, while a profile without a camera fits any at the lower scale.
    const struct {
        const char* profile;
        const char* camera;
        const char* iso;
        std::optional<double> score;
    } cases[] = {
        {"camera.quell", "Synthetic Camera SG-1", "800", 1100},  {"camera.quell", "Synthetic Camera SG-1", "1600", 1075},
        {"camera.quell", "Synthetic Camera SG-1", "200", 1050},  {"camera.quell", "Synthetic Camera SG-1", "", 1000},
        {"camera.quell", "Other Camera", "800", std::nullopt},   {"camera.quell", "", "800", std::nullopt},
        {"any-camera.quell", "Other Camera", "800", 100},        {"any-camera.quell", "Other Camera", "6400", 25},
        {"any-camera.quell", "Other Camera", "102400", 0},       {"no-iso.quell", "Synthetic Camera SG-1", "800", 1000},
        {"missing.quell", "Synthetic Camera SG-1", "800", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> score = Orv::EvaluateQuellProfile(file(c.profile), c.camera, c.iso);
        // No score and a score of 0 are different answers. This check also has to come first,
        // because the expected score is dereferenced below whenever a score was returned.
        ASSERT_EQ(score.has_value(), c.score.has_value()) << c.profile << " " << c.camera << " " << c.iso;
        if (score) {
            EXPECT_NEAR(*score, *c.score, 1e-9) << c.profile << " " << c.camera << " " << c.iso;
        }
    }
}

// --- measurement

namespace {

struct Measured {
    // The decoded profile serves the comparisons; the undecoded bytes are kept beside it so that
    // they can be saved and compared exactly.
    Orv::render::NoiseProfile profile;
    Orv::ValueArray rectangles;
    Orv::ByteArray bytes;
};

// The noise data of a render with "QuellActive", as the noise estimation asks for them.
std::optional<Measured> measure(const Orv::Image& image, Dictionary parameters)
{
    // The dictionary came in by value, so the caller's parameters stay as they were and can be
    // used for the next measurement.
    parameters.SetValueForKey("QuellActive", Value(true));
    Orv::Agent agent(image);
    Orv::Target* target = agent.AddTarget("Temporary", Orv::kCorrectionModePreview, parameters);
    Orv::PixelData patch(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 64, 64, "");
    EXPECT_TRUE(target && target->ComputeScaledOutputSubImage(patch, 0, Orv::Rect(0, 0, 64, 64), nullptr));
    // Read after the render, whose results these are. The pixels of the patch are not looked at.
    const Dictionary out = target->GetOutputParams(0, false);
    const Orv::ByteArray bytes = out.GetValueForKey("QuellEstimationProfile").AsByteArray();
    // Output without decodable noise data becomes an empty result, which the caller tests for when
    // the rectangles are too small.
    const auto profile = Orv::quell::decodeNoiseData(bytes);
    if (!profile)
        return std::nullopt;
    return Measured{*profile, out.GetValueForKey("QuellMeasureRectangles").AsValueArray(), bytes};
}

// The generator's noise at a scene radiance, in the p-domain the engine
// measures in: its sigma in linear signal times the slope of the camera's
// encoding read back as sRGB.
struct ModelNoise {
    // The brightness is the p value at which the two sigmas hold, and so the place to look them up
    // in a measured profile.
    double brightness, luminance, chroma;
};
ModelNoise modelNoise(const samplegen::NoiseModel& model, float radiance)
{
    // Encodes the signal as the camera does, decodes it with the sRGB curve and takes the square
    // root. An encoded value of 0.5 decodes to about 0.214 and gives p of about 0.463.
    auto p = [](float signal) {
        const double e = samplegen::CameraResponse::encode(signal);
        return std::sqrt(e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4));
    };
    const float h = 1e-3f;
    // Central difference over a small step either side of the radiance. Small noise passes through
    // a curve scaled by its slope there, so the product with the linear sigma is the sigma in p.
    const double slope = (p(radiance + h) - p(radiance - h)) / (2.0 * h);
    // The model gives the sigma of a chroma difference; half of it is what channel 1 of the
    // measured profile is compared with.
    return {p(radiance), slope * model.lumaSigma(radiance), slope * model.chromaDifferenceSigma(radiance) / 2.0};
}

Value rectangle(const samplegen::Rect& r, int width, int height)
{
    // The rectangle is in pixels and comes out relative to the image, so width and height must be
    // those of the photograph it is used on.
    return Orv::quell::normalisedRectangle({r.x, r.y, r.width, r.height}, width, height);
}

} // namespace

TEST_F(QuellProfileTest, AMeasuredPhotographGivesTheNoiseOfItsCamera)
{
    constexpr int kWidth = 960, kHeight = 640;
    samplegen::RenderOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.noise.iso = 800;
    const ImagePtr photograph = frameImage(samplegen::render(options));
    const samplegen::SceneLayout layout = samplegen::sceneLayout(kWidth, kHeight);
    // Taken from the same noise options as the photograph, before the ISO speed is raised further
    // down.
    const ModelNoise expected = modelNoise(options.noise, samplegen::kFlatPatchRadiance);

    // Measured on the flat patch alone: the generator's noise there.
    Orv::ValueArray manual;
    manual.Append(rectangle(layout.flatPatch, kWidth, kHeight));
    Dictionary parameters;
    parameters.SetValueForKey("QuellMeasureMethod", Value("Manual"));
    parameters.SetValueForKey("QuellMeasureManualRectangles", Value(manual));
    const auto flat = measure(*photograph, parameters);
    ASSERT_TRUE(flat);
    // Channel 0 is luminance and channel 1 chroma, each read at the patch's own brightness and
    // allowed to be 8 percent off.
    EXPECT_NEAR(flat->profile.at(0, float(expected.brightness)), expected.luminance, 0.08 * expected.luminance);
    EXPECT_NEAR(flat->profile.at(1, float(expected.brightness)), expected.chroma, 0.08 * expected.chroma);
    ASSERT_EQ(flat->rectangles.Count(), 1u);

    // Measured over the whole photograph, the figure at that brightness is of the same size.
    const auto whole = measure(*photograph, Dictionary());
    ASSERT_TRUE(whole);
    // The tolerance is wider than on the flat patch, since here the scene's own detail is in the
    // measured area too.
    EXPECT_NEAR(whole->profile.at(0, float(expected.brightness)), expected.luminance, 0.2 * expected.luminance);
    ASSERT_FALSE(whole->rectangles.Empty());
    for (const Value& r : whole->rectangles) {
        const Dictionary d = r.AsDictionary();
        // Rectangles come back as fractions of the image: none may start left of it, reach past
        // its right edge or be empty in width.
        EXPECT_GE(d.GetValueForKey("x").AsDouble(), 0.0);
        EXPECT_LE(d.GetValueForKey("x").AsDouble() + d.GetValueForKey("width").AsDouble(), 1.0);
        EXPECT_GT(d.GetValueForKey("width").AsDouble(), 0.0);
    }

    // Saved and loaded, the noise data are the measurement's; a noisier camera measures noisier.
    Dictionary save;
    save.SetValueForKey("QuellEstimationProfile", Value(flat->bytes));
    ASSERT_TRUE(Orv::SaveQuellProfile(save, file("measured.quell")));
    EXPECT_EQ(Orv::LoadQuellProfile(file("measured.quell")), flat->bytes);
    // Only the new render sees this; the first photograph keeps its ISO speed of 800 and is
    // measured again below. The parameters still name the flat patch, so both figures come from
    // the same place.
    options.noise.iso = 3200;
    const auto noisier = measure(*frameImage(samplegen::render(options)), parameters);
    ASSERT_TRUE(noisier);
    EXPECT_GT(noisier->profile.at(0, float(expected.brightness)), 1.5 * flat->profile.at(0, float(expected.brightness)));

    // Rectangles too small to measure give no noise data.
    Orv::ValueArray tiny;
    // Four by four pixels. The same photograph gave noise data from the flat patch, so the size of
    // the rectangle is what makes the difference.
    tiny.Append(rectangle({10, 10, 4, 4}, kWidth, kHeight));
    parameters.SetValueForKey("QuellMeasureManualRectangles", Value(tiny));
    EXPECT_FALSE(measure(*photograph, parameters));
}
