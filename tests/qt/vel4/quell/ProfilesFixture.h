#pragma once

#include "../presets/CategoriesFixture.h"

#include <quell/ProfilesModel.h>

#include <QSignalSpy>
#include <memory>
#include <vector>

namespace quell_test {

using Profile = common::db::profile::Data;

// The real filter database with the categories of the running application,
// and a profiles model over it whose first read has arrived.
class ProfilesFixture : public presets_test::CategoriesFixture {
protected:
    // Returns once the database has run everything asked so far and the
    // model shows what it holds.
    void settle(const ui::quell::ProfilesModel& model)
    {
        controller().presetNames(common::db::ApplicationType::Quell, false);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dbtest::waitUntil([&] { return model.elems() == stored(); }));
    }
    std::unique_ptr<ui::quell::ProfilesModel> makeModel()
    {
        auto model = std::make_unique<ui::quell::ProfilesModel>(controller());
        settle(*model);
        return model;
    }
    // Rows straight from the database, bypassing the model.
    std::vector<Profile> stored()
    {
        dbtest::Reply<std::optional<std::vector<Profile>>> reply;
        controller().profiles(&reply.receiver, reply.byRvalue());
        return reply.get().value_or(std::vector<Profile>{});
    }
    int storedId(const QString& path)
    {
        for (const Profile& p : stored())
            if (p.path == path)
                return p.id;
        return -1;
    }
    void addStored(const Profile& profile)
    {
        dbtest::Reply<std::optional<int>> reply;
        controller().addProfile(&reply.receiver, profile, reply.byValue());
        ASSERT_TRUE(reply.get().has_value());
    }
    // One row in the previous generation's profile list.
    void writeLegacyProfiles()
    {
        const auto folder = root.dataHome() / "Orv" / "Vel Zuradezudi 6" / "Vel 6 Quell";
        dbtest::fs::create_directories(folder);
        dbtest::Peek peek(folder / "profiles.sqlite");
        ASSERT_TRUE(peek.exec("CREATE TABLE profiles (path TEXT, isFavorite BOOLEAN, additionTime INTEGER, "
                              "lastUseTime INTEGER)"));
        ASSERT_TRUE(peek.exec("INSERT INTO profiles VALUES ('/old/a.quell', 1, 1600000000000, 1600000000500)"));
    }
    static QDateTime at(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC); }
    int categoryId(const QString& name)
    {
        return controller().categoryId(common::db::ApplicationType::Quell, name).value_or(-1);
    }
};

} // namespace quell_test
