// The history categories each application ships, and the reading rules of
// the categories document.
#include "HistoryFixture.h"

#include <set>

namespace history_test {
namespace {

using ui::history::readHistoryCategories;
using Type = ApplicationConfiguration::ApplicationType;

// Counts the entries of each shipped document twice, once in the raw JSON and once after reading.
// An entry added to or removed from a document needs its count changed here.
TEST(HistoryCategories, ShippedDocumentsNameEveryIdOnce)
{
    struct Case {
        Type type;
        int categories;
        std::size_t ids;
    };
    for (const Case& c : {Case{ApplicationConfiguration::HDRLumo, 8, 51},
                          Case{ApplicationConfiguration::ColorLumo, 9, 56},
                          Case{ApplicationConfiguration::DuvuroLumo, 11, 69},
                          Case{ApplicationConfiguration::ZozuraLumo, 5, 45},
                          Case{ApplicationConfiguration::Quell, 2, 2}, Case{ApplicationConfiguration::ZRTOS, 2, 2},
                          Case{ApplicationConfiguration::ZRTRPS, 2, 2}}) {
        SCOPED_TRACE(c.type);
        const QJsonArray document = categoriesOf(c.type).array();
        EXPECT_EQ(document.size(), c.categories);
        std::size_t actions = 0;
        for (const QJsonValue category : document)
            actions += static_cast<std::size_t>(category.toObject().value("Actions").toArray().size());
        // The raw total includes repeated ids and entries the reader would drop. The map read from
        // the same document holds one entry per id, so 51 raw entries with one repeated id would
        // give a map of 50 and fail the next check.
        EXPECT_EQ(actions, c.ids);
        EXPECT_EQ(readHistoryCategories(document).size(), c.ids); // no id twice
    }
}

// The same id can have different texts per application: 18 is "Default Tone Mapping" for HDRLumo
// and "Original Image" for Quell. An id the document lacks gives two empty strings, as 15 does for
// ColorLumo, while an entry without action text still gives its category, as 10103 does.
TEST(HistoryCategories, NamesOfAnIdPerApplication)
{
    struct Case {
        Type type;
        int id;
        const char* category;
        const char* action;
    };
    for (const Case& c : {
             Case{ApplicationConfiguration::ColorLumo, 36, "INITIAL STATE", "Last Edit Applied"},
             Case{ApplicationConfiguration::ColorLumo, 15, "", ""},
             Case{ApplicationConfiguration::ColorLumo, 42, "White balance [Tamber]", "Color"},
             Case{ApplicationConfiguration::ColorLumo, 10108, "DYNAMIC FILTER", "Paste Local Adjustments"},
             Case{ApplicationConfiguration::ColorLumo, 10103, "FILTERLIST CHANGED", ""},
             Case{ApplicationConfiguration::HDRLumo, 18, "original_image_category", "Default Tone Mapping"},
             Case{ApplicationConfiguration::HDRLumo, 121, "original_image_category", "Middle Exposure"},
             Case{ApplicationConfiguration::HDRLumo, 120, "FINISHING", "Levels & Curves"},
             Case{ApplicationConfiguration::HDRLumo, 56, "LOCAL ADJUSTMENTS", "Deactivate all Control Points"},
             Case{ApplicationConfiguration::DuvuroLumo, 15, "INITIAL STATE", "000 Neutral"},
             Case{ApplicationConfiguration::DuvuroLumo, 47, "FINISHING ADJUSTMENTS", "Burn Edges Preset"},
             Case{ApplicationConfiguration::DuvuroLumo, 44, "WHITE BALANCE", ""},
             Case{ApplicationConfiguration::ZozuraLumo, 57, "PRESET", "Vary"},
             Case{ApplicationConfiguration::ZozuraLumo, 10101, "FILTERLIST CHANGED", "removed"},
             Case{ApplicationConfiguration::ZozuraLumo, 10104, "FILTERLIST CHANGED", "added"},
             Case{ApplicationConfiguration::Quell, 18, "original_image_category", "Original Image"},
             Case{ApplicationConfiguration::ZRTOS, 36, "INITIAL STATE", "Last Edit Applied"},
             Case{ApplicationConfiguration::ZRTOS, 16, "", ""},
         }) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.type).arg(c.id).toStdString());
        // The controller gets no engine here, so the lookup has to manage with the categories
        // document alone.
        const HistoryCommandController history(nullptr, categoriesOf(c.type));
        // The category comes back in the document's own case; upper-casing belongs to the rows.
        EXPECT_EQ(history.getCategoryNames(c.id), std::make_pair(QString(c.category), QString(c.action)));
    }
}

TEST(HistoryCategories, ReadingRules)
{
    struct Case {
        const char* document;
        std::map<int, std::pair<QString, QString>> read;
    };
    // The first entry for an id wins: id 3 stands under A and B and reads as A with "x". An id has
    // to be a whole JSON number, so a missing id, 2.5 and the string "7" are dropped, while 0 is a
    // valid id. List items that are not objects and categories without actions are passed over
    // without ending the read.
    const Case cases[] = {
        // Only the document's own spelling names the category.
        {R"([{"Category":"A","Actions":[{"id":3,"action":"x"}]}])", {{3, {"", "x"}}}},
        {R"([{"Caregory":"A","Actions":[{"id":3,"action":"x"}]},{"Caregory":"B","Actions":[{"id":3,"action":"y"}]}])",
         {{3, {"A", "x"}}}},
        {R"([{"Caregory":"A","Actions":[{"action":"x"},{"id":0,"action":"y"},{"id":2.5},{"id":"7"}]}])",
         {{0, {"A", "x"}}}},
        {R"([{"Caregory":"A","Actions":[{"id":1}]}, 5, {"Caregory":"B"}])", {{1, {"A", ""}}}},
        {R"([])", {}},
        {R"({"Caregory":"A","Actions":[{"id":1,"action":"x"}]})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // array() on a document whose root is an object gives an empty array, so the last case
        // reads as no entries.
        const QJsonDocument document = QJsonDocument::fromJson(c.document);
        // The whole maps are compared, so an extra id fails just like a missing one.
        EXPECT_EQ(readHistoryCategories(document.array()), c.read);
    }
}

TEST_F(HistoryTest, WithoutCategoriesRowsShowOnlyTheirCreatorsTexts)
{
    // The local-adjustment application reads no categories document.
    configureApplication(ApplicationConfiguration::Tamber);
    // Built by hand rather than with start(), so that the controller gets an empty document.
    history = std::make_shared<HistoryCommandController>(engine, QJsonDocument());
    attachList();
    history->pushOriginalImageCommand(corrections);
    edit("Own text");
    // For this application the original image adds a single row. Its text is empty because it
    // would have come from the document, while the edit brings its own.
    EXPECT_EQ(rows(), (QStringList{"", "Own text"}));
    EXPECT_EQ(rowData(0, 257).toString(), QString());
}

TEST_F(HistoryTest, RowsShowTheCategoryInUpperCase)
{
    start(ApplicationConfiguration::ColorLumo);
    // Category and text are left empty, so both have to come from the document by id. The
    // controller reads "White balance [Tamber]" there, and the row shows it in capitals.
    history->pushCommand(new ui::history::HistoryCommandBase(HistoryCommandController::WHITE_BALANCE_APPLY,
                                                             history.get(), corrections, {}, {}, {}, {}, false));
    EXPECT_EQ(rowData(0, 257).toString(), "WHITE BALANCE [TAMBER]");
    EXPECT_EQ(rowData(0, 258).toString(), "Color");
}

} // namespace
} // namespace history_test
