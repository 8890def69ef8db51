// The "Profile" tab of quellapp's preferences over the real settings file,
// opened from the File menu and used by clicks: each "Auto Profile Load
// Behavior:" choice and the default profile folder chosen in its folder
// dialog reach the file, and the next run works with them; "Reset" brings
// back the defaults.
#include "PreferencesDriver.h"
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
    // The main window shown, its preferences from the File menu, then a
    // click on their "Profile" tab.
    std::unique_ptr<widgets_test::PreferencesDriver> openProfileTab()
    {
        if (!preview(1000, 700))
            return nullptr;
        auto preferences = std::make_unique<widgets_test::PreferencesDriver>(*window());
        EXPECT_NE(preferences->open(), nullptr) << preferences->failure().toStdString();
        EXPECT_NE(preferences->openTab(1, QStringLiteral("ProfileSection")), nullptr)
            << preferences->failure().toStdString();
        return preferences->window() && preferences->failure().isEmpty() ? std::move(preferences) : nullptr;
    }
    QVariant inFile(const char* key) const { return storedSettings()->value(QLatin1String(key)); }
};

TEST_F(ProfileTabTest, EachChoiceAndTheFolderReachTheFileAndTheNextRun)
{
    // A folder in the one the folder dialog starts in.
    const std::filesystem::path start = QUrl(profileFolder()).toLocalFile().toStdString();
    std::filesystem::create_directories(start / "my profiles");
    const QString chosenFolder = QUrl::fromLocalFile(QString::fromStdString((start / "my profiles").string())).toString();
    // From the default "Auto Profile Image" to every other choice, each
    // picked from the list by a click and in the file once the tab closes.
    for (const int choice : {2, 3, 2, 1, 0}) {
        SCOPED_TRACE(choice);
        const auto preferences = openProfileTab();
        ASSERT_NE(preferences, nullptr);
        ASSERT_EQ(preferences->chosen(QStringLiteral("autoProfileLoad")), autoLoad()->currentIndex())
            << "the tab does not show the stored choice";
        ASSERT_TRUE(preferences->choose(QStringLiteral("autoProfileLoad"), choice)) << preferences->failure().toStdString();
        EXPECT_EQ(autoLoad()->currentIndex(), choice);
        if (profileFolder() != chosenFolder) {
            ASSERT_TRUE(preferences->chooseFolder(QStringLiteral("defaultProfilePath"), QStringLiteral("my profiles")))
                << preferences->failure().toStdString();
            EXPECT_EQ(profileFolder(), chosenFolder);
            EXPECT_TRUE(preferences->inSight(QStringLiteral("folderPath"))->property("text").toString().endsWith(
                QLatin1String("my profiles")));
        }
        ASSERT_TRUE(preferences->close());
        EXPECT_EQ(inFile("defaultProfileLoad").toInt(), choice);
        EXPECT_EQ(inFile("defaultProfileDialogPath").toString(), chosenFolder);
    }

    // The next run over the same settings file: "Do Nothing" leaves a noisy
    // photograph without a profile, and profile dialogs start in the folder.
    restart();
    EXPECT_EQ(autoLoad()->currentIndex(), 0) << "the next run forgot the choice";
    EXPECT_EQ(profileFolder(), chosenFolder) << "the next run forgot the folder";
    ASSERT_NE(preview(1000, 700), nullptr);
    ASSERT_NO_FATAL_FAILURE(openPhoto(noisyPhoto()));
    EXPECT_NE(prompt(), QStringLiteral("Automatic denoising profile created"));
    EXPECT_EQ(profileDialog()->property("currentFolder").toUrl(), QUrl(chosenFolder));
    const auto preferences = openProfileTab();
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(preferences->chosen(QStringLiteral("autoProfileLoad")), 0);
}

TEST_F(ProfileTabTest, ResetBringsBackTheDefaults)
{
    const QString defaultFolder = profileFolder();
    const int defaultChoice = autoLoad()->currentIndex();
    autoLoad()->setCurrentIndex(3);
    QObject* holder = contextObject("ProfilesController")->property("defaultProfileDialogPathHolder").value<QObject*>();
    holder->setProperty("currentValue", QUrl::fromLocalFile(QString::fromStdString(folder.string())).toString());

    const auto preferences = openProfileTab();
    ASSERT_NE(preferences, nullptr);
    ASSERT_TRUE(preferences->click(QStringLiteral("resetButton")));
    EXPECT_TRUE(rightpanel_test::waitFor([&] { return autoLoad()->currentIndex() == defaultChoice; }));
    EXPECT_EQ(profileFolder(), defaultFolder);
    EXPECT_EQ(preferences->chosen(QStringLiteral("autoProfileLoad")), defaultChoice);
    ASSERT_TRUE(preferences->close());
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
    const auto preferences = openProfileTab();
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(preferences->chosen(QStringLiteral("autoProfileLoad")), autoLoad()->currentIndex());
}

} // namespace
} // namespace quellapp_test
