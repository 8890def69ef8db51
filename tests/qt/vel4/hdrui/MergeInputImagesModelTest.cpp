/*
 * Feeds MergeInputImagesModel with made-up analyses and checks its rows, warnings, signals and
 * exposure array, and tests the translation of warning codes on its own. Files and analysis go in
 * by input order; the model shows them by brightness, while the array from exposureValues() keeps
 * the input order. Many expectations turn on that difference, so each test has to know which of
 * the two orders it reads. Edits and spacing change both views, and a reset brings back the
 * analysed values.
 */
#include "../corrections/EnglishCatalogue.h"

#include "hdrMerge/MergeInputImagesModel.h"
#include "hdrMerge/MergeWarnings.h"

#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using ui::hdr::MergeInputImagesModel;
using vel::plugin::logic::MergeImagesData;

// What the analysis says of one image. The place in the vector is the input index, and the
// brightness decides the row.
struct Bracket {
    double exposureValue;
    double brightness;
    std::vector<std::string> warnings;
};

// Values and warnings travel as two parallel lists, both indexed by input.
MergeImagesData analysisOf(const std::vector<Bracket>& brackets)
{
    Orv::ValueArray values;
    std::vector<std::vector<std::string>> warnings;
    for (const Bracket& b : brackets) {
        Orv::Dictionary entry;
        entry.SetValueForKey("ExposureValue", Orv::Value(b.exposureValue));
        entry.SetValueForKey("AverageBrightnessValue", Orv::Value(b.brightness));
        values.Append(Orv::Value(entry));
        // Pushed even when empty: skipping an image without warnings would shift the codes of the
        // later ones onto the wrong image.
        warnings.push_back(b.warnings);
    }
    Orv::Dictionary parameters;
    parameters.SetValueForKey("ExposureValues", Orv::Value(values));
    return MergeImagesData::getExposureValues(parameters, warnings, Orv::Size());
}

QList<QFileInfo> filesNamed(const QStringList& names)
{
    QList<QFileInfo> files;
    for (const QString& name : names)
        files << QFileInfo(QStringLiteral("/brackets/") + name);
    return files;
}

// Looks the text up by context and key, as in ImageWarningList/FlashUsed. Without an installed
// catalogue, translate returns the key itself, so tests that use this need the English one.
QString listText(const char* code)
{
    return QCoreApplication::translate("ui::hdr::MergeInputImagesModel",
                                       (std::string("ImageWarningList/") + code).c_str());
}

// Same lookup under the tooltip key. The list and the tooltip word a warning separately, so the
// two helpers are not interchangeable.
QString tooltipText(const char* code)
{
    return QCoreApplication::translate("ui::hdr::MergeInputImagesModel",
                                       (std::string("ImageWarningTooltip/") + code).c_str());
}

// Values in row order, darkest image first; compare arrayValues.
std::vector<double> rowValues(const MergeInputImagesModel& model)
{
    std::vector<double> values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.push_back(model.index(row).data(MergeInputImagesModel::ExposureValueNumberRole).toDouble());
    return values;
}

// Values in input order, as the merge parameters take them. Both helpers return the same only if
// the inputs were given by rising brightness.
std::vector<double> arrayValues(const Orv::ValueArray& array)
{
    std::vector<double> values;
    for (const Orv::Value& v : array)
        values.push_back(v.AsDictionary().GetValueForKey("ExposureValue").AsDouble());
    return values;
}

// The catalogue is a member, so every test on this fixture sees translated texts.
class MergeInputImagesModelTest : public ::testing::Test {
protected:
    // n brackets, 1 EV apart, given in brightness order; no warnings.
    void loadEven(int n)
    {
        std::vector<Bracket> brackets;
        QStringList names;
        for (int i = 0; i < n; ++i) {
            // Value and brightness both rise with the index, so row and input index are the same
            // in these series.
            brackets.push_back({double(i), double(i), {}});
            names << QStringLiteral("b%1.tif").arg(i);
        }
        model.setInputImages(filesNamed(names), analysisOf(brackets));
    }

    corrections_test::EnglishCatalogue english;
    MergeInputImagesModel model;
    // Watches the model's signals and indexes during every test and ends the process at the first
    // breach of the item model rules. It holds the model's address, so it must stay declared after
    // it.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Covers one load from end to end: row order, labels, warnings of the series and of each image,
// and signals.
TEST_F(MergeInputImagesModelTest, RowsFollowBrightnessWithTheirWarnings)
{
    QSignalSpy count(&model, &MergeInputImagesModel::countChanged);
    QSignalSpy warnings(&model, &MergeInputImagesModel::warningsChanged);
    QSignalSpy editable(&model, &MergeInputImagesModel::evEditableChanged);
    model.setInputImages(filesNamed({"a.tif", "b b.tif", "c%20.tif"}),
                         analysisOf({{0, 0.5, {"FlashUsed"}},
                                     {4.0 / 3, 0.9, {}},
                                     {-2, 0.1, {"EvMissing", "InconsistentLayout", "NotAWarning"}}}));

    ASSERT_EQ(model.rowCount(), 3);
    // The brightnesses 0.5, 0.9 and 0.1 sort to 0.1, 0.5, 0.9, which are inputs 2, 0 and 1.
    const int indices[] = {2, 0, 1};
    // The %20 and the space must come through as they are: names are file names, not URLs, and are
    // not decoded.
    const char* names[] = {"c%20.tif", "a.tif", "b b.tif"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model.index(row).data(MergeInputImagesModel::InputIndexRole).toInt(), indices[row]);
        EXPECT_EQ(model.index(row).data(MergeInputImagesModel::NameRole).toString(), QString::fromUtf8(names[row]));
    }
    EXPECT_EQ(model.index(2).data(MergeInputImagesModel::ExposureValueRole).toString(), QStringLiteral("1⅓"));
    EXPECT_EQ(model.index(2).data(MergeInputImagesModel::SpinboxEvRole).toString(), QStringLiteral("1⅓"));
    // The labels show 1⅓, but the number keeps the full 4/3 for calculation.
    EXPECT_DOUBLE_EQ(model.index(2).data(MergeInputImagesModel::ExposureValueNumberRole).toDouble(), 4.0 / 3);
    EXPECT_EQ(model.index(0).data(MergeInputImagesModel::ExposureValueRole).toString(), QStringLiteral("-2"));
    EXPECT_EQ(model.index(0).data(MergeInputImagesModel::MinExposureValueRole).toDouble(), -15);
    EXPECT_EQ(model.index(0).data(MergeInputImagesModel::MaxExposureValueRole).toDouble(), 15);

    // Each code once, by priority; the unknown one is dropped.
    EXPECT_EQ(model.warnings(),
              QStringList({listText("InconsistentLayout"), listText("FlashUsed"), listText("EvMissing")}));
    EXPECT_TRUE(model.warnings()[0].startsWith(QStringLiteral("One or more images in the series have different")));
    // Row 0 is input 2. Its codes were given as EvMissing, InconsistentLayout and come back in
    // priority order, in the tooltip wording.
    EXPECT_EQ(model.index(0).data(MergeInputImagesModel::WarningsRole).toStringList(),
              QStringList({tooltipText("InconsistentLayout"), tooltipText("EvMissing")}));
    EXPECT_EQ(model.index(1).data(MergeInputImagesModel::WarningsRole).toStringList(),
              QStringList({tooltipText("FlashUsed")}));
    EXPECT_TRUE(model.index(2).data(MergeInputImagesModel::WarningsRole).toStringList().isEmpty());
    EXPECT_TRUE(model.evEditable());
    // One load gives one signal of each kind, however many rows or codes it brings; the count
    // signal carries the new number of rows.
    EXPECT_EQ(count.size(), 1);
    EXPECT_EQ(count[0][0].toInt(), 3);
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_EQ(editable.size(), 1);

    // The numeric role has no name, so QML cannot reach it; C++ code reads it through data().
    EXPECT_FALSE(model.roleNames().contains(MergeInputImagesModel::ExposureValueNumberRole));
    EXPECT_EQ(model.roleNames().value(MergeInputImagesModel::SpinboxEvRole), QByteArray("spinboxEV"));
}

// The values open for editing when a code puts the exposure values themselves in doubt: missing,
// duplicated, or at odds with the brightness. One such code on one image is enough, while a large
// distance, a flash or a different size does not count.
TEST_F(MergeInputImagesModelTest, OnlyExposureWarningsMakeTheValuesEditable)
{
    struct Case {
        std::vector<std::string> codes;
        bool editable;
    };
    const Case cases[] = {{{"LargeEvDistance"}, false},
                          {{"LargeEvDistance", "EvMissing"}, true},
                          {{"EvDuplication"}, true},
                          {{"EvOrderNotEqualToBrightness"}, true},
                          {{"DifferentSize", "FlashUsed"}, false}};
    // The same model serves all cases, so the last one also proves that a new series can lock the
    // values again.
    for (const Case& c : cases) {
        model.setInputImages(filesNamed({"a.tif", "b.tif"}), analysisOf({{-1, 0.2, {}}, {1, 0.8, c.codes}}));
        EXPECT_EQ(model.evEditable(), c.editable) << c.codes.size();
    }
}

TEST(MergeWarnings, UnknownCodesAreDroppedAndUntranslatedOnesShowTheirKey)
{
    // No catalogue installed here.
    testsupport::QtMessageCapture messages;
    // With no catalogue the keys come back as they are, which makes the order visible: FlashUsed
    // comes before NoColorProfile although it was given after it.
    EXPECT_EQ(ui::translateWarnings({"Bogus", "NoColorProfile", "FlashUsed"}, ui::kWarningTooltipPrefix),
              QStringList({QStringLiteral("ImageWarningTooltip/FlashUsed"),
                           QStringLiteral("ImageWarningTooltip/NoColorProfile")}));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, QStringLiteral("Unknown warning: Bogus")));
}

// Every warning the merge engine raises reaches the user as English text,
// in the list and in the image's tooltip.
TEST(MergeWarnings, EveryEngineWarningHasItsText)
{
    corrections_test::EnglishCatalogue english;
    // A new engine warning has to be added here too, and needs a text under both prefixes.
    const char* const codes[] = {"InconsistentLayout",       "EvOrderNotEqualToBrightness", "LargeEvDistance",
                                 "ExtremeDarkBrightImages",  "FlashUsed",                   "EvDuplication",
                                 "EvMissing",                "InconsistentFileExtension",   "DifferentColorProfiles",
                                 "InconsistentBitDepth",     "DifferentSize",               "NoColorProfile",
                                 "LowAlignmentConfidence"};
    for (const char* code : codes) {
        for (const char* prefix : {ui::kWarningListPrefix, ui::kWarningTooltipPrefix}) {
            // A fresh capture for each pair, so that a message from an earlier code cannot fail a
            // later one.
            testsupport::QtMessageCapture messages;
            const QStringList texts = ui::translateWarnings({code}, prefix);
            ASSERT_EQ(texts.size(), 1) << prefix << "/" << code;
            // A code without a translation comes back as its key, which starts with ImageWarning.
            EXPECT_FALSE(texts[0].startsWith(QStringLiteral("ImageWarning"))) << prefix << "/" << code;
            EXPECT_FALSE(messages.contains(QtCriticalMsg, QStringLiteral("Unknown warning"))) << code;
        }
    }
    // Beside the others, by its place in the list.
    EXPECT_EQ(ui::translateWarnings({"LowAlignmentConfidence", "FlashUsed"}, ui::kWarningListPrefix),
              QStringList({listText("FlashUsed"), listText("LowAlignmentConfidence")}));
}

// Row i gets (i - n/2) × step with whole-number division, held between -15 and 15. Four rows at
// step 2 have their zero at row 2 and give -4, -2, 0, 2. Nine rows at step 5 would start at -20,
// so the first two both show -15.
TEST_F(MergeInputImagesModelTest, EvSpacingAroundTheMiddleRow)
{
    struct Case {
        int rows;
        double step;
        std::vector<double> values;
    };
    const Case cases[] = {
        {5, 1, {-2, -1, 0, 1, 2}},
        {4, 2, {-4, -2, 0, 2}},
        {9, 5, {-15, -15, -10, -5, 0, 5, 10, 15, 15}},
        {1, 2, {0}},
        {2, 1.5, {-1.5, 0}},
    };
    for (const Case& c : cases) {
        loadEven(c.rows);
        // Made after the load, so that it counts the spacing alone: one signal spanning the first
        // to the last row.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.applyEVSpacing(c.step);
        EXPECT_EQ(rowValues(model), c.values) << c.rows;
        EXPECT_EQ(arrayValues(model.exposureValues()), c.values) << c.rows;
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
        EXPECT_EQ(changed[0][1].toModelIndex().row(), c.rows - 1);
    }
}

// Rows here are inputs 2, 0 and 1, so a mix-up of row and input index in an edit or in the reset
// would show.
TEST_F(MergeInputImagesModelTest, EditedValuesAndTheirReset)
{
    model.setInputImages(filesNamed({"a.tif", "b.tif", "c.tif"}),
                         analysisOf({{0.7, 0.5, {}}, {2, 0.9, {}}, {-1, 0.1, {}}}));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setExposureValue(1, 1.5, true);
    // Neither the same value again nor a row past the end may signal a change; only the first call
    // counts.
    model.setExposureValue(1, 1.5, true);
    model.setExposureValue(7, 1.5, true);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][2].value<QList<int>>(),
              QList<int>({MergeInputImagesModel::ExposureValueRole, MergeInputImagesModel::SpinboxEvRole}));
    // Row 1 is input 0: the array is indexed by input.
    EXPECT_EQ(arrayValues(model.exposureValues()), std::vector<double>({1.5, 2, -1}));
    // The same 1.5 reads as a decimal in one role and as a fraction in the other, so an edit has
    // to announce both roles.
    EXPECT_EQ(model.index(1).data(MergeInputImagesModel::ExposureValueRole).toString(), QStringLiteral("1.5"));
    EXPECT_EQ(model.index(1).data(MergeInputImagesModel::SpinboxEvRole).toString(), QStringLiteral("1½"));

    // The reset must undo the spacing and the earlier edit together, going back to the analysis
    // and not to the state before the last change.
    model.applyEVSpacing(3);
    model.resetExposureValues();
    EXPECT_EQ(rowValues(model), std::vector<double>({-1, 0.7, 2}));
    EXPECT_EQ(arrayValues(model.exposureValues()), std::vector<double>({0.7, 2, -1}));
}

TEST_F(MergeInputImagesModelTest, AnEmptySeriesKeepsNoExposureValues)
{
    loadEven(3);
    QSignalSpy count(&model, &MergeInputImagesModel::countChanged);
    QSignalSpy warnings(&model, &MergeInputImagesModel::warningsChanged);
    QSignalSpy editable(&model, &MergeInputImagesModel::evEditableChanged);
    // The file list decides: the analysis still has an entry, but without files neither its value
    // nor its warning may get in.
    model.setInputImages({}, analysisOf({{1, 1, {"EvMissing"}}}));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.warnings().isEmpty());
    EXPECT_FALSE(model.evEditable());
    // The merge parameters read this array: the last series' values must not
    // reach the next merge.
    EXPECT_TRUE(model.exposureValues().Empty());
    // A reset must not bring back values from the analysis either, neither this one nor the three
    // loaded first.
    model.resetExposureValues();
    EXPECT_TRUE(model.exposureValues().Empty());
    EXPECT_EQ(count.size(), 1);
    // The series before had no warnings and locked values, and so has this one. The signals mark
    // the load, not a difference in the value.
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_EQ(editable.size(), 1);
}

TEST_F(MergeInputImagesModelTest, TheControllersMessageReplacesTheSeriesWarnings)
{
    model.setInputImages(filesNamed({"a.tif", "b.tif"}), analysisOf({{-1, 0.2, {"FlashUsed"}}, {1, 0.8, {}}}));
    QSignalSpy warnings(&model, &MergeInputImagesModel::warningsChanged);
    model.clearWarnings();
    // This takes a finished text and not a code, so it is neither translated nor dropped as
    // unknown.
    model.addWarning("Some images are not supported: x.psd");
    EXPECT_EQ(model.warnings(), QStringList({QStringLiteral("Some images are not supported: x.psd")}));
    // Clearing and adding signal once each. The images keep their own tooltips, as only the list
    // for the series is replaced.
    EXPECT_EQ(warnings.size(), 2);
    EXPECT_EQ(model.index(0).data(MergeInputImagesModel::WarningsRole).toStringList(),
              QStringList({tooltipText("FlashUsed")}));
}

} // namespace
