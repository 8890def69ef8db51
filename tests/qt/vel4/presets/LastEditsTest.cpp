// Last edits over the real database and correction controller: the model's
// order and lookups, saving with the trim the database confirms, applying
// from the panel and the menu, and deleting after confirmation.
#include "PresetsControllerFixture.h"

#include "history/HistoryCommands.h"
#include "lastEdit/Controller.h"
#include "lastEdit/Model.h"

#include "ValueToJson.h"

#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>

namespace presets_test {
namespace {

using ::common::db::lastEdit::Data;
using ui::lastEdit::Model;
using ui::velControls::PopupContent;

// The same time for every row, so a test's order can come from the ids and the order of insertion,
// not from the time.
Data row(int id)
{
    return {id, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC), nlohmann::json::object()};
}

// Batches come in ascending id order and each goes in front, reversed: {3, 7} and then {9, 12}
// give 12, 9, 7, 3. The descending order is what the search by bisection relies on.
TEST(LastEditModel, KeepsTheNewestFirstAndFindsIdsByBisection)
{
    Model model;
    QSignalSpy counted(&model, &Model::countChanged);
    model.prependLastEdits({row(3), row(7)});
    model.prependLastEdits({});
    model.prependLastEdits({row(9), row(12)});
    // The empty batch in between must not announce a new count.
    EXPECT_EQ(counted.count(), 2);
    ASSERT_EQ(model.count(), 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(model.index(r, 0).data(Model::IdRole).toInt(), (std::array{12, 9, 7, 3})[r]);
    EXPECT_EQ(model.index(0, 0).data(Model::TypeRole).toInt(), 4);
    EXPECT_EQ(model.roleNames().value(Model::CreationTimeRole), "preset_ui_name");

    testsupport::QtMessageCapture messages;
    const struct {
        // The misses cover each way a bisection can end: 8 lies between 9 and 7, 13 is above the
        // first id and 1 below the last.
        int id, row;
    } cases[] = {{12, 0}, {9, 1}, {7, 2}, {3, 3}, {8, -1}, {13, -1}, {1, -1}};
    for (const auto& c : cases) {
        const QModelIndex found = model.idToIndex(c.id);
        EXPECT_EQ(found.isValid() ? found.row() : -1, c.row) << c.id;
    }
    EXPECT_TRUE(messages.contains(QtWarningMsg, QStringLiteral("Wrong last edit id:")));
    model.remove(9);
    EXPECT_EQ(model.count(), 3);
    // With 9 gone the list is 12, 7, 3, so id 7 moves up from row 2 to row 1.
    EXPECT_EQ(model.idToIndex(7).row(), 1);
    EXPECT_TRUE(model.dictionaryById(8).Empty());
}

class LastEdits : public PresetsControllerFixture {
protected:
    std::unique_ptr<ui::lastEdit::Controller> makeLastEdits(int maxCount)
    {
        auto made = std::make_unique<ui::lastEdit::Controller>(correction, history(), *app.services->database, maxCount,
                                                               databaseType());
        QCoreApplication::processEvents();
        return made;
    }
    // The ids the database holds now, newest first.
    std::vector<int> storedIds()
    {
        // Empty until the answer comes. A failed answer is turned into an empty list, so the wait
        // ends in that case too.
        std::optional<std::vector<Data>> rows;
        QObject receiver;
        app.services->database->lastEdits(databaseType(), &receiver, [&](std::optional<std::vector<Data>>&& r) {
            rows = r.value_or(std::vector<Data>());
        });
        EXPECT_TRUE(corrections_test::runUntil([&] { return rows.has_value(); }));
        std::vector<int> ids;
        for (const Data& d : rows.value_or(std::vector<Data>()))
            ids.insert(ids.begin(), d.id);
        return ids;
    }
    std::vector<int> ids(const Model& model)
    {
        std::vector<int> all;
        for (int r = 0; r < model.count(); ++r)
            all.push_back(model.idAt(r));
        return all;
    }
};

TEST_F(LastEdits, SavesTrimTheOldestOnceTheDatabaseConfirms)
{
    // The limit of two is passed by the third save.
    const auto lastEdits = makeLastEdits(2);
    for (double value : {10.0, 20.0})
        edit(value), lastEdits->saveLastEdit();
    ASSERT_EQ(lastEdits->model()->count(), 2);
    const std::vector<int> first = ids(*lastEdits->model());
    EXPECT_GT(first[0], first[1]) << "newest first";
    EXPECT_EQ(lastEdits->model()->dictionaryById(first[0]), correction->getCurrentCorrections());

    edit(30);
    lastEdits->saveLastEdit();
    EXPECT_EQ(lastEdits->model()->count(), 3) << "kept until the database confirms";
    ASSERT_TRUE(corrections_test::runUntil([&] { return lastEdits->model()->count() == 2; }));
    const std::vector<int> after = ids(*lastEdits->model());
    // The second save moves from first to second place, and the first save is the one trimmed.
    EXPECT_EQ(after[1], first[0]);
    EXPECT_EQ(storedIds(), after);
}

// Saves faster than the database answers ask for each surplus row once.
TEST_F(LastEdits, QuickSavesDeleteEachSurplusRowOnce)
{
    const auto lastEdits = makeLastEdits(1);
    testsupport::QtMessageCapture messages;
    for (double value : {10.0, 20.0, 30.0})
        edit(value), lastEdits->saveLastEdit();
    ASSERT_TRUE(corrections_test::runUntil([&] { return lastEdits->model()->count() == 1; }));
    // The condition stays false, so this just keeps events running until the limit, giving a
    // repeated deletion time to show itself as a popup or a warning.
    corrections_test::runUntil([] { return false; }, 300);
    EXPECT_EQ(testsupport::shownPopup(), nullptr) << "no database error";
    EXPECT_FALSE(messages.contains(QtWarningMsg, QStringLiteral("Wrong last edit id:")));
    EXPECT_EQ(storedIds(), ids(*lastEdits->model()));
}

// Three open images, the third never shown: its empty state stores nothing.
TEST_F(LastEdits, SaveAllStoresTheStateOfEveryImageInStackOrder)
{
    const auto lastEdits = makeLastEdits(15);
    history()->createStacks(3);
    std::vector<Orv::Dictionary> states;
    for (unsigned stack : {0u, 1u}) {
        history()->setActiveStack(stack);
        history()->pushOriginalImageCommand(correction);
        // Different values for the two images, so that a swapped order would be noticed.
        edit(stack == 0 ? 25 : -25);
        states.push_back(history()->getCurrentStateDictionary());
    }
    lastEdits->saveLastEdit(true);
    ASSERT_EQ(lastEdits->model()->count(), 2);
    // The stacks are saved in ascending order and the newest row comes first, so stack 1 is at row
    // 0.
    EXPECT_EQ(lastEdits->model()->dictionaryById(lastEdits->model()->idAt(0)), states[1]);
    EXPECT_EQ(lastEdits->model()->dictionaryById(lastEdits->model()->idAt(1)), states[0]);
}

TEST_F(LastEdits, ThePanelAppliesTheClickedOneAsAPresetStep)
{
    const auto lastEdits = makeLastEdits(15);
    edit(15);
    lastEdits->saveLastEdit();
    const Orv::Dictionary saved = correction->getCurrentCorrections();
    // Moves the corrections away from the saved state, so that applying it has a visible effect.
    edit(-40);
    const int id = lastEdits->model()->idAt(0);
    const int steps = undoCount();
    lastEdits->applyLastEdit(id);
    ASSERT_NE(testsupport::shownPopup(), nullptr);
    // Nothing is applied until the popup is answered; button 0 confirms.
    testsupport::answerPopup(0);
    ASSERT_EQ(undoCount(), steps + 1);
    const auto* command = dynamic_cast<const ui::history::PresetCommand*>(top());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCategories(), QStringList{"LastEdit"});
    EXPECT_EQ(command->displayText(), lastEdits->model()->index(0, 0).data(Model::CreationTimeRole).toString());
    EXPECT_EQ(correction->getCurrentCorrections(), saved);

    testsupport::QtMessageCapture messages;
    // An id that is not in the list is reported before any question is asked.
    lastEdits->applyLastEdit(id + 1000);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, QStringLiteral("last edit is absent")));
    EXPECT_EQ(testsupport::shownPopup(), nullptr);
}

// The menu's action applies the oldest entry kept, as it always did.
TEST_F(LastEdits, TheMenuAppliesTheOldestWithoutAPopup)
{
    const auto lastEdits = makeLastEdits(15);
    testsupport::QtMessageCapture messages;
    // With nothing saved yet the call logs the absence and adds no step.
    lastEdits->applyLastEdit();
    EXPECT_TRUE(messages.contains(QtCriticalMsg, QStringLiteral("last edits are absent")));

    edit(12);
    lastEdits->saveLastEdit();
    const Orv::Dictionary oldest = correction->getCurrentCorrections();
    edit(55);
    lastEdits->saveLastEdit();
    edit(-70);
    const int steps = undoCount();
    lastEdits->applyLastEdit();
    EXPECT_EQ(testsupport::shownPopup(), nullptr);
    EXPECT_EQ(undoCount(), steps + 1);
    // The step is a LastEditCommand, unlike the PresetCommand that the panel pushes.
    EXPECT_NE(dynamic_cast<const ui::history::LastEditCommand*>(top()), nullptr);
    EXPECT_EQ(correction->getCurrentCorrections(), oldest);
}

TEST_F(LastEdits, DeleteAsksFirstAndFollowsTheDatabase)
{
    const auto lastEdits = makeLastEdits(15);
    // Saving needs no edit first: the unchanged state gives a row too.
    lastEdits->saveLastEdit();
    const int id = lastEdits->model()->idAt(0);
    lastEdits->deleteLastEdit(id);
    PopupContent* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text(), "Are you sure you want to delete this preset?");
    // Button 1 declines, so the row stays and the same id can be asked about again.
    testsupport::answerPopup(1);
    EXPECT_EQ(lastEdits->model()->count(), 1);

    lastEdits->deleteLastEdit(id);
    testsupport::answerPopup(0);
    // The row leaves the model once the database has confirmed, not when the user does.
    EXPECT_EQ(lastEdits->model()->count(), 1) << "until the database answers";
    ASSERT_TRUE(corrections_test::runUntil([&] { return lastEdits->model()->count() == 0; }));
    EXPECT_TRUE(storedIds().empty());
}

} // namespace
} // namespace presets_test
