/*
 * Exercises colour profiles, the colours that refer to them and the transforms between them, with
 * valid, cut and plainly wrong profile data. A space is built from bytes or from a path, asked
 * which uses it allows, and in places written out with Dump and read back. Construction doesn't
 * report failure by itself: a space without a usable profile still exists, so the tests ask
 * IsProfileCreated and its companions. Where a message matters, the log capture is set up before
 * the spaces that should write to it.
 */
#include "TestSupport.h"
#include "orv/ColorSpace.h"
#include "orv/ColorTransform.h"
#include "testsupport/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using orvtest::ColorSpaceRef;

TEST(ColorSpace, DefaultIsAnExportableSRGB)
{
    const ColorSpaceRef space(new Orv::ColorSpace());
    EXPECT_TRUE(space->IsProfileCreated());
    EXPECT_TRUE(space->IsValidForReadingData());
    EXPECT_TRUE(space->IsValidForExportingData());
    EXPECT_EQ(space->GetProfileType(), Orv::ColorSpace::kProfileTypeRGB);
    EXPECT_TRUE(space->Equals(*Orv::ColorSpace::sRGBColorSpace()));
    // An ICC profile opens with a header of 128 bytes, so a larger count shows that data follows
    // the header.
    EXPECT_GT(space->GetICCProfileData().Count(), 128u);
    // A space rebuilt from its bytes is the same profile.
    const ColorSpaceRef again(new Orv::ColorSpace(space->GetICCProfileData()));
    EXPECT_TRUE(again->Equals(*space));
    EXPECT_TRUE(again->IsValidForExportingData());
}

TEST(ColorSpace, ReadableAndExportableFollowTheProfile)
{
    // Reading and exporting are separate answers. A gray profile may describe pixels that are read
    // but is refused for export, while the wide RGB profile passes both.
    const ColorSpaceRef gray(new Orv::ColorSpace(orvtest::GrayProfile()));
    EXPECT_TRUE(gray->IsProfileCreated());
    EXPECT_TRUE(gray->IsValidForReadingData());
    EXPECT_FALSE(gray->IsValidForExportingData());
    EXPECT_EQ(gray->GetProfileType(), Orv::ColorSpace::kProfileTypeGray);

    const ColorSpaceRef wide(new Orv::ColorSpace(orvtest::WideGamutProfile()));
    EXPECT_TRUE(wide->IsValidForReadingData());
    EXPECT_TRUE(wide->IsValidForExportingData());
    // Rules out a quiet fallback to sRGB, which would also be readable and exportable and so pass
    // the two checks above.
    EXPECT_FALSE(wide->Equals(*Orv::ColorSpace::sRGBColorSpace()));
}

TEST(ColorSpace, BrokenProfilesAreNotCreatedAndLogged)
{
    // Starts before any broken space is built, because the problems are counted over all four of
    // them at the end.
    orvtest::OrvLogCapture log;
    orvtest::TempFolder folder;
    std::string truncated;
    {
        // The byte array lives only in this block; the string keeps its own copy of the part that
        // is needed later.
        const Orv::ByteArray bytes = Orv::ColorSpace::sRGBColorSpace()->GetICCProfileData();
        // Keeps the first third, so the data begins like a real profile and then stops: 3000 bytes
        // would become 1000.
        truncated.assign(reinterpret_cast<const char*>(bytes.Bytes()), bytes.Count() / 3);
    }
    orvtest::WriteFile(folder.File("broken.icc"), truncated);
    // 600 bytes are more than a profile header, so the length alone doesn't give the data away.
    const std::string garbage(600, 'x');
    // Four ways to have no profile: a cut file, a file that does not exist, bytes of the wrong
    // kind, and a null pointer with length 0.
    const ColorSpaceRef cases[] = {
        ColorSpaceRef(new Orv::ColorSpace(folder.File("broken.icc"))),
        ColorSpaceRef(new Orv::ColorSpace(folder.File("missing.icc"))),
        ColorSpaceRef(new Orv::ColorSpace(garbage.data(), garbage.size())),
        ColorSpaceRef(new Orv::ColorSpace(nullptr, 0)),
    };
    for (const auto& space : cases) {
        EXPECT_FALSE(space->IsProfileCreated());
        EXPECT_FALSE(space->IsValidForReadingData());
        EXPECT_FALSE(space->IsValidForExportingData());
        EXPECT_EQ(space->GetProfileType(), Orv::ColorSpace::kProfileTypeNone);
        EXPECT_TRUE(space->GetICCProfileData().Empty());
        // With no profile there is nothing to write, so Dump must fail without creating the file.
        // The existence check after the loop covers all four attempts.
        EXPECT_FALSE(space->Dump(folder.File("never.icc")));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("never.icc")));
    // One problem per case is the least expected; a case may log more than one.
    EXPECT_GE(log.Problems(), 4);
}

TEST(ColorSpace, ProfilePathsOfNoRegularFileAreRefusedWithoutWaiting)
{
    orvtest::TempFolder folder;
    testsupport::NamedPipe pipe(folder.Path() / "pipe.icc");
    // A pipe without a writer holds up a plain open for reading, /dev/zero never comes to an end,
    // and a folder has no bytes to read. All three must be turned down for what they are.
    for (const std::string path : {pipe.path().string(), std::string("/dev/zero"), folder.Path().string()}) {
        // A new capture for each path, so that the message for one path can't satisfy the check
        // for the next.
        orvtest::OrvLogCapture log;
        // Starts as true, so a constructor that never finished can't look like a refusal.
        bool created = true;
        // The time limit turns a blocked open into a failed assertion instead of a test run that
        // hangs.
        ASSERT_TRUE(pipe.returnsWithin(10, [&] { created = ColorSpaceRef(new Orv::ColorSpace(path))->IsProfileCreated(); }))
            << path << " blocked";
        EXPECT_FALSE(created) << path;
        EXPECT_TRUE(log.Contains("not a regular file")) << path << ": " << ::testing::PrintToString(log.Lines());
    }
}

TEST(ColorSpace, DumpWritesANewFileOnly)
{
    orvtest::TempFolder folder;
    const Orv::ColorSpace* space = Orv::ColorSpace::sRGBColorSpace();
    const std::string path = folder.File("out.icc");
    ASSERT_TRUE(space->Dump(path));
    const ColorSpaceRef read(new Orv::ColorSpace(path));
    EXPECT_TRUE(read->Equals(*space));

    // An existing file stays as it was.
    EXPECT_FALSE(space->Dump(path));
    orvtest::WriteFile(folder.File("victim"), "keep");
    // A link planted at the path is not followed.
    std::filesystem::create_symlink(folder.File("victim"), folder.File("planted.icc"));
    EXPECT_FALSE(space->Dump(folder.File("planted.icc")));
    EXPECT_EQ(orvtest::ReadFile(folder.File("victim")), "keep");
    // The target of this link does not exist, so a check that follows links would take the path
    // for a free one. Dump must still refuse, and must not create the target through the link.
    std::filesystem::create_symlink(folder.File("nowhere"), folder.File("dangling.icc"));
    EXPECT_FALSE(space->Dump(folder.File("dangling.icc")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("nowhere")));
}

TEST(Color, KeepsItsSpaceAndConvertsToHSL)
{
    const ColorSpaceRef wide(new Orv::ColorSpace(orvtest::WideGamutProfile()));
    // The count is compared with this starting value, so the test doesn't depend on how many
    // references the holder itself keeps.
    const int before = wide->RetainCount();
    {
        Orv::Color color(wide.get(), 0.2f, 0.4f, 0.6f);
        Orv::Color copy = color;
        // The colour and its copy hold one reference each, hence two more; both are given back
        // when the block ends.
        EXPECT_EQ(wide->RetainCount(), before + 2);
        EXPECT_EQ(copy.GetColorSpace(), wide.get());
        EXPECT_EQ(copy.GetRGB(), (std::array<float, 3>{0.2f, 0.4f, 0.6f}));
    }
    EXPECT_EQ(wide->RetainCount(), before);
    EXPECT_EQ(Orv::Color().GetColorSpace(), Orv::ColorSpace::sRGBColorSpace());

    // Hue is a fraction of a full turn: green at 120 degrees is 1/3, magenta at 300 degrees is
    // 5/6. Gray has no saturation, and its hue is given as 0.
    const struct {
        std::array<float, 3> rgb;
        std::array<float, 3> hsl;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0.5f}},
        {{0, 1, 0}, {1.0f / 3, 1, 0.5f}},
        {{0, 0, 1}, {2.0f / 3, 1, 0.5f}},
        {{0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}},
        {{1, 0, 1}, {5.0f / 6, 1, 0.5f}},
    };
    for (const auto& c : cases) {
        const auto hsl = Orv::Color::RGBToHSL(c.rgb[0], c.rgb[1], c.rgb[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(hsl[i], c.hsl[i], 1e-6);
    }
    // A red a hair towards blue lies just below a full turn: the hue stays
    // below 1, so 360 * hue names a degree of 0..359.
    for (const float blue : {1e-8f, 1e-7f, 1e-3f}) {
        // In float, 1 - 1e-8 / 6 and 1 - 1e-7 / 6 both round to exactly 1, so merely wrapping a
        // slightly negative hue by adding 1 would break the range. With 1e-3 the result stays
        // below 1 without help.
        const float hue = Orv::Color::RGBToHSL(1.0f, 0.0f, blue)[0];
        EXPECT_GE(hue, 0.0f) << blue;
        EXPECT_LT(hue, 1.0f) << blue;
        // The cast drops the fraction, so 359.9 gives 359, whereas a hue of 1 would give 360, one
        // past the last degree.
        EXPECT_LT(int(360.0f * hue), 360) << blue;
    }
}

TEST(ColorTransform, ConvertsBetweenSpacesAndBack)
{
    const ColorSpaceRef wide(new Orv::ColorSpace(orvtest::WideGamutProfile()));
    const Orv::ColorSpace& srgb = *Orv::ColorSpace::sRGBColorSpace();
    // Both transforms use the same float RGB form, so the output of one can be fed to the other
    // without being cut to whole steps.
    const Orv::ColorTransform there(srgb, Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, *wide,
                                    Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB);
    const Orv::ColorTransform back(*wide, Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, srgb,
                                   Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB);
    ASSERT_TRUE(there.IsValid());
    ASSERT_TRUE(back.IsValid());
    const float white[3] = {1, 1, 1};
    const float red[3] = {1, 0, 0};
    float converted[3];
    float restored[3];
    // The count of 1 is in pixels: each array holds the three samples of one.
    there.Apply(white, converted, 1);
    for (float c : converted)
        EXPECT_NEAR(c, 1.0f, 2e-3f) << "white stays white";
    there.Apply(red, converted, 1);
    EXPECT_LT(converted[0], 0.9f) << "sRGB red lies inside the wider gamut";
    back.Apply(converted, restored, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(restored[i], red[i], 2e-3f);

    // The 13 bytes are the text without its closing zero. The space has no profile, and a
    // transform to it can be built but reports itself as invalid.
    const ColorSpaceRef broken(new Orv::ColorSpace("not a profile", 13));
    const Orv::ColorTransform invalid(srgb, Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, *broken,
                                      Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB);
    EXPECT_FALSE(invalid.IsValid());
}

} // namespace
