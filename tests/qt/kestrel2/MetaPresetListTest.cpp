// The meta-preset section: the built-in document in each language, and the
// documents that give no section.
#include "filters/MetaPresetList.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Lets a section be held by a unique_ptr and still be freed along with its entries, by the same
// function that frees a whole list. A null result of the parser never reaches it.
struct SectionDeleter {
    void operator()(FilterDescriptionList* section) const
    {
        FilterSections sections{section};
        deleteSections(sections);
    }
};
using Section = std::unique_ptr<FilterDescriptionList, SectionDeleter>;

// Takes ownership of what the parser returns; an empty Section means that the document gave none.
// The suffix chooses the language of the names.
Section parse(const QJsonObject& document, const char* suffix)
{
    return Section(parseMetaPresetList(document, wrappers::wxString(suffix)));
}

// Text that doesn't parse gives an empty object, not an error. A typo in a test document thus
// looks like a missing section, which matters for the rows that expect none.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(MetaPresets, TheBuiltInSectionHasItsSixteenEntriesInDocumentOrder)
{
    const Section section = parse(builtInMetaPresetDocument(), "en_us");
    ASSERT_TRUE(section);
    EXPECT_TRUE(section->isMetaPreset);
    EXPECT_FALSE(section->isBrushCapable());
    EXPECT_EQ(section->caption, "Meta-presets");
    EXPECT_EQ(section->icon, "VelZuradezudi");
    EXPECT_EQ(section->description, "MetaPresets.description");
    EXPECT_EQ(section->tooltip, "MetaPresets.tooltip");
    EXPECT_EQ(section->sysIDString, "Vel Zuradezudi 7 Meta Presets");
    EXPECT_EQ(section->sectionPosition, "zzz");
    EXPECT_EQ(section->applicationId, -1);

    // Left is the action's key, which is also its American English name; right is the tooltip key.
    // Both are compared letter for letter with the document, so an edit of its spelling must be
    // made here too. The order of the rows is the order in the document.
    const std::pair<const char*, const char*> keys[] = {
        {"Adoxical", "Preset.Adoxical.Toolip"},
        {"Dry Plate", "Preset.DryPlate.Toolip"},
        {"Expired Film", "Preset.ExpiredFilm.Toolip"},
        {"False Color Infrared", "Preset.FalseColorIR.Toolip"},
        {"Golden Haze", "Preset.GoldenHaze.Toolip"},
        {"Kalopsia", "Preset.Kalopsia.Toolip"},
        {"Purple Haze", "Preset.PurleHaze.Tooplip"},
        {"Sharp & Intense", "Preset.SharpAndIntense.Toolip"},
        {"Soft & Dramatic", "Preset.SoftAndDramatic.Toolip"},
        {"Sprezzatura", "Preset.Sprezzatura.Toolip"},
        {"Early Morning", "Preset.EarlyMorning.Toolip"},
        {"Late Afternoon", "Preset.LateAfternoon.Toolip"},
        {"Soft Blues", "Preset.SoftBlues.Toolip"},
        {"Fade Away", "Preset.FadeAway.Toolip"},
        {"Vintage Gold", "Preset.VintageGold.Toolip"},
        {"Dramatic B&W", "Preset.DramaticBW.Toolip"},
    };
    // The loop below indexes the entries by the table's positions, so a different count has to end
    // the test first.
    ASSERT_EQ(section->filters.size(), std::size(keys));
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        const FilterDescription& entry = *section->filters[i];
        EXPECT_EQ(entry.actionKey, keys[i].first);
        EXPECT_EQ(entry.name, keys[i].first);
        EXPECT_EQ(entry.tooltip, keys[i].second);
        EXPECT_EQ(entry.icons.size(), 2);
        EXPECT_TRUE(entry.idString.isEmpty());
        EXPECT_EQ(entry.filterEventID, 0u);
        EXPECT_EQ(entry.completerEventID, 0u);
        EXPECT_TRUE(entry.params.isEmpty() && entry.psParams.isEmpty());
    }
    // The document gives bare icon names; the parser adds the resource folder in front and ".svg"
    // behind.
    EXPECT_EQ(section->filters[0]->icons,
              QStringList({"qrc:/kestrel2/logic/res/images/logo/HDR Lumo.svg",
                           "qrc:/kestrel2/logic/res/images/logo/Duvuro Lumo.svg"}));
}

TEST(MetaPresets, EverySuffixHasItsNamesAndAnUnknownOneFallsBackToAmericanEnglish)
{
    // The names are read from the document itself, not through the parser, whose fallback to
    // English would hide a missing translation.
    const QJsonArray actions = builtInMetaPresetDocument().value("actions").toArray();
    const char* suffixes[] = {"en_us", "en_gb", "zh_cn", "zh_tw", "nl_nl", "fr_fr", "de_de", "it_it", "ja_jp",
                              "ko_kr", "pl_pl", "pt_br", "ru_ru", "es_es", "es_419", "th_th", "tr_tr"};
    for (const QJsonValue& action : actions) {
        for (const char* suffix : suffixes) {
            EXPECT_FALSE(action.toObject().value(QStringLiteral("name_") + suffix).toString().isEmpty())
                << action.toObject().value("atn_key").toString().toStdString() << " " << suffix;
        }
    }

    // The suffix "xx_yy" has no names in the document, so the parser takes the one for en_us, "Dry
    // Plate".
    const struct {
        const char* suffix;
        const char* name;
    } cases[] = {{"de_de", "Trockenplatte"}, {"es_419", "Placa seca"}, {"xx_yy", "Dry Plate"}, {"", "Dry Plate"}};
    for (const auto& c : cases) {
        const Section section = parse(builtInMetaPresetDocument(), c.suffix);
        ASSERT_TRUE(section);
        EXPECT_EQ(section->filters[1]->name.toStdString(), c.name) << c.suffix;
        // The key stays the same in each language; only the shown name is translated.
        EXPECT_EQ(section->filters[1]->actionKey, "Dry Plate");
    }
}

TEST(MetaPresets, DocumentsWithoutASectionOrActionsGiveNoneAndOddMembersBecomeEmpty)
{
    // A bare member without outer braces, so that the rows can put it into documents with and
    // without actions.
    const char* section = R"("section": {"caption": "C", "icon": "I", "description": "D"})";
    // A section needs caption, icon and description as strings, and a non-empty array of actions
    // beside it, not inside it. The last row shows how little an action needs: an empty object is
    // enough.
    const struct {
        const char* name;
        std::string text;
        bool found;
    } cases[] = {
        {"no actions", std::string("{") + section + "}", false},
        {"empty actions", std::string("{") + section + R"(, "actions": []})", false},
        {"actions inside the section",
         R"({"section": {"caption": "C", "icon": "I", "description": "D", "actions": [{}]}})", false},
        {"no icon", R"({"section": {"caption": "C", "description": "D"}, "actions": [{}]})", false},
        {"a number for the caption", R"({"section": {"caption": 1, "icon": "I", "description": "D"}, "actions": [{}]})",
         false},
        {"no section", R"({"actions": [{}]})", false},
        {"one action", std::string("{") + section + R"(, "actions": [{}]})", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bool(parse(json(c.text.c_str()), "en_us")), c.found) << c.name;

    // Each odd part is handled on its own. The empty German name falls back to "N", the icon 7
    // isn't a string and gives an empty file name before ".svg", and the action 3 isn't an object
    // but still becomes an entry, with nothing in it. Dropping such an entry would shift the
    // positions of those after it.
    const Section odd = parse(json(R"({"section": {"caption": "C", "icon": "I", "description": "D"},
        "actions": [{"atn_key": "K", "name_en_us": "N", "name_de_de": "", "icons": [7, "L"]}, 3]})"),
                              "de_de");
    ASSERT_TRUE(odd);
    ASSERT_EQ(odd->filters.size(), 2u);
    EXPECT_EQ(odd->filters[0]->name, "N");
    EXPECT_EQ(odd->filters[0]->icons, QStringList({"qrc:/kestrel2/logic/res/images/logo/.svg",
                                                   "qrc:/kestrel2/logic/res/images/logo/L.svg"}));
    EXPECT_TRUE(odd->filters[1]->actionKey.isEmpty() && odd->filters[1]->name.isEmpty());
    EXPECT_TRUE(odd->filters[1]->icons.isEmpty());
}

} // namespace
