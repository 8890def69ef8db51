// The list items: drop-down elements, drop-downs from their descriptions and
// from the engine's selection lists, the grain list, and texture selectors
// with their groups, order and thumbnails; their engine values, QML writes
// and seeded randomizations.
#include "Fixtures.h"

#include "dynamicFilters/ParameterInfoUtils.h"
#include "dynamicFilters/RolesAndGetters.h"
#include "dynamicFilters/ValueOperations.h"
#include "dynamicFilters/VelDropDownElement.h"

#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

namespace dynamicfilters_test {
namespace {

using namespace ui::dynamicFilter;
using random::Generator;

// Flattens the element list to its engine values in list order, so that a test compares the whole
// list at once. Grain lists and texture selectors are passed here too; for a texture selector the
// elements are its groups, so the result is the group names.
QStringList engineValues(const VelDropDownInfo& info)
{
    QStringList values;
    for (const VelDropDownElement* element : info.elements)
        values << element->engineValue();
    return values;
}

// Draws a number from 0 to n - 1 without bias: the high 32 bits of engine() * n are the result,
// and the low 32 bits decide whether the draw counts. It must use up the reference engine exactly
// as the randomizers use up their generator, or the expected choices drift apart. n must not be
// zero, since it is a divisor.
std::size_t below(std::mt19937& engine, std::uint32_t n)
{
    for (;;) {
        // Widening before the multiplication keeps the full 64-bit product; in 32 bits the high
        // half, which is the result, would be lost.
        const std::uint64_t product = static_cast<std::uint64_t>(engine()) * n;
        // (0u - n) % n equals 2^32 mod n. For n = 3 that is 1, so just a low half of 0 is drawn
        // again; for a power of two it is 0 and no draw is rejected.
        if (static_cast<std::uint32_t>(product) >= (0u - n) % n)
            return static_cast<std::size_t>(product >> 32);
    }
}

TEST(DropDownElement, BuildsItsValueLabelGroupAndIcon)
{
    // The entry holds name, group and icon in that order. The group is put in brackets before the
    // name to form the engine value, while the label stays the bare name. With an empty icon
    // folder, an engine entry falls back to the built-in Dropdown folder.
    const VelDropDownElement grouped(EngineEntry{"a", "B", "a.png"}, QString());
    EXPECT_EQ(grouped.engineValue(), "[B]a");
    EXPECT_EQ(grouped.label(), "a");
    EXPECT_EQ(grouped.header(), "B");
    EXPECT_EQ(grouped.iconUrl(), "qrc:/app/res/images/Dropdown/a.png");
    // No group means no brackets, and no icon name means an empty URL even though a folder is
    // given; the folder alone must not become the URL.
    const VelDropDownElement plain(EngineEntry{"a", "", ""}, QStringLiteral("qrc:/icons/"));
    EXPECT_EQ(plain.engineValue(), "a");
    EXPECT_TRUE(plain.header().isEmpty());
    EXPECT_TRUE(plain.iconUrl().isEmpty());

    // An element read from a description treats an empty folder differently from an engine entry:
    // the icon name is kept as it stands, with no built-in folder put before it.
    const VelDropDownElement bare(object(R"({"engineValue": "v", "label": "L", "icon": "i.png"})"), QString());
    EXPECT_EQ(bare.engineValue(), "v");
    EXPECT_EQ(bare.label(), "L");
    EXPECT_EQ(bare.iconUrl(), "i.png");
    const VelDropDownElement under(object(R"({"engineValue": "v", "icon": "i.png"})"), QStringLiteral("qrc:/x/"));
    EXPECT_EQ(under.iconUrl(), "qrc:/x/i.png");

    // Icon folders come from the per-user database: none outside the resources.
    testsupport::QtMessageCapture messages;
    // Both ways of building an element refuse such a folder, and the result is an empty URL, not
    // the bare icon name.
    EXPECT_TRUE(VelDropDownElement(object(R"({"icon": "i.png"})"), QStringLiteral("https://example.com/")).iconUrl().isEmpty());
    EXPECT_TRUE(VelDropDownElement(EngineEntry{"a", "", "p.png"}, QStringLiteral("file:///home/")).iconUrl().isEmpty());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "outside the application's resources"));
}

TEST(DropDownElement, AWriteOfANewTextIsAnnouncedOnce)
{
    VelDropDownElement element(EngineEntry{"a", "", ""}, QString());
    QSignalSpy names(&element, &VelDropDownElement::uiNameChanged);
    QSignalSpy groups(&element, &VelDropDownElement::groupNameChanged);
    QSignalSpy icons(&element, &VelDropDownElement::iconUrlChanged);
    for (const char* property : {"label", "engineValue", "header", "iconUrl"}) {
        // setProperty goes through the meta-object by name. A name the class does not declare
        // would only create a dynamic property, send none of these signals and so show up in the
        // counts below. The second, equal write must stay silent.
        element.setProperty(property, QStringLiteral("new"));
        element.setProperty(property, QStringLiteral("new"));
    }
    // Label and engine value share one change signal, so two changed properties give two signals
    // here, against one each for header and icon.
    EXPECT_EQ(names.count(), 2);
    EXPECT_EQ(groups.count(), 1);
    EXPECT_EQ(icons.count(), 1);
    // Equality covers all four texts: with equal engine value and label the elements still differ
    // until header and icon are set as well.
    VelDropDownElement same(object(R"({"engineValue": "new", "label": "new"})"), QString());
    EXPECT_FALSE(element == same) << "header and icon differ";
    same.setHeader(QStringLiteral("new"));
    same.setIconUrl(QStringLiteral("new"));
    EXPECT_TRUE(element == same);
}

// The default is the middle choice, so its index 1 can be confused neither with a first-row
// fallback of 0 nor with the -1 of a failed lookup. The icon folder is put before each icon name,
// so "2.png" becomes "qrc:/i/2.png".
const char* kThreeChoices = R"({"modelName": "mode", "uiname": "Mode", "defaultValue": "two", "iconsPath": "qrc:/i/",
    "isPresetsList": true, "tooltipText": "Tip", "values": [
    {"engineValue": "one", "label": "One", "icon": "1.png"}, {"engineValue": "two", "label": "Two", "icon": "2.png"},
    {"engineValue": "three", "label": "Three", "icon": "3.png"}]})";

// Follows one drop-down through its two kinds of write. Values from an engine dictionary recompute
// index and icon, while a QVariant from QML changes the text alone, so the order of the steps
// matters to every later expectation.
TEST(DropDownItem, SelectsItsDefaultAndLooksChoicesUp)
{
    auto dropDown = read<VelDropDownInfo>(kThreeChoices);
    EXPECT_EQ(engineValues(dropDown), QStringList({"one", "two", "three"}));
    EXPECT_EQ(dropDown.selectedIndex, 1);
    EXPECT_EQ(dropDown.iconUrl, "qrc:/i/2.png");
    EXPECT_TRUE(dropDown.isPresetsList);
    EXPECT_EQ(dropDown.tooltipText, "Tip");

    Orv::Dictionary stored;
    // The dictionary is keyed by the item's model name, not by its shown name "Mode".
    stored.SetValueForKey("mode", Orv::Value("three"));
    ValueSetter<VelDropDownInfo>::set(dropDown, stored);
    EXPECT_EQ(dropDown.selectedIndex, 2);
    EXPECT_EQ(dropDown.iconUrl, "qrc:/i/3.png");

    testsupport::QtMessageCapture messages;
    // A value that matches no choice is still stored as text. The index becomes -1 and the icon is
    // emptied, so nothing of the former choice "three" stays behind, and the failed lookup and the
    // missing icon are each reported.
    stored.SetValueForKey("mode", Orv::Value("four"));
    ValueSetter<VelDropDownInfo>::set(dropDown, stored);
    EXPECT_EQ(dropDown.value, "four");
    EXPECT_EQ(dropDown.selectedIndex, -1);
    EXPECT_TRUE(dropDown.iconUrl.empty());
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "DropDown list element \"four\" doesn't exist."));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Could not provide iconUrl, index: -1  is out of range: 3"));

    // A QML write and a reset set the text alone; the index stays as computed.
    ValueSetter<VelDropDownInfo>::set(dropDown, Orv::Dictionary());
    // The empty dictionary read just before has brought the index from -1 back to 1, the place of
    // the default "two". Writing "one", whose own place is 0, leaves that 1 untouched.
    ValueSetter<VelDropDownInfo>::set(dropDown, QVariant(QStringLiteral("one")));
    EXPECT_EQ(dropDown.value, "one");
    EXPECT_EQ(dropDown.selectedIndex, 1);
    dropDown.resetToDefault();
    EXPECT_EQ(dropDown.value, "two");

    // The getters are addressed by position, so reordering the role list breaks these lines. After
    // the write of "three" the text getter gives the new value, while index and icon still
    // describe "two".
    const auto roles = RolesAndGetters<VelDropDownInfo>::get();
    ValueSetter<VelDropDownInfo>::set(dropDown, QVariant(QStringLiteral("three")));
    EXPECT_EQ(roles[1].second(dropDown).toString(), "three");
    EXPECT_EQ(roles[2].second(dropDown).toInt(), 1);
    EXPECT_EQ(roles[3].second(dropDown).toString(), "qrc:/i/2.png");
    EXPECT_EQ(roles[5].second(dropDown), roles[7].second(dropDown));
    // The elements leave as a list of QObject pointers. value() yields an empty list for a type it
    // cannot convert, so the size also proves the stored type.
    EXPECT_EQ(roles[4].second(dropDown).value<QList<QObject*>>().size(), 3);
}

// For the model name "borderType" the choice is a text in the item but an integer in the engine
// dictionary, and both directions have to convert.
TEST(DropDownItem, BorderTypesAreNumbersInTheEngine)
{
    auto frames = read<VelDropDownInfo>(R"({"modelName": "borderType", "defaultValue": "2", "values": [
        {"engineValue": "0"}, {"engineValue": "2"}, {"engineValue": "3"}]})");
    ValueSetter<VelDropDownInfo>::set(frames, QVariant(QStringLiteral("3")));
    Orv::Dictionary out;
    EngineValueSetter<VelDropDownInfo>::set(out, frames);
    EXPECT_EQ(out.GetValueForKey("borderType").GetType(), Orv::Value::kInt);
    EXPECT_EQ(out.GetValueForKey("borderType").AsInt(), 3);
    // Back to "2" first, so that the "3" expected below can come only from the dictionary. Reading
    // it also recomputes the index, which the QML write did not.
    frames.resetToDefault();
    ValueSetter<VelDropDownInfo>::set(frames, out);
    EXPECT_EQ(frames.value, "3");
    EXPECT_EQ(frames.selectedIndex, 2);

    testsupport::QtMessageCapture messages;
    // The QML write accepts any text; the conversion fails only on the way to the engine. Then no
    // key is written at all, rather than a 0 that would pass for the real choice "0".
    ValueSetter<VelDropDownInfo>::set(frames, QVariant(QStringLiteral("thick")));
    Orv::Dictionary refused;
    EngineValueSetter<VelDropDownInfo>::set(refused, frames);
    EXPECT_TRUE(refused.Empty());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Border type is not a number"));
}

TEST(DropDownItem, TakesItsChoicesFromTheEnginesSelectionList)
{
    // With an empty "values" list the choices come from the engine, looked up by correction
    // params, filter name and model name. The test asks the engine with the same three names and
    // so holds no fixed list of its own.
    const auto depth = read<VelDropDownInfo>(R"({"modelName": "depthRadioButtons", "defaultValue": "Normal",
        "correctionNameParams": "HDRLumoToneMappingParams", "filterName": "ToneCompression", "values": []})");
    std::vector<EngineEntry> entries;
    // An assertion, because without entries the expected list would be empty and the comparison
    // would prove nothing.
    ASSERT_TRUE(Orv::VelGetSelectionListEntries("HDRLumoToneMappingParams", "ToneCompression", "depthRadioButtons",
                                                entries));
    QStringList expected;
    for (const EngineEntry& entry : entries)
        expected << QString::fromStdString(entry.second.empty() ? entry.first : "[" + entry.second + "]" + entry.first);
    EXPECT_EQ(engineValues(depth), expected);
    // indexOf gives -1 for a missing text, which is also the drop-down's index for a value it does
    // not find, so the two agree in either case.
    EXPECT_EQ(depth.selectedIndex, expected.indexOf("Normal"));

    testsupport::QtMessageCapture messages;
    // A name the engine does not know leaves a usable item with no elements and index -1, plus a
    // critical message; reading the description does not fail.
    const auto unknown = read<VelDropDownInfo>(R"({"modelName": "nothing", "defaultValue": "x",
        "correctionNameParams": "HDRLumoToneMappingParams", "filterName": "ToneCompression"})");
    EXPECT_TRUE(unknown.elements.isEmpty());
    EXPECT_EQ(unknown.selectedIndex, -1);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Can not get selection list data for filter"));
}

TEST(DropDownItem, ARandomChoiceIsAUniformElementAtStrongAndFull)
{
    for (const random::Level level : {random::Light, random::Medium, random::Strong, random::Full}) {
        for (const std::uint32_t seed : {11u, 12u, 13u}) {
            auto dropDown = read<VelDropDownInfo>(kThreeChoices);
            // The randomizer draws from one shared generator, so it is seeded anew for each case.
            // The reference engine gets the same seed and has to see the same sequence of draws.
            Generator::instance().seed(seed);
            ValueRandomizer<VelDropDownInfo>::randomize(dropDown, level);
            std::mt19937 reference(seed);
            const bool changes = level == random::Strong || level == random::Full;
            // Light and Medium keep the default at index 1. Strong and Full take one draw below 3,
            // and the index must move together with the text.
            const int expected = changes ? static_cast<int>(below(reference, 3)) : 1;
            EXPECT_EQ(dropDown.selectedIndex, expected);
            EXPECT_EQ(dropDown.value, engineValues(dropDown).at(expected).toStdString());
        }
    }
    // An empty list must be left alone before any draw, as there is no number below 0 to draw and
    // no element to select.
    VelDropDownInfo empty;
    empty.value = "kept";
    ValueRandomizer<VelDropDownInfo>::randomize(empty, random::Full);
    EXPECT_EQ(empty.value, "kept");
}

TEST(GrainItem, ListsTheDefaultFirstAndNoBlackAndWhiteGrains)
{
    const std::set<std::string> blackAndWhite = Orv::GrainCorrection::GetBlackAndWhiteFilmGrainIdentifiers();
    // The default leads the list whatever it is, so the checks for the rest start at index 1 and
    // do not judge the default itself.
    for (const char* defaultGrain : {"Original", "Slide 100", "Pan 100"}) {
        const auto grain = read<VelGrainInfo>(
            QStringLiteral(R"({"name": "GrainType", "uiname": "Grain", "defaultValue": "%1"})").arg(defaultGrain).toUtf8());
        const QStringList values = engineValues(grain);
        ASSERT_FALSE(values.isEmpty());
        EXPECT_EQ(values.first(), defaultGrain);
        // The default has been moved to the front, not copied: it must not turn up again in the
        // sorted part.
        EXPECT_EQ(values.count(defaultGrain), 1);
        for (int i = 1; i < values.size(); ++i) {
            EXPECT_EQ(blackAndWhite.count(values.at(i).toStdString()), 0u) << values.at(i).toStdString();
            // Index 1 has only the default before it, and the default stands outside the sort
            // order. From 2 on the strict comparison of std::string bytes also rules out
            // duplicates.
            if (i > 1) {
                EXPECT_LT(values.at(i - 1).toStdString(), values.at(i).toStdString());
            }
        }
        EXPECT_EQ(grain.selectedIndex, 0);
        // This description gives its name as "name", where the drop-downs above use "modelName";
        // both end up in the same field.
        EXPECT_EQ(grain.modelName, "GrainType");
    }
}

// Builds a selector straight from entries, without a description. The three EntryText arguments
// tell which text of an entry is the group, the texture name and the thumbnail: {"s1", "Sand",
// "sand/1"} becomes texture s1 of group Sand. The default texture has to be set before the fill,
// which selects the group holding it.
VelTextureSelectorInfo selector(const std::vector<EngineEntry>& entries, const char* defaultTexture)
{
    VelTextureSelectorInfo info;
    info.modelName = "texture";
    info.textureDefaultValue = defaultTexture;
    info.textureValue = defaultTexture;
    // No group has this name, so a selector whose value is "none" has not found its default
    // texture in any group.
    info.defaultValue = "none";
    fillTextureSelector(entries, EntryText::Second, EntryText::First, EntryText::Third, info);
    return info;
}

// Lists one group's textures in stored order. at() throws for an unknown group, so a misspelt
// group fails the test instead of giving an empty list.
QStringList textureNames(const VelTextureSelectorInfo& info, const std::string& group)
{
    QStringList names;
    for (const TextureEntry& entry : info.textures.at(group))
        names << QString::fromStdString(entry.name);
    return names;
}

// Appearance order (Sand, Rock, Ice) and key order (Ice, Rock, Sand) differ, and "shared" lies in
// both Sand and Ice. The tests below can therefore tell which order a lookup follows.
const std::vector<EngineEntry> kGroupedTextures{
    {"s1", "Sand", "sand/1"}, {"r1", "Rock", "rock/1"}, {"s2", "Sand", "sand/2"}, {"i1", "Ice", "ice/1"},
    {"shared", "Sand", "sand/3"}, {"shared", "Ice", "ice/2"}};

// The same groups are held twice: as elements in order of appearance, which QML shows, and as keys
// of a sorted map, which holds the textures. An element index is therefore no position in the map.
TEST(TextureSelector, GroupsInOrderOfFirstAppearance)
{
    const auto info = selector(kGroupedTextures, "s2");
    EXPECT_EQ(engineValues(info), QStringList({"Sand", "Rock", "Ice"}));
    std::vector<std::string> keys;
    for (const auto& [key, entries] : info.textures)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Ice", "Rock", "Sand"}));
    EXPECT_EQ(textureNames(info, "Sand"), QStringList({"s1", "s2", "shared"}));
    EXPECT_EQ(info.textures.at("Sand").front().thumbnail, QUrl("sand/1.jpg"));
    EXPECT_EQ(info.value, "Sand");
    EXPECT_EQ(info.selectedIndex, 0);

    // The later of two groups with the default texture; none keeps the default group.
    EXPECT_EQ(selector(kGroupedTextures, "shared").value, "Ice");
    testsupport::QtMessageCapture messages;
    // The texture lies in no group, so the value stays at the "none" set by the helper.
    EXPECT_EQ(selector(kGroupedTextures, "missing").value, "none");
}

TEST(TextureSelector, FilmTypesFollowTheTextureOrder)
{
    std::vector<EngineEntry> entries{{"Glacier 3", "", ""}, {"Oze b", "", ""}, {"Akan 1", "", ""},
                                     {"Oze", "", ""},       {"Bolton 1", "", ""}, {"Unknown 1", "", ""}};
    // "Oze b" and "Oze" compare as equal, since the order ranks families and not full names. A
    // stable sort keeps them as they came, where a plain text sort would put "Oze" first. A name
    // of no known family goes last.
    std::stable_sort(entries.begin(), entries.end(), compareByTextureOrder);
    std::vector<std::string> names;
    for (const EngineEntry& entry : entries)
        names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<std::string>{"Akan 1", "Bolton 1", "Glacier 3", "Oze b", "Oze", "Unknown 1"}));
    // The ranks have gaps: 58 is larger than the 19 entries, so a rank must not be used as an
    // index.
    EXPECT_EQ(textureOrder().at("Kornati"), 58);
    EXPECT_EQ(textureOrder().size(), 19u);
}

TEST(TextureSelector, ReadsAndWritesTexturesAndGroups)
{
    auto info = selector(kGroupedTextures, "s1");
    Orv::Dictionary out;
    EngineValueSetter<VelTextureSelectorInfo>::set(out, info);
    EXPECT_EQ(out.GetValueForKey("texture").AsString(), "s1");

    // A texture of two groups selects the last one in key order.
    Orv::Dictionary stored;
    stored.SetValueForKey("texture", Orv::Value("shared"));
    ValueSetter<VelTextureSelectorInfo>::set(info, stored);
    EXPECT_EQ(info.textureValue, "shared");
    // Reading from the engine walks the sorted keys and keeps the last match, so "shared" selects
    // Sand. Filling the selector follows the order of appearance instead and selects Ice for the
    // same texture.
    EXPECT_EQ(info.value, "Sand");
    const auto roles = RolesAndGetters<VelTextureSelectorInfo>::get();
    EXPECT_EQ(roles[1].first, "selectedTextureUrl");
    EXPECT_EQ(roles[1].second(info).toUrl(), QUrl("ice/2.jpg")) << "the group whose key sorts first";

    // The text of a QML write decides its meaning: a group name switches the group and leaves the
    // texture alone, so the texture may then lie outside the shown group.
    ValueSetter<VelTextureSelectorInfo>::set(info, QVariant(QStringLiteral("Rock")));
    EXPECT_EQ(info.value, "Rock");
    EXPECT_EQ(info.textureValue, "shared");
    // Thumbnails and names are those of the selected group only, here the single texture of Rock.
    EXPECT_EQ(roles[0].second(info).value<std::vector<QUrl>>(), std::vector<QUrl>{QUrl("rock/1.jpg")});
    EXPECT_EQ(roles[2].second(info).value<std::vector<QString>>(), std::vector<QString>{"r1"});
    // A thumbnail URL selects the texture it belongs to.
    ValueSetter<VelTextureSelectorInfo>::set(info, QVariant(QStringLiteral("rock/1.jpg")));
    EXPECT_EQ(info.textureValue, "r1");

    testsupport::QtMessageCapture messages;
    // This URL exists, but in Sand while Rock is selected. The lookup stays within the selected
    // group, so the write is refused and r1 remains.
    ValueSetter<VelTextureSelectorInfo>::set(info, QVariant(QStringLiteral("sand/2.jpg")));
    EXPECT_EQ(info.textureValue, "r1");
    EXPECT_TRUE(messages.contains(QtWarningMsg,
                                  "unable to set value for texture selector; url  \"sand/2.jpg\"  not found in map!"));

    // The reset brings back the texture and with it the group: s1 lies in Sand, although Rock was
    // selected.
    info.resetToDefault();
    EXPECT_EQ(info.textureValue, "s1");
    EXPECT_EQ(info.value, "Sand");
}

TEST(TextureSelector, ARandomTextureOfARandomGroup)
{
    for (const std::uint32_t seed : {21u, 22u, 23u, 24u}) {
        auto info = selector(kGroupedTextures, "s1");
        Generator::instance().seed(seed);
        // Medium must neither change the texture nor use up a draw. The reference engine starts
        // from the bare seed below, so a draw taken here would shift both expected choices.
        ValueRandomizer<VelTextureSelectorInfo>::randomize(info, random::Medium);
        EXPECT_EQ(info.textureValue, "s1");
        ValueRandomizer<VelTextureSelectorInfo>::randomize(info, random::Strong);
        std::mt19937 reference(seed);
        // The first draw picks the group by its place in the element list, not in the sorted map:
        // 0 is Sand, not Ice.
        const std::string group = engineValues(info).at(static_cast<int>(below(reference, 3))).toStdString();
        EXPECT_EQ(info.value, group);
        const auto& entries = info.textures.at(group);
        // The second draw picks within that group, so its bound depends on the first: 3 for Sand,
        // 1 for Rock, 2 for Ice. The two draws must not be swapped.
        EXPECT_EQ(info.textureValue, entries.at(below(reference, static_cast<std::uint32_t>(entries.size()))).name);
    }
}

TEST(TextureSelector, FilmTypesFromTheEngineStartWithTheFirstFilm)
{
    const auto films = read<VelTextureSelectorInfo>(R"({"modelName": "filmTypePresets", "defaultValue": "Akan 2",
        "uiname": "Film", "groupName": "Film family", "correctionNameParams": "ZozuraLumoParams", "filterName": "FilmType"})");
    // One element per family, as many as the texture order has entries. It is an assertion because
    // the next lines access elements by index.
    ASSERT_EQ(films.elements.size(), 19);
    EXPECT_EQ(films.elements.first()->engineValue(), "Akan");
    EXPECT_EQ(films.elements.at(1)->engineValue(), "Bolton");
    // The description's default "Akan 2" names a texture, so it lands in textureValue, while the
    // value becomes the family that holds it.
    EXPECT_EQ(films.value, "Akan");
    EXPECT_EQ(films.textureValue, "Akan 2");
    EXPECT_EQ(films.groupName, "Film family");
    EXPECT_EQ(textureNames(films, "Akan"), QStringList({"Akan 1", "Akan 2", "Akan 3"}));
    // Only the ending is checked, because the path before it comes from the engine's own list.
    EXPECT_TRUE(films.textures.at("Akan").front().thumbnail.toString().endsWith(".jpg"));
}

} // namespace
} // namespace dynamicfilters_test
