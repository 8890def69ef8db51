/*
 * Checks the popup queue, keyboard state, check-box popup, auxiliary SQLite database and the
 * message about a restored database. The popup controller is one instance for the process, so
 * tests that look at the shown popup first close what an earlier one left. The database tests work
 * on real files in the plugin's data folder and use that popup to see what the user is told. Qt
 * keeps database connections by name for the whole process, so each has to be dropped at the end.
 */
#include "TestEnvironment.h"

#include <common/CheckboxPopup.h>
#include <common/DBUtils.h>
#include <common/KeyboardState.h>
#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>
#include <velControls/PopupController.h>
#include <vuz/SystemUtils.h>
#include <vuz/Utf8.h>

#include <QDateTime>
#include <QDir>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

using testsupport::answerPopup;
using testsupport::closeAllPopups;
using testsupport::shownPopup;
using ui::velControls::PopupContent;
using ui::velControls::PopupController;

// --- popup queue

// The manual update check makes the first popup on a pool thread. Run in a
// fresh process, where nothing has made the controller yet.
TEST(PopupControllerDeathTest, FirstUsedOnAPoolThreadItStillAnnouncesOnTheGuiThread)
{
    // This style starts the test program again for the child instead of only forking, so a popup
    // controller made by an earlier test is not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A failed expectation in the child would not reach the parent's result. The child therefore
    // gathers its findings in flags and reports them through its exit code and a line on stderr.
    EXPECT_EXIT(
        {
            QThreadPool::globalInstance()->start([] {
                // This is the first use of the instance, so the controller is made on the pool
                // thread. The GUI thread blocks until the pool is done and only then attaches its
                // spy, so the announcement has to come through its event loop. Controller and
                // content must both belong to the GUI thread by then. Closing the first popup must
                // announce the second, which makes two signals.
                PopupController::instance().showPopup(
                    new PopupContent(QStringLiteral("Title"), QStringLiteral("from a pool thread"), {"OK"}, {},
                                     QStringLiteral("a")));
            });
            QThreadPool::globalInstance()->waitForDone();
            auto& controller = PopupController::instance();
            QSignalSpy shown(&controller, &PopupController::contentChanged);
            const bool first = shown.wait(5000);
            PopupContent* content = controller.getContent();
            const bool onGui = controller.thread() == QThread::currentThread() && content &&
                               content->thread() == QThread::currentThread();
            controller.showPopup(new PopupContent(QStringLiteral("Title"), QStringLiteral("from the GUI thread"),
                                                  {"OK"}, {}, QStringLiteral("b")));
            controller.close(0);
            const bool later = shown.count() == 2 && controller.getContent()->text() == "from the GUI thread";
            std::fprintf(stderr, "first %d later %d on the GUI thread %d\n", first, later, onGui);
            std::exit(first && later && onGui ? 0 : 1);
        },
        testing::ExitedWithCode(0), "first 1 later 1 on the GUI thread 1");
}

// --- keyboard state

void key(QEvent::Type type, bool autoRepeat)
{
    // The auto-repeat flag is what tells the events of a held key from a real press or release.
    QKeyEvent event(type, Qt::Key_Shift, Qt::NoModifier, QString(), autoRepeat);
    ui::KeyboardState::instance().processEvent(&event);
}

TEST(KeyboardState, HeldKeyGivesThreeChanges)
{
    // One state serves the whole process, so the test needs Shift to be up at the start and leaves
    // it up at the end.
    auto& state = ui::KeyboardState::instance();
    QSignalSpy spy(&state, &ui::KeyboardState::stateChanged);
    key(QEvent::KeyRelease, false); // never pressed
    EXPECT_EQ(spy.count(), 0);
    key(QEvent::KeyPress, false);
    // A held key arrives as pairs of release and press, both marked as repeats. The first pair
    // turns pressed into held, and the other four must change nothing.
    for (int i = 0; i < 5; ++i) {
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
    }
    EXPECT_EQ(state.state(Qt::Key_Shift), (ui::KeyState{true, true}));
    key(QEvent::KeyRelease, false);
    ASSERT_EQ(spy.count(), 3);
    // Argument 1 is the new state and argument 2 the one before it. The three signals are pressed,
    // held and released, so the last goes from {true, true} back to the default.
    EXPECT_EQ(spy[0][1].value<ui::KeyState>(), (ui::KeyState{true, false}));
    EXPECT_EQ(spy[1][1].value<ui::KeyState>(), (ui::KeyState{true, true}));
    EXPECT_EQ(spy[2][1].value<ui::KeyState>(), ui::KeyState());
    EXPECT_EQ(spy[2][2].value<ui::KeyState>(), (ui::KeyState{true, true}));
    EXPECT_EQ(state.state(Qt::Key_Shift), ui::KeyState());
    std::ostringstream printed;
    printed << ui::KeyState{true, false};
    EXPECT_EQ(printed.str(), "pressed: 1; held: 0");
}

// --- popup views

TEST(PopupContentView, StandardContentIsTheBasicControlsPopup)
{
    const ui::velControls::PopupContent content(QStringLiteral("Title"), QStringLiteral("Text"), {"OK"}, {}, QString());
    EXPECT_EQ(content.url(), "qrc:/velControls/res/qml/VelControls/VelPopup.qml");
}

// --- check-box popup

TEST(CheckboxPopup, CallbacksSeeTheCheckBox)
{
    closeAllPopups();
    std::vector<std::string> ran;
    // There are two buttons but one action. Button 0 runs its action, which sees the box checked,
    // and then the closing callback. Button 1 runs the closing callback alone, which gives three
    // entries in total.
    for (const int button : {0, 1}) {
        auto* popup = new ui::common::CheckboxPopup(
            PopupContent::DoNotShowAgainPopup, "Title", "Subject", "Text", "key", {"Yes", "No"},
            {[&ran](const ui::common::CheckboxPopup* p) { ran.push_back(p->checkBoxValue() ? "yes, checked" : "yes"); }},
            "Remember my choice for the next time.", QString(), false, true,
            [&ran](const ui::common::CheckboxPopup*) { ran.push_back("closed"); });
        EXPECT_EQ(popup->url(), "qrc:/app/res/qml/VelPopups/VelCheckBoxPopup.qml");
        EXPECT_TRUE(popup->showAgain());
        QSignalSpy spy(popup, &ui::common::CheckboxPopup::checkBoxValueChanged);
        popup->setCheckBoxValue(true);
        EXPECT_EQ(spy.count(), 0);
        PopupController::instance().showPopup(popup);
        answerPopup(button);
    }
    // A button without an action of its own still closes the popup.
    EXPECT_EQ(ran, (std::vector<std::string>{"yes, checked", "closed", "closed"}));
}

// --- auxiliary database

class AuxDatabase : public testing::Test {
protected:
    void SetUp() override { closeAllPopups(); }
    void TearDown() override
    {
        // Qt wants no handle in use when a connection is removed. Those in the test body are
        // locals and have gone by the time this runs.
        QSqlDatabase::removeDatabase(name);
        closeAllPopups();
    }
    QString folder() const
    {
        return QString::fromStdString(vuz::toUtf8(vuz::getVelPluginDataLocation("hdrlumo", vuz::PluginVersion::V4)));
    }
    QString name = QStringLiteral("resolution");
    // The statement is passed again when an existing file is opened, so it has to hold with the
    // table already there.
    QString statement = QStringLiteral("CREATE TABLE IF NOT EXISTS printers (name TEXT, dpi INTEGER)");
};

TEST_F(AuxDatabase, CreatesFolderFileAndTable)
{
    // With the folder gone, getDb has to make the folder, the file and the table.
    QDir(folder()).removeRecursively();
    {
        QSqlDatabase db = ui::common::db::getDb(name, statement, QString());
        ASSERT_TRUE(db.isOpen());
        EXPECT_TRUE(QFileInfo::exists(folder() + "/resolution.sqlite"));
        QSqlQuery insert(db);
        EXPECT_TRUE(insert.exec("INSERT INTO printers VALUES ('a', 300)"));
        db.close();
    }
    // The first handle is closed and out of scope, so the 300 read below must come from the file.
    QSqlDatabase again = ui::common::db::getDb(name, statement, QString());
    QSqlQuery select(again);
    ASSERT_TRUE(select.exec("SELECT dpi FROM printers") && select.next());
    EXPECT_EQ(select.value(0).toInt(), 300);
    EXPECT_FALSE(shownPopup());
    again.close();
}

TEST_F(AuxDatabase, UnreadableFileIsMovedAsideAndTheUserTold)
{
    QDir().mkpath(folder());
    const QString path = folder() + "/resolution_bad.sqlite";
    // These bytes carry no SQLite header, so SQLite refuses the file as no database.
    testsupport::writeBytes(path.toStdString(), std::string(4096, 'x'));
    testsupport::QtMessageCapture capture;
    // The last argument is added to the file's name, which keeps this test away from
    // resolution.sqlite.
    QSqlDatabase db = ui::common::db::getDb(name, statement, "_bad");
    // The caller still gets an open database with its table, a new one at the same path.
    ASSERT_TRUE(db.isOpen());
    QSqlQuery select(db);
    EXPECT_TRUE(select.exec("SELECT count(*) FROM printers"));
    // The end of the moved file's name is not fixed, hence the wildcard. Its content must be the
    // old bytes unchanged.
    const QStringList aside = QDir(folder()).entryList({"resolution_bad.sqlite.corrupt-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(testsupport::readBytes((folder() + "/" + aside[0]).toStdString()), std::string(4096, 'x'));
    const PopupContent* popup = shownPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->title(), "Database error");
    EXPECT_EQ(popup->popupId(), "DB_ERROR_POPUP_ID");
    db.close();
}

TEST_F(AuxDatabase, AFileHeldByAnotherConnectionIsReportedAndLeftInPlace)
{
    QDir(folder()).removeRecursively();
    {
        QSqlDatabase db = ui::common::db::getDb(name, statement, QString());
        QSqlQuery(db).exec("INSERT INTO printers VALUES ('kept', 300)");
        db.close();
    }
    const QString holderName = QStringLiteral("holder");
    {
        // A connection name of its own makes the holder a separate connection, so its lock works
        // against the one getDb opens.
        QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", holderName);
        holder.setDatabaseName(folder() + "/resolution.sqlite");
        ASSERT_TRUE(holder.open());
        // An exclusive transaction keeps other connections from reading as well as writing. To
        // getDb the file is out of reach but not damaged, and the two cases must be told apart.
        ASSERT_TRUE(QSqlQuery(holder).exec("BEGIN EXCLUSIVE"));
        testsupport::QtMessageCapture capture;
        // Waits for the holder, which keeps the file longer than that.
        QSqlDatabase db = ui::common::db::getDb(name, statement, QString());
        // Unlike with the unreadable file, the caller gets a closed database, and no new one is
        // put in the file's place.
        EXPECT_FALSE(db.isOpen());
        EXPECT_TRUE(capture.contains(QtCriticalMsg, "Unable to establish a database connection."));
        const PopupContent* popup = shownPopup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->popupId(), "DB_ERROR_POPUP_ID");
        QSqlQuery(holder).exec("COMMIT");
        holder.close();
    }
    // Comes after the block, since the holder's handle must be gone before its connection is
    // removed.
    QSqlDatabase::removeDatabase(holderName);

    // A lock must not cause the file to be moved aside. The row written earlier has to be readable
    // once the lock is released.
    EXPECT_TRUE(QDir(folder()).entryList({"resolution.sqlite.corrupt-*"}).isEmpty());
    QSqlDatabase again = ui::common::db::getDb(name, statement, QString());
    QSqlQuery select(again);
    ASSERT_TRUE(select.exec("SELECT dpi FROM printers WHERE name = 'kept'") && select.next());
    EXPECT_EQ(select.value(0).toInt(), 300);
    again.close();
}

TEST(RestoredDatabaseMessage, SaysWhatReplacedTheDatabaseAndWhereTheDamagedOneIsKept)
{
    testsupport::TestRoot root;
    const QString backup = QString::fromStdString((root.path() / "data.db_20240305_143000.bak").string());
    testsupport::writeBytes(backup.toStdString(), "backup");
    const QDateTime taken(QDate(2024, 3, 5), QTime(14, 30));
    {
        QFile file(backup);
        // A fixed modification time makes the date in the message independent of when the test
        // runs. The file is closed at the end of this block, before the message is built.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(taken, QFileDevice::FileModificationTime));
    }
    using Source = common::db::Restoration::Source;
    struct Case {
        common::db::Restoration restoration;
        QString says;
    };
    // The backup case must name the backup's time in the locale's short format. The installation
    // copy has no damaged file to name, so its last field is empty.
    const Case cases[] = {
        {{Source::Backup, backup, "/kept/data.db_20240306_090000.cbak"}, QLocale().toString(taken, QLocale::ShortFormat)},
        {{Source::InstallationCopy, "/opt/app/data.db", QString()}, "installed with the application"},
    };
    for (const Case& c : cases) {
        // Closes the message of the pass before, so the popup found below belongs to this case.
        closeAllPopups();
        ui::common::db::showDatabaseRestoredMessage(c.restoration);
        const PopupContent* popup = shownPopup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->title(), "Database restored");
        EXPECT_EQ(popup->popupId(), "DB_RESTORED_POPUP_ID");
        EXPECT_EQ(testsupport::buttonTexts(*popup), QStringList{"OK"});
        const QString text = testsupport::shownText(*popup);
        EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
        // Works in both directions: the place of the damaged copy must be named when there is one,
        // and "kept as" must not appear when there is none.
        EXPECT_EQ(text.contains("kept as " + c.restoration.damagedCopy), !c.restoration.damagedCopy.isEmpty());
    }
    // Leaves no message behind for a later test that looks at the same queue.
    closeAllPopups();
}

} // namespace
