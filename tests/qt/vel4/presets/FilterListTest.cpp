// The dynamic-filter list: the model's rows and notifications, and the
// controller's masks, sort, write-back and lookups over the real database.

#include "FilterListFixture.h"
#include "ModelRecorder.h"

#include <categories/QmlTypes.h>
#include <testsupport/LogCapture.h>
#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace presets_test;
using ui::preset::FilterPresetsModel;
using ui::preset::FiltersDBModel;
using MaskKey = ui::preset::MaskParameters::MaskParameterType;
namespace filter = common::db::filter;

// --- the model alone

filter::Info record(int id, const char* name, QList<int> categories, std::vector<filter::PresetInfo> presets = {},
                    bool favorite = false)
{
    // Fields not set here, such as the last use time, keep their defaults, so a fresh record
    // counts as unused.
    filter::Info info;
    info.id = id;
    info.name = QString::fromUtf8(name);
    info.engineKey = QStringLiteral("Key%1").arg(id);
    // Ids start at 1 and indexes at 0, so record 1 has index 0, the row it lands on when records
    // are added in id order. An id of 0 would wrap round to a huge unsigned index.
    info.index = static_cast<std::uint64_t>(id - 1);
    info.categoryIds = std::move(categories);
    info.presets = std::move(presets);
    info.isFavorite = favorite;
    return info;
}

// The braces fill the fields by position: id, full name, shown name, parameters, favourite,
// default. Id 11 gives "FILTER[x]p11", "p11" and {"v": 11}. The last field is false, so no row
// starts with a default preset.
filter::PresetInfo filterPreset(int id, bool favorite)
{
    return {id, QStringLiteral("FILTER[x]p%1").arg(id), QStringLiteral("p%1").arg(id), {{"v", id}}, favorite, false};
}

// Four rows that differ in what the tests need: row 0 is a favourite in category 3 with two
// favourite presets, row 1 is in categories 3 and 5, row 2 in 5 and row 3 in none.
class FilterListModel : public ::testing::Test {
protected:
    FilterListModel()
    {
        // Members are built before the constructor's body runs, so the tester already watches the
        // model when these rows go in, and the first insertion is checked too.
        model.addFilters({record(1, "One", {3}, {filterPreset(11, true), filterPreset(12, true)}, true),
                          record(2, "Two", {3, 5}), record(3, "Three", {5}), record(4, "Four", {})});
    }
    // Returns a reference into the row, with no range check. It holds no share in the presets
    // model; a test that needs the model after the list is cleared must copy the shared pointer.
    FilterPresetsModel& presetsOf(int row) { return *model.elems()[static_cast<std::size_t>(row)].presetsModel; }
    const ui::preset::FilterInfo& row(int r) const { return model.elems()[static_cast<std::size_t>(r)]; }

    FiltersDBModel model;
    // Fatal mode aborts the run as soon as the model breaks Qt's rules for item models, for
    // instance by changing its row count without notice. The tester must be declared after the
    // model whose address it takes.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Pins the role numbers as well as the names, because the tests below address roles by number.
TEST_F(FilterListModel, RolesGiveEachFieldOfTheRow)
{
    // The order is the numeric order of the roles from 257 on: "categoryIds" at place 2 is 259,
    // "last_use_time" at place 10 is 267 and "filter_id" at place 11 is 268. A role inserted in
    // the middle shifts those after it.
    const QByteArrayList names{"filter_name", "filter_applied", "categoryIds",       "is_favorite",
                               "schema",      "engine_key",     "filter_index",      "filter_presets_model",
                               "filter_basic_info", "filter_icon_url", "last_use_time", "filter_id"};
    // Comparing the sizes first catches a role that the model has and the list lacks, which the
    // loop would miss.
    const QHash<int, QByteArray> roles = model.roleNames();
    ASSERT_EQ(roles.size(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(roles.value(257 + i), names[i]);
    const QModelIndex first = model.index(0, 0);
    EXPECT_EQ(first.data(259).value<QList<int>>(), QList<int>{3});
    EXPECT_EQ(first.data(263).toInt(), 0);
    // The role gives the pointer to the row's own presets model, not to a copy, so changes made
    // through it reach this row.
    EXPECT_EQ(first.data(264).value<FilterPresetsModel*>(), &presetsOf(0));
    EXPECT_EQ(first.data(265).value<filter::BasicInfo>().engineKey, "Key1");
    EXPECT_EQ(first.data(268).toInt(), 1);
    // One past the end both ways: 268 is the last role, and row 4 does not exist among four rows.
    // Both give an invalid QVariant.
    EXPECT_FALSE(first.data(269).isValid());
    EXPECT_FALSE(model.index(4, 0).data(257).isValid());
}

// The cases share one model and build on each other, so their order is part of the test.
TEST_F(FilterListModel, EveryChangeIsAnnouncedForItsRows)
{
    testsupport::QtMessageCapture log;
    struct Case {
        const char* what;
        std::function<void()> change;
        // The expected record of notifications as "changed first-last [roles]". Empty brackets
        // mean that no roles were named, which Qt's views read as a possible change of every role.
        // An empty string means silence.
        std::string log;
    };
    // The keys are rows. After the first map has set row 1, the second names row 1 as applied and
    // row 2 as not, which they already are, so row 0 alone is announced.
    QMap<std::size_t, bool> alreadyApplied{{1, true}};
    QMap<std::size_t, bool> someApplied{{0, true}, {1, true}, {2, false}};
    // A change that alters nothing succeeds silently, as "same categories" does. Copying category
    // 3 to 5 touches row 0, which goes from {3} to {3, 5}; row 1 is at {5, 3} by then and already
    // holds 5. The two appended records make six rows, hence 0-5 for a deleted category, which is
    // announced for the whole list even when no row held it.
    const Case cases[] = {
        {"no records", [&] { model.addFilters({}); }, ""},
        {"records appended", [&] { model.addFilters({record(5, "Five", {}), record(6, "Six", {})}); },
         "inserted 4-5"},
        {"other role", [&] { EXPECT_FALSE(model.setData(model.index(1, 0), true, 260)); }, ""},
        {"same categories", [&] { EXPECT_TRUE(model.setData(model.index(1, 0), QVariantList{3, 5}, 259)); }, ""},
        {"categories reordered",
         [&] { EXPECT_TRUE(model.setData(model.index(1, 0), QVariant::fromValue(QList<int>{5, 3}), 259)); },
         "changed 1-1 [259]"},
        {"categories refused", [&] { EXPECT_FALSE(model.setData(model.index(1, 0), QStringLiteral("x"), 259)); }, ""},
        {"copy of a category", [&] { model.copyCategoryFilters(3, 5); }, "changed 0-0 [259]"},
        {"same last use", [&] { model.setLastUsingTime(2, 0); }, ""},
        {"last use", [&] { model.setLastUsingTime(2, 1700000000); }, "changed 2-2 [267]"},
        {"applied", [&] { model.updateFiltersSelection(alreadyApplied); }, "changed 1-1 [258]"},
        {"applied again", [&] { model.updateFiltersSelection(alreadyApplied); }, ""},
        {"applied and not", [&] { model.updateFiltersSelection(someApplied); }, "changed 0-0 [258]"},
        {"category nobody holds deleted", [&] { model.categoryDeleted(99); }, "changed 0-5 []"},
        {"category deleted", [&] { model.categoryDeleted(3); }, "changed 0-5 []"},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so its log holds that case's notifications and no earlier
        // ones.
        Recorder recorder(model);
        c.change();
        EXPECT_EQ(recorder.log, c.log) << c.what;
    }
    // The capture spans the whole loop. The text "x" given as categories is what cannot be
    // converted.
    EXPECT_TRUE(log.contains(QtWarningMsg, "Can not convert to QList<int>!"));
    // Row 0 got 5 from the copy and row 1 held it from the start; deleting category 3 leaves 5 in
    // both.
    EXPECT_EQ(row(0).categoryIds, (QList<int>{5}));
    EXPECT_EQ(row(1).categoryIds, (QList<int>{5}));
    EXPECT_TRUE(row(0).isApplied && row(1).isApplied && !row(2).isApplied);

    // With no rows there is no valid range to announce, since the last row would be -1, so both
    // calls must stay silent.
    FiltersDBModel empty;
    Recorder recorder(empty);
    empty.categoryDeleted(3);
    empty.clear();
    EXPECT_EQ(recorder.log, "");
}

// The link between the stars is one-sided: starring a preset stars its filter, and unstarring the
// filter unstars its presets. Starring the filter leaves the presets alone, and unstarring the
// last starred preset leaves the filter starred.
TEST_F(FilterListModel, PresetsStarTheirFilterAndAnUnstarredFilterUnstarsItsPresets)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string log;
        // The three flags expected after the case: the star of the filter in row 0, then those of
        // its first and second preset.
        bool filter;
        bool first;
        bool second;
    };
    // Unstarring this filter with two presets gives three notifications, also the second time,
    // when both presets are unstarred already. Moving the default gives two. The cases run in
    // order: "preset starred" finds the filter unstarred, which shows that the preset's star sets
    // the filter's.
    const Case cases[] = {
        {"filter unstarred", [&] { model.toggleFavorite(0); }, "changed 0-0 []; changed 0-0 []; changed 0-0 []", false,
         false, false},
        {"filter starred", [&] { model.toggleFavorite(0); }, "changed 0-0 []", true, false, false},
        {"filter unstarred again", [&] { model.toggleFavorite(0); }, "changed 0-0 []; changed 0-0 []; changed 0-0 []",
         false, false, false},
        {"preset starred", [&] { presetsOf(0).setData(presetsOf(0).index(1, 0), true, FilterPresetsModel::IsFavoriteRole); },
         "changed 0-0 []", true, false, true},
        {"preset unstarred", [&] { presetsOf(0).setData(presetsOf(0).index(1, 0), false, FilterPresetsModel::IsFavoriteRole); },
         "changed 0-0 []", true, false, false},
        {"default preset", [&] { presetsOf(0).setData(presetsOf(0).index(1, 0), true, FilterPresetsModel::IsDefaultRole); },
         "changed 0-0 []; changed 0-0 []", true, false, false},
    };
    for (const Case& c : cases) {
        Recorder recorder(model);
        c.change();
        EXPECT_EQ(recorder.log, c.log) << c.what;
        EXPECT_EQ(row(0).isFavorite, c.filter) << c.what;
        // Read from the row's own record and not from the presets model, which proves that a
        // change made in the presets model was carried back into the list.
        EXPECT_EQ(row(0).presets[0].isFavorite, c.first) << c.what;
        EXPECT_EQ(row(0).presets[1].isFavorite, c.second) << c.what;
    }
    // Making the second preset the default must leave the first one without the mark.
    EXPECT_TRUE(row(0).presets[1].isDefault);
    EXPECT_FALSE(row(0).presets[0].isDefault);

    // A presets model that outlived its list changes no row.
    const std::shared_ptr<FilterPresetsModel> kept = row(0).presetsModel;
    // Clearing drops the rows, but the shared pointer above keeps this presets model alive, so it
    // can still be called without a row to write to.
    model.clear();
    testsupport::QtMessageCapture log;
    kept->clearFavorites();
    kept->setData(kept->index(0, 0), true, FilterPresetsModel::IsFavoriteRole);
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Uknown data model"));
    EXPECT_EQ(model.rowCount(), 0);
}

// --- the controller over the database

class FilterList : public FilterListFixture {
protected:
    // The base must go first: makeFilters needs the plugin, the settings and the categories it
    // sets up. It returns after the first load, so each test starts with three rows.
    void SetUp() override
    {
        FilterListFixture::SetUp();
        filters = makeFilters();
    }
    // Reads the proxy and not the model, so the result is what the masks let through, in sorted
    // order.
    QStringList shown()
    {
        QStringList names;
        const auto& proxy = filters->proxy();
        for (int row = 0; row < proxy.rowCount(); ++row)
            names << proxy.index(row, 0).data(FiltersDBModel::NameRole).toString();
        return names;
    }
    // The names of the filter's categories in the database, in name order.
    QString storedCategories(const QString& engineKey)
    {
        // The inner query sorts the names before group_concat joins them, so Sky gives
        // "Essentials,Portrait". With no links the result is NULL, which reads as an empty string.
        // The key goes into the SQL unescaped, so it must hold no quote.
        return stored(QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT c.name FROM Categories c "
                                     "JOIN CategoriesDynamicFilters l ON l.categoryId = c.id JOIN DynamicFilters f "
                                     "ON f.id = l.dynamicFilterId WHERE f.applicationId = 4 AND f.engineKey = '%1' "
                                     "ORDER BY c.name)")
                          .arg(engineKey))
            .toString();
    }
    // A column of a preset of Sky.
    QVariant storedPreset(const QString& name, const char* column)
    {
        // The id is given by the database, so it is looked up through the loaded list; call this
        // while the list holds SkyGlow.
        return stored(QStringLiteral("SELECT %1 FROM FilterParameters WHERE name = '%2' AND dynamicFilterId = %3")
                          .arg(column, name)
                          .arg(filterId("SkyGlow")));
    }
    // Finds the row by key on each call, so no test depends on the model's row order. Do not keep
    // the reference over a reload, which empties the list.
    FilterPresetsModel& presetsOf(const QString& engineKey)
    {
        return *filters->model().elems().at(rowOf(engineKey)).presetsModel;
    }

    // As a member it exists before SetUp runs, so it also holds the messages of the first load.
    testsupport::QtMessageCapture log;
};

// Masks stay in force from one case to the next, so each expected list follows from all the masks
// set before it.
TEST_F(FilterList, TheMasksNarrowAndOrderTheList)
{
    // The first start's current category is the database's first one.
    EXPECT_EQ(categories->currentCategoryId(), idOf("Essentials"));
    EXPECT_EQ(shown(), QStringList{"Sky"});
    EXPECT_TRUE(filters->isMaskApplied(MaskKey::CATEGORY));

    // Created after the first load, so it records just the settings that the cases below write.
    QSignalSpy written(&settings, &ui::settings::Settings::valueChanged);
    struct Case {
        MaskKey key;
        QVariant value;
        // The expected return value: whether the mask changed, not whether the list did. Switching
        // RECENTLY_USED off during the search for "a" returns true although the same two rows
        // stay.
        bool changed;
        QStringList shown;
    };
    // A search text overrides the other masks: with Landscape and RECENTLY_USED on, "SKY" still
    // finds Sky, which is in neither. It ignores case and looks at preset names too, so "dUsK"
    // finds Alpha by its preset "Dusk". Clearing the text brings Landscape back, hence Alpha
    // alone. The order Alpha, Sky, beta fits a case-sensitive sort by name, with capitals before
    // small letters.
    const Case cases[] = {
        {MaskKey::CATEGORY, QVariant(), true, {"Alpha", "Sky", "beta"}},
        {MaskKey::CATEGORY, QVariant(), false, {"Alpha", "Sky", "beta"}},
        {MaskKey::FAVORITE, true, true, {"beta"}},
        {MaskKey::FAVORITE, true, false, {"beta"}},
        {MaskKey::FAVORITE, false, true, {"Alpha", "Sky", "beta"}},
        {MaskKey::RECENTLY_USED, true, true, {"Alpha", "beta"}},
        {MaskKey::CATEGORY, idOf("Landscape"), true, {"Alpha"}},
        {MaskKey::SEARCH_TEXT, QStringLiteral("SKY"), true, {"Sky"}},
        {MaskKey::SEARCH_TEXT, QStringLiteral("dUsK"), true, {"Alpha"}},
        {MaskKey::SEARCH_TEXT, QStringLiteral("a"), true, {"Alpha", "beta"}},
        {MaskKey::RECENTLY_USED, false, true, {"Alpha", "beta"}},
        {MaskKey::SEARCH_TEXT, QString(), true, {"Alpha"}},
        {MaskKey::CATEGORY, idOf("Portrait"), true, {"Sky"}},
        {MaskKey::CATEGORY, QVariant(), true, {"Alpha", "Sky", "beta"}},
        {MaskKey(7), true, false, {"Alpha", "Sky", "beta"}},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture lines;
        EXPECT_EQ(filters->applyMaskFiltering(c.key, c.value), c.changed)
            << int(c.key) << " " << c.value.toString().toStdString();
        EXPECT_EQ(shown(), c.shown) << int(c.key) << " " << c.value.toString().toStdString();
        // Compared both ways: the unknown key 7 must be warned about, and no valid key may be.
        EXPECT_EQ(lines.contains(spdlog::level::warn, "Wrong Mask Key passed: 7"), int(c.key) == 7);
    }
    // Only the two flags are kept, each when it changed.
    QStringList keys;
    // The first argument of the signal is the settings key; the part after its last slash is kept.
    for (const QList<QVariant>& change : written)
        keys << change.front().toString().section('/', -1);
    // FAVORITE is given three times but written twice, because the repeated true changes nothing.
    // Categories and search texts leave no entry.
    EXPECT_EQ(keys, (QStringList{"FilterFavoriteMaskApplied", "FilterFavoriteMaskApplied",
                                 "FilterRecentlyUsedMaskApplied", "FilterRecentlyUsedMaskApplied"}));

    struct Applied {
        MaskKey key;
        QVariant value;
        bool applied;
    };
    // Whether a mask counts as applied depends on its value: one space is already a search text,
    // while a category must be a number, so "x" does not count. An unknown key is not applied
    // whatever its value.
    const Applied applied[] = {
        {MaskKey::SEARCH_TEXT, QString(), false}, {MaskKey::SEARCH_TEXT, QStringLiteral(" "), true},
        {MaskKey::CATEGORY, 3, true},             {MaskKey::CATEGORY, QStringLiteral("x"), false},
        {MaskKey::FAVORITE, true, true},          {MaskKey(9), true, false},
    };
    for (const Applied& a : applied) {
        filters->applyMaskFiltering(a.key, a.value);
        EXPECT_EQ(filters->isMaskApplied(a.key), a.applied) << int(a.key) << " " << a.value.toString().toStdString();
    }
}

TEST_F(FilterList, TheListFollowsTheCurrentCategoryAndTheFlagsOutliveARestart)
{
    // No mask is set by hand here: the list has to follow the categories controller by itself,
    // also when categories are switched off and on again.
    categories->setCurrentCategoryId(idOf("Landscape"));
    EXPECT_EQ(shown(), QStringList{"Alpha"});
    categories->setCategoriesEnabled(false);
    EXPECT_EQ(shown(), (QStringList{"Alpha", "Sky", "beta"}));
    categories->setCategoriesEnabled(true);
    filters->applyMaskFiltering(MaskKey::RECENTLY_USED, true);
    filters->applyMaskFiltering(MaskKey::SEARCH_TEXT, QStringLiteral("Sky"));

    // The new controller is built and loaded before the assignment releases the old one. Both use
    // the same settings and the same categories controller, which is what carries state over.
    filters = makeFilters();
    EXPECT_FALSE(filters->isMaskApplied(MaskKey::FAVORITE));
    EXPECT_TRUE(filters->isMaskApplied(MaskKey::RECENTLY_USED));
    EXPECT_FALSE(filters->isMaskApplied(MaskKey::SEARCH_TEXT));
    // Alpha passes both the restored flag and the current category Landscape. beta was used too
    // but has no category.
    EXPECT_EQ(shown(), QStringList{"Alpha"});
}

// Each change is made through the controllers and checked in the database, apart from "applied",
// which is checked in the model. The cases depend on their order.
TEST_F(FilterList, EveryChangeOfARowReachesTheDatabase)
{
    const int mineId = mine;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> check;
    };
    // makeFavorite toggles: the first call stars Sky, and the later one unstars it and takes the
    // star that Strong got in between.
    const Case cases[] = {
        {"filter starred", [&] { filters->makeFavorite(rowOf("SkyGlow")); },
         [&] { EXPECT_EQ(stored("SELECT isFavorite FROM DynamicFilters WHERE engineKey = 'SkyGlow'"), 1); }},
        {"preset starred",
         [&] { presetsOf("SkyGlow").setData(presetsOf("SkyGlow").index(1, 0), true, FilterPresetsModel::IsFavoriteRole); },
         [&] { EXPECT_EQ(storedPreset("Strong", "isFavorite"), 1); }},
        {"default preset",
         [&] { presetsOf("SkyGlow").setData(presetsOf("SkyGlow").index(1, 0), true, FilterPresetsModel::IsDefaultRole); },
         [&] {
             EXPECT_EQ(storedPreset("Strong", "isDefault"), 1);
             // The fixture made Soft the default, so the old mark must be removed in the database
             // as well.
             EXPECT_EQ(storedPreset("Soft", "isDefault"), 0);
         }},
        {"filter unstarred with its presets", [&] { filters->makeFavorite(rowOf("SkyGlow")); },
         [&] {
             EXPECT_EQ(stored("SELECT isFavorite FROM DynamicFilters WHERE engineKey = 'SkyGlow'"), 0);
             EXPECT_EQ(storedPreset("Strong", "isFavorite"), 0);
         }},
        {"used now", [&] { filters->setLastUsingTime(rowOf("BetaGrain")); },
         [&] {
             // Stored in seconds since the epoch, 50 before the call. The five seconds leave room
             // for a slow run.
             const qint64 used = stored("SELECT lastUseTime FROM DynamicFilters WHERE engineKey = 'BetaGrain'").toLongLong();
             EXPECT_LE(std::abs(used - QDateTime::currentSecsSinceEpoch()), 5);
         }},
        {"applied", [&] {
             // The key is a row of the model, not a filter id and not a row of the proxy.
             QMap<std::size_t, bool> selection{{static_cast<std::size_t>(rowOf("AlphaTone")), true}};
             filters->updateFiltersSelection(selection);
         },
         [&] { EXPECT_TRUE(filters->model().elems().at(rowOf("AlphaTone")).isApplied); }},
        {"categories chosen in the list",
         [&] {
             auto& proxy = filters->proxy();
             // beta has no category, so it is hidden until the category mask is lifted. Then it is
             // the third row of the proxy, at index 2.
             filters->applyMaskFiltering(MaskKey::CATEGORY, QVariant());
             const QModelIndex beta = proxy.index(2, 0);
             // A failing ASSERT leaves just this lambda; the loop still goes on to the case's
             // check.
             ASSERT_EQ(beta.data(FiltersDBModel::EngineKeyRole), "BetaGrain");
             // Written through the proxy's index, so this also covers the way from a shown row
             // back to its row in the model.
             EXPECT_TRUE(proxy.setData(beta, QVariantList{mineId, idOf("Portrait")}, FiltersDBModel::CategoryIdsRole));
         },
         [&] { EXPECT_EQ(storedCategories("BetaGrain"), "Mine,Portrait"); }},
        {"a category copied", [&] { categories->copyCategoriesInfo(idOf("Portrait"), mineId); },
         [&] {
             // Sky is in Portrait, so it gains Mine and keeps its other categories; Alpha is not
             // in Portrait and stays as it was.
             EXPECT_EQ(storedCategories("SkyGlow"), "Essentials,Mine,Portrait");
             EXPECT_EQ(storedCategories("AlphaTone"), "Landscape");
         }},
    };
    for (const Case& c : cases) {
        // Adds the case's name to failures inside the two lambdas, whose own messages do not give
        // it.
        SCOPED_TRACE(c.what);
        c.change();
        c.check();
    }
    EXPECT_FALSE(log.contains(QtWarningMsg, "Failed to execute"));
}

TEST_F(FilterList, ADeletedCategoryIsWrittenForEveryRow)
{
    // Every write of a filter row leaves its id here.
    {
        dbtest::Peek peek(userFile());
        ASSERT_TRUE(peek.exec("CREATE TABLE Written (filterId INTEGER)"));
        // The fixture puts none of the three filters in Mine, so their values would not show
        // whether a row was written. The trigger does: it fires for each updated row, even when
        // the new values equal the old.
        ASSERT_TRUE(peek.exec("CREATE TRIGGER LogWrite AFTER UPDATE ON DynamicFilters BEGIN "
                              "INSERT INTO Written VALUES (NEW.id); END"));
    }
    categories->deleteCategory(mine);
    // The deletion waits for this answer; the row is gone from the categories model once it is
    // confirmed.
    testsupport::answerPopup(ui::velControls::PopupContent::DEFAULT_OK_BUTTON);
    ASSERT_FALSE(categories->model()->rowOf(mine));
    // DISTINCT because a row may be written more than once. The expected ids stand in the order in
    // which the fixture inserts the filters, which is ascending.
    EXPECT_EQ(stored("SELECT group_concat(filterId, ',') FROM (SELECT DISTINCT filterId FROM Written ORDER BY filterId)")
                  .toString(),
              QStringLiteral("%1,%2,%3").arg(filterId("SkyGlow")).arg(filterId("AlphaTone")).arg(filterId("BetaGrain")));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM CategoriesDynamicFilters WHERE categoryId = " + QString::number(mine)), 0);
}

TEST_F(FilterList, ASecondReloadBeforeTheAnswerListsEveryFilterOnce)
{
    int done = 0;
    filters->reloadModel([&done] { ++done; });
    filters->reloadModel([&done] { ++done; });
    // A reload empties the list at once and the rows come later, so two pending answers could each
    // add their three.
    EXPECT_EQ(filters->filtersCount(), 0);
    ASSERT_TRUE(dbtest::waitUntil([&] { return done == 2; }));
    // Lets anything still queued arrive before counting, so that a late duplicate would show up as
    // more than three rows.
    QCoreApplication::processEvents();
    ASSERT_EQ(filters->filtersCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(filters->model().index(row, 0).data(FiltersDBModel::IndexRole).toInt(), row);
}

TEST_F(FilterList, AFailingDatabaseSaysSoAndKeepsWhatTheListShows)
{
    {
        dbtest::Peek peek(userFile());
        // With the table renamed, each statement that names DynamicFilters fails, while the
        // connection itself stays open.
        ASSERT_TRUE(peek.exec("ALTER TABLE DynamicFilters RENAME TO Gone"));
    }
    filters->makeFavorite(rowOf("AlphaTone"));
    settle();
    EXPECT_EQ(testsupport::shownPopup() ? testsupport::shownPopup()->title() : QString(), "Database error");
    // Without this the wait after the reload would end at once on the popup of the failed write.
    testsupport::closeAllPopups();
    // The star was set in the list first and is not taken back when the write fails.
    EXPECT_TRUE(filters->model().elems().at(rowOf("AlphaTone")).isFavorite);

    bool done = false;
    filters->reloadModel([&done] { done = true; });
    ASSERT_TRUE(dbtest::waitUntil([] { return testsupport::shownPopup() != nullptr; }));
    EXPECT_EQ(testsupport::shownPopup()->title(), "Database error");
    // A failed load does not run the callback. The reload has already emptied the list, so it
    // stays at zero rows.
    EXPECT_FALSE(done);
    EXPECT_EQ(filters->filtersCount(), 0);
}

TEST_F(FilterList, FiltersAreFoundByRowEngineKeyPresetAndId)
{
    struct KeyCase {
        const char* presetName;
        const char* engineKey;
    };
    // The engine key is the text between "FILTER[" and the first closing bracket, so
    // "FILTER[AlphaTone]x]y" gives AlphaTone. A missing prefix, a missing bracket, an empty key
    // and an unknown key each give an empty record.
    const KeyCase keys[] = {
        {"FILTER[SkyGlow]Soft", "SkyGlow"}, {"FILTER[AlphaTone]x]y", "AlphaTone"}, {"FILTER[]Soft", ""},
        {"Soft", ""},                       {"FILTER[SkyGlow", ""},                 {"FILTER[Unknown]Soft", ""},
    };
    for (const KeyCase& k : keys) {
        const filter::BasicInfo info = filters->basicInfoByEngineKey(k.presetName);
        EXPECT_EQ(info.engineKey, k.engineKey) << k.presetName;
        // An empty expected key stands for "not found", where the whole record must equal a
        // default one.
        if (*k.engineKey == '\0') {
            EXPECT_EQ(info, filter::BasicInfo{}) << k.presetName;
            EXPECT_EQ(info.id, 0);
        }
    }
    // value() throws when the filter is missing, which fails the test here rather than in the
    // checks below.
    const filter::BasicInfo sky = filters->findBasicInfo("SkyGlow").value();
    EXPECT_EQ(sky.name, "Sky");
    EXPECT_EQ(sky.scheme.value("iconUrl").toString(), "qrc:/icons/sky.svg");
    EXPECT_EQ(filters->basicInfoAt(rowOf("SkyGlow")).engineKey, "SkyGlow");
    EXPECT_FALSE(filters->findBasicInfo("Unknown"));
    // The rows on either side of the valid range 0 to 2 give an empty record.
    for (int outside : {-1, 3})
        EXPECT_EQ(filters->basicInfoAt(outside).engineKey, "") << outside;

    // The name returned is that of the filter's default preset. Alpha has the preset Dusk, but it
    // is not marked as default, so the result is empty, as it is for a filter without presets and
    // for an unknown id.
    EXPECT_EQ(filters->filterNameById(filterId("SkyGlow")), "FILTER[SkyGlow]Soft");
    EXPECT_EQ(filters->filterNameById(filterId("AlphaTone")), "");
    EXPECT_EQ(filters->filterNameById(filterId("BetaGrain")), "");
    EXPECT_EQ(filters->filterNameById(9999), "");

    // The preset is found by its full name within the given filter. When either is unknown the
    // result is a null JSON value, not an empty object.
    EXPECT_EQ(filters->presetParameters("SkyGlow", "FILTER[SkyGlow]Strong"), (nlohmann::json{{"Glow", 80}}));
    EXPECT_TRUE(filters->presetParameters("SkyGlow", "FILTER[SkyGlow]None").is_null());
    EXPECT_TRUE(filters->presetParameters("Unknown", "FILTER[Unknown]Soft").is_null());
}

TEST_F(FilterList, QmlCreatesTheTypesAndPassesTheMaskKeys)
{
    // The types must be registered before the component compiles its imports below.
    ui::categories::registerQmlTypes();
    ui::preset::registerMaskParameterType();
    QQmlEngine engine;
    filters->registerInQml(&engine, QStringLiteral("FiltersDB"));
    // The context does not take ownership. The engine is local and goes before TearDown releases
    // the controllers it refers to.
    engine.rootContext()->setContextProperty(QStringLiteral("CategoriesController"), categories.get());
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml 2.15
        import AvailableCustomCategoriesModel 1.0
        import ProxySortingModelForCategoriesInSettings 1.0
        import CategoryType 1.0
        import CategoriesModelRoles 1.0
        import MaskParameterType 1.0
        QtObject {
            property QtObject targets: AvailableCustomCategoriesModel {
                sourceModel: CategoriesController.model
                filterString: "mi"
            }
            property QtObject settingsList: ProxySortingModelForCategoriesInSettings { isPersonal: false }
            property int custom: CategoryType.Custom
            property int idRole: CategoriesModelRoles.IdRole
            property bool searched: FiltersDBController.applyMaskFiltering(MaskParameterType.SEARCH_TEXT, "sky")
            property int shown: FiltersDBProxyModelByNameAndCategory.count
            property int rows: FiltersDBModel.rowCount()
        }
    )",
                      QUrl());
    // Declared after the engine and the component, so the object is destroyed before them.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(object->property("custom").toInt(), 1);
    EXPECT_EQ(object->property("idRole").toInt(), 257);
    EXPECT_TRUE(object->property("searched").toBool());
    // The search for "sky" leaves one row in the proxy, while the model behind it still has three.
    EXPECT_EQ(object->property("shown").toInt(), 1);
    EXPECT_EQ(object->property("rows").toInt(), 3);
    // The filter string "mi" matches Mine alone.
    EXPECT_EQ(object->property("targets").value<QAbstractItemModel*>()->rowCount(), 1);

    QQmlComponent uncreatable(&engine);
    uncreatable.setData("import CategoriesModel 1.0\nCategoriesModel {}", QUrl());
    // The error comes from compiling the text; create() is not needed to get it.
    EXPECT_TRUE(uncreatable.errorString().contains("Can not create CategoriesModel in QML"))
        << uncreatable.errorString().toStdString();
}

} // namespace
