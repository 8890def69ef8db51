/*
 * Takes one HDR preset through the whole cycle of storing, exporting to a file, deleting and
 * importing, and checks that nothing of it is lost. The database fixture supplies the controller
 * that stores and lists presets, and the convertor writes and reads the file. Equality is checked
 * on the categories, on the corrections as JSON and on the pixels the engine renders from them.
 */
#include "DbFixture.h"
#include "EngineFixtures.h"

#include "ValueToJson.h"

#include <preset/Preset.h>
#include <preset/PresetConvertor.h>
#include <orvengine/Target.h>
#include <vuz/Utf8.h>

#include <gtest/gtest.h>

namespace {

using common::db::ApplicationType;
using ui::preset::Preset;
using ui::preset::PresetConvertor;
using Orv::Dictionary;
using Orv::Value;

constexpr ApplicationType kHdr = ApplicationType::HDRLumo;

Value json(const char* text)
{
    return vel::ValueFromJson(text);
}

// Corrections of the current generation that change every part of the image:
// global tone mapping and tone, and one local adjustment.
Dictionary savedCorrections()
{
    return json(R"({
        "HDRLumoToneMappingActive": true,
        "LocalParamsAPIVersion": "V2",
        "HDRLumoToneMappingParams": {"Exposure": 1.0, "ToneCompression": 62.5, "Detail": 20, "Saturation": -12.75},
        "TamberParams": {"TamberContrast": 18.5, "TamberWarmth": -30},
        "LocalParametersV2": [{
            "Id": "1",
            "Corrections": {"TamberBrightness": 45.0},
            "Geometry": [{"Type": "Background", "MaskValue": 0.0, "UIParams": {}},
                         {"Type": "RadialGradient", "Center": [0.3, 0.6], "Radius": 0.25, "MaskValue": 1.0}]
        }]
    })")
        .AsDictionary();
}

// Renders with a new agent each time, so no result depends on an earlier call. The output is 8-bit
// RGB, 240 * 160 * 3 = 115200 bytes, copied as one block from the first row. The check is an
// EXPECT because a fatal assertion cannot be used in a function that returns a value.
std::vector<std::uint8_t> render(const Dictionary& corrections)
{
    const orvtest::ImagePtr image = orvtest::sceneImage(240, 160);
    Orv::Agent agent(*image);
    Orv::Target* target = agent.AddTarget("DefaultTarget", Orv::kCorrectionModeFinal, corrections);
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, Orv::Size{240, 160}, "");
    EXPECT_TRUE(target && target->ComputeOutputImage(pixels, nullptr));
    return {pixels.Row<std::uint8_t>(0), pixels.Row<std::uint8_t>(0) + 240 * 160 * 3};
}

class PresetRoundTrip : public dbtest::DbFixture {
protected:
    // Gives nullopt both when no row has the name and when the reply holds no list. The first row
    // of that name is taken.
    std::optional<Preset> storedPreset(const QString& name)
    {
        dbtest::Reply<std::optional<std::vector<common::db::preset::Data>>> reply;
        controller().presets(kHdr, &reply.receiver, reply.byRvalue());
        for (const auto& row : reply.get().value_or(std::vector<common::db::preset::Data>{}))
            if (row.name == name)
                return Preset::fromDbData(row);
        return std::nullopt;
    }
};

TEST_F(PresetRoundTrip, ASavedExportedDeletedAndImportedPresetRendersTheSamePixels)
{
    const int allPersonal = controller().createCategory(kHdr, " All Personal", false).value().id;
    const int imported = controller().createCategory(kHdr, "Imported", false).value().id;
    // Its id is not needed, but it completes the three standard categories that an import looks
    // up.
    ASSERT_TRUE(controller().createCategory(kHdr, "Custom", false));
    PresetConvertor convertor(&controller(), int(kHdr), "HDRLumoToneMappingActive", [] { return false; });

    // The slash cannot stand in a file name. The export writes "Evening .._ glow.json", while the
    // full name travels inside the file and is found again after the import.
    const Preset saved("Evening ../ glow", savedCorrections(), Preset::CUSTOM, {allPersonal});
    ASSERT_TRUE(controller().addPreset(saved.toDbData(), kHdr));
    const std::optional<Preset> read = storedPreset(saved.name);
    ASSERT_TRUE(read && read->id);

    // The test does not create this folder itself, and its name goes beyond ASCII.
    const std::filesystem::path folder = root.path() / "présets partagés";
    ASSERT_TRUE(PresetConvertor::exportPreset(read->parameters, read->name.toStdString(), vuz::fromUtf8(folder.string())));
    dbtest::Reply<bool> deleted;
    controller().deletePreset(*read->id, &deleted.receiver, deleted.byValue());
    ASSERT_TRUE(deleted.get());
    // With the first copy gone, a later hit under this name can only be the imported one.
    ASSERT_FALSE(storedPreset(saved.name));

    Dictionary corrections;
    std::string name;
    convertor.extractModernPreset(PresetConvertor::readFile(vuz::fromUtf8((folder / "Evening .._ glow.json").string())), corrections, name);
    ASSERT_TRUE(convertor.createPreset(corrections, name, Preset::IMPORTED));
    const std::optional<Preset> restored = storedPreset(saved.name);
    ASSERT_TRUE(restored);
    // The preset was saved with the first category alone; the import adds the second, and the
    // order of the list counts.
    EXPECT_EQ(restored->categoryIds, (QList<int>{allPersonal, imported}));
    // Whole doubles come back as integers, which the engine reads alike.
    EXPECT_EQ(vel::ValueToJson(Value(restored->parameters)), vel::ValueToJson(Value(savedCorrections())));

    const std::vector<std::uint8_t> original = render(savedCorrections());
    // Without this check the next one would prove little: corrections with no visible effect would
    // give equal pixels too.
    EXPECT_NE(original, render(Dictionary()));
    EXPECT_EQ(render(restored->parameters), original);
}

} // namespace
