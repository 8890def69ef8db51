/*
 * Checks the change signals and role tables of the shared list model and of the history and
 * application lists built as models. Views stay right only if the signals match the data, so the
 * tests that change rows put Qt's model tester on the model, which aborts on an inconsistent
 * signal. A recorder beside it turns the signals into text that can be compared. It sees only what
 * follows its making, so a test fills the model first where the filling is not what it checks.
 */
#include "TestEnvironment.h"

#include <common/AbstractListModel.h>
#include <history/HistoryModel.h>
#include <switchToApp/AppsModel.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct Item {
    int key = 0;
    QString text;
    // Compares key and text, so EXPECT_EQ can check whole vectors of items.
    bool operator==(const Item&) const = default;
};

class ItemModel : public ui::common::AbstractListModel<std::vector<Item>> {
public:
    ItemModel()
    {
        // The position in this list fixes the role number, counted from Qt::UserRole + 1: "key" is
        // 257, "text" 258 and "both" 259.
        roles = {{"key", [](const Item& i) { return QVariant(i.key); }},
                 {"text", [](const Item& i) { return QVariant(i.text); }},
                 {"both", [](const Item& i) { return QVariant(QString::number(i.key) + i.text); }}};
    }
    using AbstractListModel::assign;
    using AbstractListModel::insertElems;
    using AbstractListModel::updateAllElems;
};

// Each text is its key in digits, so equal keys give equal items: items({4}) is one row with key 4
// and text "4".
std::vector<Item> items(std::initializer_list<int> keys)
{
    std::vector<Item> result;
    for (int key : keys)
        result.push_back({key, QString::number(key)});
    return result;
}

// Every notification the model sent, as text, in order.
class Recorder {
public:
    // The connections capture this and have no receiver object, so they last as long as the model.
    // A recorder therefore has to stay in place while the model still sends.
    explicit Recorder(QAbstractItemModel& model)
    {
        // Both ends of a range are included: "changed 1-1" is one row and "inserted 3-4" is two.
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex& a, const QModelIndex& b) {
            log.push_back(QStringLiteral("changed %1-%2").arg(a.row()).arg(b.row()));
        });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int a, int b) {
            log.push_back(QStringLiteral("inserted %1-%2").arg(a).arg(b));
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int a, int b) {
            log.push_back(QStringLiteral("removed %1-%2").arg(a).arg(b));
        });
    }
    QStringList log;
};

TEST(AbstractListModel, AssignSendsOnlyTheDifference)
{
    struct Case {
        std::vector<Item> before;
        std::vector<Item> after;
        QStringList expected;
    };
    // Against 1 to 5 this keeps row 0, turns row 1 from 2 into 7 and leaves rows 2 to 4 without a
    // counterpart. One change and one removal are expected, not a reset.
    auto changedSecond = items({1, 7});
    const Case cases[] = {
        {items({1, 2, 3}), items({1, 2, 3}), {}},
        {items({1, 2, 3}), items({1, 2, 3, 4, 5}), {"inserted 3-4"}},
        {items({1, 2, 3, 4, 5}), changedSecond, {"changed 1-1", "removed 2-4"}},
        {{}, items({1}), {"inserted 0-0"}},
        {items({1}), {}, {"removed 0-0"}},
    };
    for (const auto& c : cases) {
        ItemModel model;
        // Attached to the empty model, so the first fill is checked for consistency as well.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.assign(c.before);
        // Made after the first assign, so the log holds just the step from before to after.
        Recorder recorder(model);
        model.assign(c.after);
        EXPECT_EQ(recorder.log, c.expected);
        EXPECT_EQ(model.elems(), c.after);
    }
}

TEST(AbstractListModel, DataAndRoleNames)
{
    ItemModel model;
    model.assign(items({4}));
    const QModelIndex first = model.index(0);
    EXPECT_EQ(model.data(first, 257).toInt(), 4);
    // "both" joins the key 4 and the text "4".
    EXPECT_EQ(model.data(first, 259).toString(), "44");
    // 256 and 260 lie just outside the three roles. Those, like an invalid index, must give an
    // invalid QVariant and not a neighbour's value.
    EXPECT_FALSE(model.data(first, 256).isValid());
    EXPECT_FALSE(model.data(first, 260).isValid());
    EXPECT_FALSE(model.data(QModelIndex(), 257).isValid());
    const QHash<int, QByteArray> expected{{257, "key"}, {258, "text"}, {259, "both"}};
    EXPECT_EQ(model.roleNames(), expected);
}

TEST(AbstractListModel, UpdateAllAndInsertRange)
{
    ItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Recorder recorder(model);
    // With no rows there is nothing to announce: a range over zero rows would run from 0 to -1.
    model.updateAllElems([](Item& i) { i.key = 0; });
    model.insertElems(0, std::vector<Item>{});
    EXPECT_TRUE(recorder.log.isEmpty());
    model.insertElems(0, items({1, 2}));
    // Keys 1 and 2 become 10 and 20, announced as one range over both rows rather than row by row.
    model.updateAllElems([](Item& i) { i.key *= 10; });
    EXPECT_EQ(recorder.log, (QStringList{"inserted 0-1", "changed 0-1"}));
    EXPECT_EQ(model.elems()[1].key, 20);
}

// Only the number and the active flag vary, so two commands with the same number can differ in
// nothing but the flag.
ui::history::CommandInfo command(unsigned id, bool active = true)
{
    return {id, QStringLiteral("Command %1").arg(id), QStringLiteral("Category"), QVariant(), active};
}

TEST(HistoryModel, RolesAndActiveFlag)
{
    ui::history::HistoryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QHash<int, QByteArray> expected{
        {257, "cmd_category"}, {258, "cmd_name"}, {259, "cmd_id"}, {260, "cmd_active"}, {261, "cmd_value"}};
    EXPECT_EQ(model.roleNames(), expected);

    model.setCommands({command(1), command(2), command(3)});
    Recorder recorder(model);
    // Only the active flag differs: not a change for a rebuild.
    model.setCommands({command(1), command(2), command(3, false)});
    EXPECT_TRUE(recorder.log.isEmpty());
    // The row still holds the old flag: since the rebuild saw no change, it did not take over the
    // new value either. The flag has to go through activateCommand.
    EXPECT_TRUE(model.data(model.index(2), 260).toBool());
    // The argument is the row, not the command's ID: row 2 holds command 3.
    model.activateCommand(2, false);
    EXPECT_EQ(recorder.log, QStringList{"changed 2-2"});
    EXPECT_FALSE(model.data(model.index(2), 260).toBool());
    EXPECT_EQ(model.data(model.index(0), 258).toString(), "Command 1");
    EXPECT_EQ(model.data(model.index(0), 259).toUInt(), 1u);
    EXPECT_FALSE(model.data(model.index(0), 262).isValid());
}

TEST(HistoryModel, NewCommandAfterUndoDropsTheUndoneRows)
{
    ui::history::HistoryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The first three commands are in force, and rows 3 and 4 hold the undone ones.
    model.setCommands({command(1), command(2), command(3), command(4, false), command(5, false)});
    Recorder recorder(model);
    // Removing from row 3 leaves rows 0 to 2, so the appended command lands in row 3. In the other
    // order it would be removed with the undone rows.
    model.removeCommandsFrom(3);
    model.appendCommand(command(6));
    EXPECT_EQ(recorder.log, (QStringList{"removed 3-4", "inserted 3-3"}));
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(3), 259).toUInt(), 6u);
    EXPECT_TRUE(model.data(model.index(3), 260).toBool());
}

TEST(AppsModel, RunningApplicationHiddenAndUpdates)
{
    ui::switchToApp::AppsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 8);
    // A flat list must report no children under a row, or a view would take it for a tree.
    EXPECT_EQ(model.rowCount(model.index(0)), 0);
    // Only row 7, the running application, starts out hidden.
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(model.data(model.index(row), 259).toBool(), row == 7) << row;
    EXPECT_EQ(model.data(model.index(4), 258).toString(), "qrc:/app/res/images/logo/Quell.svg");
    EXPECT_EQ(model.data(model.index(6), 258).toString(), "qrc:/app/res/images/logo/Zaduzuvov Iravur.svg");
    EXPECT_EQ(model.data(model.index(1), 257).toString(), "silverlumo");
    const QHash<int, QByteArray> expected{{257, "name"}, {258, "logo"}, {259, "isHidden"}};
    EXPECT_EQ(model.roleNames(), expected);

    Recorder recorder(model);
    // Neither call may signal: hdrlumo is hidden already, and the other name is in no row.
    model.updateAppShow(QStringLiteral("hdrlumo"), false);
    model.updateAppShow(QStringLiteral("nosuchapp"), false);
    EXPECT_TRUE(recorder.log.isEmpty());
    // The flag means "show" while the role means "hidden", so true here turns role 259 to false.
    model.updateAppShow(QStringLiteral("hdrlumo"), true);
    EXPECT_EQ(recorder.log, QStringList{"changed 7-7"});
    EXPECT_FALSE(model.data(model.index(7), 259).toBool());
}

// What cannot be started is never offered, whatever the host control says.
TEST(AppsModel, ApplicationsThatCannotBeStartedStayHidden)
{
    const QStringList missing{"tamberapp", "quellapp"};
    // The predicate says which applications can be started. The two refused names are rows 3 and
    // 4, hidden from the start beside the running one in row 7.
    ui::switchToApp::AppsModel model(nullptr, [&](const QString& name) { return !missing.contains(name); });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 8);
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(model.data(model.index(row), 259).toBool(), row == 3 || row == 4 || row == 7) << row;

    Recorder recorder(model);
    // The request to show is dropped without a signal, because the predicate's refusal outranks
    // it.
    model.updateAppShow(QStringLiteral("tamberapp"), true);
    EXPECT_TRUE(recorder.log.isEmpty());
    EXPECT_TRUE(model.data(model.index(3), 259).toBool());
    // The predicate accepts hdrlumo, so its row can still be shown.
    model.updateAppShow(QStringLiteral("hdrlumo"), true);
    EXPECT_EQ(recorder.log, QStringList{"changed 7-7"});
}

} // namespace
