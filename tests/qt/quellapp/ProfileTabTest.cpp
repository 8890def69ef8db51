// The "Profile" tab of quellapp's preferences over the real settings file:
// each "Auto Profile Load Behavior:" choice and the default profile folder
// chosen in the tab reach the file, and the next run starts with them;
// "Reset" brings back the defaults.
#include "QuellSceneFixture.h"

#include "settings/PropertyControllers.h"
#include "settings/Settings.h"

#include <QTest>

namespace quellapp_test {
namespace {

using Group = ui::settings::Settings::Group;

class ProfileTabTest : public QuellSceneFixture {
protected:
    ui::settings::SettingsPropertyController* autoLoad() const
    {
        return qobject_cast<ui::settings::SettingsPropertyController*>(contextObject("AutoProfileLoadController"));
    }
    QString profileFolder() const
    {
        QObject* profiles = contextObject("ProfilesController");
        QObject* holder = profiles->property("defaultProfileDialogPathHolder").value<QObject*>();
        return holder->property("currentValue").toString();
    }
    // The preferences as the menu opens them, then their second tab.
    QQuickWindow* openProfileTab()
    {
        if (!preview(1000, 700))
            return nullptr;
        auto* settings = qobject_cast<ui::settings::Settings*>(contextObject("Settings"));
        Q_EMIT settings->showPreferences(Group::General);
        auto* preferences = window()->findChild<QQuickWindow*>(QStringLiteral("SettingsWindow"));
        if (!preferences || !QTest::qWaitForWindowExposed(preferences))
            return nullptr;
        clickIn(preferences, "settingsTab1");
        return inPreferences(preferences, "autoProfileLoad") ? preferences : nullptr;
    }
    QQuickItem* inPreferences(QQuickWindow* preferences, const char* name) const
    {
        QQuickItem* found = nullptr;
        EXPECT_TRUE(rightpanel_test::waitFor([&] {
            found = testsupport::findItem(preferences->contentItem(), QLatin1String(name));
            return found != nullptr;
        })) << name;
        return found;
    }
    void clickIn(QQuickWindow* preferences, const char* name) const
    {
        QQuickItem* target = inPreferences(preferences, name);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(preferences, Qt::LeftButton, {},
                          target->mapToScene({target->width() / 2, target->height() / 2}).toPoint());
    }
    QQuickItem* box(QQuickWindow* preferences) const
    {
        return testsupport::findItem(inPreferences(preferences, "autoProfileLoad"), QStringLiteral("labeledComboBox"));
    }
    void close(QQuickWindow* preferences) const
    {
        clickIn(preferences, "closeButton");
        ASSERT_TRUE(rightpanel_test::waitFor([&] { return !preferences->isVisible(); }));
    }
    QVariant inFile(const char* key) const { return storedSettings()->value(QLatin1String(key)); }
};

TEST_F(ProfileTabTest, EachChoiceAndTheFolderReachTheFileAndTheNextRun)
{
    const QString chosenFolder =
        QUrl::fromLocalFile(QString::fromStdString((folder / "my profiles").string())).toString();
    std::filesystem::create_directories(folder / "my profiles");
    // From the default "Auto Profile Image" down the list by the keys, then
    // up to its top: every choice, each in the file once the tab closes.
    struct Step {
        Qt::Key key;
        int index;
    };
    for (const Step& step : {Step{Qt::Key_Down, 2}, Step{Qt::Key_Down, 3}, Step{Qt::Key_Up, 2}, Step{Qt::Key_Up, 1},
                             Step{Qt::Key_Up, 0}}) {
        SCOPED_TRACE(step.index);
        QQuickWindow* preferences = openProfileTab();
        ASSERT_NE(preferences, nullptr);
        ASSERT_EQ(box(preferences)->property("currentIndex").toInt(), autoLoad()->currentIndex())
            << "the tab does not show the stored choice";
        box(preferences)->forceActiveFocus();
        QTest::keyClick(preferences, step.key);
        EXPECT_EQ(autoLoad()->currentIndex(), step.index);
        if (profileFolder() != chosenFolder) {
            // The folder as its dialog hands it over.
            QQuickItem* row = inPreferences(preferences, "defaultProfilePath");
            ASSERT_TRUE(QMetaObject::invokeMethod(row, "folderSelected", Q_ARG(QVariant, QUrl(chosenFolder))));
            EXPECT_EQ(profileFolder(), chosenFolder);
        }
        ASSERT_NO_FATAL_FAILURE(close(preferences));
        EXPECT_EQ(inFile("defaultProfileLoad").toInt(), step.index);
        EXPECT_EQ(inFile("defaultProfileDialogPath").toString(), chosenFolder);
    }

    // The next run over the same settings file.
    restart();
    EXPECT_EQ(autoLoad()->currentIndex(), 0) << "the next run forgot the choice";
    EXPECT_EQ(profileFolder(), chosenFolder) << "the next run forgot the folder";
    QQuickWindow* preferences = openProfileTab();
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(box(preferences)->property("currentIndex").toInt(), 0);
}

TEST_F(ProfileTabTest, ResetBringsBackTheDefaults)
{
    const QString defaultFolder = profileFolder();
    const int defaultChoice = autoLoad()->currentIndex();
    autoLoad()->setCurrentIndex(3);
    QObject* holder = contextObject("ProfilesController")->property("defaultProfileDialogPathHolder").value<QObject*>();
    holder->setProperty("currentValue", QUrl::fromLocalFile(QString::fromStdString(folder.string())).toString());

    QQuickWindow* preferences = openProfileTab();
    ASSERT_NE(preferences, nullptr);
    clickIn(preferences, "resetButton");
    EXPECT_TRUE(rightpanel_test::waitFor([&] { return autoLoad()->currentIndex() == defaultChoice; }));
    EXPECT_EQ(profileFolder(), defaultFolder);
    EXPECT_EQ(box(preferences)->property("currentIndex").toInt(), defaultChoice);
    ASSERT_NO_FATAL_FAILURE(close(preferences));
    restart();
    EXPECT_EQ(autoLoad()->currentIndex(), defaultChoice);
    EXPECT_EQ(profileFolder(), defaultFolder);
}

// Each run ends while the loader thread still reads the tab and the panels
// it was asked for: the next run starts whole.
TEST_F(ProfileTabTest, RunsEndedWhileTheirViewsStillLoadLeaveTheNextRunWhole)
{
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        ASSERT_NE(preview(1000, 700), nullptr);
        auto* settings = qobject_cast<ui::settings::Settings*>(contextObject("Settings"));
        ASSERT_NE(settings, nullptr);
        Q_EMIT settings->showPreferences(Group::General);
        restart();
    }
    QQuickWindow* preferences = openProfileTab();
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(box(preferences)->property("currentIndex").toInt(), autoLoad()->currentIndex());
}

} // namespace
} // namespace quellapp_test
