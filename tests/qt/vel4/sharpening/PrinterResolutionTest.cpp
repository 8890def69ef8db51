// The printer tables over the real "resolution.sqlite".
#include "SharpeningFixture.h"

#include "out_sharp/PrinterResolutionModels.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <vuz/SystemUtils.h>
#include <vuz/Utf8.h>

#include <array>
#include <filesystem>
#include <optional>

namespace sharpening_test {
namespace {

using ui::out_sharp::PrinterResolutionModel;

// Each call builds a separate model over the same table, so a second call within one test plays
// the part of a restart.
std::unique_ptr<PrinterResolutionModel> inkjet()
{
    return ui::out_sharp::makeInkjetResolutionModel();
}

std::unique_ptr<PrinterResolutionModel> continuousTone()
{
    return ui::out_sharp::makeContinuousToneResolutionModel();
}

QStringList labels(const PrinterResolutionModel& model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.data(model.index(row, 0), PrinterResolutionModel::LabelRole).toString());
    return texts;
}

// (IND, XFIELD, YFIELD) of every stored row of the table.
std::vector<std::array<int, 3>> storedRows(const QString& table)
{
    // The connection is looked up by name, so a printer model must have been made before; the
    // fixture's constructor sees to that.
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("resolution")));
    // A table name cannot be bound as a value, so it is put into the text. No order is asked for,
    // which is enough because the tests store at most one row per table.
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT IND, XFIELD, YFIELD FROM %1").arg(table)));
    std::vector<std::array<int, 3>> rows;
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt()});
    return rows;
}

// UIParams is present in either case, and the index is put in only when given, so a missing index
// stays distinct from index 0.
Orv::Dictionary inkjetCorrections(int x, int y, std::optional<int> dropDownIndex)
{
    Orv::Dictionary corrections;
    corrections.SetValueForKey("OutputRazodivazInkjetPrinterResolutionX", Orv::Value(std::int32_t(x)));
    corrections.SetValueForKey("OutputRazodivazInkjetPrinterResolutionY", Orv::Value(std::int32_t(y)));
    Orv::Dictionary ui;
    if (dropDownIndex)
        ui.SetValueForKey("InkjetPrinterResolutionDropDownIndex", Orv::Value(std::int32_t(*dropDownIndex)));
    corrections.SetValueForKey("UIParams", Orv::Value(ui));
    return corrections;
}

class PrinterTables : public SharpeningTest {
protected:
    PrinterTables()
    {
        // Each test starts from empty tables of the one file of the run.
        // Opens the file and makes both tables.
        inkjet();
        continuousTone();
        // The rows go and the tables stay. This has to happen before a test makes its own models,
        // since a new model takes up the stored row.
        for (const QString& table : PrinterResolutionModel::knownModelNames())
            QSqlQuery(QSqlDatabase::database(QStringLiteral("resolution"))).exec("DELETE FROM " + table);
    }
};

TEST_F(PrinterTables, AFirstRunListsThePredefinedRowsAndOneEmptyUserRow)
{
    const auto ink = inkjet();
    const auto lab = continuousTone();
    // Thirteen predefined rows come before the user row, whose index is therefore 13; for
    // continuous tone it is 5.
    ASSERT_EQ(ink->rowCount(), 14);
    EXPECT_EQ(labels(*ink).mid(0, 3), (QStringList{"1200x600", "1200x1200", "1440x720"}));
    EXPECT_EQ(labels(*ink).last(), "User Defined");
    EXPECT_EQ(labels(*lab), (QStringList{"150 dpi", "200 dpi", "300 dpi", "400 dpi", "500 dpi", "User Defined"}));
    EXPECT_EQ(lab->data(lab->index(5, 0), PrinterResolutionModel::HeaderRole), "User Defined");
    EXPECT_EQ(lab->data(lab->index(0, 0), PrinterResolutionModel::HeaderRole), "Predefined");
    EXPECT_EQ(lab->data(lab->index(2, 0), PrinterResolutionModel::EngineKeyRole), "Field2");
    EXPECT_FALSE(lab->data(lab->index(6, 0), PrinterResolutionModel::LabelRole).isValid());

    // One file, one table per model.
    const std::filesystem::path file =
        QSqlDatabase::database(QStringLiteral("resolution")).databaseName().toStdString();
    EXPECT_EQ(file.filename(), "resolution.sqlite");
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    // Appending an empty part ends both paths in a separator, so they compare equal whether or not
    // the location already came with one.
    EXPECT_EQ(file.parent_path() / "",
              std::filesystem::path(vuz::toUtf8(vuz::getVelPluginDataLocation("Test App", vuz::PluginVersion::V4))) /
                  "");
    // Predefined rows and the empty user row live in the model only; the user row reaches the file
    // once it is filled.
    EXPECT_TRUE(storedRows("InkjetPrinterResolution").empty());
    EXPECT_TRUE(storedRows("ContinuousPrinterResolution").empty());
}

TEST_F(PrinterTables, BothInkjetValuesAreNeededBeforeTheRowIsStoredAndItSurvivesARestart)
{
    {
        const auto model = inkjet();
        model->setSelectedIndex(13);
        EXPECT_TRUE(model->isUserDefinedSection());
        EXPECT_TRUE(model->isSelectedRowEmpty());
        QSignalSpy fields(model.get(), &PrinterResolutionModel::customFieldsCurrentDataChanged);
        // False tells that the row is not complete yet. The X value is held in the edit fields,
        // which is why they signal, while the table stays empty until Y follows.
        EXPECT_FALSE(model->setCustomXValue(1300));
        EXPECT_EQ(fields.count(), 1);
        EXPECT_TRUE(storedRows("InkjetPrinterResolution").empty());

        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        EXPECT_TRUE(model->setCustomYValue(650));
        EXPECT_EQ(labels(*model).at(13), "1300x650");
        // IND is the row's index in the whole list, predefined rows included, so the first user
        // row is stored as 13.
        EXPECT_EQ(storedRows("InkjetPrinterResolution"), (std::vector<std::array<int, 3>>{{13, 1300, 650}}));
        // A stored row leaves a new empty user row only while more are allowed: one here.
        EXPECT_EQ(inserted.count(), 0);
        EXPECT_EQ(model->rowCount(), 14);

        // The same value again writes nothing.
        EXPECT_FALSE(model->setCustomYValue(650));
        // Out of the bounds is clamped.
        EXPECT_TRUE(model->setCustomXValue(20000));
        // 20000 is cut to 10000, which differs from the stored 1300 and is therefore written; Y
        // keeps its 650.
        EXPECT_EQ(labels(*model).at(13), "10000x650");
    }
    const auto model = inkjet();
    EXPECT_EQ(labels(*model).at(13), "10000x650");
    // There is still one row: a change replaces the values under the same IND and adds no second
    // entry.
    EXPECT_EQ(storedRows("InkjetPrinterResolution"), (std::vector<std::array<int, 3>>{{13, 10000, 650}}));
}

// This table needs one value per row, so X alone completes it where inkjet waits for Y. The 0 is
// raised to the lower bound 1.
TEST_F(PrinterTables, AContinuousToneValueIsClampedAndStoredAlone)
{
    const auto model = continuousTone();
    model->setSelectedIndex(5);
    EXPECT_TRUE(model->setCustomXValue(0));
    EXPECT_EQ(labels(*model).at(5), "1");
    EXPECT_EQ(storedRows("ContinuousPrinterResolution").at(0)[1], 1);
    EXPECT_EQ(model->getEngineParameters().GetValueForKey("OutputRazodivazContinuousTonePrinterResolution").AsInt(), 1);
    EXPECT_TRUE(storedRows("InkjetPrinterResolution").empty());
}

TEST_F(PrinterTables, NegativeAndTooLargeIndexesAreRefused)
{
    const auto model = inkjet();
    model->setSelectedIndex(2);
    QSignalSpy selected(model.get(), &PrinterResolutionModel::selectedIndexChanged);
    // 14 is the row count and so the first index past the end; -14 would come out as row 0 if an
    // index were wrapped by that count.
    for (const int index : {-1, -14, 14})
        model->setSelectedIndex(index);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(model->selectedIndex(), 2);
    EXPECT_EQ(model->selectedXValue(), 1440);
    EXPECT_FALSE(model->isSelectedRowEmpty());
}

TEST_F(PrinterTables, SelectingCopiesTheRowIntoTheFieldsAndResetReturnsToTheFirstRow)
{
    const auto model = inkjet();
    QSignalSpy section(model.get(), &PrinterResolutionModel::isUserDefinedSectionChanged);
    model->setSelectedIndex(8);
    EXPECT_EQ(model->customFieldsCurrentData(), (QVariantList{2880, 1440}));
    EXPECT_EQ(section.count(), 1);
    // The drop-down index travels with the UI parameters and the resolution with the engine ones,
    // under the same keys that inkjetCorrections uses for restoring.
    EXPECT_EQ(model->getUIParameters().GetValueForKey("InkjetPrinterResolutionDropDownIndex").AsInt(), 8);
    const Orv::Dictionary engine = model->getEngineParameters();
    EXPECT_EQ(engine.GetValueForKey("OutputRazodivazInkjetPrinterResolutionX").AsInt(), 2880);
    EXPECT_EQ(engine.GetValueForKey("OutputRazodivazInkjetPrinterResolutionY").AsInt(), 1440);

    QSignalSpy selected(model.get(), &PrinterResolutionModel::selectedIndexChanged);
    model->reset();
    model->reset();
    // Two resets give one signal, because the second finds row 0 already selected.
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(model->selectedIndex(), 0);
}

TEST_F(PrinterTables, RestoringSelectsTheMatchingRowOrStoresTheValuesAsTheUserRow)
{
    const auto model = inkjet();
    model->applyCorrections(inkjetCorrections(1440, 720, 2));
    EXPECT_EQ(model->selectedIndex(), 2);
    // Without the index the first equal row is taken.
    model->applyCorrections(inkjetCorrections(2400, 1200, std::nullopt));
    EXPECT_EQ(model->selectedIndex(), 5);
    // The index decides: equal values at another row do not count.
    model->applyCorrections(inkjetCorrections(1440, 720, 4));
    // Row 4 holds other values, and row 2, which does hold 1440x720, is not searched for once an
    // index is given. The values go to the user row instead.
    EXPECT_EQ(model->selectedIndex(), 13);
    EXPECT_EQ(labels(*model).at(13), "1440x720");

    model->applyCorrections(inkjetCorrections(1000, 500, std::nullopt));
    // No predefined row equals 1000x500, so the user row, which held 1440x720 until now, is
    // overwritten.
    EXPECT_EQ(model->selectedIndex(), 13);
    EXPECT_EQ(labels(*model).at(13), "1000x500");
    EXPECT_EQ(storedRows("InkjetPrinterResolution"), (std::vector<std::array<int, 3>>{{13, 1000, 500}}));

    model->applyCorrections(Orv::Dictionary());
    EXPECT_EQ(model->selectedIndex(), 13);
}

// A preset holds creative values only, and a value without its partner is
// no resolution: the chosen row stays, and the user's row is not rewritten.
TEST_F(PrinterTables, CorrectionsWithoutAResolutionKeepTheChosenOne)
{
    Orv::Dictionary creative;
    creative.SetValueForKey("OutputSharpeningStrength", Orv::Value(150.0));
    creative.SetValueForKey("UIParams", Orv::Value(Orv::Dictionary()));
    Orv::Dictionary halfInkjet = creative;
    halfInkjet.SetValueForKey("OutputRazodivazInkjetPrinterResolutionX", Orv::Value(std::int32_t(600)));
    struct Case {
        const char* name;
        std::unique_ptr<PrinterResolutionModel> (*make)();
        const char* table;
        Orv::Dictionary corrections;
    };
    // The case with one value exists for inkjet only, since a continuous tone value has no partner
    // to miss.
    const Case cases[] = {{"inkjet, a preset", inkjet, "InkjetPrinterResolution", creative},
                          {"inkjet, one value", inkjet, "InkjetPrinterResolution", halfInkjet},
                          {"continuous tone, a preset", continuousTone, "ContinuousPrinterResolution", creative}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = c.make();
        const int userRow = model->rowCount() - 1;
        // The user row is filled first so that an unwanted restore would have something to
        // overwrite. The tables are not emptied between cases, so the second inkjet case finds
        // 700x350 already stored.
        model->setSelectedIndex(userRow);
        model->setCustomXValue(700);
        model->setCustomYValue(350);
        const auto stored = storedRows(c.table);
        // Two empty lists would also compare equal at the end, so an empty table has to stop the
        // test here.
        ASSERT_FALSE(stored.empty());
        model->setSelectedIndex(2);
        const QString chosen = labels(*model).at(2);
        model->applyCorrections(c.corrections);
        EXPECT_EQ(model->selectedIndex(), 2);
        EXPECT_EQ(labels(*model).at(2), chosen);
        EXPECT_EQ(storedRows(c.table), stored);
    }
}

// The name becomes part of the statements: only the two known names reach them.
TEST_F(PrinterTables, AModelOfAnotherNameTouchesNoTable)
{
    // Put into a CREATE TABLE statement, this name would complete the statement by itself and its
    // dashes would turn the rest into a comment, leaving a table called Copied, which the next
    // check looks for.
    PrinterResolutionModel model("Copied AS SELECT * FROM InkjetPrinterResolution --", {{300, 300}}, 1, {"X", "Y"},
                                 {1, 1000}, "%1", false);
    EXPECT_FALSE(QSqlDatabase::database(QStringLiteral("resolution")).tables().contains("Copied"));
    // It still works, in memory.
    model.setSelectedIndex(1);
    EXPECT_FALSE(model.setCustomXValue(400));
    // True tells here that the row is complete, not that a table was written. Row 0 is the
    // predefined 300x300, so row 1 is the user row.
    EXPECT_TRUE(model.setCustomYValue(400));
    EXPECT_EQ(model.data(model.index(1, 0), PrinterResolutionModel::LabelRole), "400x400");
    // The two tables are those the fixture made; counting them also catches one created under some
    // other name.
    EXPECT_EQ(QSqlDatabase::database(QStringLiteral("resolution")).tables().size(), 2);
}

} // namespace
} // namespace sharpening_test
