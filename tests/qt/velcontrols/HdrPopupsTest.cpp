// The HDR application's popups as a photographer meets them: the
// application's controller with its plug-in, engine and database started on
// a generated JPEG in its window on the X server, over the real settings
// file of the test's home. Its "JPEG or TIFF" popup and popups queued behind
// it show one after the other in popup windows, answer the keyboard and the
// buttons, and the "Do not show again" choice keeps the popup away at the
// next start.
#include "WindowTools.h"

#include "HdrUiController.h"

#include "common/ApplicationConfiguration.h"
#include "common/CommandLineParser.h"
#include "window/ProgressBarPopupController.h"

#include <common/db/Controller.h>
#include <testsupport/NoXServer.h>
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>
#include <velControls/PopupController.h>
#include <vuz/SystemUtils.h>

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace velcontrols_test {
namespace {

namespace fs = std::filesystem;
using ui::velControls::PopupContent;
using ui::velControls::PopupController;

constexpr int kWaitMs = 60000;

class Controller : public ui::HdrUiController {
public:
    using HdrUiController::HdrUiController;
    using HdrUiController::services;
    using HdrUiController::stopTasks;
};

class HdrPopups : public testing::Test {
protected:
    void SetUp() override
    {
        if (!haveDisplay())
            VZ_NO_X_SERVER("no X server");
        const fs::path folder = testRoot().path() / "hdr-popups";
        fs::create_directories(folder);
        const auto run = testsupport::runProgram(
            VZSAMPLES_PATH, {"--out", folder.string(), "--size", "900x600", "--format", "jpeg", "--depth", "8"}, folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        photo = folder / "sample-900x600-8bit.jpg";
        ASSERT_TRUE(fs::exists(photo));
    }

    void TearDown() override { stop(); }

    // As hdrlumo starts: the per-user settings file, the database, the
    // controller and its window, then the photograph opened as the command
    // line opens the files it names (this program's own command line holds
    // none).
    void start()
    {
        store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QString::fromUtf8(vuz::kMakerFolder), ui::common::kProductName);
        // The filter database of the home, from the copy shipped beside the program.
        const QString data = QString::fromStdString((testRoot().path() / "hdr-popups-db").string());
        database = std::make_unique<common::db::Controller>(data, QCoreApplication::applicationDirPath());
        controller = std::make_unique<Controller>(*store, *database,
                                                  std::make_shared<ui::HdrUiController::HdrUiControllerFactory>());
        engine = std::make_unique<QQmlApplicationEngine>();
        ui::CommandLineParser commandLine(QStringList{"hdrlumo"});
        controller->init(commandLine, *engine);
        ASSERT_FALSE(engine->rootObjects().isEmpty());
        mainWindow = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        ASSERT_TRUE(mainWindow);
        controller->openImages({QUrl::fromLocalFile(QString::fromStdString(photo.string()))});
    }

    // As the run ends: the controller's tasks, the engine, then the controller.
    void stop()
    {
        if (!controller)
            return;
        while (!PopupController::instance().isEmpty())
            PopupController::instance().close(PopupContent::CLOSE_BUTTON);
        noPopupWindowLeft();
        controller->stopTasks();
        PopupController::instance().setSettings(nullptr);
        engine.reset();
        controller.reset();
        database.reset();
        store.reset();
        mainWindow = nullptr;
    }

    // The photograph is on screen and its load has finished.
    bool waitForThePhotograph()
    {
        return QTest::qWaitFor(
            [&] {
                const bool popupShown = controller->services().progressBar->isVisible();
                return mainWindow->property("previewShown").toBool() && !popupShown;
            },
            kWaitMs);
    }

    fs::path photo;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<common::db::Controller> database;
    std::unique_ptr<Controller> controller;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* mainWindow = nullptr;
    std::vector<int> answers;
};

TEST_F(HdrPopups, OneAfterTheOtherInModalWindowsAndTheChoiceIsKept)
{
    ASSERT_NO_FATAL_FAILURE(start());
    QQuickWindow* window = shownPopupWindow(kWaitMs);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), "JPEG or TIFF");
    EXPECT_EQ(findItem(window, QStringLiteral("subjectLabel"))->property("text").toString(),
              "Good to know before working with the JPEG file");
    EXPECT_EQ(window->flags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    EXPECT_EQ(window->modality(), Qt::ApplicationModal);
    EXPECT_EQ(window->transientParent(), mainWindow);
    ASSERT_TRUE(findItem(window, QStringLiteral("PopupTitleBar")));

    // Three more, queued behind it.
    auto& popups = PopupController::instance();
    popups.showPopup(new RecordedPopup(QStringLiteral("Second"), {QStringLiteral("OK"), QStringLiteral("Cancel")},
                                       answers));
    popups.showPopup(new RecordedPopup(QStringLiteral("Third"), {QStringLiteral("OK"), QStringLiteral("Cancel")},
                                       answers));
    popups.showPopup(new RecordedPopup(QStringLiteral("Fourth"),
                                       {QStringLiteral("Apply"), QStringLiteral("Skip"), QStringLiteral("Later")},
                                       answers));

    // What the photographer sees: the popup's background and its main button.
    QQuickItem* ok = findItem(window, QStringLiteral("button0"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->property("state").toString(), "main");
    QQuickItem* close = findItem(window, QStringLiteral("closeButton"));
    const QPoint cross = close->mapToScene({close->width() / 2, close->height() / 2}).toPoint();
    QImage shot;
    QPoint fill;
    // Checked below, with what was drawn by then.
    (void)QTest::qWaitFor(
        [&] {
            shot = shotOf(window);
            fill = ok->mapToScene({5, ok->height() / 2}).toPoint();
            return colourDistance(shot.pixelColor(8, 30), QColor("#232323")) <= 2 &&
                   colourDistance(shot.pixelColor(fill), QColor(0xcf, 0x91, 0x0d)) <= 16 &&
                   shot.pixelColor(cross).lightness() > 160 &&
                   colourDistance(shot.pixelColor(3, 1), QColor("#414141")) <= 6;
        },
        10000);
    shot.save(QStringLiteral("velcontrols-jpeg-or-tiff.png"));
    EXPECT_LE(colourDistance(shot.pixelColor(8, 30), QColor("#232323")), 2);
    EXPECT_LE(colourDistance(shot.pixelColor(fill), QColor(0xcf, 0x91, 0x0d)), 16)
        << shot.pixelColor(fill).name().toStdString();
    // The close button's white cross.
    EXPECT_GT(shot.pixelColor(cross).lightness(), 160) << shot.pixelColor(cross).name().toStdString();
    // The title bar runs from the darker grey at its top.
    EXPECT_LE(colourDistance(shot.pixelColor(3, 1), QColor("#414141")), 6) << shot.pixelColor(3, 1).name().toStdString();

    // Its link opens the guide in the browser.
    {
        LinkRecorder links;
        QQuickItem* text = findItem(window, QStringLiteral("textLabel"));
        const auto link = linkPoint(text);
        ASSERT_TRUE(link);
        click(window, text, *link);
        ASSERT_EQ(links.opened.size(), 1);
        EXPECT_TRUE(links.opened.front().startsWith("https://")) << links.opened.front().toStdString();
    }

    // "Do not show again", confirmed with Return.
    QQuickItem* box = findItem(window, QStringLiteral("doNotShowAgain"));
    click(window, box, {7, box->height() / 2});
    QTest::keyClick(window, Qt::Key_Return);

    window = shownPopupWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), "Second");
    QTest::keyClick(window, Qt::Key_Escape);

    window = shownPopupWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), "Third");
    clickCentre(window, findItem(window, QStringLiteral("closeButton")));

    window = shownPopupWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), "Fourth");
    clickCentre(window, findItem(window, QStringLiteral("button2")));
    EXPECT_TRUE(noPopupWindowLeft());
    EXPECT_EQ(answers, (std::vector<int>{-1, -1, 2}));

    // The choice is in the settings file of the home.
    stop();
    const fs::path file = testRoot().configHome() / "Orv" / "Vel Zuradezudi 7.conf";
    const QSettings written(QString::fromStdString(file.string()), QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("showJpegOrTiff")).toString(), "false");

    // The next start shows no such popup.
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForThePhotograph());
    QCoreApplication::processEvents();
    EXPECT_TRUE(PopupController::instance().isEmpty());
    EXPECT_EQ(shownPopupWindow(0), nullptr);
}

} // namespace
} // namespace velcontrols_test
