// The history section follows the real edit history; a click on a row goes
// back to it, except on the first row where the panel blocks it.

#include "LeftPanelFixture.h"

#include "categories/IController.h"

#include "preset/PresetsController.h"

#include <testsupport/Popups.h>

#include <QAbstractItemModel>
#include <QRegularExpression>
#include <QTest>

namespace leftpanel_test {
namespace {

// An application and whether its panel refuses to go back to the history's first row, the loaded
// image.
struct HistoryCase {
    Type type;
    const char* name;
    bool firstRowBlocked;
};

class HistoryTest : public LeftPanelFixture, public testing::WithParamInterface<HistoryCase> {
protected:
    HistoryTest() : LeftPanelFixture(GetParam().type) {}
};

// Builds a history of at least three rows, compares the rows' texts with the model, then moves
// through them by clicking.
TEST_P(HistoryTest, RowsFollowTheHistoryAndTheFirstIsBlockedWhereThePanelSaysSo)
{
    ASSERT_NE(showPanel(), nullptr);
    open(photo("600x400"));
    QObject* history = contextObject("HistoryCommandController");
    auto* rows = qobject_cast<QAbstractItemModel*>(contextObject("HistoryCommandControllerModel"));
    auto* presets = qobject_cast<ui::preset::PresetsController*>(contextObject("PresetsController"));
    auto* model = qobject_cast<QAbstractItemModel*>(contextObject("PresetsModel"));
    // The casts give null for an absent object or one of another type, so this one check covers
    // them all before use.
    ASSERT_TRUE(history && rows && presets && model);
    // Two steps, so that there is a row to go back to and one before it.
    for (int row = 0; row < 2; ++row) {
        const uint before = history->property("currentIndex").toUInt();
        presets->applyPreset(model->index(row, 0).data(model->roleNames().key("preset_name")).toString());
        // Applying a preset may bring up a popup that holds the change back. It is answered inside
        // the polling, because it can appear at any moment of the wait.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (testsupport::shownPopup())
                testsupport::answerPopup(0);
            return history->property("currentIndex").toUInt() != before;
        }));
    }
    click(inPanel(QStringLiteral("historySectionSwitch")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sectionOpen(QStringLiteral("historySectionSwitch")); }));
    ASSERT_TRUE(settled());
    QQuickItem* list = inPanel(QStringLiteral("historyList"));
    // The list view takes up the model's rows in its own time; equal counts mean that the rows can
    // be looked up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == rows->rowCount(); }));
    // The image is row 0 and each preset added at least one step, so the current row is 2 or
    // later.
    const uint last = history->property("currentIndex").toUInt();
    ASSERT_GE(last, 2u);

    // The loaded image's row by its text alone, the others under their category.
    const auto shown = [&](int row) {
        // A row that was not found gives a text no row has, so the comparison fails with a
        // readable message and no null pointer is followed.
        QQuickItem* item = inPanel(QStringLiteral("historyRow%1").arg(row));
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    };
    const auto role = [&](int row, const char* name) {
        return rows->index(row, 0).data(rows->roleNames().key(name)).toString();
    };
    // The first row's category is an internal marker, so it must not appear in the row's text.
    ASSERT_EQ(role(0, "cmd_category"), QStringLiteral("ORIGINAL_IMAGE_CATEGORY"));
    EXPECT_EQ(shown(0), QStringLiteral("Original Image"));
    for (int row = 1; row <= 2; ++row) {
        ASSERT_FALSE(role(row, "cmd_category").isEmpty()) << row;
        // A category "Preset" with the name "Warm" must read "Preset: Warm".
        EXPECT_EQ(shown(row), role(row, "cmd_category") + QStringLiteral(": ") + role(row, "cmd_name")) << row;
    }

    // Row 1 is made current first, so a refused click on row 0 can be recognised by the index
    // staying at 1.
    click(inPanel(QStringLiteral("historyRow1")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return history->property("currentIndex").toUInt() == 1; }));
    click(inPanel(QStringLiteral("historyRow0")));
    if (GetParam().firstRowBlocked) {
        EXPECT_EQ(history->property("currentIndex").toUInt(), 1u);
    } else {
        EXPECT_TRUE(QTest::qWaitFor([&] { return history->property("currentIndex").toUInt() == 0; }));
    }
    // Going back does not discard the later steps: the last row is still there to be clicked and
    // becomes current again.
    click(inPanel(QStringLiteral("historyRow%1").arg(last)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return history->property("currentIndex").toUInt() == last; }));
}

INSTANTIATE_TEST_SUITE_P(Applications, HistoryTest,
                         testing::Values(HistoryCase{Type::ColorLumo, "ColorLumo", false},
                                         HistoryCase{Type::DuvuroLumo, "DuvuroLumo", true}),
                         [](const testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace leftpanel_test

namespace leftpanel_test {
namespace {

// What a filter's row offers in one application. The table below fills these fields by position,
// so their order must not change without it.
struct FiltersCase {
    Type type;
    const char* name;
    // Which controls are visible in the row. The star on a filter's preset is looked at just where
    // the presets can be unfolded.
    bool icon, star, presets, presetStar, add;
    // A click on the name stacks the filter (unique-filter mode).
    bool nameStacks;
};

// Runs the same steps for each application and skips those for controls its rows do not show.
class FiltersListTest : public LeftPanelFixture, public testing::WithParamInterface<FiltersCase> {
protected:
    FiltersListTest() : LeftPanelFixture(GetParam().type) {}

    // Searches below one row, since the other rows have parts of the same names.
    QQuickItem* in(QQuickItem* row, const char* name) const { return testsupport::findItem(row, QString::fromLatin1(name)); }
    bool checked(QQuickItem* item) const { return item->property("checked").toBool(); }
};

// Picks one filter from the model, finds its row through the panel's search, and then checks each
// control against the model in both directions.
TEST_P(FiltersListTest, RowsShowWhatThePanelAsksAndTheirStarsFollowTheStoredFlag)
{
    ASSERT_NE(showPanel(), nullptr);
    auto* filters = qobject_cast<QAbstractItemModel*>(contextObject("FiltersDBModel"));
    ASSERT_NE(filters, nullptr);
    const QHash<int, QByteArray> roles = filters->roleNames();
    // A filter with presets of its own.
    int row = 0;
    // The first filter that has presets is taken for both applications, so the part that unfolds
    // them has something to show.
    for (; row < filters->rowCount(); ++row) {
        auto* own = filters->index(row, 0).data(roles.key("filter_presets_model")).value<QAbstractItemModel*>();
        if (own && own->rowCount() > 0)
            break;
    }
    // The loop runs to the end when no filter has presets; the row would then be out of range.
    ASSERT_LT(row, filters->rowCount());
    // Reads the model again on each call, so the checks below see the flag as it is then and not a
    // copy.
    const auto at = [&](const char* role) { return filters->index(row, 0).data(roles.key(role)); };
    const QString name = at("filter_name").toString();
    auto* ownPresets = at("filter_presets_model").value<QAbstractItemModel*>();

    // Searching for the filter's own name brings its row within reach wherever it stands in the
    // full list.
    click(testsupport::findItem(inPanel(QStringLiteral("searchField")), QStringLiteral("nameInput")));
    type(name.toLower());
    QTest::keyClick(window(), Qt::Key_Return);
    QQuickItem* filterRow = nullptr;
    // The row's object name is the filter's name without anything but letters, digits and
    // underscores: "Warm Tone+ 2" becomes "filterWarmTone2". The copy is needed because remove()
    // changes the string it is called on.
    const QString rowName = QStringLiteral("filter") + QString(name).remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")));
    // The condition also stores the row it finds, for use by everything below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (filterRow = inPanel(rowName)) != nullptr; })) << rowName.toStdString();
    // The search hides the categories: an open section above that still
    // shows something grows into their room and slides the header down.
    if (!sectionOpen(QStringLiteral("filtersSectionSwitch")))
        clickHeader(QStringLiteral("filtersSectionSwitch"));
    // The section may have been open already, in which case no click was made and this returns at
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sectionOpen(QStringLiteral("filtersSectionSwitch")); }));
    ASSERT_TRUE(settled());

    EXPECT_EQ(in(filterRow, "filterIcon")->isVisible(), GetParam().icon);
    if (GetParam().icon) {
        // Status 1 is the image's Ready, so the icon must have really loaded; its source is
        // printed when it has not.
        EXPECT_TRUE(QTest::qWaitFor([&] { return in(filterRow, "filterIcon")->property("status").toInt() == 1; }))
            << in(filterRow, "filterIcon")->property("source").toString().toStdString();
    }
    EXPECT_EQ(in(filterRow, "filterFavorite")->isVisible(), GetParam().star);
    EXPECT_EQ(in(filterRow, "filterExpand")->isVisible(), GetParam().presets);
    EXPECT_EQ(in(filterRow, "filterAdd")->isVisible(), GetParam().add);

    if (GetParam().star) {
        // Clicked, the flag is stored; changed elsewhere, the star follows.
        QQuickItem* star = in(filterRow, "filterFavorite");
        // The flag's first value does not matter; each step is checked as a change from it, and
        // the last one restores it.
        const bool before = at("is_favorite").toBool();
        click(star);
        EXPECT_TRUE(QTest::qWaitFor([&] { return at("is_favorite").toBool() != before; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return checked(star) != before; }));
        // Toggles the flag without the star being touched. The star must still follow, so the
        // click before may not have cut its tie to the model.
        QMetaObject::invokeMethod(contextObject("FiltersDBController"), "makeFavorite", Q_ARG(int, at("filter_index").toInt()));
        EXPECT_EQ(at("is_favorite").toBool(), before);
        EXPECT_TRUE(QTest::qWaitFor([&] { return checked(star) == before; }));
    }
    if (GetParam().nameStacks) {
        auto* stack = qobject_cast<QAbstractItemModel*>(contextObject("DynamicFiltersModel"));
        ASSERT_NE(stack, nullptr);
        // The stack may already hold filters, so the click is measured by one additional row and
        // not by a total.
        const int before = stack->rowCount();
        click(in(filterRow, "filterName"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return stack->rowCount() == before + 1; })) << "the click stacked nothing";
    }
    if (GetParam().presets) {
        click(in(filterRow, "filterExpand"));
        QQuickItem* first = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (first = in(filterRow, "filterPreset0")) != nullptr; }));
        // The presets come from a model of their own with its own role numbers; those of the
        // filters' model do not apply here.
        const int uiNames = ownPresets->roleNames().key("preset_ui_name");
        EXPECT_EQ(in(first, "filterPresetName")->property("text").toString(),
                  ownPresets->index(0, 0).data(uiNames).toString());
        QQuickItem* presetStar = in(first, "filterPresetFavorite");
        EXPECT_EQ(presetStar->isVisible(), GetParam().presetStar);
        if (GetParam().presetStar) {
            const int favorite = ownPresets->roleNames().key("is_favorite");
            const bool before = ownPresets->index(0, 0).data(favorite).toBool();
            click(presetStar);
            EXPECT_TRUE(QTest::qWaitFor([&] { return ownPresets->index(0, 0).data(favorite).toBool() != before; }));
            // Writes the earlier value straight into the model, which restores it and shows that
            // this star follows changes made elsewhere.
            ownPresets->setData(ownPresets->index(0, 0), before, favorite);
            EXPECT_TRUE(QTest::qWaitFor([&] { return checked(presetStar) == before; }));
        }
    }
}

// The two are opposites: ColorLumo's rows have each control but the icon, while ZozuraLumo's have
// just the icon and stack the filter by a click on the name.
INSTANTIATE_TEST_SUITE_P(Applications, FiltersListTest,
                         testing::Values(FiltersCase{Type::ColorLumo, "ColorLumo", false, true, true, true, true, false},
                                         FiltersCase{Type::ZozuraLumo, "ZozuraLumo", true, false, false, false, false, true}),
                         [](const testing::TestParamInfo<FiltersCase>& info) { return std::string(info.param.name); });

// The last edits saved list as rows; a click applies one, with Shift added
// to the colour filters' stack.
class LastEditsTest : public LeftPanelFixture {
protected:
    LastEditsTest() : LeftPanelFixture(Type::ColorLumo) {}
};

// Saves the stack of one preset, applies another, and then picks the saved edit twice, telling
// replacing from adding by the number of stacked filters.
TEST_F(LastEditsTest, SavedEditsAreListedAndAClickAppliesOne)
{
    // The user's own category, empty: the filters of a shipped one would
    // push the last edits' header below the panel's view.
    auto* categories = qobject_cast<ui::categories::IController*>(contextObject("CategoriesController"));
    ASSERT_NE(categories, nullptr);
    // Chosen before the window is shown, so the panel comes up with the empty category and its
    // headers are in view from the start.
    categories->setCurrentCategoryId(categories->findCategory(QStringLiteral(" All Personal")));
    ASSERT_NE(showPanel(), nullptr);
    open(photo("600x400"));
    QObject* history = contextObject("HistoryCommandController");
    auto* presets = qobject_cast<ui::preset::PresetsController*>(contextObject("PresetsController"));
    auto* model = qobject_cast<QAbstractItemModel*>(contextObject("PresetsModel"));
    auto* stack = qobject_cast<QAbstractItemModel*>(contextObject("DynamicFiltersModel"));
    QObject* lastEdits = contextObject("LastEditController");
    ASSERT_TRUE(history && presets && model && stack && lastEdits);
    // Applies the preset in the given row and waits for the history to move, answering a popup on
    // the way. False means that no step was recorded in time.
    const auto apply = [&](int row) {
        const uint before = history->property("currentIndex").toUInt();
        presets->applyPreset(model->index(row, 0).data(model->roleNames().key("preset_name")).toString());
        return QTest::qWaitFor([&] {
            if (testsupport::shownPopup())
                testsupport::answerPopup(0);
            return history->property("currentIndex").toUInt() != before;
        });
    };
    // The section's item exists from the start and is merely hidden, so it can be asked for its
    // visibility.
    ASSERT_FALSE(inPanel(QStringLiteral("lastEditPresetsAccordion"))->isVisible()) << "nothing saved yet";
    ASSERT_TRUE(apply(0));
    // The number of filters the first preset stacks; the saved edit must bring back just as many.
    const int saved = stack->rowCount();
    ASSERT_GT(saved, 0);
    ASSERT_TRUE(QMetaObject::invokeMethod(lastEdits, "saveLastEdit"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return inPanel(QStringLiteral("lastEditPresetsAccordion"))->isVisible(); }));
    // The header's label counts the saved edits.
    EXPECT_EQ(inPanel(QStringLiteral("lastEditSectionSwitch"))->property("labelText").toString(), QStringLiteral("1"));
    // A different preset comes between, so that picking the saved edit has something to change.
    ASSERT_TRUE(apply(1));
    const int other = stack->rowCount();

    click(inPanel(QStringLiteral("lastEditSectionSwitch")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sectionOpen(QStringLiteral("lastEditSectionSwitch")); }));
    ASSERT_TRUE(settled());
    QQuickItem* row = inPanel(QStringLiteral("lastEdit0"));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(testsupport::findItem(row, QStringLiteral("rowText"))->property("text").toString().isEmpty());
    // Clicks the saved edit with the given modifiers and waits for a new history step. The row is
    // looked up again each time, as the list may have been rebuilt.
    const auto pick = [&](Qt::KeyboardModifiers modifiers) {
        const uint before = history->property("currentIndex").toUInt();
        click(inPanel(QStringLiteral("lastEdit0")), modifiers);
        return QTest::qWaitFor([&] {
            if (testsupport::shownPopup())
                testsupport::answerPopup(0);
            return history->property("currentIndex").toUInt() != before;
        });
    };
    ASSERT_TRUE(pick(Qt::NoModifier));
    // A plain click replaces the stack, so the filters of the second preset are gone.
    EXPECT_EQ(stack->rowCount(), saved);
    ASSERT_TRUE(apply(1));
    ASSERT_TRUE(pick(Qt::ShiftModifier));
    // With Shift the saved filters are added to those present. If the first preset stacks 3 and
    // the second 2, a plain click leaves 3 and this one 5.
    EXPECT_EQ(stack->rowCount(), other + saved);
}

} // namespace
} // namespace leftpanel_test
