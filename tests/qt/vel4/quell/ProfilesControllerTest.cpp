/*
 * Runs a ProfilesController against a seeded user database and real files in a temporary folder,
 * covering how profiles enter the list, leave it and are filtered. A test writes files or records,
 * builds the controller, calls it, and lets settle() run on the profiles model before it reads the
 * outcome. That outcome is checked through the stored records, the proxy model, popups,
 * notifications and captured log messages. Records and global settings have to be in place before
 * the controller is built, because it picks them up at its start.
 */
#include "NoiseProfileFile.h"
#include "ProfilesFixture.h"

#include <common/ApplicationConfiguration.h>
#include <quell/ProfilesController.h>
#include <settings/PropertyControllers.h>
#include <testsupport/Popups.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

using namespace quell_test;
using ui::quell::ProfilesController;
using ui::quell::ProfilesModel;

namespace {

class ProfilesControllerTest : public ProfilesFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the lines below use its database and root folder.
        ProfilesFixture::SetUp();
        // The shipped category of imported profiles, which the tests' seed lacks.
        dbtest::Peek peek(userFile());
        // Inserted before makeController() builds the categories controller. The folder import
        // test later expects this category's id on the files it adds.
        ASSERT_TRUE(peek.exec("INSERT INTO Categories (name, applicationId, isFavorite, isPersonal, source) "
                              "VALUES ('Imported', 5, 0, 1, 0)"));
        // Controllers write these flags for the next one to read, so a value left by another test
        // would filter the list here.
        ui::common::globalSettings().remove("profilesFavorite");
        ui::common::globalSettings().remove("profilesRecently");
        files = root.path() / "files";
        dbtest::fs::create_directories(files);
    }
    std::unique_ptr<ProfilesController> makeController()
    {
        // Kept in the fixture so that tests can reach the same categories object; a second
        // makeController() call replaces it.
        categories = makeCategories(common::db::ApplicationType::Quell);
        auto made = std::make_unique<ProfilesController>(settings, categories, notifications);
        // Lets the stored records arrive first, so that tests can address rows as soon as they
        // have the controller.
        settle(*made->profilesModel());
        // Every category, whichever the categories controller starts with.
        made->showProfilesWithCategory(QVariant());
        return made;
    }
    // A profile file, or a file of these bytes.
    QUrl file(const std::string& name, const char* bytes = nullptr)
    {
        const auto path = files / name;
        dbtest::fs::create_directories(path.parent_path());
        // Only a null pointer asks for a real profile. An empty string is not null and gives a
        // file of zero bytes, which the empty.quell case needs. The text is written up to its
        // first NUL, so bytes containing one would be cut short.
        if (bytes) {
            QFile out(QString::fromStdString(path.string()));
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        } else {
            EXPECT_TRUE(writeNoiseProfile(path.string()));
        }
        return QUrl::fromLocalFile(QString::fromStdString(path.string()));
    }
    // File names without folders, in stored order. Equal names from two folders cannot be told
    // apart here, and callers sort when order is not what they check.
    QStringList listed()
    {
        QStringList paths;
        for (const Profile& p : stored())
            paths << QFileInfo(p.path).fileName();
        return paths;
    }

    dbtest::fs::path files;
    std::shared_ptr<ui::categories::IController> categories;
};

TEST_F(ProfilesControllerTest, ImportsFilesAndFoldersWhereTheyLie)
{
    auto profiles = makeController();
    const QUrl upper = file("in/B.QUELL");
    file("in/a.quell");
    file("in/notes.txt", "notes");
    // A folder named like a profile, which the folder import must not list.
    dbtest::fs::create_directories(files / "in" / "sub.quell");

    // Neither name ends in a lower-case ".quell", and both are passed over without a popup. The
    // folder import below does list B.QUELL, so the two ways in differ on upper case.
    profiles->addFiles(QList<QUrl>{upper, file("in/c.txt", "text")});
    settle(*profiles->profilesModel());
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(testsupport::shownPopup(), nullptr);

    profiles->addFolder(QUrl::fromLocalFile(QString::fromStdString((files / "in").string())));
    settle(*profiles->profilesModel());
    QStringList names = listed();
    names.sort();
    // The folder holds five entries by now: two profiles, two text files and the subfolder. The
    // sort is case-sensitive, which puts "B" before "a".
    EXPECT_EQ(names, (QStringList{"B.QUELL", "a.quell"}));
    const int all = categoryId(" All Personal");
    const int imported = categoryId("Imported");
    EXPECT_EQ(stored()[0].categoryIds, (QList<int>{all, imported}));
    // An imported profile counts as never used, so its time stays at zero, unlike one added
    // through addCurrentFile().
    EXPECT_EQ(stored()[0].lastUseTime.toMSecsSinceEpoch(), 0);
    EXPECT_TRUE(dbtest::fs::exists(files / "in" / "a.quell"));

    // One listed, one new: the new one is added, the popup names the listed one.
    profiles->addFiles(QList<QUrl>{file("in/a.quell"), file("other/d.quell")});
    settle(*profiles->profilesModel());
    EXPECT_EQ(listed().size(), 3);
    auto* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text(), "a.quell");
    EXPECT_EQ(popup->title(), "Warning");
    EXPECT_EQ(testsupport::buttonTexts(*popup), QStringList{"OK"});
    EXPECT_FALSE(popup->boldSubject());

    // Not a folder: nothing, silently.
    profiles->addFolder(file("in/a.quell"));
}

TEST_F(ProfilesControllerTest, FilesThatAreNotProfilesAreNamedAndNotListed)
{
    auto profiles = makeController();
    profiles->addFiles(QList<QUrl>{file("kept.quell")});
    settle(*profiles->profilesModel());
    ASSERT_EQ(listed(), QStringList{"kept.quell"});

    struct Case {
        const char* name;
        const char* bytes;
    };
    QStringList expected{"kept.quell"};
    for (const Case& c :
         {Case{"empty.quell", ""}, Case{"text.quell", "not a profile"}, Case{"cut.quell", "ONPD\x01"}}) {
        SCOPED_TRACE(c.name);
        const QUrl wrong = file(c.name, c.bytes);
        // A good file travels with each wrong one, to show that a refusal does not stop the rest
        // of the batch. The good names add up, so the third round expects four.
        const std::string good = std::string("good-") + c.name;
        expected << QString::fromStdString(good);
        expected.sort();
        profiles->addFiles(QList<QUrl>{wrong, file(good)});
        settle(*profiles->profilesModel());
        auto* popup = testsupport::shownPopup();
        ASSERT_NE(popup, nullptr) << "no word about the file";
        EXPECT_EQ(popup->subject(), "File(s) listed below are not noise profiles and were not added:");
        EXPECT_EQ(popup->text(), QString::fromLatin1(c.name));
        // Closed here so that a later shownPopup() cannot return this round's message.
        testsupport::closeAllPopups();
        QStringList names = listed();
        names.sort();
        EXPECT_EQ(names, expected);
        // Nor does a folder holding it list it.
        profiles->addFolder(QUrl::fromLocalFile(QString::fromStdString(files.string())));
        settle(*profiles->profilesModel());
        EXPECT_FALSE(listed().contains(QString::fromLatin1(c.name)));
        testsupport::closeAllPopups();
    }
}

TEST_F(ProfilesControllerTest, CurrentFileIsAddedAsUsedOnce)
{
    auto profiles = makeController();
    const QUrl saved = file("mine.quell");
    profiles->addCurrentFile(saved);
    settle(*profiles->profilesModel());
    EXPECT_EQ(notification(), "mine.quell successfully saved");
    ASSERT_EQ(stored().size(), 1u);
    // A profile the user has just saved counts as used and goes to "Custom", whereas imported
    // files get "Imported" and no time of use.
    EXPECT_GT(stored()[0].lastUseTime.toMSecsSinceEpoch(), 0);
    EXPECT_EQ(stored()[0].categoryIds, (QList<int>{categoryId(" All Personal"), categoryId("Custom")}));

    notifications.deleteNotification();
    profiles->addCurrentFile(saved);
    settle(*profiles->profilesModel());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Custom profile " + saved.toString() + " was not added!"));
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(ProfilesControllerTest, RemovalAsksAndRemovesTheProfileItNamed)
{
    addStored({0, files.string().c_str() + QString("/x.quell"), false, at(10), at(10), {}});
    addStored({0, files.string().c_str() + QString("/y.quell"), false, at(20), at(20), {}});
    auto profiles = makeController();

    // With two records the valid rows are 0 and 1, so these are the nearest values outside either
    // end.
    for (int row : {-1, 2}) {
        profiles->removeProfile(row);
        EXPECT_EQ(testsupport::shownPopup(), nullptr) << row;
    }
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Index to remove not in model range"));

    // Newest first: proxy row 0 is y, the model's second row.
    profiles->removeProfile(0);
    auto* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(testsupport::shownText(*popup), "Would you like to remove y from the profiles list?");
    EXPECT_EQ(testsupport::buttonTexts(*popup), (QStringList{"Yes", "No"}));

    // While the question waits, x goes and y moves up a row.
    profiles->removeAbsentProfile(files.string().c_str() + QString("/x.quell"));
    settle(*profiles->profilesModel());
    // y has moved from model row 1 to row 0. A row number remembered from when the question was
    // asked would now point past the end, so the answer must still find y itself.
    ASSERT_EQ(profiles->profilesModel()->rowCount(), 1);
    testsupport::answerPopup(0);
    settle(*profiles->profilesModel());
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(notification(), "y.quell successfully removed");

    profiles->removeAbsentProfile("/nowhere.quell");
    EXPECT_TRUE(messages.contains(QtDebugMsg, ": The path was not found in the model"));
}

TEST_F(ProfilesControllerTest, FilterStateIsKeptAndReachesTheProxy)
{
    addStored({0, "/p/fav.quell", true, at(10), at(10), {}});
    addStored({0, "/p/plain.quell", false, at(20), at(20), {mine}});
    auto profiles = makeController();
    QSignalSpy favorite(profiles.get(), &ProfilesController::favoriteChanged);
    // Setting the value it already has emits no signal and stores nothing. The second check relies
    // on SetUp() having removed the key.
    profiles->setFavorite(false);
    EXPECT_EQ(favorite.count(), 0);
    EXPECT_FALSE(ui::common::globalSettings().contains("profilesFavorite"));
    profiles->setFavorite(true);
    EXPECT_EQ(favorite.count(), 1);
    EXPECT_TRUE(ui::common::globalSettings().value("profilesFavorite").toBool());
    EXPECT_EQ(profiles->proxyModel()->rowCount(), 1);

    // A name search overrides the favourite flag.
    QSignalSpy named(profiles.get(), &ProfilesController::nameFilterChanged);
    profiles->setNameFilter("PLAIN");
    profiles->setNameFilter("PLAIN");
    EXPECT_EQ(named.count(), 1);
    // plain.quell is no favourite and the flag is still on, so combining both filters would give 0
    // rows. The upper-case search text also shows that case is ignored.
    EXPECT_EQ(profiles->proxyModel()->rowCount(), 1);
    EXPECT_EQ(profiles->proxyModel()->index(0, 0).data(ProfilesModel::FileNameRole).toString(), "plain");
    profiles->setNameFilter({});
    // Cleared before the category checks, where the flag could otherwise hide plain.quell.
    profiles->setFavorite(false);

    profiles->showProfilesWithCategory(mine);
    EXPECT_EQ(profiles->proxyModel()->rowCount(), 1);
    profiles->showProfilesWithCategory(QVariant());
    EXPECT_EQ(profiles->proxyModel()->rowCount(), 2);

    // Remembered for the next run.
    profiles->setRecentlyUsed(true);
    auto next = makeController();
    EXPECT_TRUE(next->recentlyUsed());

    profiles->setLastUsedProfile("/p/fav.quell");
    settle(*profiles->profilesModel());
    EXPECT_GT(stored()[0].lastUseTime, at(10));
    profiles->setLastUsedProfile("/p/none.quell");
    EXPECT_TRUE(messages.contains(QtWarningMsg, ": The path was not found in the model"));
}

TEST_F(ProfilesControllerTest, DefaultFolderIsMadeOnlyWhileTheDialogUsesIt)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Profiles";
    // A folder left by an earlier run would make the existence checks below meaningless.
    QDir(folder).removeRecursively();
    settings.setValue("defaultProfileDialogPath", QUrl::fromLocalFile("/elsewhere").toString());
    {
        auto profiles = makeController();
        EXPECT_EQ(profiles->defaultProfileDialogPathHolder()->currentValue().toString(), "file:///elsewhere");
        EXPECT_FALSE(QDir(folder).exists());
        settings.resetSettings(ui::settings::Settings::QuellProfile);
        // The reset brings the live holder back to the default, and saving stores that for the
        // second controller. The scope then ends the first controller before the second one
        // starts.
        profiles->defaultProfileDialogPathHolder()->save();
    }
    auto profiles = makeController();
    EXPECT_EQ(profiles->defaultProfileDialogPathHolder()->currentValue().toString(),
              QUrl::fromLocalFile(folder).toString());
    EXPECT_TRUE(QDir(folder).exists());
    // The first controller's holder went with it.
    settings.resetSettings(ui::settings::Settings::QuellProfile);
}

TEST_F(ProfilesControllerTest, PreviousProfilesAreImportedOncePerStart)
{
    writeLegacyProfiles();
    categories = std::make_shared<ui::categories::Controller>(controller(), common::db::ApplicationType::Quell, settings,
                                                              &notifications);
    // The import needs category ids, so the profiles controller is deliberately created before the
    // categories have loaded. makeController() is not used, and the result is waited for.
    ASSERT_FALSE(categories->isLoaded());
    ProfilesController profiles(settings, categories, notifications);
    ASSERT_TRUE(dbtest::waitUntil([&] { return stored().size() == 1; }));
    EXPECT_EQ(stored()[0].categoryIds, (QList<int>{categoryId(" All Personal"), categoryId("Custom")}));

    // Editing the categories reloads them; the import stays done.
    Q_EMIT categories->categoriesReloaded();
    settle(*profiles.profilesModel());
    EXPECT_EQ(stored().size(), 1u);
}

} // namespace
