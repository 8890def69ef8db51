// Two applications of the suite on one database file: what the categories
// and the filter list of one store, a second program reads when it opens
// the file, and the other way round.

#include "FilterListFixture.h"

#include <common/TextInputPopup.h>
#include <testsupport/RunProgram.h>

#include <QJSEngine>
#include <gtest/gtest.h>

namespace {

using namespace presets_test;
using testsupport::answerPopup;
using ui::categories::Model;
using ui::preset::FilterPresetsModel;
using ui::velControls::PopupContent;

class SecondProcess : public FilterListFixture {
protected:
    void SetUp() override
    {
        // The base has to be set up first, since the filter list is made from what it prepares.
        FilterListFixture::SetUp();
        filters = makeFilters();
    }
    // What the second application reads.
    std::string probe(std::vector<std::string> arguments = {})
    {
        // Lets this application's pending work finish before another process opens the same file.
        settle();
        // The fixed arguments go in front of the caller's: {"create", "From elsewhere"} arrives
        // after the two folders and the "4".
        arguments.insert(arguments.begin(), {dbFolder().string(), installFolder().string(), "4"});
        const testsupport::RunResult result = testsupport::runProgram(FILTER_DB_PROBE_PATH, arguments, root.path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    }
    // Takes an id and looks its row up anew on each call, because creating or deleting categories
    // can shift rows. An id without a row makes value() throw.
    QModelIndex categoryRow(int id) { return categories->model()->index(categories->model()->rowOf(id).value(), 0); }
    void answerTextPopup(const QString& text, bool checked)
    {
        auto* popup = qobject_cast<ui::common::TextInputPopup*>(testsupport::shownPopup());
        ASSERT_NE(popup, nullptr);
        popup->setInputText(text);
        popup->setCheckBoxValue(checked);
        answerPopup(PopupContent::DEFAULT_OK_BUTTON);
    }
};

TEST_F(SecondProcess, WhatOneApplicationChangesTheNextOneReads)
{
    // Pins the starting state, so each difference in the second listing can be traced to a step in
    // between.
    EXPECT_EQ(probe(), "category Essentials favorite=0 hidden=0\n"
                       "category Portrait favorite=0 hidden=0\n"
                       "category Landscape favorite=0 hidden=0\n"
                       "category Mine favorite=0 hidden=0\n"
                       "filter SkyGlow favorite=0 used=0 categories=Essentials,Portrait presets=Soft:01,Strong:00\n"
                       "filter AlphaTone favorite=0 used=1 categories=Landscape presets=Dusk:00\n"
                       "filter BetaGrain favorite=1 used=1 categories= presets=\n");

    categories->renameCategoryPopup(idOf("Portrait"));
    answerTextPopup(QStringLiteral("People"), false);
    categories->model()->setData(categoryRow(idOf("Essentials")), true, Model::IsFavoriteRole);
    // Hides the categories that exist now. "Night" is created afterwards and therefore reads
    // hidden=0 below.
    categories->setAllCategoriesVisible(false, false);
    QJSEngine js;
    // The callback does nothing, but it belongs to `js`, so the engine stays alive until the popup
    // has been answered.
    categories->createCategoryPopup(js.evaluate("(function (id) {})"));
    answerTextPopup(QStringLiteral("Night"), true);
    // Gives "Night" the filters of "Essentials", which is why SkyGlow lists both at the end.
    categories->copyCategoriesInfo(idOf("Essentials"), idOf("Night"));
    categories->deleteCategory(mine);
    answerPopup(PopupContent::DEFAULT_OK_BUTTON);

    const int sky = rowOf("SkyGlow");
    FilterPresetsModel& skyPresets = *filters->model().elems().at(sky).presetsModel;
    skyPresets.setData(skyPresets.index(1, 0), true, FilterPresetsModel::IsFavoriteRole);
    // Row 1 is "Strong". The digits after a preset are favorite and default, so it goes from 00 to
    // 11 while "Soft" drops from 01 to 00: a filter keeps one default. The favorite preset also
    // makes SkyGlow itself a favorite.
    skyPresets.setData(skyPresets.index(1, 0), true, FilterPresetsModel::IsDefaultRole);
    filters->setLastUsingTime(sky);
    // Works as a toggle here: BetaGrain started as a favorite and ends as favorite=0.
    filters->makeFavorite(rowOf("BetaGrain"));

    EXPECT_EQ(probe(), "category Essentials favorite=1 hidden=1\n"
                       "category People favorite=0 hidden=1\n"
                       "category Landscape favorite=0 hidden=1\n"
                       "category Night favorite=1 hidden=0\n"
                       "filter SkyGlow favorite=1 used=1 categories=Essentials,Night,People presets=Soft:00,Strong:11\n"
                       "filter AlphaTone favorite=0 used=1 categories=Landscape presets=Dusk:00\n"
                       "filter BetaGrain favorite=0 used=1 categories= presets=\n");
}

TEST_F(SecondProcess, TheSettingsWindowsChangesAreSeenOnlyOnceKept)
{
    categories->beginTransaction();
    categories->model()->setData(categoryRow(mine), QStringLiteral("Renamed"), Model::NameRole);
    // The rename is held back by the open transaction, so the other process still reads the old
    // name. The space after the name keeps a longer name from matching.
    EXPECT_NE(probe().find("category Mine "), std::string::npos);
    categories->endTransaction(true);
    EXPECT_NE(probe().find("category Renamed "), std::string::npos);

    // And what the second one adds, the first one finds at its next load.
    EXPECT_NE(probe({"create", "From elsewhere"}).find("category From elsewhere "), std::string::npos);
    // The other process wrote to the file directly; this application's model shows the new
    // category after loading again.
    categories->reloadModel();
    ASSERT_TRUE(dbtest::waitUntil([&] { return categories->isLoaded(); }));
    EXPECT_TRUE(categories->model()->isCustomCategory(idOf("From elsewhere")));
}

} // namespace
