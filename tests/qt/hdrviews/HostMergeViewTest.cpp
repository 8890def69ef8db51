// A merge started by the host, as a person sees it: the source file window
// lists the host's documents over the host protocol's server on the
// loopback address; "Merge" has them converted without the window
// stopping; a failed or unusable copy locks its row; the rest opens in the
// main window with the host footer.
#include "HdrViewsFixture.h"
#include "MergeHost.h"

#include "common/ApplicationConfiguration.h"
#include "common/CommandLineParser.h"
#include "hdrMerge/FileDialogModel.h"
#include "hdrMerge/MergeCorrectionController.h"
#include "hdrMerge/MergeInputImagesModel.h"
#include "host/HostApplicationControl.h"

#include <hostDetector/HostInfo.h>
#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>

#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <chrono>

namespace fs = std::filesystem;

namespace hdrviews_test {
namespace {

const std::vector<std::string> kDocuments{"/docs/a.psd", "/docs/b.psd", "/docs/c.psd"};

fs::path made(const fs::path& folder)
{
    fs::create_directories(folder);
    return folder;
}

class HostMergeView : public HdrViewsFixture {
protected:
    HostMergeView() : output(made(folder("host-output"))), host(kDocuments, false, output) {}
    ~HostMergeView() override
    {
        host.release();
        // The run's host would stay for the rest of the process.
        ui::common::ApplicationConfiguration::instance().resetHost(
            hostDetector::HostInfo(QString(), QString(), hostDetector::HostInfo::Standalone, false));
    }

    // What the start-up does with the host's command line: the source file
    // window for the documents, then the command line acted on.
    void startHostRun(orv::vel4::rpc::PhotoshopClientSettings client = {})
    {
        engine = std::make_unique<QQmlApplicationEngine>();
        // The run's own connection, made first, is the one the controller keeps.
        controller->services().hostControl->connectToPhotoshop("[::1]:" + std::to_string(host.port()),
                                                               std::move(client));
        ui::CommandLineParser start(QStringList{"hdrlumo"});
        controller->init(start, *engine);
        const QStringList arguments =
            QStringList{"hdrlumo", "--hostType=1", "--hostName=Photoshop"} + host.arguments();
        const ui::CommandLineParser commandLine(arguments);
        controller->loadQML(controller->mainQmlUrl(commandLine, true, *engine), *engine);
        controller->processCmdLineArgs(commandLine, true);
        sourceWindow = nullptr;
        for (QObject* root : engine->rootObjects())
            if (root->property("title").toString() == QLatin1String("Select source files"))
                sourceWindow = qobject_cast<QQuickWindow*>(root);
        ASSERT_NE(sourceWindow, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sourceWindow));
        testsupport::closeAllPopups();
    }
    QQuickItem* inSource(const QString& name) { return waitForItem(name, sourceWindow->contentItem()); }
    QString rowText(int row)
    {
        QQuickItem* label = waitForItem("checkBoxText", inSource("fileRow" + QString::number(row)));
        return label ? label->property("text").toString() : QString();
    }
    bool rowEnabled(int row) { return inSource("fileRow" + QString::number(row))->isEnabled(); }
    // Clicks "Merge" and waits for the host's answer to have reached the rows.
    void merge()
    {
        click(inSource("mergeButton"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !controller->services().hostControl->tiffConversionRunning(); }, kWaitMs));
    }
    // The main window loaded for the merge, once the source window is done.
    QQuickWindow* hostMainWindow() const
    {
        const auto roots = engine->rootObjects();
        QQuickWindow* last = nullptr;
        for (QObject* root : roots)
            if (auto* shown = qobject_cast<QQuickWindow*>(root); shown && shown != sourceWindow)
                last = shown;
        return last != window() ? last : nullptr;
    }

    fs::path output;
    hdrtest::MergeHost host;
    QQuickWindow* sourceWindow = nullptr;
};

TEST_F(HostMergeView, AFailedDocumentIsLockedAndTheRestOpensInTheMainWindowOnce)
{
    const std::vector<QUrl> series = brackets("-2,0,2");
    ASSERT_EQ(series.size(), kDocuments.size());
    for (std::size_t i = 0; i < series.size(); ++i)
        host.contents[kDocuments[i]] = series[i].toLocalFile().toStdString();
    host.failing = {{kDocuments[1], 2u}};
    startHostRun();

    EXPECT_EQ(inSource("fileDialogText")->property("text").toString(), "3 images currently opened in Photoshop");
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(rowText(row), QString::fromStdString(fs::path(kDocuments[row]).filename().string()));
        EXPECT_TRUE(rowEnabled(row));
    }

    testsupport::QtMessageCapture messages;
    merge();
    EXPECT_EQ(host.takeRequests(), std::vector<std::vector<std::string>>{kDocuments});
    EXPECT_EQ(rowText(1), "b.psd (Image is not an RGB image)");
    EXPECT_FALSE(rowEnabled(1));
    EXPECT_TRUE(rowEnabled(0));
    EXPECT_TRUE(inSource("mergeButton")->isEnabled()) << "the two others are still picked";
    EXPECT_EQ(hostMainWindow(), nullptr) << "nothing opens while a picked document failed";
    EXPECT_TRUE(sourceWindow->isVisible());

    // The second "Merge" converts nothing more and opens the two copies.
    merge();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hostMainWindow() && !sourceWindow->isVisible(); }, kWaitMs));
    QQuickWindow* main = hostMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    ASSERT_NE(waitForItem("mergeUI", main->contentItem()), nullptr);
    QQuickItem* createHdr = waitForItem("hostCreateHdrButton", main->contentItem());
    ASSERT_NE(createHdr, nullptr) << "the host footer of the merge";
    EXPECT_EQ(createHdr->property("text").toString(), "Create HDR");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller->mergeCorrectionController->inputImagesModel().rowCount() == 2; }, kWaitMs));
    ASSERT_TRUE(waitUntilIdle());

    const auto closings = [&] {
        const auto all = messages.messages();
        return std::count_if(all.begin(), all.end(), [](const auto& message) {
            return message.second.contains("closing dialog window requested");
        });
    };
    EXPECT_EQ(closings(), 1);
    // A later loading announces itself again: still the one main window.
    Q_EMIT controller->services().hostControl->hdrRequested();
    QCoreApplication::processEvents();
    EXPECT_EQ(hostMainWindow(), main);
    EXPECT_EQ(closings(), 1);
}

TEST_F(HostMergeView, ACopyThatIsNoReadableFileLocksItsRowAndNothingOpens)
{
    // The host names a folder as the first document's copy.
    host.named = {{kDocuments[0], output.string()}};
    startHostRun();
    merge();
    EXPECT_EQ(rowText(0), "a.psd (" + ui::FileDialogModel::errorText(ui::FileDialogModel::kOpeningFailed) + ")");
    EXPECT_FALSE(rowEnabled(0));
    EXPECT_TRUE(rowEnabled(1));
    EXPECT_EQ(hostMainWindow(), nullptr);
    EXPECT_TRUE(sourceWindow->isVisible());
}

// The host takes the request and never answers: the window goes on
// responding, "Merge" waits for the answer, and the deadline turns every
// picked row into an error.
TEST_F(HostMergeView, AHostThatNeverAnswersGivesErrorRowsAndTheWindowResponds)
{
    host.hold();
    orv::vel4::rpc::PhotoshopClientSettings client;
    client.conversionDeadline = std::chrono::seconds(5);
    startHostRun(client);
    click(inSource("mergeButton"));
    std::vector<std::vector<std::string>> sent;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(sent = host.takeRequests()).empty(); }, kWaitMs));
    EXPECT_EQ(sent[0], kDocuments);
    EXPECT_TRUE(controller->services().hostControl->tiffConversionRunning());
    EXPECT_FALSE(inSource("mergeButton")->isEnabled()) << "one conversion at a time";

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !controller->services().hostControl->tiffConversionRunning(); }, kWaitMs));
    const QString failed = ui::FileDialogModel::errorText(ui::FileDialogModel::kSavingCopyFailed);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(rowText(row),
                  QString::fromStdString(fs::path(kDocuments[row]).filename().string()) + " (" + failed + ")");
        EXPECT_FALSE(rowEnabled(row));
    }
    EXPECT_EQ(hostMainWindow(), nullptr);
}

} // namespace
} // namespace hdrviews_test
