// The "HDR" tab of hdrlumo's preferences over the real settings: the start
// choices of the merge options it edits reach the settings file and the
// next run, and its "Reset" resets only its own group.
#include "HdrViewsFixture.h"

#include "hdrMerge/MergeCorrectionController.h"
#include "settings/PropertyControllers.h"
#include "settings/Settings.h"

#include <testsupport/Popups.h>

#include <QTest>
#include <array>

namespace hdrviews_test {
namespace {

using Group = ui::settings::Settings::Group;

// The tab's four choices, as the settings file names them.
constexpr std::array<const char*, 4> kChoices{"correctionAlignment", "ghostReduction", "ghostReductionStrength",
                                              "chromaticAberration"};

// Drives the HDR tab of the preferences window by mouse and keys, and compares three views of each
// choice: the combo box on screen, the controller behind it and the settings file. Both tests
// start the application, open the tab, step the choices, close the window and restart over the
// same store. The restart replaces the window and the controllers, so pointers fetched before it
// must be fetched again.
class SettingsTabTest : public HdrViewsFixture {
protected:
    ui::settings::Settings* settings() const
    {
        return qobject_cast<ui::settings::Settings*>(contextObject("Settings"));
    }
    ui::settings::SettingsPropertyController* choice(const char* name) const
    {
        auto& merge = *controller->mergeCorrectionController;
        const QString key = QLatin1String(name);
        if (key == QLatin1String("correctionAlignment"))
            return merge.correctionAlignmentController();
        if (key == QLatin1String("ghostReduction"))
            return merge.ghostReductionController();
        if (key == QLatin1String("ghostReductionStrength"))
            return merge.ghostReductionStrengthController();
        // Any name not matched above ends here, so a new entry in kChoices needs its own branch or
        // it would be checked against the wrong controller.
        return merge.chromaticAberrationController();
    }

    // The preferences as the menu opens them, on the General tab; the HDR
    // tab is the second.
    QQuickWindow* openHdrTab()
    {
        Q_EMIT settings()->showPreferences(Group::General);
        // Looked up once, without polling: the window must exist by the time the signal's emission
        // returns.
        auto* preferences = window()->findChild<QQuickWindow*>(QStringLiteral("SettingsWindow"));
        if (!preferences || !QTest::qWaitForWindowExposed(preferences))
            return nullptr;
        clickIn(preferences, "settingsTab1");
        // The click only starts the change of section; until the section's object is the HDR one,
        // its items cannot be relied on.
        const bool shown = QTest::qWaitFor(
            [&] {
                auto* section = preferences->property("currentSection").value<QObject*>();
                return section && section->objectName() == QLatin1String("HDRSection");
            },
            kWaitMs);
        return shown ? preferences : nullptr;
    }
    // Searches the preferences window's own item tree and polls, as items may be created late. A
    // timeout records a failure but does not stop the test, and the result is then null.
    QQuickItem* inPreferences(QQuickWindow* preferences, const char* name)
    {
        QQuickItem* found = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (found = qobject_cast<QQuickItem*>(findIn(preferences->contentItem(), name))) != nullptr; },
            kWaitMs))
            << name;
        return found;
    }
    void clickIn(QQuickWindow* preferences, const char* name)
    {
        QQuickItem* target = inPreferences(preferences, name);
        ASSERT_NE(target, nullptr);
        // The event needs window coordinates: an item of 100 by 20 at (30, 40) is clicked at (80,
        // 50).
        QTest::mouseClick(preferences, Qt::LeftButton, {},
                          target->mapToScene({target->width() / 2, target->height() / 2}).toPoint());
    }
    // One step down in the named choice's list, by the keys.
    void stepDown(QQuickWindow* preferences, const char* name)
    {
        QQuickItem* box = qobject_cast<QQuickItem*>(findIn(inPreferences(preferences, name), "labeledComboBox"));
        ASSERT_NE(box, nullptr) << name;
        // Keys go to the window's focused item, so without this the Down key would miss the box.
        box->forceActiveFocus();
        QTest::keyClick(preferences, Qt::Key_Down);
    }
    // Reads what the box displays, not what the controller holds; -1 means no box was found.
    int shownIndex(QQuickWindow* preferences, const char* name)
    {
        QObject* box = findIn(inPreferences(preferences, name), "labeledComboBox");
        return box ? box->property("currentIndex").toInt() : -1;
    }
    void close(QQuickWindow* preferences)
    {
        clickIn(preferences, "closeButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preferences->isVisible(); }, kWaitMs));
    }
    // The next run of the application over the same settings file and database.
    void restart()
    {
        testsupport::closeAllPopups();
        // Work is stopped before the engine and the controller go. The store and the database
        // stay, which is what carries the choices into the next run.
        controller->stopTasks();
        engine.reset();
        controller = std::make_unique<Controller>(*store, *database);
        start();
    }
    // What the settings file holds, read afresh.
    QVariant inFile(const char* key) const
    {
        // QSettings may hold changes in memory; syncing writes them out before the file is read.
        store->sync();
        return QSettings(store->fileName(), QSettings::IniFormat).value(QLatin1String(key));
    }
};

TEST_F(SettingsTabTest, TheStartChoicesReachTheFileAndTheNextRun)
{
    start();
    QQuickWindow* preferences = openHdrTab();
    ASSERT_NE(preferences, nullptr);
    std::array<int, kChoices.size()> chosen{};
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        SCOPED_TRACE(kChoices[i]);
        const int before = choice(kChoices[i])->currentIndex();
        // With three rows, index 1 passes (2 < 3) and index 2 fails (3 < 3), where a Down key
        // would have nowhere to go.
        ASSERT_LT(before + 1, choice(kChoices[i])->model()->rowCount()) << "no other choice below";
        stepDown(preferences, kChoices[i]);
        chosen[i] = before + 1;
        EXPECT_EQ(choice(kChoices[i])->currentIndex(), chosen[i]);
    }
    close(preferences);
    // This proves only that each key was written; the values are checked through the indexes after
    // the restart.
    for (std::size_t i = 0; i < kChoices.size(); ++i)
        EXPECT_TRUE(inFile(kChoices[i]).isValid()) << kChoices[i];

    restart();
    preferences = openHdrTab();
    ASSERT_NE(preferences, nullptr);
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        EXPECT_EQ(choice(kChoices[i])->currentIndex(), chosen[i]) << kChoices[i];
        EXPECT_EQ(shownIndex(preferences, kChoices[i]), chosen[i]) << kChoices[i];
    }
}

TEST_F(SettingsTabTest, ResetResetsOnlyTheHdrGroup)
{
    start();
    std::array<int, kChoices.size()> defaults{};
    // Taken before any edit, so these are the values a start without stored choices gives.
    for (std::size_t i = 0; i < kChoices.size(); ++i)
        defaults[i] = choice(kChoices[i])->currentIndex();
    QQuickWindow* preferences = openHdrTab();
    ASSERT_NE(preferences, nullptr);
    for (const char* name : kChoices)
        stepDown(preferences, name);
    // An edit on the General tab of the same window.
    auto* language = settings()->languageControllerPtr();
    // Differs from the current index in either case: 2 becomes 3, and any other, such as 0,
    // becomes 2.
    const int otherLanguage = language->currentIndex() == 2 ? 3 : 2;
    language->setCurrentIndex(otherLanguage);

    // Below the window's first screen: the window's scrolling brings it up, as its scroll bar does.
    QQuickItem* reset = inPreferences(preferences, "resetButton");
    QQuickItem* loader = inPreferences(preferences, "settingsSectionLoader");
    ASSERT_TRUE(reset && loader);
    // A flickable's children sit in its content item, so the flickable itself is two parents up.
    QQuickItem* body = loader->parentItem()->parentItem();
    // How far the button's bottom edge lies under the visible area's. With edges at 900 and 700
    // that is 200, and contentY grows by 204, leaving a margin of 4.
    const qreal below = reset->mapToScene({0, reset->height()}).y() - body->mapToScene({0, body->height()}).y();
    if (below > 0)
        body->setProperty("contentY", body->property("contentY").toDouble() + below + 4);
    click(reset);
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        // The box is polled since it may follow the reset late; the controller is then read once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownIndex(preferences, kChoices[i]) == defaults[i]; }, kWaitMs))
            << kChoices[i];
        EXPECT_EQ(choice(kChoices[i])->currentIndex(), defaults[i]) << kChoices[i];
    }
    // The language was changed outside the HDR group, so a reset that reached further would show
    // here, and again after the restart.
    EXPECT_EQ(language->currentIndex(), otherLanguage);

    close(preferences);
    restart();
    EXPECT_EQ(settings()->languageControllerPtr()->currentIndex(), otherLanguage);
    for (std::size_t i = 0; i < kChoices.size(); ++i)
        EXPECT_EQ(choice(kChoices[i])->currentIndex(), defaults[i]) << kChoices[i];
}

} // namespace
} // namespace hdrviews_test
