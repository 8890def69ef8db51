/*
 * Pins down the list models behind the preset views: which roles they answer, which writes they
 * accept and which signals they send. Presets are first converted to and from database rows, then
 * PresetsModel, FilterPresetsModel with its proxy, and the functional proxy are driven directly.
 * Most tests put a Recorder on the model and compare its log with an exact string, so a
 * superfluous signal fails as surely as a missing one. Several tables run their cases in order on
 * one shared model, where each case starts from what the previous one left; adding or moving a
 * case changes the expectations after it.
 */
#include "ModelRecorder.h"

#include <common/FunctionalProxyModel.h>
#include <preset/FilterPresetsModel.h>
#include <preset/Preset.h>
#include <preset/PresetsModel.h>
#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QJSEngine>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

using ui::preset::FilterPresetsModel;
using ui::preset::Preset;
using ui::preset::PresetsModel;
namespace db = common::db;

using presets_test::Recorder;

// Equal contrasts give equal corrections, which the tests use to tell an update that changes
// something from one that does not.
Orv::Dictionary corrections(int contrast)
{
    Orv::Dictionary d;
    d.SetValueForKey("Contrast", Orv::Value(std::int32_t(contrast)));
    return d;
}

Preset preset(const QString& name, QList<int> categories = {}, Preset::Type type = Preset::CUSTOM, int contrast = 1)
{
    return Preset(name, corrections(contrast), type, categories);
}

// Translates the shipped presets' names of the presets controller.
class ShippedNames : public QTranslator {
public:
    // Matches on context and source text together. For anything else it returns a null string,
    // which Qt takes as "no translation" and then falls back to the source text.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) == "ui::preset::PresetsController" && QByteArray(source) == "High Contrast")
            return QStringLiteral("Fort contraste");
        return {};
    }
    // A QTranslator that has loaded no file reports itself as empty; this one keeps its entry in
    // code and has to say otherwise.
    bool isEmpty() const override { return false; }
};

TEST(PresetValue, RowsConvertBothWaysAndOnlyShippedNamesAreTranslated)
{
    ShippedNames translator;
    // Installed for the whole application, so it is removed again before the test ends.
    QCoreApplication::installTranslator(&translator);
    struct Case {
        QString name;
        db::preset::Type source;
        QString uiName;
    };
    // The same name appears with three sources: only the Vel row is translated, while a custom or
    // imported preset keeps the name it was given even if a translation exists.
    const Case cases[] = {
        {"High Contrast", db::preset::Vel, "Fort contraste"},
        {"Untranslated", db::preset::Vel, "Untranslated"},
        {"High Contrast", db::preset::Custom, "High Contrast"},
        {"High Contrast", db::preset::Imported, "High Contrast"},
    };
    for (const Case& c : cases) {
        db::preset::Data row{17, 1700000000, c.source, true, c.name,
                             nlohmann::json{{"Contrast", 12}, {"Tone", {{"Ratio", 0.25}, {"Name", "Ünï"}}}, {"List", {1, 2}}},
                             {3, 5}};
        const Preset p = Preset::fromDbData(row);
        EXPECT_EQ(p.uiName, c.uiName) << c.name.toStdString();
        EXPECT_EQ(p.parameters.GetValueForKey("Tone").AsDictionary().GetValueForKey("Ratio").AsDouble(), 0.25);
        // The row must survive the round trip whole, nested values and non-ASCII text included. In
        // the first case this also shows that the stored name is written back and not the
        // translated one.
        EXPECT_EQ(p.toDbData(), row) << c.name.toStdString();
    }
    QCoreApplication::removeTranslator(&translator);

    // A preset that was never stored has no id at all, which differs from an id of zero.
    const db::preset::Data unsaved = preset("New").toDbData();
    EXPECT_FALSE(unsaved.id.has_value());
    EXPECT_EQ(unsaved.lastUseTime, 0);
    EXPECT_FALSE(unsaved.isFavorite);
    EXPECT_EQ(unsaved.source, db::preset::Custom);
}

class PresetsModelTest : public ::testing::Test {
protected:
    PresetsModelTest()
    {
        // Category 3 is listed twice on purpose: the model must return the list as given, and
        // deleting the category has to remove both entries. This is also the one row with an id.
        Preset stored = preset("Stored", {3, 5, 3}, Preset::IMPORTED, 2);
        stored.id = 42;
        stored.lastUseTime = 99;
        model.resetPresets({preset("Alpha", {1, 3}), stored, preset("Gamma", {3, 7}, Preset::DEFAULT)});
    }
    QModelIndex row(int r) const { return model.index(r, 0); }

    PresetsModel model;
    // Checks the model's signals against the rules of Qt's model interface during every test and
    // aborts on a violation. Declared after the model, so it is destroyed first.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    testsupport::QtMessageCapture messages;
};

TEST_F(PresetsModelTest, RolesAnswerByNumberAndNameFromRowZeroOn)
{
    const QHash<int, QByteArray> names = model.roleNames();
    const QByteArrayList expected{"idRole",      "preset_name",  "preset_ui_name", "preset_type",
                                  "category_ids", "is_favorite", "last_use_time",  "corrections"};
    ASSERT_EQ(names.size(), expected.size());
    // Roles run without a gap from 257, one above Qt::UserRole, so the position in the list gives
    // the number: "category_ids" at position 4 is role 261.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(names.value(257 + i), expected[i]);

    // Alpha has no id, and its role answers with an invalid variant instead of a number.
    EXPECT_FALSE(model.data(row(0), 257).isValid());
    EXPECT_EQ(model.data(row(1), 257).toInt(), 42);
    EXPECT_EQ(model.data(row(1), 260).toInt(), int(Preset::IMPORTED));
    EXPECT_EQ(model.data(row(1), 261).value<QList<int>>(), (QList<int>{3, 5, 3}));
    EXPECT_EQ(model.data(row(1), 263).toLongLong(), 99);
    EXPECT_TRUE(model.data(row(1), 264).toString().contains("Contrast"));
    // The numbers directly below and above the range, where an error by one would show.
    for (int outside : {256, 265})
        EXPECT_FALSE(model.data(row(1), outside).isValid()) << outside;
}

TEST_F(PresetsModelTest, WritesOnlyCategoriesAndFavouriteAndAnnouncesOnlyChanges)
{
    // A map cannot be converted to a bool, so it serves as the value that the favourite role has
    // to refuse.
    QMap<QString, QVariant> map{{"a", 1}};
    // What a view's assignment of a script array hands over.
    QJSEngine js;
    // Wraps the script engine's own value type in the variant, which is neither a QVariantList nor
    // a QList<int> and needs a conversion of its own.
    const auto script = [&](const char* code) { return QVariant::fromValue(js.evaluate(QString::fromLatin1(code))); };
    struct Case {
        int row;
        int role;
        QVariant value;
        bool accepted;
        std::string log;
        QString warning;
    };
    // The cases build on each other. Writing the value already present is accepted but announces
    // nothing, as the second case shows after the first. The order of categories matters, so {3,
    // 1} after {1, 3} is a change. One element that is no number refuses the whole list, and row 9
    // has no valid index and fails without a warning.
    const Case cases[] = {
        {0, 262, true, true, {"changed 0-0 [262]"}, {}},
        {0, 262, true, true, {}, {}},
        {0, 262, map, false, {}, "can't convert to bool!"},
        {0, 261, QVariant::fromValue(QList<int>{1, 3}), true, {}, {}},
        {0, 261, QVariant::fromValue(QList<int>{3, 1}), true, {"changed 0-0 [261]"}, {}},
        {0, 261, QVariantList{4, 5}, true, {"changed 0-0 [261]"}, {}},
        {0, 261, QStringLiteral("x"), false, {}, "can't convert to QList<int>!"},
        {0, 261, QVariantList{4, "x"}, false, {}, "can't convert to QList<int>!"},
        {0, 261, script("[6, 7]"), true, {"changed 0-0 [261]"}, {}},
        {0, 261, script("[6, 'x']"), false, {}, "can't convert to QList<int>!"},
        {0, 261, script("({a: 1})"), false, {}, "can't convert to QList<int>!"},
        {0, 270, true, false, {}, "Unhandled role: 270"},
        {0, 258, QStringLiteral("Renamed"), false, {}, "Unhandled role: 258"},
        {9, 262, true, false, {}, {}},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so its log holds only that case's signals.
        Recorder recorder(model);
        testsupport::QtMessageCapture capture;
        EXPECT_EQ(model.setData(model.index(c.row, 0), c.value, c.role), c.accepted) << c.role;
        EXPECT_EQ(recorder.log, c.log) << c.role << " " << c.value.toString().toStdString();
        if (!c.warning.isEmpty()) {
            EXPECT_TRUE(capture.contains(QtWarningMsg, c.warning)) << c.warning.toStdString();
        }
    }
    // The last accepted list is still in place, so the refused writes after it changed nothing.
    EXPECT_EQ(model.presetAt(0).categoryIds, (QList<int>{6, 7}));
    EXPECT_TRUE(model.presetAt(0).isFavorite);
}

TEST_F(PresetsModelTest, RowsAreFoundByExactNameAndNamesAreFreeIgnoringCase)
{
    model.append(preset("alpha"));
    EXPECT_EQ(model.findRow("Alpha"), 0);
    EXPECT_EQ(model.findRow("alpha"), 3);
    // Row 0 is a valid find, so "not found" has to be a result of its own; test the result itself
    // and do not compare it with zero.
    EXPECT_FALSE(model.findRow("ALPHA"));
    for (const char* taken : {"Alpha", "alpha", "ALPHA", "aLpHa"})
        EXPECT_FALSE(model.isNameFree(taken)) << taken;
    EXPECT_TRUE(model.isNameFree("Alpha(1)"));

    // A shipped preset shown under a translated name holds both names.
    Preset shipped = preset("High Contrast", {}, Preset::DEFAULT);
    // The display name is set by hand, since no translator is installed in this test.
    shipped.uiName = QStringLiteral("Fort contraste");
    model.append(shipped);
    for (const char* taken : {"high contrast", "FORT CONTRASTE"})
        EXPECT_FALSE(model.isNameFree(taken)) << taken;

    // A preset is the same preset whatever its corrections: it is its name.
    EXPECT_EQ(preset("Alpha", {}, Preset::CUSTOM, 1), preset("Alpha", {}, Preset::IMPORTED, 2));
    EXPECT_FALSE(preset("Alpha") == preset("alpha"));
}

TEST_F(PresetsModelTest, InPlaceChangesAnnounceTheirRowsAndRoles)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string log;
    };
    // Run in order on one model. Copying category 3 to 7 reaches Beta {1,3} and Stored {3,5,3} but
    // skips Gamma, which is already in 7, so two rows are announced one by one. Deleting category
    // 3 then touches all three rows and is announced once for the whole range, with no roles
    // named.
    const Case cases[] = {
        {"rename to itself", [&] { model.rename("Alpha", "Alpha"); }, {}},
        {"rename", [&] { model.rename("Alpha", "Beta"); }, {"changed 0-0 [258,259]"}},
        {"rename unknown", [&] { model.rename("Nobody", "X"); }, {}},
        {"same corrections", [&] { model.update(preset("Stored", {}, Preset::CUSTOM, 2)); }, {}},
        {"new corrections", [&] { model.update(preset("Stored", {}, Preset::CUSTOM, 8)); }, {"changed 1-1 [264]"}},
        {"same last use", [&] { model.setLastUsingTime(1, 99); }, {}},
        {"last use", [&] { model.setLastUsingTime(1, 100); }, {"changed 1-1 [263]"}},
        {"copy category", [&] { model.copyCategoryPresets(3, 7); }, "changed 0-0 [261]; changed 1-1 [261]"},
        {"delete category", [&] { model.categoryDeleted(3); }, {"changed 0-2 []"}},
        {"append", [&] { model.append(preset("Delta")); }, {"inserted 3-3"}},
        {"remove", [&] { model.remove("Gamma"); }, {"removed 2-2"}},
        {"remove unknown", [&] { model.remove("Gamma"); }, {}},
    };
    for (const Case& c : cases) {
        Recorder recorder(model);
        c.change();
        EXPECT_EQ(recorder.log, c.log) << c.what;
    }
    EXPECT_EQ(model.presetAt(0).name, "Beta");
    EXPECT_EQ(model.presetAt(0).uiName, "Beta");
    EXPECT_EQ(model.presetAt(0).categoryIds, (QList<int>{1, 7}));
    // {3,5,3} became {3,5,3,7} with the copy and lost both threes with the deletion.
    EXPECT_EQ(model.presetAt(1).categoryIds, (QList<int>{5, 7}));
    // An update finds its row by name and takes over the corrections only: the id and the type
    // stay, though the preset passed in was a custom one without an id.
    EXPECT_EQ(model.presetAt(1).id, 42);
    EXPECT_EQ(model.presetAt(1).type, Preset::IMPORTED);
    EXPECT_EQ(model.getPresetParameters("Stored"), corrections(8));
    // An unknown name changes nothing and is reported as a critical message, not through a signal.
    for (const char* failure : {"Failed to rename PresetsModel element", "Failed to remove PresetsModel element"})
        EXPECT_TRUE(messages.contains(QtCriticalMsg, failure)) << failure;
}

TEST_F(PresetsModelTest, RenameOfAMatchingNameStillTakesTheDisplayName)
{
    // Here the display name differs from the name, so renaming "Gamma" to "Gamma" is a real
    // change. The same call is silent when both names already agree.
    Preset shipped = preset("Gamma", {}, Preset::DEFAULT);
    shipped.uiName = "Gamma (translated)";
    model.resetPresets({shipped});
    Recorder recorder(model);
    model.rename("Gamma", "Gamma");
    EXPECT_EQ(recorder.log, "changed 0-0 [258,259]");
    EXPECT_EQ(model.presetAt(0).uiName, "Gamma");
}

TEST_F(PresetsModelTest, ParametersOfUnknownAndEmptyPresets)
{
    // An unknown name gives an empty dictionary, whereas a preset that exists but holds no
    // corrections throws, so a caller has to be ready for both.
    EXPECT_TRUE(model.getPresetParameters("Nobody").Empty());
    model.append(Preset("Hollow", {}, Preset::CUSTOM, {}));
    EXPECT_THROW(model.getPresetParameters("Hollow"), std::runtime_error);

    // Collected in row order: Alpha comes from the fixture and Hollow was just appended, while the
    // imported and the shipped preset are left out.
    const auto custom = model.presetsOfType(Preset::CUSTOM);
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_EQ(custom[0].name, "Alpha");
    EXPECT_EQ(custom[1].name, "Hollow");
}

TEST(PresetsModelReset, AnEmptyModelStaysSilentAndAFullOneResetsOnce)
{
    PresetsModel model;
    EXPECT_EQ(model.rowCount(), 0);
    Recorder recorder(model);
    // Replacing nothing with nothing sends no reset. Filling the model and emptying it again each
    // send one, hence two entries in the log.
    model.resetPresets({});
    EXPECT_TRUE(recorder.log.empty());
    model.resetPresets({preset("A"), preset("B")});
    model.resetPresets({});
    EXPECT_EQ(recorder.log, "reset; reset");

    const PresetsModel filled({preset("A"), preset("B"), preset("C")});
    ASSERT_EQ(filled.rowCount(), 3);
    EXPECT_EQ(filled.presetAt(2).name, "C");
}

db::filter::PresetInfo filterPreset(const QString& uiName, bool favorite = false, bool isDefault = false,
                                    nlohmann::json dictionary = {{"Strength", 50}})
{
    // The name carries the "FILTER[Glow]" prefix and the display name does not, which lets the
    // tests see which of the two a lookup uses.
    return {0, "FILTER[Glow]" + uiName, uiName, std::move(dictionary), favorite, isDefault};
}

// "Alpha, Beta": the display names in proxy order.
std::string proxyOrder(const FilterPresetsModel& model)
{
    QStringList names;
    for (int r = 0; r < model.proxy()->rowCount(); ++r)
        names << model.proxy()->index(r, 0).data(FilterPresetsModel::UiNameRole).toString();
    return names.join(", ").toStdString();
}

TEST(FilterPresets, TheDefaultIsTheFirstMarkedRowAndBecomesTheOnlyOneOnWrite)
{
    struct Case {
        std::vector<db::filter::PresetInfo> presets;
        int defaultIndex;
    };
    // When no row is marked the answer is the number of rows, one past the last: 0 for an empty
    // model, 3 for three unmarked rows. Of several marked rows the first one counts.
    const Case cases[] = {
        {{}, 0},
        {{filterPreset("A"), filterPreset("B", false, true), filterPreset("C", false, true)}, 1},
        {{filterPreset("A"), filterPreset("B"), filterPreset("C")}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterPresetsModel(c.presets).defaultIndex(), c.defaultIndex);

    FilterPresetsModel model(cases[1].presets);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy defaultChanged(&model, &FilterPresetsModel::defaultIndexChanged);
    Recorder recorder(model);
    // The value written is false and row 2 still becomes the default: what counts here is the row
    // that is written to.
    EXPECT_TRUE(model.setData(model.index(2, 0), false, FilterPresetsModel::IsDefaultRole));
    EXPECT_EQ(model.defaultIndex(), 2);
    EXPECT_EQ(defaultChanged.count(), 1);
    // Other rows lose their mark at the same time, so the whole range is announced and not just
    // row 2.
    EXPECT_EQ(recorder.log, "changed 0-2 []");
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(model.index(r, 0).data(FilterPresetsModel::IsDefaultRole).toBool(), r == 2) << r;
}

TEST(FilterPresets, WritesAreCheckedAndEveryRowIsAFilterPresetNeverApplied)
{
    FilterPresetsModel model({filterPreset("A"), filterPreset("B", true)});
    testsupport::QtMessageCapture messages;
    Recorder recorder(model);
    const QVariantMap notBool{{"a", 1}};
    // Role numbers belong to their own model: 262 is the type here but the favourite flag in
    // PresetsModel.
    EXPECT_FALSE(model.setData(model.index(0, 0), 1, FilterPresetsModel::TypeRole));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Unhandled role 262"));
    EXPECT_FALSE(model.setData(model.index(0, 0), notBool, FilterPresetsModel::IsFavoriteRole));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Can't set 260 can not convert to bool!"));
    EXPECT_FALSE(model.setData(model.index(5, 0), true, FilterPresetsModel::IsFavoriteRole));
    // Row 1 is already a favourite, so the write is accepted without a signal, and the log is
    // still empty after the refused writes before it.
    EXPECT_TRUE(model.setData(model.index(1, 0), true, FilterPresetsModel::IsFavoriteRole));
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_TRUE(model.setData(model.index(0, 0), true, FilterPresetsModel::IsFavoriteRole));
    // Clearing sends one signal for the whole range, although rows may have had no mark to lose.
    model.clearFavorites();
    EXPECT_EQ(recorder.log, "changed 0-0 [260]; changed 0-1 []");
    for (int r = 0; r < 2; ++r) {
        EXPECT_FALSE(model.index(r, 0).data(FilterPresetsModel::IsFavoriteRole).toBool());
        EXPECT_FALSE(model.index(r, 0).data(FilterPresetsModel::AppliedRole).toBool());
        EXPECT_EQ(model.index(r, 0).data(FilterPresetsModel::TypeRole).toInt(), int(Preset::FILTER));
    }
}

TEST(FilterPresets, ParametersAndNameSearch)
{
    FilterPresetsModel model({filterPreset("Soft Glow"), filterPreset("Hollow", false, false, nlohmann::json::object())});
    testsupport::QtMessageCapture messages;
    // Parameters are looked up by the full name. The display name alone finds nothing and gives
    // null with a critical message, and an existing preset with an empty object throws.
    EXPECT_EQ(model.getPresetParameters("FILTER[Glow]Soft Glow"), (nlohmann::json{{"Strength", 50}}));
    EXPECT_TRUE(model.getPresetParameters("Soft Glow").is_null());
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Failed to get parameters for Soft Glow filters element"));
    EXPECT_THROW(model.getPresetParameters("FILTER[Glow]Hollow"), std::runtime_error);

    // Every name contains the empty text, so it is found as soon as there is one preset, but not
    // in the empty model checked after the loop.
    for (const auto& [text, found] : std::vector<std::pair<QString, bool>>{{"", true}, {"GLOW", true}, {"hard", false}})
        EXPECT_EQ(model.anyPresetNameContains(text), found) << text.toStdString();
    EXPECT_FALSE(FilterPresetsModel({}).anyPresetNameContains(""));
}

TEST(FilterPresets, TheProxyOrdersByNameOrFavouritesFirstAndFiltersIgnoringCase)
{
    FilterPresetsModel model({filterPreset("Beta", true), filterPreset("Alpha"), filterPreset("Gamma", true),
                              filterPreset("alpine")});
    auto* proxy = model.proxy();
    // The comparison respects case, and lower case letters sort after upper case ones, so "alpine"
    // follows "Gamma".
    EXPECT_EQ(proxyOrder(model), "Alpha, Beta, Gamma, alpine");
    // The property does not switch sorting by name on, which is already in force; it puts the
    // favourites Beta and Gamma in front, with each group still in name order.
    proxy->setProperty("enableSorting", true);
    EXPECT_EQ(proxyOrder(model), "Beta, Gamma, Alpha, alpine");

    QSignalSpy filterChanged(proxy, &ui::preset::FilterPresetModelProxy::uiNameFilterChanged);
    proxy->setUiNameFilter("ALP");
    // Setting the same filter again must not send the signal a second time.
    proxy->setUiNameFilter("ALP");
    EXPECT_EQ(filterChanged.count(), 1);
    EXPECT_EQ(proxyOrder(model), "Alpha, alpine");
    // Starts at a value that neither call may return, so a result that was never written cannot
    // pass for an answer.
    int source = -2;
    // Called by name through the meta object, which works only while the method stays invokable.
    // With the filter "ALP" proxy row 1 is "alpine", row 3 of the source; row 2 does not exist and
    // gives -1.
    ASSERT_TRUE(QMetaObject::invokeMethod(proxy, "sourceIndex", Q_RETURN_ARG(int, source), Q_ARG(int, 1)));
    EXPECT_EQ(source, 3);
    ASSERT_TRUE(QMetaObject::invokeMethod(proxy, "sourceIndex", Q_RETURN_ARG(int, source), Q_ARG(int, 2)));
    EXPECT_EQ(source, -1);
    proxy->setUiNameFilter("");
    EXPECT_EQ(proxy->rowCount(), 4);
}

// A source of numbered rows for the functional proxy.
class Numbers : public QStandardItemModel {
public:
    explicit Numbers(std::initializer_list<int> values)
    {
        // The source model takes ownership of each item.
        for (int v : values)
            appendRow(new QStandardItem(QString::number(v)));
    }
};

TEST(FunctionalProxy, CountFollowsTheRowTestAndEveryRowOrLayoutChange)
{
    Numbers source{1, 2, 3, 4};
    int limit = 2;
    // The limit is captured by reference, so the test can change it under the proxy, which learns
    // of it only through refilter().
    ui::common::FunctionalProxyModel proxy([&limit](const QModelIndex& i) { return i.data().toInt() <= limit; });
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy countChanged(&proxy, &ui::common::FunctionalProxyModel::countChanged);
    proxy.setSourceModel(&source);
    EXPECT_EQ(proxy.property("count").toInt(), 2);

    struct Case {
        const char* what;
        std::function<void()> change;
        int count;
    };
    // Starting from 1 and 2 out of 1 to 4, adding 0 gives 3 and adding 9 is rejected. Raising the
    // limit to 10 changes nothing until the refilter lets all six rows in. Removing source row 0
    // leaves 5.
    const Case cases[] = {
        {"accepted row added", [&] { source.appendRow(new QStandardItem("0")); }, 3},
        {"rejected row added", [&] { source.appendRow(new QStandardItem("9")); }, 3},
        {"re-sort keeping the count", [&] { proxy.sort(0, Qt::DescendingOrder); }, 3},
        {"test widened without refilter", [&] { limit = 10; }, 3},
        {"refilter", [&] { proxy.refilter(); }, 6},
        {"row removed", [&] { source.removeRow(0); }, 5},
        {"reset", [&] { source.clear(); }, 0},
    };
    for (const Case& c : cases) {
        countChanged.clear();
        c.change();
        EXPECT_EQ(proxy.count(), c.count) << c.what;
        // The signal follows row and layout changes of the proxy and not the number itself: the
        // re-sort is announced although the count stays at 3.
        const bool announced = std::string(c.what) != "rejected row added" &&
                               std::string(c.what) != "test widened without refilter";
        EXPECT_EQ(countChanged.count() > 0, announced) << c.what;
    }

    Numbers kept{5, 6};
    // A test that rejects everything empties the proxy only; the source keeps its two rows.
    ui::common::FunctionalProxyModel none([](const QModelIndex&) { return false; });
    none.setSourceModel(&kept);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(kept.rowCount(), 2);
}

} // namespace
