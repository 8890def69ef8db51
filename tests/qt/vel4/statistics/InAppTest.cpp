/*
 * Checks when the in-app message window opens at start-up, which page it shows and how its program
 * is found and launched. ViewSettings, the Backend and the IAV launcher are tied together by a
 * QSettings store: the display mode, the last access and the last version kept there decide about
 * the next start. The tests write these keys directly or read them back after a call, each on a
 * fresh store. The launcher tests also run the event loop, since process errors and window
 * deletions arrive through it.
 */
#include "TestEnvironment.h"

#include <IAV.h>
#include <iav/Backend.h>
#include <iav/ViewSettings.h>
#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>

#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using iav::DisplayMode::Enum;
using iav::ViewSettings;

// The keys as they are stored. Tests write through them to set up states that the classes
// themselves would not produce, such as a mode that is no number.
const QString kModeKey = QStringLiteral("inappview/displayMode");
const QString kDateKey = QStringLiteral("inappview/lastAccessDate");
const QString kVersionKey = QStringLiteral("inappview/lastVelVersion");

QDateTime at(int day, int hour, int minute)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

// The rule counts calendar days, not hours. With now at 00:05 on the 20th, an opening at 23:50 on
// the 19th is 15 minutes old and still counts as yesterday. For the weekly mode, 00:01 on the 14th
// is six days back and 23:59 on the 13th is seven, though two minutes lie between them.
TEST(InAppSettings, StartUpRule)
{
    const QDateTime now = at(20, 0, 5);
    const struct {
        const char* name;
        // Stored modes: 0 never, 1 every day, 2 every week, 3 updates only. With nothing stored,
        // every day applies.
        QVariant mode;         // invalid: not stored
        QVariant lastAccess;   // invalid: not stored
        QVariant lastVersion;  // invalid: not stored
        bool shows;
    } cases[] = {
        {"fresh user", {}, {}, {}, true},
        {"every day, opened 23:50 the day before", {}, at(19, 23, 50), {}, true},
        {"every day, opened this morning", 1, at(20, 0, 1), {}, false},
        {"every week, six calendar days ago", 2, at(14, 0, 1), {}, false},
        {"every week, seven calendar days ago", 2, at(13, 23, 59), {}, true},
        {"updates only, this version", 3, {}, "7.0.4.1", false},
        {"updates only, an older version", 3, {}, "7.0.3.2", true},
        {"updates only, no version stored", 3, {}, {}, false},
        {"never", 0, {}, {}, false},
        {"a mode that is none", "often", {}, {}, false},
        {"a number that is no mode", 9, {}, {}, false},
        {"opened in the future", 1, at(25, 12, 0), {}, false},
        {"a date that is none", 1, QStringLiteral("yesterday"), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = uiservices_test::freshStore();
        // An invalid value is not written at all, so the key is absent rather than present and
        // empty.
        if (c.mode.isValid())
            store->setValue(kModeKey, c.mode);
        if (c.lastAccess.isValid())
            store->setValue(kDateKey, c.lastAccess);
        if (c.lastVersion.isValid())
            store->setValue(kVersionKey, c.lastVersion);
        EXPECT_EQ(ViewSettings(*store).shouldShowOnStartup(now), c.shows);
    }
    auto store = uiservices_test::freshStore();
    // A missing mode and an unreadable one differ: the first means every day, the second never.
    EXPECT_EQ(ViewSettings(*store).displayMode(), iav::DisplayMode::EveryDay);
    store->setValue(kModeKey, "often");
    EXPECT_EQ(ViewSettings(*store).displayMode(), iav::DisplayMode::Never);
}

TEST(InAppBackend, PagesByLanguage)
{
    // The online address translates gb, us, cn and jp and passes other codes on unchanged. The
    // match is case-sensitive, so "GB" stays "GB". The offline page falls back to English for a
    // code without a page of its own, as "es" shows.
    const struct {
        const char* code;
        const char* online;
        const char* offline;
    } cases[] = {
        {"gb", "en", "en"}, {"us", "en", "en"}, {"cn", "zh", "zh"}, {"jp", "ja", "ja"},
        {"de", "de", "de"}, {"fr", "fr", "fr"}, {"es", "es", "en"}, {"GB", "GB", "en"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(iav::Backend::onlineUrl(c.code),
                  QStringLiteral("https://messages.orv.example/velcollection/redirect/"
                                 "?product=velcollection&language=%1&version=7.0.4&platform=linux")
                      .arg(c.online))
            << c.code;
        const QString offline = iav::Backend::offlineUrl(c.code);
        EXPECT_EQ(offline, QStringLiteral("qrc:/res/offline_webpages/iav_vel/%1.html").arg(c.offline)) << c.code;
        // Dropping the first three characters turns "qrc:/res/..." into ":/res/...", the form in
        // which QFile opens resources.
        EXPECT_TRUE(QFile::exists(offline.mid(3))) << offline.toStdString();
    }
}

TEST(InAppBackend, OfflineSwitchesThePageOnceAndTheModeIsStoredBeforeItIsAnnounced)
{
    auto store = uiservices_test::freshStore();
    ViewSettings settings(*store);
    testsupport::QtMessageCapture messages;
    iav::Backend backend(settings);
    EXPECT_EQ(backend.url().scheme(), "https");
    // Each selection of a page leaves a line in the log. Counting these lines shows a repeated
    // selection that the unchanged url() would hide.
    const auto selections = [&] {
        int count = 0;
        for (const auto& [type, text] : messages.messages())
            count += text.startsWith("selected url:");
        return count;
    };
    // Taken after the construction, so that a page selected there is not counted.
    const int before = selections();
    backend.setOffline(true);
    const QUrl offlinePage = backend.url();
    backend.setOffline(true);
    EXPECT_EQ(backend.url(), offlinePage);
    EXPECT_EQ(offlinePage.toString(), "qrc:/res/offline_webpages/iav_vel/en.html");
    EXPECT_EQ(selections(), before + 1);

    QSignalSpy changes(&backend, &iav::Backend::displayModeChanged);
    backend.setDisplayMode(iav::DisplayMode::EveryDay); // what it holds already
    EXPECT_EQ(changes.count(), 0);
    // Choosing the default while nothing is stored must not write it either.
    EXPECT_FALSE(store->contains(kModeKey));
    QVariant storedAtSignal;
    // The lambda runs inside the emission, so it sees the store as any listener would at that
    // moment. Were the value written after the signal, storedAtSignal would not be 3.
    QObject::connect(&backend, &iav::Backend::displayModeChanged, [&] { storedAtSignal = store->value(kModeKey); });
    backend.setDisplayMode(iav::DisplayMode::UpdatesOnly);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(storedAtSignal.toInt(), 3);

    QSignalSpy closing(&backend, &iav::Backend::closeRequested);
    backend.close();
    EXPECT_EQ(closing.count(), 1);
    // Closing is a request of its own and must not pass for a change of mode.
    EXPECT_EQ(changes.count(), 1);
}

TEST(InAppBackend, DisplayModesReachQmlAsAnUncreatableType)
{
    // Has to come before the components are compiled, because their import is resolved against the
    // registered types.
    iav::registerDisplayModeType();
    QQmlEngine engine;
    QQmlComponent reading(&engine);
    reading.setData("import QtQml 2.15\nimport IavDisplayMode 1.0\nQtObject { property int mode: IavDisplayMode.EveryWeek }",
                    QUrl());
    // create() returns null if the text failed to compile, hence the ASSERT before the object is
    // used. The caller owns the object.
    std::unique_ptr<QObject> object(reading.create());
    ASSERT_TRUE(object) << reading.errorString().toStdString();
    EXPECT_EQ(object->property("mode").toInt(), 2);
    QQmlComponent making(&engine);
    making.setData("import IavDisplayMode 1.0\nIavDisplayMode {}", QUrl());
    // Compiling is enough to raise this error, so create() is not called.
    EXPECT_TRUE(making.errorString().contains("IavDisplayMode can't be created")) << making.errorString().toStdString();
    EXPECT_STREQ(QMetaType::fromType<iav::DisplayMode::Enum>().name(), "iav::DisplayMode::Enum");
}

// --- launcher (its runs of the real program are in tests/qt/vel4/inappview)

class Launcher : public testing::Test {
protected:
    // Runs the event loop, deferred deletions included, until the condition holds.
    static bool waitFor(const std::function<bool()>& condition)
    {
        // At most 500 waits of 20 ms, about ten seconds, ending as soon as the condition holds.
        for (int i = 0; i < 500 && !condition(); ++i)
            QTest::qWait(20);
        return condition();
    }

    testsupport::TestRoot root;
    std::unique_ptr<QSettings> store = uiservices_test::freshStore();
};

TEST_F(Launcher, TheDecisionIsRecordedWhenMade)
{
    // Constructing the launcher makes the decision and stores the version and the time with it,
    // without any launch. That is why a second launcher on the same store stays closed.
    const IAV fresh(*store);
    EXPECT_TRUE(fresh.visibleOnStartup());
    EXPECT_EQ(store->value(kVersionKey).toString(), "7.0.4.1");
    EXPECT_LE(store->value(kDateKey).toDateTime().secsTo(QDateTime::currentDateTime()), 5);
    const IAV sameDay(*store);
    EXPECT_FALSE(sameDay.visibleOnStartup());
}

TEST_F(Launcher, AProgramThatCannotStartTakesItsWindow)
{
    // The folder does not exist, so the process fails to start whatever is installed on the
    // machine.
    IAV launcher(*store, QString::fromStdString((root.path() / "no such folder" / "inappview").string()));
    QSignalSpy visibility(&launcher, &IAV::visibleChanged);
    testsupport::QtMessageCapture messages;
    // The QPointer turns null when the window is deleted, which is how the test sees that launch()
    // took it over. The test does not delete it.
    QPointer<QQuickWindow> window = new QQuickWindow;
    launcher.launch(window);
    EXPECT_TRUE(waitFor([&] { return window.isNull(); }));
    EXPECT_FALSE(launcher.visible());
    // The failed start must not show up as a brief change to visible and back.
    EXPECT_EQ(visibility.count(), 0);
    EXPECT_TRUE(messages.contains(QtDebugMsg, "IAV process error: QProcess::FailedToStart"));
    // The opening at start-up is only logged; the person who asked is told.
    EXPECT_EQ(testsupport::shownPopup(), nullptr);
    window = new QQuickWindow;
    // The second argument marks an opening that a person asked for. Only this one brings up a
    // popup.
    launcher.launch(window, true);
    EXPECT_TRUE(waitFor([&] { return window.isNull(); }));
    const ui::velControls::PopupContent* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr) << "nothing said the window cannot open";
    EXPECT_EQ(popup->title(), "Orv Hub");
    EXPECT_TRUE(testsupport::shownText(*popup).contains("no such folder/inappview could not be started"))
        << testsupport::shownText(*popup).toStdString();
    // Leaves no popup behind for a later test that expects none.
    testsupport::closeAllPopups();
}

// The program lies beside an installed application, and in a folder of its
// own beside the application's in the build tree.
TEST_F(Launcher, TheProgramIsFoundWhereTheInstallationAndTheBuildPutIt)
{
    namespace fs = std::filesystem;
    const fs::path installed = root.path() / "installed" / "bin";
    const fs::path built = root.path() / "build" / "src" / "qt" / "vel4";
    const fs::path both = root.path() / "both" / "bin";
    const fs::path neither = root.path() / "neither" / "bin";
    const fs::path notExecutable = root.path() / "plain" / "bin";
    // Writes a small script as the program, executable by its owner unless other permissions are
    // given.
    const auto program = [](const fs::path& file, fs::perms perms = fs::perms::owner_all) {
        testsupport::writeBytes(file, "#!/bin/sh\n");
        fs::permissions(file, perms);
    };
    program(installed / "inappview");
    program(built / "inappview" / "inappview");
    // The application's own folder in the build tree. The program is in its sibling, so the search
    // has to go up one level from here.
    fs::create_directories(built / "hdr");
    program(both / "inappview");
    // A second candidate in the build tree's layout, to show that the program beside the
    // application wins.
    program(both.parent_path() / "inappview" / "inappview");
    fs::create_directories(neither);
    // Present but not executable: the file may be read and written only.
    program(notExecutable / "inappview", fs::perms::owner_read | fs::perms::owner_write);
    const struct {
        fs::path application;
        fs::path found;
    } cases[] = {
        {installed, installed / "inappview"},
        {built / "hdr", built / "inappview" / "inappview"},
        {both, both / "inappview"},
        {neither, neither / "inappview"},
        {notExecutable, notExecutable / "inappview"},
    };
    // Where no program is found, as in the last two cases, the answer is still the path beside the
    // application and not an empty text, so a failed start can name it.
    for (const auto& c : cases)
        EXPECT_EQ(IAV::programFor(QString::fromStdString(c.application.string())).toStdString(), c.found.string())
            << c.application;
}

} // namespace
