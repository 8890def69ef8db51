// The engine's catalogues: preset and selection lists, grain types, the
// pictures of the film types and the linked toning strengths.
#include "EngineFixtures.h"

#include <orvengine/Catalogue.h>

#include <orv/Image.h>
#include <testsupport/TestRoot.h>

#include "catalogue/PresetList.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

using namespace orvtest;
using Orv::Dictionary;
using Orv::Value;

namespace fs = std::filesystem;

namespace {

// The order in which the film-type selector shows films, by the first word
// of a texture's name.
const std::map<std::string, int> kTextureOrder{
    {"Akan", 0},       {"Bolton", 1},         {"Nikko", 2},      {"Glacier", 13},       {"Saikai", 14},
    {"Bennett", 15},   {"Oze", 26},           {"Sable", 27},     {"Fundy", 28},         {"Asai", 29},
    {"Snowdonia", 40}, {"Dartmoor", 41},      {"Exmoor", 42},    {"Pembrokeshire", 43}, {"Northumberland", 44},
    {"Paklenica", 55}, {"Risnjak", 56},       {"Mljet", 57},     {"Kornati", 58}};

// Without a space, find gives npos and substr returns the whole text, so a one-word name is its
// own first word; an empty text stays empty.
std::string firstWord(const std::string& text)
{
    return text.substr(0, text.find(' '));
}

// The file a "file:" address without its ".jpg" names.
fs::path pictureFile(const std::string& address)
{
    // rfind with position 0 looks only at the very start, so this is a prefix test. The check is
    // not fatal: a wrong or empty address is reported and the function still returns a path, which
    // the caller then fails to find on disk.
    EXPECT_EQ(address.rfind("file:///", 0), 0u) << address;
    std::string path;
    for (std::size_t i = 7; i < address.size(); ++i) {
        // An escape is decoded only when two more characters follow it. "%20" gives stoi("20", 16)
        // = 32, a space, and i moves on by 2 here and by 1 in the loop, past all three characters.
        // A lone "%" near the end is copied as it is.
        if (address[i] == '%' && i + 2 < address.size()) {
            path += char(std::stoi(address.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += address[i];
        }
    }
    return path + ".jpg";
}

// Pictures go into the cache folder of a home of the test's own.
class Catalogue : public EngineTest {
protected:
    testsupport::TestRoot m_root;
};
using CataloguePictures = Catalogue;

// A helper that returns a value cannot use ASSERT, which returns void, so an unknown list is
// reported here and the entries are handed on. Tests that would pass without looping over anything
// check for an empty result themselves.
std::vector<Orv::VelPartialPresetEntry> presetEntries(const std::string& list)
{
    std::vector<Orv::VelPartialPresetEntry> entries;
    EXPECT_TRUE(Orv::VelGetPartialPresetEntries(list, entries)) << list;
    return entries;
}

} // namespace

TEST_F(Catalogue, UnknownListsAndPresetsAnswerFalseAndNothing)
{
    // The vector starts with a leftover entry, so the test sees that a failed request empties it
    // and does not merely leave it alone.
    std::vector<Orv::VelPartialPresetEntry> presets{{"left", "over", ""}};
    EXPECT_FALSE(Orv::VelGetPartialPresetEntries("noSuchList", presets));
    EXPECT_TRUE(presets.empty());

    const struct {
        const char* params;
        const char* filter;
        const char* model;
    } selections[] = {{"HDRLumoToneMappingParams", "ToneCompression", "noSuchList"},
                      {"HDRLumoToneMappingParams", "Other", "depthRadioButtons"},
                      {"TamberParams", "ToneCompression", "depthRadioButtons"}};
    // Each row spoils one of the three names of a request that would otherwise succeed: first the
    // model, then the filter, then the parameter group. A lookup that ignored one of them would
    // answer true for its row.
    for (const auto& s : selections) {
        std::vector<Orv::VelSelectionListEntry> entries{{"left", "over", ""}};
        EXPECT_FALSE(Orv::VelGetSelectionListEntries(s.params, s.filter, s.model, entries)) << s.model;
        EXPECT_TRUE(entries.empty());
    }

    const struct {
        const char* params;
        const char* group;
        const char* model;
        const char* preset;
    } unknown[] = {{"DuvuroLumoParams", "ColorFilter", "noSuchList", "Red"},
                   {"DuvuroLumoParams", "FilmTypes", "colorFilterPresets", "Red"},
                   {"HDRLumoToneMappingParams", "ColorFilter", "colorFilterPresets", "Red"},
                   {"DuvuroLumoParams", "ColorFilter", "colorFilterPresets", "No Such Filter"},
                   {"DuvuroLumoParams", "ColorFilter", "colorFilterPresets", ""}};
    // Here the failing call must leave its output untouched, unlike the two list calls above,
    // which clear theirs. The dictionary holds the caller's current settings, so the one key put
    // in beforehand has to be the only one afterwards.
    for (const auto& u : unknown) {
        Dictionary d;
        d.SetValueForKey("kept", Value(1));
        EXPECT_FALSE(Orv::VelGetPresetParameters(u.params, u.group, u.model, u.preset, d)) << u.model << " " << u.preset;
        EXPECT_EQ(d.GetKeys(), std::vector<std::string>{"kept"});
    }
}

TEST_F(Catalogue, APresetWritesItsValuesOverTheDictionary)
{
    // The hue starts at 5 and must become 30, which shows overwriting; the strength is not there
    // at first and must be added as 100. The key that names the chosen preset has to survive the
    // merge.
    Dictionary d;
    d.SetValueForKey("colorFilterHue", Value(5));
    d.SetValueForKey("colorFilterPresets", Value("Orange"));
    ASSERT_TRUE(Orv::VelGetPresetParameters("DuvuroLumoParams", "ColorFilter", "colorFilterPresets", "Orange", d));
    EXPECT_EQ(d.GetValueForKey("colorFilterHue").AsDouble(), 30.0);
    EXPECT_EQ(d.GetValueForKey("colorFilterStrength").AsDouble(), 100.0);
    EXPECT_EQ(d.GetValueForKey("colorFilterPresets").AsString(), "Orange");

    // A levels-and-curves channel arrives whole, its middle points in curve coordinates.
    Dictionary curves;
    ASSERT_TRUE(Orv::VelGetPresetParameters("HDRLumoToneMappingParams", "LevelsAndCurves", "lacPreset",
                                            "Medium Contrast", curves));
    const Dictionary rgb = curves.GetValueForKey("lacdataRGB").AsDictionary();
    EXPECT_EQ(rgb.GetValueForKey("highNodeX").AsDouble(), 1.0);
    const Orv::ValueArray points = rgb.GetValueForKey("points").AsValueArray();
    // Fatal, because the next check reads the point at index 0 and needs it to exist.
    ASSERT_EQ(points.Count(), 2u);
    EXPECT_NEAR(points.GetValueAtIndex(0).AsDictionary().GetValueForKey("Y").AsDouble(), 0.19, 1e-6);
}

TEST_F(Catalogue, ListsHoldDistinctPresetsUnderDistinctNames)
{
    // presetEntries finds a list by its model name alone, so two lists with the same name could
    // not be told apart. insert().second is false for a name seen before.
    std::set<std::string> models;
    for (const Orv::catalogue::PresetList& list : Orv::catalogue::presetLists()) {
        EXPECT_TRUE(models.insert(list.modelName).second) << list.modelName;
        const std::vector<Orv::VelPartialPresetEntry> entries = presetEntries(list.modelName);
        ASSERT_EQ(entries.size(), list.presets.size());
        std::set<std::string> keys;
        // Presets are compared through the text of their dictionaries. The dictionary is new for
        // each preset; a shared one would carry values over from the preset before and hide or
        // fake a repetition.
        std::set<std::string> values;
        for (const auto& entry : entries) {
            EXPECT_TRUE(keys.insert(entry.first).second) << list.modelName << ": " << entry.first;
            EXPECT_FALSE(entry.third.empty()) << list.modelName << ": " << entry.first;
            Dictionary d;
            // The list's own parameter group, group name and model name go into the lookup with
            // the entry's key, so this also proves that each listed key can be resolved to values.
            ASSERT_TRUE(Orv::VelGetPresetParameters(list.correctionParams, list.groupName, list.modelName, entry.first, d));
            EXPECT_TRUE(values.insert(d.StringRepr()).second) << list.modelName << ": " << entry.first << " repeats another";
        }
    }
}

TEST_F(Catalogue, FilmTypesAreGroupedByFilmsOfTheFilmTypeOrder)
{
    std::map<std::string, int> textures; // per group
    for (const auto& entry : presetEntries("filmTypePresets")) {
        // Fatal, because the size comparison below relies on it: once every group is known to be a
        // key of kTextureOrder, equal sizes mean that none of its 19 films lacks presets. The
        // positions stored in the map play no part in this test.
        ASSERT_TRUE(kTextureOrder.count(firstWord(entry.first))) << entry.first;
        EXPECT_EQ(entry.third, firstWord(entry.first));
        ++textures[entry.third];
    }
    // With 19 films in the order and 18 groups found, one film would have no preset at all, and
    // this is the check that fails.
    EXPECT_EQ(textures.size(), kTextureOrder.size());
    for (const auto& [group, count] : textures)
        EXPECT_GE(count, 2) << group;
}

TEST_F(Catalogue, TheHdrStepSlidersListTheirDefaults)
{
    const struct {
        const char* model;
        const char* defaultValue;
    } sliders[] = {{"depthRadioButtons", "Normal"}, {"detailRadioButtons", "Realistic"}, {"dramaRadioButtons", "Natural"}};
    for (const auto& s : sliders) {
        std::vector<Orv::VelSelectionListEntry> entries;
        ASSERT_TRUE(Orv::VelGetSelectionListEntries("HDRLumoToneMappingParams", "ToneCompression", s.model, entries));
        EXPECT_GE(entries.size(), 3u);
        // A set drops duplicates, so equal sizes below mean that no value is listed twice. The
        // default must be among the values, or the slider would have no entry to stand on at the
        // start.
        std::set<std::string> values;
        for (const auto& e : entries)
            values.insert(e.first);
        EXPECT_EQ(values.size(), entries.size()) << s.model;
        EXPECT_TRUE(values.count(s.defaultValue)) << s.model;
    }
}

TEST_F(Catalogue, BlackAndWhiteGrainsArePartOfAllGrains)
{
    const std::set<std::string> all = Orv::GrainCorrection::GetGrainIdentifiers();
    const std::set<std::string> mono = Orv::GrainCorrection::GetBlackAndWhiteFilmGrainIdentifiers();
    EXPECT_FALSE(mono.empty());
    for (const std::string& id : mono)
        EXPECT_TRUE(all.count(id)) << id;
    // One more than the black-and-white grains is already accounted for by "Original", so the
    // strict comparison asks for at least one further grain. With 10 black-and-white grains the
    // full set needs 12 or more.
    EXPECT_GT(all.size(), mono.size() + 1);
    // The engine's own grain is no film's.
    EXPECT_TRUE(all.count("Original"));
    EXPECT_FALSE(mono.count("Original"));
}

TEST_F(CataloguePictures, AreRendersOfTheSampleMadeOnTheFirstRequestAndKept)
{
    // A cache folder whose path must be escaped in the addresses.
    m_root.setEnv("XDG_CACHE_HOME", (m_root.path() / "cache folder%1").string());
    // This is the first request, the one that makes the pictures. The cache variable has to be set
    // before it, or they would land in another folder.
    const std::vector<Orv::VelPartialPresetEntry> entries = presetEntries("filmTypePresets");
    ASSERT_FALSE(entries.empty());
    // The sample is rendered at 180 x 120, the size the pictures must have, because the two are
    // compared byte by byte at the same index further down.
    const ImagePtr sample = frameImage([] {
        samplegen::RenderOptions options;
        options.width = 180;
        options.height = 120;
        options.noise.enabled = false;
        return samplegen::render(options);
    }());
    // An empty dictionary applies no film, so these bytes are the reference for the sample
    // unchanged.
    const std::vector<std::uint8_t> plain = renderFinal(*sample, Dictionary());
    std::map<std::string, fs::file_time_type> written;
    std::set<std::vector<std::uint8_t>> pictures;
    for (const auto& entry : entries) {
        const fs::path file = pictureFile(entry.second);
        ASSERT_TRUE(fs::is_regular_file(file)) << entry.first << ": " << file;
        Orv::ImageStatus status;
        const ImagePtr picture(Orv::LoadFullImage(file.string(), Dictionary(), status, nullptr));
        ASSERT_TRUE(picture) << status.message;
        EXPECT_EQ(picture->Size(), Orv::Size(180, 120));
        const Orv::PixelData& pixels = picture->GetPixelData();
        const std::uint8_t* first = pixels.Row<std::uint8_t>(0);
        // Copies all 120 rows in one go from the start of row 0, so it counts on the rows lying
        // one after the other, RowBytes apart.
        const std::vector<std::uint8_t> bytes(first, first + std::size_t(pixels.RowBytes()) * 120);
        // Each film looks like itself: not the sample unchanged, not another film.
        std::size_t changed = 0;
        // Differences of up to 12 steps do not count, which leaves room for the loss of JPEG
        // compression. A film passes when more than one byte in a hundred differs by more than
        // that.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            changed += std::abs(int(bytes[i]) - int(plain[i])) > 12;
        EXPECT_GT(changed, bytes.size() / 100) << entry.first;
        EXPECT_TRUE(pictures.insert(bytes).second) << entry.first;
        written[file.string()] = fs::last_write_time(file);
    }
    // The map is keyed by path, so two entries that shared a picture file would leave it smaller
    // than the list.
    EXPECT_EQ(written.size(), entries.size());

    // Asked again, the pictures are there already; one that went missing is made again.
    const fs::path removed = pictureFile(entries.front().second);
    // Only the first entry's picture is deleted. The next request must rebuild that one, while the
    // unchanged write times of the others show that they were not rendered again.
    fs::remove(removed);
    EXPECT_EQ(presetEntries("filmTypePresets").size(), entries.size());
    for (const auto& [file, time] : written) {
        if (file != removed.string()) {
            EXPECT_EQ(fs::last_write_time(file), time) << file;
        }
    }
    EXPECT_TRUE(fs::is_regular_file(removed));

    // Lists without pictures name none.
    for (const auto& entry : presetEntries("toningPresets"))
        EXPECT_TRUE(entry.second.empty()) << entry.first;
}

TEST_F(CataloguePictures, WithoutACacheFolderTheListStillComes)
{
    // A regular file stands where the parent folder of the cache would have to be, so the folder
    // cannot be created, whatever rights the test runs with.
    testsupport::writeBytes(m_root.path() / "file", "x");
    m_root.setEnv("XDG_CACHE_HOME", (m_root.path() / "file" / "cache").string());
    const std::vector<Orv::VelPartialPresetEntry> entries = presetEntries("filmTypePresets");
    ASSERT_FALSE(entries.empty());
    // The names must still come, but the addresses stay empty, so that nobody is sent to a picture
    // that was never written.
    for (const auto& entry : entries) {
        EXPECT_FALSE(entry.first.empty());
        EXPECT_TRUE(entry.second.empty()) << entry.first;
    }
}

// --- linked toning strengths

namespace {

Dictionary toning(double overall, double low, double high)
{
    // The hue is a bystander: the update has no business with it, and the tests check that it is
    // still 30 afterwards.
    Dictionary finishing = Orv::catalogue::numbers(
        {{"toningStrength", overall}, {"toneStrengthLow", low}, {"toneStrengthHigh", high}, {"toneHueLow", 30}});
    Dictionary duvuro;
    duvuro.SetValueForKey("FinishingAdjustments", Value(finishing));
    Dictionary d;
    d.SetValueForKey("DuvuroLumoParams", Value(duvuro));
    return d;
}

// Follows the same two levels that toning() builds, parameter group and then finishing group, down
// to one number.
double strengthOf(const Dictionary& d, const char* key)
{
    return d.GetValueForKey("DuvuroLumoParams").AsDictionary().GetValueForKey("FinishingAdjustments").AsDictionary()
        .GetValueForKey(key).AsDouble();
}

} // namespace

TEST(ToningStrength, TheMovedSliderTakesEffect)
{
    const struct {
        const char* moved;
        std::array<double, 3> before, after; // overall, shadows, highlights
    } cases[] = {
        {"toneStrengthLow", {0, 40, 0}, {100, 40, 0}},   {"toneStrengthHigh", {0, 0, 30}, {100, 0, 30}},
        {"toningStrength", {50, 0, 0}, {50, 100, 100}},  {"toningStrength", {50, 20, 0}, {50, 20, 0}},
        {"toneStrengthLow", {60, 10, 0}, {60, 10, 0}},   {"toneStrengthLow", {0, 0, 0}, {0, 0, 0}},
        {"toningStrength", {0, 20, 20}, {0, 20, 20}},
    };
    // A moved shadow or highlight strength above 0 lifts an overall strength of 0 to 100: {0, 40,
    // 0} becomes {100, 40, 0}. A moved overall strength above 0 lifts the other two to 100 only if
    // both are 0: {50, 0, 0} becomes {50, 100, 100}, but {50, 20, 0} stays. A slider moved to 0
    // changes nothing else.
    for (const auto& c : cases) {
        Dictionary d = toning(c.before[0], c.before[1], c.before[2]);
        ASSERT_TRUE(Orv::VelGetUpdatedToningStrength(d, c.moved)) << c.moved;
        EXPECT_EQ(strengthOf(d, "toningStrength"), c.after[0]) << c.moved << " from " << c.before[0];
        EXPECT_EQ(strengthOf(d, "toneStrengthLow"), c.after[1]) << c.moved << " from " << c.before[0];
        EXPECT_EQ(strengthOf(d, "toneStrengthHigh"), c.after[2]) << c.moved << " from " << c.before[0];
        EXPECT_EQ(strengthOf(d, "toneHueLow"), 30.0) << "the other values stay";
    }

    // Toning the shadows alone shows only once the update has linked the strength.
    const ImagePtr scene = sceneImage(120, 80);
    const std::vector<std::uint8_t> untoned = renderFinal(*scene, toning(0, 0, 0));
    // Shadows at 60 with an overall strength of 0 render the same bytes as no toning. The update
    // raises the overall strength to 100, and only then does the picture differ.
    Dictionary moved = toning(0, 60, 0);
    EXPECT_EQ(renderFinal(*scene, moved), untoned);
    ASSERT_TRUE(Orv::VelGetUpdatedToningStrength(moved, "toneStrengthLow"));
    EXPECT_NE(renderFinal(*scene, moved), untoned);
}

TEST(ToningStrength, RefusesWhatIsNotTheToningGroup)
{
    // The outer group is present but empty, which is a different case from the wholly empty
    // dictionary in the table.
    Dictionary noGroup;
    noGroup.SetValueForKey("DuvuroLumoParams", Value(Dictionary()));
    Dictionary missing = toning(10, 10, 10);
    {
        // The nested groups are taken out, changed and set again from the inside outwards, so that
        // the change reaches the outer dictionary.
        Dictionary duvuro = missing.GetValueForKey("DuvuroLumoParams").AsDictionary();
        Dictionary finishing = duvuro.GetValueForKey("FinishingAdjustments").AsDictionary();
        finishing.RemoveValueForKey("toneStrengthHigh");
        duvuro.SetValueForKey("FinishingAdjustments", Value(finishing));
        missing.SetValueForKey("DuvuroLumoParams", Value(duvuro));
    }
    Dictionary text = toning(10, 10, 10);
    {
        Dictionary duvuro = text.GetValueForKey("DuvuroLumoParams").AsDictionary();
        Dictionary finishing = duvuro.GetValueForKey("FinishingAdjustments").AsDictionary();
        // The text reads as a valid number, yet it must be refused and not converted.
        finishing.SetValueForKey("toningStrength", Value("10"));
        duvuro.SetValueForKey("FinishingAdjustments", Value(finishing));
        text.SetValueForKey("DuvuroLumoParams", Value(duvuro));
    }
    const struct {
        const char* what;
        Dictionary parameters;
        const char* moved;
    } cases[] = {
        {"empty", Dictionary(), "toningStrength"},
        {"no finishing group", noGroup, "toningStrength"},
        {"a strength missing", missing, "toneStrengthLow"},
        {"a strength as text", text, "toneStrengthLow"},
        {"a strength out of range", toning(150, 0, 0), "toningStrength"},
        {"a strength not finite", toning(std::nan(""), 0, 0), "toningStrength"},
        {"another slider moved", toning(0, 40, 0), "toneHueLow"},
    };
    for (const auto& c : cases) {
        // The call works on a copy, so the case keeps the state to compare with. The comparison
        // goes through the text because a NaN never equals itself, and the not-finite case would
        // fail a comparison by value.
        Dictionary d = c.parameters;
        EXPECT_FALSE(Orv::VelGetUpdatedToningStrength(d, c.moved)) << c.what;
        EXPECT_EQ(d.StringRepr(), c.parameters.StringRepr()) << c.what;
    }
}
