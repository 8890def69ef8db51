// Sending the image on to another application: the warnings, the started
// program's arguments, and when switching is offered.
#include "HostControlFixture.h"

#include <os/Registry.h>
#include <testsupport/QtMessageCapture.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <filesystem>

namespace hostcontrol_test {
namespace {

class Switching : public HostControlTest {
protected:
    Switching()
    {
        // The recorder plays the HDR application.
        EXPECT_TRUE(os::registry::writeValue(os::registry::Hive::LocalMachine,
                                             "Software\\WOW6432Node\\Orv\\Vel Zuradezudi 7", "HDRLumoPath",
                                             ARGV_RECORDER, os::registry::WriteMode::CreateKey));
        record = root().path() / ("argv-" + std::to_string(++runs) + ".txt");
        root().setEnv("VZ_ARGV_RECORD", record.string());
    }
    // The started program's arguments, one a line; empty when none was started.
    std::string startedArguments(int waitMs = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!std::filesystem::exists(record) && timer.elapsed() < waitMs)
            QThread::msleep(10);
        return testsupport::readBytes(record);
    }
    void openFile(const std::string& name)
    {
        file = QString::fromStdString((root().path() / name).string());
        imageUi->current = QUrl::fromLocalFile(file);
        imageUi->navigator.setFiles({imageUi->current});
        control->onImageLoaded();
    }

    static inline int runs = 0;
    std::filesystem::path record;
    QString file;
};

TEST_F(Switching, NonDestructiveTiffWarnsThenStartsTheOtherApplicationOnIt)
{
    ui::common::globalSettings().setValue("nonDestructiveWorkflow", true);
    openFile("photo.tif");
    control->switchToApp("hdrlumo");
    auto popup = testsupport::shownPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->settingsKey(), "showSwitchToWarnPopup");
    EXPECT_TRUE(popup->text().contains(QStringLiteral("you won`t be able to return")));
    EXPECT_EQ(testsupport::buttonTexts(*popup), (QStringList{"OK", "Cancel"}));
    testsupport::answerPopup(0);
    EXPECT_EQ(awaitExit(), 0);
    EXPECT_TRUE(plugin->engine->container->savedNonDestructive);
    EXPECT_EQ(startedArguments(), "--hostType=0\n--hostName=Standalone\n" + file.toStdString() + "\n");
}

TEST_F(Switching, OriginalImageWarningCanBeCancelled)
{
    ui::common::globalSettings().setValue("nonDestructiveWorkflow", true);
    openFile("photo.jpg");
    control->switchToApp("hdrlumo");
    auto popup = testsupport::shownPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->settingsKey(), "switchToChangeOriginImageWarnPopup");
    EXPECT_EQ(popup->text(), "Your image will be saved with the current edit before being sent to a new plugin. Do "
                             "you want to proceed?");
    testsupport::answerPopup(1);
    settle();
    EXPECT_TRUE(exits->isEmpty());
    EXPECT_TRUE(journal.events().empty());
    EXPECT_TRUE(control->buttonsEnabled());
}

TEST_F(Switching, HostPluginRunsTheNextApplicationItself)
{
    useHost(HostInfo::Photoshop, QStringLiteral("Adobe Photoshop"), QStringLiteral("/tmp/host.raw"));
    startHostRun();
    control->onImageLoaded();
    control->switchToApp("hdrlumo");
    EXPECT_FALSE(testsupport::shownPopup());
    EXPECT_EQ(awaitExit(), 0);
    EXPECT_EQ(server->getApplyOptions().nextPluginName, "hdrlumo");
    settle();
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(Switching, WrittenResultFileIsHandedOnInsteadOfTheInputs)
{
    useHost(HostInfo::Lightroom, QStringLiteral("Lightroom"));
    openFile("bracket-1.tif");
    imageUi->navigator.setFiles({imageUi->current, QUrl::fromLocalFile("/tmp/bracket-2.tif")});
    const QString result = QString::fromStdString((root().path() / "merged_HDR.tif").string());
    control->setOutputFileUrl(QUrl::fromLocalFile(result));
    control->apply(true, true, "hdrlumo");
    // The brackets are saved together; the merged result goes on.
    Q_EMIT imageUi->imagesSaved();
    EXPECT_EQ(awaitExit(), 0);
    EXPECT_EQ(startedArguments(), "--hostType=2\n--hostName=Lightroom\n" + result.toStdString() + "\n");
}

// This application starts the next one itself: one that it cannot find is
// told before anything is written, and the run goes on.
TEST_F(Switching, ApplicationWithoutAProgramIsToldAndNothingIsWritten)
{
    const struct {
        const char* name;
        HostInfo::HostType host;
    } cases[] = {{"standalone", HostInfo::Standalone}, {"catalogue host", HostInfo::Lightroom}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useHost(c.host, QString::fromLatin1(c.name));
        openFile("photo.jpg");
        testsupport::QtMessageCapture messages;
        control->switchToApp("sharpenout");
        auto popup = testsupport::shownPopup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(testsupport::shownText(*popup),
                  "sharpenout cannot be started: its program was not found. Your image was not changed.");
        EXPECT_EQ(testsupport::buttonTexts(*popup), QStringList{"OK"});
        testsupport::answerPopup(0);
        settle();
        EXPECT_TRUE(exits->isEmpty());
        EXPECT_TRUE(journal.events().empty());
        EXPECT_TRUE(control->buttonsEnabled());
        EXPECT_TRUE(messages.contains(QtWarningMsg, "Empty path for app sharpenout"));
    }
}

// The program is there but does not start: the written image stays, and so
// does the application, with its engine, told and ready for more.
TEST_F(Switching, StartThatFailsKeepsTheApplicationRunningAndTellsThePerson)
{
    // Executable, but its interpreter is nowhere: the start itself fails.
    const auto program = root().path() / "tamber-without-interpreter";
    testsupport::writeBytes(program, "#!/no/such/interpreter\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::LocalMachine,
                                         "Software\\WOW6432Node\\Orv\\Vel Zuradezudi 7", "TamberPath", program.string(),
                                         os::registry::WriteMode::CreateKey));
    const struct {
        const char* name;
        int files;
    } cases[] = {{"one photograph", 1}, {"several photographs", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = journal.events().size();
        const auto seen = [&] {
            const auto events = journal.events();
            return std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(before), events.end());
        };
        openFile("photo.jpg");
        if (c.files > 1)
            imageUi->navigator.setFiles({imageUi->current, QUrl::fromLocalFile(file + ".second.jpg")});
        control->switchToApp("tamberapp");
        auto asked = testsupport::shownPopup();
        ASSERT_TRUE(asked);
        ASSERT_EQ(asked->settingsKey(), "switchToChangeOriginImageWarnPopup");
        testsupport::answerPopup(0);
        if (c.files > 1) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !seen().empty(); }));
            Q_EMIT imageUi->imagesSaved();
        }
        ui::velControls::PopupContent* told = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (told = testsupport::shownPopup()) != nullptr; }, 20000));
        EXPECT_EQ(testsupport::shownText(*told),
                  "tamberapp could not be started. Your image was saved with the current edit.");
        testsupport::answerPopup(0);
        settle();
        EXPECT_TRUE(exits->isEmpty());
        EXPECT_EQ(seen(), (c.files > 1 ? std::vector<std::string>{"saveAll"}
                                       : std::vector<std::string>{"engine.render", "saveImage"}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return control->buttonsEnabled(); }));
        EXPECT_FALSE(progressPopup->isVisible());
    }
    EXPECT_FALSE(std::filesystem::exists(record));
    // The person closes it afterwards as ever.
    control->close();
    EXPECT_EQ(awaitExit(), -1);
}

class SwitchPossibility : public HostControlTest {};

TEST_F(SwitchPossibility, NotPossibleIsNeverLeft)
{
    QSignalSpy available(control.get(), &HostApplicationControl::switchToAppAvailableChanged);
    QSignalSpy visible(control.get(), &HostApplicationControl::switchToAppVisibleChanged);
    control->possibleSwitchToApp(HostApplicationControl::NotPossible);
    EXPECT_FALSE(control->switchToAppAvailable());
    EXPECT_FALSE(control->switchToAppVisible());
    EXPECT_EQ(available.count(), 1);
    EXPECT_EQ(visible.count(), 1);

    testsupport::QtMessageCapture messages;
    control->possibleSwitchToApp(HostApplicationControl::Possible);
    EXPECT_EQ(control->switchToAppPossibility(), HostApplicationControl::NotPossible);
    EXPECT_FALSE(control->switchToAppAvailable());
    EXPECT_TRUE(messages.empty());
}

TEST_F(SwitchPossibility, WithoutSmartObjectFollowsTheSmartObjectChoice)
{
    useHost(HostInfo::Photoshop, QStringLiteral("Adobe Photoshop"));
    control->setUsePSSmartObjectAvailable(true);
    control->setUsePSSmartObject(true);
    ASSERT_TRUE(testsupport::shownPopup()); // the smart-filter warning
    testsupport::answerPopup(0);
    control->possibleSwitchToApp(HostApplicationControl::PossibleWithoutSmartObject);
    EXPECT_TRUE(control->switchToAppVisible());
    EXPECT_FALSE(control->switchToAppAvailable());
    control->setUsePSSmartObject(false);
    EXPECT_TRUE(control->switchToAppAvailable());
}

TEST_F(SwitchPossibility, ReEditOfASmartFilterCannotSwitch)
{
    const struct {
        const char* name;
        bool palette;
        bool smartLayer;
        const char* stored;
        bool possible;
    } cases[] = {
        {"smart filter re-edit", false, true, "{\"a\":1}", false},
        {"smart layer without stored corrections", false, true, "", true},
        {"re-edit started from the palette", true, true, "{\"a\":1}", true},
    };
    useHost(HostInfo::Photoshop, QStringLiteral("Adobe Photoshop"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        HostApplicationControl fresh(plugin, progressPopup, corrections, statistics, imageUi, history, *settings,
                                     imageOptions.get());
        rpc::PluginServer host;
        host.setImageInfo("/tmp/h.raw", 100, 80, 8, "D", "/D", std::nullopt, 72, row.stored, false);
        rpc::PluginRunOptions options;
        options.paletteCall = row.palette;
        host.setRunOptions(options, true, row.smartLayer);
        root().setEnv(rpc::kPeerSecretEnvironmentVariable, host.peerSecret());
        fresh.connectToPhotoshop("[::1]:" + std::to_string(host.getPort()));
        fresh.updateSwitchToAppAvailable(fresh.getPhotoshopImageInfo());
        EXPECT_EQ(fresh.switchToAppPossibility() != HostApplicationControl::NotPossible, row.possible);
        EXPECT_EQ(fresh.switchToAppAvailable(), row.possible);
    }
}

TEST_F(SwitchPossibility, AffinityNeverSwitches)
{
    useHost(HostInfo::Photoshop, QStringLiteral("Affinity Photo"));
    startHostRun();
    control->updateSwitchToAppAvailable(control->getPhotoshopImageInfo());
    EXPECT_EQ(control->switchToAppPossibility(), HostApplicationControl::NotPossible);
}

} // namespace
} // namespace hostcontrol_test
