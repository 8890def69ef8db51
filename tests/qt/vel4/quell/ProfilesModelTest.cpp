/*
 * Checks the Quell profiles model and its filtering proxy against the database the fixture opens.
 * Tests store rows directly or through the model, call settle so that the queued work and the
 * reload are over, and then compare what the model shows with what stored() reads behind its back.
 * Writes through the model show up after that reload, while categoryDeleted changes the rows in
 * memory alone. The import tests write the old profile list before they ask for the conversion.
 * The proxy tests fill the model member first and then read it through a proxy made for one
 * filter.
 */
#include "ProfilesFixture.h"

#include <quell/ProfilesProxyModel.h>

#include <QStringListModel>
#include <algorithm>

using namespace quell_test;
using ui::quell::ProfilesModel;
using ui::quell::ProfilesProxyModel;

namespace {

class ProfilesModelTest : public ProfilesFixture {};

// Gives one string per row in the model's own order, so comparing the result checks the sorting
// too. A row without a value for the role yields an empty string and still counts.
QStringList column(const QAbstractItemModel& model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row, 0).data(role).toString();
    return values;
}

TEST_F(ProfilesModelTest, RolesShowTheRowsTheDatabaseHolds)
{
    // Stored before makeModel, whose first read then picks the row up. The id passed here is 0;
    // the id expected back is the one storedId finds.
    addStored({0, "/p/Canon.iso 100.quell", true, at(100), at(200), {3, 1}});
    auto model = makeModel();
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex row = model->index(0, 0);
    EXPECT_EQ(row.data(ProfilesModel::PathRole).toString(), "/p/Canon.iso 100.quell");
    // Up to the first dot, not just without the extension.
    EXPECT_EQ(row.data(ProfilesModel::FileNameRole).toString(), "Canon");
    EXPECT_TRUE(row.data(ProfilesModel::IsFavoriteRole).toBool());
    EXPECT_EQ(row.data(ProfilesModel::AdditionTimeRole).toDateTime(), at(100));
    EXPECT_EQ(row.data(ProfilesModel::LastUseTimeRole).toDateTime(), at(200));
    // The list keeps the order it was stored in, 3 before 1.
    EXPECT_EQ(row.data(ProfilesModel::CategoryIdsRole).value<QList<int>>(), (QList<int>{3, 1}));
    EXPECT_EQ(row.data(ProfilesModel::IdRole).toInt(), storedId("/p/Canon.iso 100.quell"));
    EXPECT_FALSE(row.data(Qt::DisplayRole).isValid());
    // The roles run from 257, which is Qt::UserRole + 1, to 263 for the id, so the next number has
    // no data.
    EXPECT_FALSE(row.data(ProfilesModel::IdRole + 1).isValid());
    const auto names = model->roleNames();
    EXPECT_EQ(names.value(257), "path");
    EXPECT_EQ(names.value(263), "id");
    EXPECT_EQ(names.size(), 7);
    EXPECT_EQ(model->property("count").toInt(), 1);
}

TEST_F(ProfilesModelTest, AddIsRefusedOnlyForAnExactlyListedPath)
{
    auto model = makeModel();
    QSignalSpy counted(model.get(), &ProfilesModel::countChanged);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    // The last argument decides the last use: false stores 0 ms since the epoch, true the current
    // time, as the second path shows below.
    EXPECT_TRUE(model->add("/p/a.quell", {4}, false));
    // Listed only after the reload.
    EXPECT_EQ(model->rowCount(), 0);
    settle(*model);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(counted.count(), 1);
    EXPECT_EQ(model->index(0, 0).data(ProfilesModel::LastUseTimeRole).toDateTime().toMSecsSinceEpoch(), 0);
    EXPECT_GE(model->index(0, 0).data(ProfilesModel::AdditionTimeRole).toDateTime(), before);

    EXPECT_FALSE(model->add("/p/a.quell", {}, true));
    // Differs from the listed path in case alone and is accepted, so paths must not be folded to
    // one case before they are compared.
    EXPECT_TRUE(model->add("/p/A.quell", {}, true));
    settle(*model);
    ASSERT_EQ(stored().size(), 2u);
    EXPECT_TRUE(model->containsPath("/p/A.quell"));
    EXPECT_FALSE(model->containsPath("/p/a.QUELL"));
    EXPECT_GE(stored()[1].lastUseTime, before);
}

TEST_F(ProfilesModelTest, SetDataWritesOnlyChangesOfWritableRoles)
{
    addStored({0, "/p/a.quell", false, at(100), at(200), {1}});
    auto model = makeModel();
    const QModelIndex row = model->index(0, 0);

    struct Case {
        int role;
        QVariant value;
        bool sent;
    };
    // The cases run in order on one row, so a refused one must leave it as it was. False and {1}
    // are refused because the row holds them already, the path and the addition time because they
    // are not writable.
    const Case cases[] = {
        {ProfilesModel::IsFavoriteRole, false, false},
        {ProfilesModel::PathRole, QString("/p/b.quell"), false},
        {ProfilesModel::AdditionTimeRole, at(5), false},
        {ProfilesModel::CategoryIdsRole, QVariant::fromValue(QList<int>{1}), false},
        {ProfilesModel::CategoryIdsRole, QString("not a list"), false},
        {ProfilesModel::IsFavoriteRole, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model->setData(row, c.value, c.role), c.sent) << c.role << " " << c.value.toString().toStdString();
    // Role 262 is CategoryIdsRole, one below the id's 263. The path case passes a string too, but
    // under role 257.
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Trying to set wrong type for role=262; value=QVariant(QString"));
    // Shown after the reload only.
    EXPECT_FALSE(row.data(ProfilesModel::IsFavoriteRole).toBool());
    settle(*model);
    EXPECT_TRUE(row.data(ProfilesModel::IsFavoriteRole).toBool());
    EXPECT_EQ(stored()[0].path, "/p/a.quell");

    EXPECT_TRUE(model->setData(row, QVariant::fromValue(QList<int>{1, 2}), ProfilesModel::CategoryIdsRole));
    // Each write sends the whole row as the model last showed it.
    settle(*model);
    // Without the settle before it, this write would still carry the category list {1} and undo
    // the edit above.
    EXPECT_TRUE(model->setData(model->index(0, 0), at(900), ProfilesModel::LastUseTimeRole));
    settle(*model);
    EXPECT_EQ(stored()[0].categoryIds, (QList<int>{1, 2}));
    EXPECT_EQ(stored()[0].lastUseTime, at(900));
    // The model has one row, so index(1, 0) is invalid and nothing is sent.
    EXPECT_FALSE(model->setData(model->index(1, 0), true, ProfilesModel::IsFavoriteRole));
}

TEST_F(ProfilesModelTest, RemoveSendsTheRowsIdAndRejectsAnInvalidIndex)
{
    addStored({0, "/p/a.quell", false, at(1), at(1), {}});
    addStored({0, "/p/b.quell", false, at(2), at(2), {}});
    auto model = makeModel();
    model->remove(QModelIndex());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Index to remove not in model range"));
    // Both spies start after the first read, so they count the signals of the removal's reload
    // alone.
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->remove(model->index(0, 0));
    settle(*model);
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].path, "/p/b.quell");
    // In place: the first row changes, the last one goes.
    EXPECT_EQ(column(*model, ProfilesModel::PathRole), QStringList{"/p/b.quell"});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(removed.count(), 1);
}

TEST_F(ProfilesModelTest, CategoryEditsReachTheRows)
{
    addStored({0, "/p/a.quell", false, at(1), at(1), {7, 8}});
    addStored({0, "/p/b.quell", false, at(2), at(2), {8}});
    addStored({0, "/p/c.quell", false, at(3), at(3), {9}});
    auto model = makeModel();

    // Copying into a category that holds all members sends nothing but still reloads.
    model->copyCategoryProfiles(7, 8);
    settle(*model);
    EXPECT_EQ(stored()[0].categoryIds, (QList<int>{7, 8}));
    // Rows a and b are in category 8 and get 9 appended. Row c is not in 8 and stays at {9}.
    model->copyCategoryProfiles(8, 9);
    settle(*model);
    EXPECT_EQ(stored()[0].categoryIds, (QList<int>{7, 8, 9}));
    EXPECT_EQ(stored()[1].categoryIds, (QList<int>{8, 9}));
    EXPECT_EQ(model->index(1, 0).data(ProfilesModel::CategoryIdsRole).value<QList<int>>(), (QList<int>{8, 9}));

    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    // The signal is due at once, as one range over rows 0 to 2, which all hold 9 by now. A settle
    // does not belong here: it waits for the model to equal the stored rows, and those keep 9.
    model->categoryDeleted(9);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 2);
    for (int row = 0; row < model->rowCount(); ++row)
        EXPECT_FALSE(model->index(row, 0).data(ProfilesModel::CategoryIdsRole).value<QList<int>>().contains(9));
    // In memory only.
    EXPECT_EQ(stored()[2].categoryIds, (QList<int>{9}));
}

using LegacyImport = ProfilesModelTest;

TEST_F(LegacyImport, RunsUntilTheApplicationIsRecordedAsLaunched)
{
    writeLegacyProfiles();
    auto model = makeModel();
    const int all = categoryId(" All Personal");
    model->convertVel6QuellProfilesToVel7({all});
    settle(*model);
    ASSERT_EQ(column(*model, ProfilesModel::PathRole), QStringList{"/old/a.quell"});
    EXPECT_EQ(stored()[0].categoryIds, QList<int>{all});

    const auto type = static_cast<common::db::ApplicationType>(ui::common::ApplicationConfiguration::instance().type());
    controller().setApplicationLaunched(type);
    // Stands for a restart: the next makeModel asks controller() again, and the launch recorded
    // above has to be found there.
    closeController();
    auto next = makeModel();
    next->convertVel6QuellProfilesToVel7({all});
    settle(*next);
    // The row count cannot tell a skipped import from one that finds its path listed, as in the
    // next test. The message can.
    EXPECT_TRUE(messages.contains(QtDebugMsg, "Profiles already converted"));
    EXPECT_EQ(stored().size(), 1u);
}

// Each start before that imports again: a path listed already is not added twice.
TEST_F(LegacyImport, AddsEachPathOnce)
{
    writeLegacyProfiles();
    auto model = makeModel();
    const int all = categoryId(" All Personal");
    model->convertVel6QuellProfilesToVel7({all});
    settle(*model);
    closeController();
    auto next = makeModel();
    next->convertVel6QuellProfilesToVel7({all});
    settle(*next);
    EXPECT_EQ(column(*next, ProfilesModel::PathRole), QStringList{"/old/a.quell"});
}

class ProfilesProxyTest : public ProfilesModelTest {
protected:
    // The model member must be set before this is called. A new proxy per call keeps one filter
    // from leaking into the next, and the names come back in the proxy's sorted order.
    QStringList shown(const ProfilesProxyModel::Filter& filter)
    {
        ProfilesProxyModel proxy({});
        proxy.setSourceModel(model.get());
        proxy.setFilter(filter);
        return column(proxy, ProfilesModel::FileNameRole);
    }
    std::unique_ptr<ProfilesModel> model;
};

TEST_F(ProfilesProxyTest, RecentlyUsedIsTheModelsFirstTenRowsByLastUse)
{
    // Row 10 and 11 were used last, yet they are not among the first ten rows.
    for (int i = 0; i < 12; ++i)
        addStored({0, QString("/p/r%1.quell").arg(i), false, at(100 + i), i < 10 ? at(1000 - i) : at(5000 + i), {}});
    model = makeModel();
    ProfilesProxyModel::Filter recent;
    recent.recentlyUsed = true;
    // Last use falls from 1000 s for r0 to 991 s for r9. If the proxy sorted before it cut to ten,
    // r11 and r10 with 5011 s and 5010 s would come first.
    EXPECT_EQ(shown(recent), (QStringList{"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"}));
    // Without it: every row, the newest addition first.
    EXPECT_EQ(shown({}).first(), "r11");
    EXPECT_EQ(shown({}).size(), 12);
}

TEST_F(ProfilesProxyTest, FiltersCombine)
{
    const QDateTime never = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    addStored({0, "/p/Alpha.quell", true, at(1), never, {1}});
    addStored({0, "/p/beta.quell", false, at(2), at(50), {1, 2}});
    addStored({0, "/p/alphabet.quell", false, at(3), at(40), {2}});
    model = makeModel();

    using Filter = ProfilesProxyModel::Filter;
    struct Case {
        Filter filter;
        QStringList expected;
    };
    // The filter fields are, in order, favourites, recently used, category and name. With
    // additions at 1, 2 and 3 s the newest-first order is alphabet, beta, Alpha. Searching "alpha"
    // in category 2 leaves alphabet, since Alpha is in category 1 alone.
    const Case cases[] = {
        {Filter{}, {"alphabet", "beta", "Alpha"}},
        {Filter{true, false, {}, {}}, {"Alpha"}},
        // A name search ignores the favourite flag, not the category.
        {Filter{true, false, {}, "ALPHA"}, {"alphabet", "Alpha"}},
        {Filter{true, false, 2, "alpha"}, {"alphabet"}},
        {Filter{false, false, 1, {}}, {"beta", "Alpha"}},
        // Never used sorts after every used one.
        {Filter{false, true, {}, {}}, {"beta", "alphabet", "Alpha"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.filter), c.expected) << c.expected.join(",").toStdString();
}

TEST_F(ProfilesProxyTest, AnotherSourceModelShowsNothing)
{
    QStringListModel other({"a", "b"});
    ProfilesProxyModel proxy({});
    proxy.setSourceModel(&other);
    EXPECT_EQ(proxy.rowCount(), 0);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "expected to have sourceModel as ProfilesModel!"));
}

} // namespace
