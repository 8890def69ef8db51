// The filter stack model: roles, every row operation under the model tester
// with the exact notifications, reuse of a row's filter model for the same
// filter, the lookups, and a description that cannot be built.
#include "Fixtures.h"

#include "../corrections/ControllerServices.h"

#include "dynamicFilters/DynamicFiltersModel.h"

#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace dynamicfilters_test {
namespace {

using ui::dynamicFilter::FilterModel;
using ui::filter::DynamicFiltersModel;

// The smallest description that builds: one section with one slider "v", whose UI range 0 to 100
// maps to 0 to 1 in the engine.
const QByteArray kScheme = R"({"items": [{"uiType": "Sliders", "parameters": [{"name": "v", "uiname": "V",
    "UIValueRange": [0, 100], "engineValueRange": [0, 1], "defaultValue": 0}]}]})";

::common::db::filter::BasicInfo filter(std::uint64_t index, const QByteArray& scheme = kScheme)
{
    ::common::db::filter::BasicInfo info;
    // The id is one more than the index, so the filter of index 4 has id 5, and code that took one
    // for the other would give a wrong number in these tests.
    info.id = static_cast<int>(index) + 1;
    info.name = QStringLiteral("Filter %1").arg(index);
    info.engineKey = QStringLiteral("Key%1").arg(index);
    info.scheme = object(scheme);
    info.index = index;
    return info;
}

// The values of a single filter, without its engine key around them. Engine values read back from
// a filter model are nested one level deeper, under "Key2" and the like.
Orv::Dictionary value(double v)
{
    Orv::Dictionary values;
    values.SetValueForKey("v", Orv::Value(v));
    return values;
}

// Holds one stack model watched by Qt's model tester. The members are constructed before SetUp
// runs, so the application is configured only after the model exists but before any filter is
// added.
class StackModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        corrections_test::configureApplication(
            corrections_test::applicationOf(corrections_test::ApplicationType::ColorLumo));
    }
    // Reads the database indexes through the public role 259, so each check of the order also
    // passes through data() as a view would.
    std::vector<std::uint64_t> order() const
    {
        std::vector<std::uint64_t> indexes;
        for (int row = 0; row < model.rowCount(); ++row)
            indexes.push_back(model.index(row, 0).data(259).toULongLong());
        return indexes;
    }
    void fill(std::initializer_list<std::uint64_t> indexes)
    {
        // A failed assertion leaves only this helper, not the test that called it.
        for (const auto index : indexes)
            ASSERT_TRUE(model.addFilter(filter(index), {}));
    }

    DynamicFiltersModel model{nullptr, nullptr, {}, {}};
    // Declared after the model it points to, so it is destroyed first. In Fatal mode the first
    // inconsistent notification ends the test program at that operation.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(StackModel, RolesNameTheRowsFilter)
{
    // The key has to be set before the filter is added, because a filter model takes it when it is
    // made.
    model.setDeactivatedKey("DisableFilter");
    fill({4});
    const QHash<int, QByteArray> names{{257, "modelRole"}, {258, "filter_name"}, {259, "filter_db_index"},
                                       {260, "filter_enabled"}, {261, "engine_key"}};
    EXPECT_EQ(model.roleNames(), names);
    const QModelIndex row = model.index(0, 0);
    EXPECT_EQ(row.data(257).value<FilterModel*>(), model.filterModel(0).get());
    EXPECT_EQ(row.data(258).toString(), "Filter 4");
    // Compares the stored type itself; toULongLong() would also accept a plain int and hide a
    // narrowed index.
    EXPECT_EQ(row.data(259).typeId(), QMetaType::ULongLong);
    EXPECT_EQ(row.data(260).toBool(), true);
    EXPECT_EQ(row.data(261).toString(), "Key4");
    // Qt::UserRole is 256 and the roles start one above it. 256 and 262 are the neighbours on
    // either side and must give an invalid value.
    for (const int role : {256, 262})
        EXPECT_FALSE(row.data(role).isValid());
    // Models made after the key was set carry it.
    EXPECT_TRUE(model.filterModel(0)->getEngineValues(false, false).GetValueForKey("Key4").AsDictionary()
                    .GetValueForKey("DisableFilter").IsValid());
}

// Qt names the row before which the moved row is put, counted before the move. Moving row 1 down
// to 3 is therefore announced as destination 4, while moving 3 up to 1 is announced as 1. A move
// to the same row or outside the stack announces nothing and changes nothing.
TEST_F(StackModel, MovesAnnounceTheQtDestinationAndRotate)
{
    struct Case {
        int from, to;
        int destination; // -1: nothing announced
        std::vector<std::uint64_t> order;
    };
    for (const Case& c : {Case{1, 3, 4, {0, 2, 3, 1}}, Case{3, 1, 1, {0, 3, 1, 2}}, Case{2, 2, -1, {0, 1, 2, 3}},
                          Case{0, 4, -1, {0, 1, 2, 3}}, Case{-1, 0, -1, {0, 1, 2, 3}}}) {
        // Each case starts from a fresh 0 to 3. In the first round the stack is still empty, so
        // this asks for the removal of no rows.
        model.removeFilters(0, model.rowCount());
        fill({0, 1, 2, 3});
        // Created after the fill, so it records just this move. Argument 4 of the signal is the
        // destination row.
        QSignalSpy moved(&model, &QAbstractItemModel::rowsAboutToBeMoved);
        model.moveFilter(c.from, c.to);
        EXPECT_EQ(order(), c.order) << c.from << "->" << c.to;
        ASSERT_EQ(moved.size(), c.destination < 0 ? 0 : 1);
        if (c.destination >= 0)
            EXPECT_EQ(moved[0][4].toInt(), c.destination);
    }
}

TEST_F(StackModel, ReplacingTheSameFilterKeepsItsModel)
{
    fill({2, 5});
    // Keeping this pointer also keeps the old filter model alive, so an equal address later cannot
    // come from a new model placed in freed memory.
    const auto kept = model.filterModel(0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // The same filter in the same row means that its model takes the new values. Views hear only
    // that role 257 changed, with no row removed or inserted.
    ASSERT_TRUE(model.replaceFilter(0, filter(2), value(0.5)));
    EXPECT_EQ(model.filterModel(0), kept);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{257});
    EXPECT_DOUBLE_EQ(kept->getEngineValues(false, false).GetValueForKey("Key2").AsDictionary()
                         .GetValueForKey("v").AsDouble(), 0.5);

    // A different filter cannot reuse the model, so the row is removed and inserted again at the
    // same place, row 1.
    ASSERT_TRUE(model.replaceFilter(1, filter(7), Orv::Dictionary()));
    EXPECT_EQ(order(), (std::vector<std::uint64_t>{2, 7}));
    ASSERT_EQ(removed.size(), 1);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 1);
}

TEST_F(StackModel, SetFiltersReusesRowsAndAnnouncesOnlyTheDifference)
{
    using Record = DynamicFiltersModel::Record;
    // Five rows become three. The surplus goes first, in one step, then the rows left are compared
    // in place: 0 and 2 match and are kept, while 1 gives way to 6.
    fill({0, 1, 2, 3, 4});
    const auto first = model.filterModel(0);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.setFilters({Record{{}, filter(0)}, Record{{}, filter(6)}, Record{{}, filter(2)}});
    EXPECT_EQ(order(), (std::vector<std::uint64_t>{0, 6, 2}));
    EXPECT_EQ(model.filterModel(0), first);
    ASSERT_EQ(removed.size(), 2); // rows 3 to 4 at once, then row 1 replaced
    EXPECT_EQ(removed[0][1].toInt(), 3);
    EXPECT_EQ(removed[0][2].toInt(), 4);
    // Clearing both spies lets the second call be counted on its own: the three matching rows stay
    // silent and the two new ones are inserted one by one.
    removed.clear();
    inserted.clear();
    model.setFilters({Record{{}, filter(0)}, Record{{}, filter(6)}, Record{{}, filter(2)}, Record{{}, filter(8)},
                      Record{{}, filter(9)}});
    EXPECT_EQ(removed.size(), 0);
    ASSERT_EQ(inserted.size(), 2);
    EXPECT_EQ(inserted[0][1].toInt(), 3);
    EXPECT_EQ(inserted[1][1].toInt(), 4);
}

TEST_F(StackModel, LookupsScanFromTheFirstRow)
{
    // On an empty stack a missing unique id is reported as 0 and a missing row as -1, so callers
    // must test for different values.
    EXPECT_EQ(model.uniqueIdOfLocalAdjustment(3), 0u);
    EXPECT_EQ(model.rowOfFilterIndex(filter(2)), -1);
    EXPECT_EQ(model.rowOfUniqueId(1), -1);
    fill({2, 5, 9});
    // The insertion row is the first whose index is not smaller. In {2, 5, 9} both 3 and 5 give
    // row 1, an equal index thus going before the existing one, and 12 gives 3, the end of the
    // stack.
    for (const auto& [index, row] : std::vector<std::pair<std::uint64_t, int>>{{3, 1}, {5, 1}, {12, 3}, {0, 0}})
        EXPECT_EQ(model.insertionRow(filter(index)), row) << index;
    EXPECT_EQ(model.rowOfFilterIndex(filter(9)), 2);
    // The set is returned by reference, so the insert changes the filter model itself and the
    // lookup finds it at once.
    model.filterModel(2)->getLocalAdjustments(true).insert(3);
    EXPECT_EQ(model.uniqueIdOfLocalAdjustment(3), model.filterModel(2)->uniqueId());
    EXPECT_EQ(model.rowOfUniqueId(model.filterModel(1)->uniqueId()), 1);
    EXPECT_EQ(model.filterIndexes(), (QSet<std::uint64_t>{2, 5, 9}));
}

TEST_F(StackModel, EnablingAnnouncesOnlyARealChange)
{
    fill({1});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Neither call may announce anything: row 0 is enabled already, and row 1 does not exist in a
    // stack of one.
    model.setFilterEnabled(0, true);
    model.setFilterEnabled(1, false);
    EXPECT_EQ(changed.size(), 0);
    model.setFilterEnabled(0, false);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{260});
    EXPECT_FALSE(model.index(0, 0).data(260).toBool());
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Removing no rows must return early, as Qt's beginRemoveRows does not accept an empty range.
    model.removeFilters(0, 0);
    EXPECT_EQ(removed.size(), 0);
}

// A description that cannot be built adds no row and keeps the row it
// would have replaced, instead of ending the application.
TEST_F(StackModel, AFilterThatCannotBeBuiltChangesNothing)
{
    // The item has no "uiType", which is enough to make building the filter model fail.
    const QByteArray broken = R"({"items": [{"parameters": []}]})";
    fill({1, 2});
    const auto kept = model.filterModel(1);
    testsupport::QtMessageCapture messages;
    EXPECT_FALSE(model.addFilter(filter(3, broken), {}));
    // The new model has to be built before the old row is given up; otherwise row 1 would be lost
    // when building fails.
    EXPECT_FALSE(model.replaceFilter(1, filter(4, broken), Orv::Dictionary()));
    EXPECT_EQ(order(), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(model.filterModel(1), kept);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Failed to init ParametersModel: ui type is undefined in schema"));
    // In a whole new list the failing record is left out and the next one follows. Two records
    // give one row, so rows and records need not match by position, and filter 1 does not stay in
    // the failed record's place.
    model.setFilters({DynamicFiltersModel::Record{{}, filter(5, broken)}, DynamicFiltersModel::Record{{}, filter(6)}});
    EXPECT_EQ(order(), (std::vector<std::uint64_t>{6}));
}

} // namespace
} // namespace dynamicfilters_test
