// The HDR application's controller over the real plug-in and engine
// stand-in: a generated bracketed series opened, sorted, merged, tone-mapped
// and saved; a single image tone-mapped directly; the popups of unsupported
// files; the mode and merge-availability rules; a quit during a series load.
#include "HdrImageSelection.h"
#include "HdrUiController.h"

#include "hdrMerge/MergeCorrectionController.h"
#include "history/HistoryCommandController.h"
#include "image/ImageContainerUIController.h"
#include "image/ImagePreviewZoneController.h"
#include "image/ZoomUIController.h"
#include "common/RelativeProgress.h"
#include "window/ProgressBarPopupController.h"
#include "IGeneralProcessingEngine.h"

#include <common/db/Controller.h>
#include <orv/Image.h>
#include <orv/Value.h>
#include <orvengine/Testing.h>
#include <testsupport/OrvRef.h>
#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>

#include "common/ApplicationConfiguration.h"
#include "common/CommandLineParser.h"

#include <os/SystemInfo.h>
#include <testsupport/TiffHeader.h>

#include <QDir>
#include <QQmlApplicationEngine>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <functional>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>

namespace hdrui_test {

testsupport::TestRoot& testRoot();

namespace {

using ui::HdrUiController;
namespace fs = std::filesystem;

constexpr int kWaitMs = 60000;

// The brackets of one generated scene, darkest first, as 16-bit TIFFs.
std::vector<QUrl> generatedBrackets(const fs::path& folder, const std::string& evs = "-2,0,2",
                                    const std::string& size = "240x160")
{
    fs::create_directories(folder);
    const auto run = testsupport::runProgram(VZSAMPLES_PATH,
                                             {"--out", folder.string(), "--size", size, "--format", "tiff", "--depth",
                                              "16", "--bracket", evs},
                                             folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<QUrl> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".tif")
            files.push_back(QUrl::fromLocalFile(QString::fromStdString(entry.path().string())));
    std::sort(files.begin(), files.end());
    return files;
}

class Controller : public HdrUiController {
public:
    using HdrUiController::HdrUiController;
    using HdrUiController::services;
    using HdrUiController::mainWindowLoaded;
    using HdrUiController::mergeCorrectionController;
    using HdrUiController::mergeEngine;
    using HdrUiController::mergePreviewZoneController;
    using HdrUiController::mergeZoomController;
    using HdrUiController::outputUrl;
    using HdrUiController::stopTasks;
};

class HdrControllerFixture : public testing::Test {
protected:
    HdrControllerFixture()
    {
        const auto name = QUuid::createUuid().toString(QUuid::Id128);
        store = std::make_unique<QSettings>(
            QString::fromStdString((testRoot().path() / "settings-").string()) + name + ".ini", QSettings::IniFormat);
        const QString folder = QString::fromStdString((testRoot().path() / "db-").string()) + name;
        database = std::make_unique<common::db::Controller>(folder, folder);
        controller = std::make_unique<Controller>(*store, *database);
        ui::velControls::PopupController::instance().setEnabled(true);
    }
    ~HdrControllerFixture() override
    {
        testsupport::closeAllPopups();
        // init hands the store to the process-wide popup queue.
        ui::velControls::PopupController::instance().setSettings(nullptr);
        if (controller)
            controller->stopTasks();
        database.reset();
        engine.reset();
        controller.reset();
    }

    // init as the start-up calls it, without a user interface; popups then
    // wait for the test's answer again.
    void start()
    {
        engine = std::make_unique<QQmlApplicationEngine>();
        ui::CommandLineParser commandLine(QStringList{"hdrlumo", "--showUI=0"});
        controller->init(commandLine, *engine);
        ui::velControls::PopupController::instance().setEnabled(true);
    }

    fs::path folder(const std::string& name) const { return testRoot().path() / (name + "-" + uuid); }

    // Until the progress popup has closed after a load or a merge.
    bool waitUntilIdle()
    {
        return QTest::qWaitFor([&] { return !controller->services().progressBar->isVisible(); }, kWaitMs);
    }

    bool waitForSeries(int rows)
    {
        return QTest::qWaitFor(
            [&] { return controller->mergeCorrectionController->inputImagesModel().rowCount() == rows; }, kWaitMs) &&
               waitUntilIdle();
    }

    std::string uuid = QUuid::createUuid().toString(QUuid::Id128).toStdString();
    std::unique_ptr<QSettings> store;
    std::unique_ptr<common::db::Controller> database;
    std::unique_ptr<Controller> controller;
    std::unique_ptr<QQmlApplicationEngine> engine;
};

// Saves the document as a 16-bit TIFF off the GUI thread, as the export does.
bool saveDocument(Controller& controller, const QUrl& url)
{
    auto future = QtConcurrent::run([&] {
        return controller.services().imageContainer->saveWithProgress(
            url, std::make_shared<vel::plugin::logic::WaitingProgress>(),
            std::make_shared<vel::plugin::logic::WaitingProgress>(), false, std::nullopt, Orv::kSampleTypeUInt16);
    });
    return QTest::qWaitFor([&] { return future.isFinished(); }, kWaitMs) && future.result();
}

TEST_F(HdrControllerFixture, SeriesOpensSortedMergesAndIsSavedToneMapped)
{
    const auto brackets = generatedBrackets(folder("series"));
    ASSERT_EQ(brackets.size(), 3u);
    start();
    QQmlContext* context = engine->rootContext();
    EXPECT_EQ(context->contextProperty("HdrZoomController").value<QObject*>(), controller->mergeZoomController.data());
    EXPECT_NE(context->contextProperty("mergeInputImageThumbnailProvider").value<QObject*>(), nullptr);
    QSignalSpy modes(controller.get(), &HdrUiController::modeChanged);
    controller->openImages({brackets[2], brackets[0], brackets[1]});
    EXPECT_EQ(controller->getMode(), HdrUiController::Merging);
    EXPECT_TRUE(controller->isMergeAvailable());
    ASSERT_TRUE(waitForSeries(3));

    auto& model = controller->mergeCorrectionController->inputImagesModel();
    EXPECT_EQ(model.index(0).data(ui::hdr::MergeInputImagesModel::NameRole).toString(),
              QFileInfo(brackets[0].toLocalFile()).fileName())
        << "darkest first";
    const QString lowest = QFileInfo(brackets[0].toLocalFile()).completeBaseName();
    EXPECT_EQ(controller->outputUrl, QUrl::fromLocalFile(QFileInfo(brackets[0].toLocalFile()).dir().filePath(
                                         lowest + "_HDR.tif")));

    controller->mergeImagesAndSwitchToToneMapping();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->getMode() == HdrUiController::Toning; }, kWaitMs));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(modes.count(), 2);
    EXPECT_TRUE(controller->isMergeAvailable()) << "the merge view stays reachable";
    EXPECT_EQ(controller->services().history->comparisonIndex(), 2u) << "the merged image's own history";
    EXPECT_TRUE(controller->services().imageContainer->imageLoaded());
    EXPECT_EQ(controller->services().plugin->getProcessingEngine()->getImageContainer()->getInputSampleType(),
              Orv::kSampleTypeUInt16);
    EXPECT_TRUE(controller->services().history->hasUnsavedChanges()) << "the merge is written nowhere yet";

    const QString saved = QString::fromStdString((folder("series") / "result.tif").string());
    ASSERT_TRUE(saveDocument(*controller, QUrl::fromLocalFile(saved)));
    Orv::ImageStatus status{};
    testsupport::OrvRef<Orv::Image> result(
        Orv::LoadFullImage(saved.toStdString(), Orv::Dictionary(), status, nullptr));
    ASSERT_TRUE(result) << status.message;
    EXPECT_EQ(result->Size(), Orv::Size(240, 160));
    EXPECT_EQ(result->GetSampleType(), Orv::kSampleTypeUInt16);
    // The sky clips in the brightest frame and the shadows record black in
    // the darkest: the merged result keeps both.
    const auto sky = result->GetGrayLevelAtPoint(120, 20, 3);
    const auto shadows = result->GetGrayLevelAtPoint(120, 152, 2);
    ASSERT_TRUE(sky && shadows);
    EXPECT_LT(*sky, 0.99f);
    EXPECT_GT(*shadows, 0.0f);
    EXPECT_LT(*shadows, *sky);

    // Saved by the person, the merge is kept: nothing is left to ask about.
    ui::image::ImageContainerUIController& image = *controller->services().imageContainer;
    QSignalSpy written(&image, &ui::image::ImageContainerUIController::imageSaved);
    image.save(QUrl::fromLocalFile(QString::fromStdString((folder("series") / "kept.tif").string())), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return written.count() == 1; }, kWaitMs));
    EXPECT_TRUE(written.first().at(1).toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->services().history->hasUnsavedChanges(); }, kWaitMs));

    // Back to the merge view: nothing is reloaded.
    controller->setMode(HdrUiController::Merging);
    EXPECT_EQ(model.rowCount(), 3);
}

// The host footer of the merging mode: "Create HDR" merges the series and
// goes on to tone mapping; its label names the host as plain text.
TEST_F(HdrControllerFixture, CreateHdrOnTheMergeFooterMergesTheSeries)
{
    const auto brackets = generatedBrackets(folder("footer"));
    ASSERT_EQ(brackets.size(), 3u);
    start();
    controller->openImages({brackets[0], brackets[1], brackets[2]});
    ASSERT_TRUE(waitForSeries(3));
    ASSERT_EQ(controller->getMode(), HdrUiController::Merging);

    QQmlComponent component(engine.get());
    component.setData("import multi_app\nimport QtQuick\nimport QtQuick.Window\n"
                      "Window { visible: true; width: 900; height: 68\n"
                      "    HdrHostBottomPanel { anchors.fill: parent } }",
                      QUrl(QStringLiteral("qrc:/hdrui-test/Footer.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Through the item tree: the loaded content has no object parent to find it by.
    const std::function<QQuickItem*(QQuickItem*, const QString&)> find = [&](QQuickItem* in, const QString& name) {
        if (in->objectName() == name)
            return in;
        for (QQuickItem* child : in->childItems())
            if (QQuickItem* found = find(child, name))
                return found;
        return static_cast<QQuickItem*>(nullptr);
    };
    QQuickItem* create = nullptr;
    QQuickItem* label = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        create = find(window->contentItem(), QStringLiteral("hostCreateHdrButton"));
        label = find(window->contentItem(), QStringLiteral("hostFooterLabel"));
        return create && label && create->width() > 0;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }));
    // Nothing modal over the footer (the empty database's notice is answered),
    // and its row laid out in a frame.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            testsupport::closeAllPopups();
            return QGuiApplication::modalWindow() == nullptr;
        },
        kWaitMs))
        << QGuiApplication::modalWindow()->title().toStdString();
    bool framed = false;
    QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] { framed = true; });
    window->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return framed; }));
    EXPECT_EQ(create->property("text").toString(), "Create HDR");
    EXPECT_EQ(label->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(find(window->contentItem(), QStringLiteral("hostBrushButton")), nullptr);
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      create->mapToScene({create->width() / 2, create->height() / 2}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->getMode() == HdrUiController::Toning; }, kWaitMs));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(controller->services().imageContainer->imageLoaded());
    window.reset();
}

TEST_F(HdrControllerFixture, SingleImageIsToneMappedWithoutMergeView)
{
    const auto brackets = generatedBrackets(folder("single"), "0");
    ASSERT_EQ(brackets.size(), 1u);
    controller->setMergeAvailable(true);
    controller->openImages({brackets[0]});
    EXPECT_EQ(controller->getMode(), HdrUiController::Toning);
    EXPECT_FALSE(controller->isMergeAvailable());
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->services().imageContainer->imageLoaded(); }, kWaitMs));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(controller->outputUrl, brackets[0]) << "standalone: the result names the opened file";
    EXPECT_EQ(controller->services().plugin->getProcessingEngine()->getFullOutputSize(), Orv::Size(240, 160));
    EXPECT_FALSE(controller->services().history->hasUnsavedChanges()) << "the photograph as it is on the disk";
}

// Holds the controller's task queue until it goes (or is released).
class HeldQueue {
public:
    explicit HeldQueue(Controller& controller)
    {
        controller.services().taskQueue->enqueue([held = released.get_future().share()] { held.wait(); });
    }
    ~HeldQueue() { release(); }
    void release()
    {
        if (!done)
            released.set_value();
        done = true;
    }

private:
    std::promise<void> released;
    bool done = false;
};

bool anyCallStartsWith(const std::vector<std::string>& calls, const std::string& prefix)
{
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) { return call.starts_with(prefix); });
}

// The photograph is read on the task queue, not in openImages: while the
// queue is busy with something else the progress shows and nothing has read
// the file yet.
TEST_F(HdrControllerFixture, OnePhotographIsReadOnTheQueueBehindItsProgress)
{
    const auto brackets = generatedBrackets(folder("queued"), "0");
    ASSERT_EQ(brackets.size(), 1u);
    HeldQueue queue(*controller);
    Orv::testing::engine::SetCallRecording(true);
    controller->openImages({brackets[0]});
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->services().progressBar->isVisible(); }, kWaitMs));
    EXPECT_EQ(controller->services().progressBar->text(), "Loading image...");
    EXPECT_FALSE(anyCallStartsWith(Orv::testing::engine::TakeRecordedCalls(), "CreateSingleShotAgent"));
    Orv::testing::engine::Reset();

    queue.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->services().imageContainer->imageLoaded(); }, kWaitMs));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(controller->outputUrl, brackets[0]);
}

struct UnreadableCase {
    const char* name;
    // The file reads, but the engine throws building from it.
    bool engineThrows;
};

class UnreadablePhotograph : public HdrControllerFixture, public testing::WithParamInterface<UnreadableCase> {
protected:
    ~UnreadablePhotograph() override { Orv::testing::engine::Reset(); }
};

// A photograph whose header passes the check but which cannot be read ends
// in "Unable to open image" with the progress gone, no document and nothing
// named after it; the next photograph opens as usual.
TEST_P(UnreadablePhotograph, EndsInThePopupWithNothingSetAndTheNextOneOpens)
{
    const auto good = generatedBrackets(folder("good"), "0");
    ASSERT_EQ(good.size(), 1u);
    QUrl unreadable = good[0];
    if (GetParam().engineThrows) {
        Orv::testing::engine::ThrowNext("CreateSingleShotAgent");
    } else {
        const fs::path broken = folder("good") / "header-only.tif";
        testsupport::writeBytes(broken, testsupport::tiffHeaderOnly(240, 160, 16));
        unreadable = QUrl::fromLocalFile(QString::fromStdString(broken.string()));
    }
    const QString fileBefore = ui::common::ApplicationConfiguration::instance().host().currentFilePath();
    QSignalSpy shown(controller->services().progressBar.get(), &ui::window::ProgressBarPopupController::visibleChanged);

    controller->openImages({unreadable});
    // Others of this controller without a window (the empty database's) may come first.
    const auto unableToOpen = [] {
        const auto* popup = testsupport::shownPopup();
        if (popup && popup->title() != "Unable to open image") {
            testsupport::answerPopup(ui::velControls::PopupContent::CLOSE_BUTTON);
            return false;
        }
        return popup != nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor(unableToOpen, kWaitMs));
    EXPECT_GE(shown.count(), 1) << "the progress showed while the file was read";
    EXPECT_FALSE(controller->services().progressBar->isVisible());
    EXPECT_EQ(controller->getMode(), HdrUiController::Toning);
    EXPECT_FALSE(controller->isMergeAvailable());
    EXPECT_FALSE(controller->services().imageContainer->imageLoaded());
    EXPECT_EQ(controller->outputUrl, QUrl());
    EXPECT_EQ(ui::common::ApplicationConfiguration::instance().host().currentFilePath(), fileBefore);
    testsupport::answerPopup(0);

    controller->openImages({good[0]});
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->services().imageContainer->imageLoaded(); }, kWaitMs));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(controller->outputUrl, good[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadablePhotograph,
                         testing::Values(UnreadableCase{"FileThatDoesNotDecode", false},
                                         UnreadableCase{"EngineThatThrows", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two brackets and a file that is no image: the popup first, the merge when
// it closes, and the rejected file listed as the series' warning.
TEST_F(HdrControllerFixture, UnsupportedFileIsListedAfterItsPopup)
{
    auto brackets = generatedBrackets(folder("mixed"), "-1,1");
    ASSERT_EQ(brackets.size(), 2u);
    const QString broken = QString::fromStdString((folder("mixed") / "broken.tif").string());
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();

    controller->openImages({QUrl::fromLocalFile(broken), brackets[1], brackets[0]});
    auto* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), "Unable to open images");
    EXPECT_EQ(controller->getMode(), HdrUiController::Toning) << "nothing opens before the popup closes";
    testsupport::answerPopup(0);
    ASSERT_TRUE(waitForSeries(2));
    const QStringList warnings = controller->mergeCorrectionController->inputImagesModel().warnings();
    EXPECT_EQ(warnings, QStringList{"Image(s) listed below are not supported by HDR Lumo: \nbroken.tif"});
}

// A series whose merge needs more memory than the machine has: refused
// before a frame is loaded, with what it needs and what there is.
TEST_F(HdrControllerFixture, ASeriesTooLargeForTheMachineIsRefusedWithItsPopup)
{
    const std::uint64_t available = os::physicalMemoryBytes();
    ASSERT_GT(available, 0u);
    // 1.5 GB a frame as it is decoded: one frame more than the machine holds.
    constexpr std::uint64_t kFrameBytes = std::uint64_t(16000) * 16000 * 6;
    const std::size_t count = std::size_t(available / kFrameBytes) + 1;
    ASSERT_LE(count, std::size_t(ui::hdr::kMaxOpenedImages)) << "a machine too large for this test";
    std::vector<QUrl> frames;
    fs::create_directories(folder("large"));
    for (std::size_t i = 0; i < count; ++i) {
        const fs::path path = folder("large") / ("frame" + std::to_string(i) + ".tif");
        testsupport::writeBytes(path, testsupport::tiffHeaderOnly(16000, 16000, 16));
        frames.push_back(QUrl::fromLocalFile(QString::fromStdString(path.string())));
    }

    controller->openImages(QList<QUrl>(frames.begin(), frames.end()));
    // The merge's popup comes from the series' task; others of this
    // controller without a window may come first.
    const auto merging = [] {
        const auto* shown = testsupport::shownPopup();
        if (shown && !shown->text().startsWith("Merging")) {
            testsupport::answerPopup(ui::velControls::PopupContent::CLOSE_BUTTON);
            return false;
        }
        return shown != nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor(merging, kWaitMs));
    const auto* popup = testsupport::shownPopup();
    EXPECT_EQ(popup->title().toStdString(), "Unable to open images");
    EXPECT_TRUE(popup->text().startsWith("Merging the selected images needs about ")) << popup->text().toStdString();
    EXPECT_TRUE(popup->text().contains(QString::number(double(available) / double(1 << 30), 'f', 1) + " GB"))
        << popup->text().toStdString();
    testsupport::answerPopup(0);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(controller->getMode(), HdrUiController::Toning);
    EXPECT_EQ(controller->mergeCorrectionController->inputImagesModel().rowCount(), 0);
}

// A series of 2,004 files: the person is told first how many were left out
// and why; the two brackets that sort first are merged, whatever the order given.
TEST_F(HdrControllerFixture, ASeriesBeyondTheLimitSaysHowManyWereLeftOut)
{
    const auto brackets = generatedBrackets(folder("a"), "-1,1");
    ASSERT_EQ(brackets.size(), 2u);
    QList<QUrl> urls;
    for (int i = 0; i < 2002; ++i)
        urls << QUrl::fromLocalFile(QString::fromStdString((folder("z") / ("gone" + std::to_string(i) + ".tif")).string()));
    urls << brackets[1] << brackets[0];

    controller->openImages(urls);
    const auto* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), "Too many images");
    EXPECT_EQ(popup->text(), "At most 200 images are opened at once, the first in the order of their names. 1804 of "
                             "the selected images were left out.");
    testsupport::answerPopup(0);
    ASSERT_TRUE(QTest::qWaitFor([] { return testsupport::shownPopup() != nullptr; }, kWaitMs));
    EXPECT_EQ(testsupport::shownPopup()->title(), "Unable to open images");
    testsupport::answerPopup(0);
    ASSERT_TRUE(waitForSeries(2));
}

TEST_F(HdrControllerFixture, OneSupportedAndOneUnsupportedOffersToContinue)
{
    const auto brackets = generatedBrackets(folder("choice"), "0");
    const QUrl missing = QUrl::fromLocalFile(QString::fromStdString((folder("choice") / "gone.tif").string()));
    controller->openImages({brackets[0], missing});
    auto* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), "Warning");
    EXPECT_EQ(testsupport::buttonTexts(*popup), (QStringList{"Continue", "Select other", "Close"}));
    // The file that is not there is named as missing, by its path, not as unsupported.
    EXPECT_TRUE(popup->text().contains("<br><br>These files do not exist:<br>" + missing.toLocalFile()))
        << popup->text().toStdString();
    EXPECT_FALSE(popup->text().contains("not supported")) << popup->text().toStdString();
    testsupport::answerPopup(0);
    EXPECT_EQ(controller->getMode(), HdrUiController::Toning);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->services().imageContainer->imageLoaded(); }, kWaitMs));
    ASSERT_TRUE(waitUntilIdle());
}

// Brackets that do not exist are said to be missing, by their paths (the
// name alone does not say where they were looked for), never unsupported;
// those that are there merge when the popup closes.
TEST_F(HdrControllerFixture, BracketsThatDoNotExistAreSaidToBeMissing)
{
    const auto brackets = generatedBrackets(folder("some"), "-1,1");
    ASSERT_EQ(brackets.size(), 2u);
    const auto gone = [&](const char* name) {
        return QUrl::fromLocalFile(QString::fromStdString((folder("gone") / name).string()));
    };
    const struct {
        const char* name;
        QList<QUrl> files;
        int merged;
    } cases[] = {
        {"none there", {gone("b1.jpg"), gone("b2.jpg"), gone("b3.jpg")}, 0},
        {"two of three there", {brackets[1], gone("b2.jpg"), brackets[0]}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What the controller's start without a window left on show is not this case's.
        testsupport::closeAllPopups();
        controller->openImages(c.files);
        const auto* popup = testsupport::shownPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->title().toStdString(), "Unable to open images") << popup->text().toStdString();
        const std::string gonePath = folder("gone").string() + "/";
        EXPECT_EQ(testsupport::shownText(*popup).toStdString(),
                  c.merged == 0 ? "These files do not exist:\n" + gonePath + "b1.jpg\n" + gonePath + "b2.jpg\n" +
                                      gonePath + "b3.jpg"
                                : "These files do not exist:\n" + gonePath + "b2.jpg");
        EXPECT_EQ(controller->getMode(), HdrUiController::Toning) << "nothing opens before the popup closes";
        testsupport::answerPopup(0);
        if (c.merged > 0) {
            ASSERT_TRUE(waitForSeries(c.merged));
            const QString warnings = controller->mergeCorrectionController->inputImagesModel().warnings().join('\n');
            EXPECT_FALSE(warnings.contains("b2.jpg") || warnings.contains("not supported")) << warnings.toStdString();
        } else {
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(controller->mergeCorrectionController->inputImagesModel().rowCount(), 0);
        }
    }
}

TEST_F(HdrControllerFixture, MergingAgainResetsTheMergeViewWithoutSignal)
{
    controller->setMode(HdrUiController::Merging);
    controller->mergePreviewZoneController->setMode(ui::image::ImagePreviewZoneController::Mode::INPUT, false);
    controller->mergeZoomController->setZoomLevel(ui::image::ZoomModelItem::ZoomLevel(5));
    QSignalSpy modes(controller.get(), &HdrUiController::modeChanged);
    controller->setMode(HdrUiController::Merging);
    EXPECT_EQ(modes.count(), 0);
    EXPECT_EQ(controller->mergePreviewZoneController->mode(), ui::image::ImagePreviewZoneController::Mode::OUTPUT);
    EXPECT_EQ(controller->mergeZoomController->zoomLevel(), ui::image::ZoomModelItem::ZoomLevel(0));

    QSignalSpy available(controller.get(), &HdrUiController::mergeAvailableChanged);
    controller->setMergeAvailable(true);
    controller->setMergeAvailable(true);
    EXPECT_EQ(available.count(), 1);
}

TEST_F(HdrControllerFixture, NothingOpensOnceTheMainWindowReplacedTheDialog)
{
    const auto brackets = generatedBrackets(folder("loaded"), "0");
    controller->mainWindowLoaded = true;
    controller->openImages({brackets[0]});
    EXPECT_FALSE(controller->services().imageContainer->imageLoaded());
    EXPECT_EQ(controller->outputUrl, QUrl());
}

// A quit while the series loads: the load's task waits for the GUI thread,
// the GUI thread waits for the task queue. The queue must stop without
// running into its time-out.
TEST_F(HdrControllerFixture, QuitDuringSeriesLoadStopsTheQueue)
{
    const auto brackets = generatedBrackets(folder("quit"));
    testsupport::QtMessageCapture messages;
    controller->openImages({brackets[0], brackets[1], brackets[2]});
    controller->stopTasks();
    EXPECT_FALSE(messages.contains(QtWarningMsg, "tasks have not finished yet"));
    controller.reset();
}

} // namespace
} // namespace hdrui_test
