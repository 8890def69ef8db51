// Host runs of the HDR controller in this process: a merge of the host's
// documents through the source file window against the host protocol's
// server on the loopback address, the host's own image at 16 and 32 bits,
// and run-configuration files.
#include "HostRunFixture.h"
#include "MergeHost.h"

#include "common/CommandLineParser.h"
#include "hdrMerge/FileDialogController.h"
#include "image/ImageContainerUIController.h"

#include "IImageContainer.h"
#include "IProcessingEngine.h"
#include "PhotoshopFilterPlugin.pb.h"

#include <hostutils/PluginServer.h>
#include <orv/ColorSpace.h>
#include <orv/Image.h>
#include <orv/Progress.h>
#include <orvengine/Testing.h>
#include <rpc/PeerSecret.h>
#include <samplegen/Render.h>
#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/RunProgram.h>

#include <QAbstractItemModel>
#include <QEventLoop>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtConcurrent>
#include <algorithm>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;
namespace rpc = orv::vel4::rpc;

namespace hdrhost_test {
namespace {

// The two roles are plain numbers used with data() on the model's rows, so they have to follow the
// model's own role numbering; a shifted role there would make the checks below read another
// property.
constexpr int kSelectedRole = Qt::UserRole + 3;
constexpr int kFailedRole = Qt::UserRole + 5;

// The source file window: named like the main window, told apart by its title.
QObject* sourceFileWindow(QQmlApplicationEngine& engine)
{
    // The title is compared with the English text, so the lookup works only while the window's
    // title is shown untranslated. Without a match the result is null, which one test asserts
    // against and another expects.
    for (QObject* object : engine.rootObjects())
        if (object->property("title").toString() == QLatin1String("Select source files"))
            return object;
    return nullptr;
}

int windowsNamed(QQmlApplicationEngine& engine, const QString& name)
{
    // The list is taken once so that begin and end belong to the same container. Root objects stay
    // in it after their window is closed, so a hidden window still counts.
    const auto roots = engine.rootObjects();
    return static_cast<int>(std::count_if(roots.begin(), roots.end(),
                                          [&](QObject* object) { return object->objectName() == name; }));
}

using hdrtest::MergeHost;

// One host situation and its outcome: smartLayer is what the host reports, smartLayerPopup is
// whether a warning is expected. They differ when several documents are open, as the last case
// shows. The name also becomes part of a folder name and of the test's name.
struct MergeCase {
    const char* name;
    std::vector<std::string> documents;
    bool smartLayer;
    bool smartLayerPopup;
};

class HostMerge : public HostRunFixture, public testing::WithParamInterface<MergeCase> {};

// "Merge" in the source file window converts the picked documents; a failed
// one is deselected and locked, a second "Merge" sends only what is left and
// opens the converted files; the main window then replaces the source file
// window once, with the smart-layer warning when the host had one document
// open on a smart layer.
TEST_P(HostMerge, SourceFileWindowLeadsToTheMainWindowOnce)
{
    const MergeCase& c = GetParam();
    const fs::path output = testRoot().path() / ("merge-" + std::string(c.name));
    fs::create_directories(output);
    // The host comes before the run because the command line is taken from it. Converted files are
    // expected in the output folder, which each case has to itself.
    MergeHost host(c.documents, c.smartLayer, output);
    // The second document is made to fail before the run starts, so the first merge already meets
    // the failure. With a single document nothing fails, and one merge is enough to open it.
    if (c.documents.size() > 1)
        host.failing = {{c.documents[1], 3u}};
    startHostRun(host.arguments());

    // The start-up has loaded a main window already: one more comes.
    QObject* dialog = sourceFileWindow(*engine);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(windowsNamed(*engine, "ApplicationWindow"), 2);
    auto* model = engine->rootContext()->contextProperty("FileDialogModel").value<QAbstractItemModel*>();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), static_cast<int>(c.documents.size()));
    // QML and the controller share one dialog object, so the direct calls on the controller
    // further down act on the same rows that the window shows.
    EXPECT_EQ(engine->rootContext()->contextProperty("FileDialogController").value<QObject*>(),
              controller->fileDialogController.data());
    EXPECT_FALSE(controller->services().hostControl->brushAvailable());
    EXPECT_FALSE(controller->services().hostControl->usePSSmartObjectLocked());
    EXPECT_EQ(controller->services().hostControl->switchToAppPossibility(),
              ui::common::HostApplicationControl::PossibleWithoutSmartObject);

    // Only the popups of this run count (the test's empty database has one).
    testsupport::closeAllPopups();
    // The host converts on a worker; the window hears of the answer.
    const auto merge = [&] {
        // invokeMethod gives false if the window has no doMerge, which ends the helper without
        // waiting. The wait tests its condition before anything else, so the conversion has to
        // count as running by the time doMerge returns. While waiting it processes events, which
        // lets the worker's answer reach the window.
        return QMetaObject::invokeMethod(dialog, "doMerge") &&
               QTest::qWaitFor([&] { return !controller->services().hostControl->tiffConversionRunning(); }, 60000);
    };
    ASSERT_TRUE(merge());
    std::vector<std::vector<std::string>> sent = host.takeRequests();
    // Each merge is one request with all its documents in order. Taking the requests also empties
    // the host's list, so the count after the second merge is again 1 and not 2.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], c.documents);
    // Only the stem of the document is kept: /docs/a.psd becomes a.tif in the output folder,
    // wherever the document itself lies.
    const auto converted = [&](const fs::path& file) {
        return QUrl::fromLocalFile(QString::fromStdString((output / file.stem()).string() + ".tif"));
    };
    // The order matters, as the whole list is compared. For a, b and c with b failing it starts as
    // a.tif and c.tif, and added.tif is appended after the second merge.
    QList<QUrl> expected;
    for (const std::string& document : c.documents)
        if (!host.failing.contains(document))
            expected << converted(document);
    if (c.documents.size() > 1) {
        // Nothing opens while a picked file failed.
        EXPECT_TRUE(controller->opened.empty());
        EXPECT_FALSE(model->index(1, 0).data(kSelectedRole).toBool());
        EXPECT_TRUE(model->index(1, 0).data(kFailedRole).toBool());
        // Selecting the failed row again must have no effect, otherwise the next merge would send
        // the same document once more.
        controller->fileDialogController->setSelectedState(1, true);
        EXPECT_FALSE(model->index(1, 0).data(kSelectedRole).toBool());

        const fs::path added = output / "added.psd";
        controller->fileDialogController->addFiles({QUrl::fromLocalFile(QString::fromStdString(added.string()))});
        ASSERT_TRUE(merge());
        sent = host.takeRequests();
        ASSERT_EQ(sent.size(), 1u);
        // The documents converted by the first merge are not sent again and the failed one is
        // locked, which leaves the added file alone in the request.
        EXPECT_EQ(sent[0], std::vector<std::string>{added.string()});
        expected << converted(added);
    }
    // Both merges lead to a single opening that holds the results of both, not to one opening for
    // each merge.
    ASSERT_EQ(controller->opened.size(), 1u);
    EXPECT_EQ(controller->opened[0], expected);

    // The source file window goes away through the event loop, so its state is waited for before
    // the windows are counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, 5000));
    EXPECT_TRUE(controller->mainWindowLoaded);
    // The three are the window from the start-up, the source file window, which is hidden but
    // still a root object, and the new main window.
    EXPECT_EQ(windowsNamed(*engine, "ApplicationWindow"), 3) << "with the closed source file window";
    ui::velControls::PopupContent* popup = testsupport::shownPopup();
    if (c.smartLayerPopup) {
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->text().contains("Smart Object")) << popup->title().toStdString() << ": " << popup->text().toStdString();
    } else {
        // The message is evaluated only when the check fails, that is when popup is not null, so
        // reading its title here does not go through a null pointer.
        EXPECT_EQ(popup, nullptr) << popup->title().toStdString();
    }

    // A later start of a loading announces itself again: still one main window.
    controller->openImages(expected);
    // The pause lets queued work run; a second main window that loads with a delay would otherwise
    // be missed by the count.
    QTest::qWait(100);
    EXPECT_EQ(windowsNamed(*engine, "ApplicationWindow"), 3) << "with the closed source file window";
}

INSTANTIATE_TEST_SUITE_P(
    Documents, HostMerge,
    testing::Values(MergeCase{"one_document_on_a_smart_layer", {"/docs/IMG_1.psd"}, true, true},
                    MergeCase{"one_document", {"/docs/IMG_1.psd"}, false, false},
                    MergeCase{"three_documents_on_a_smart_layer", {"/docs/a.psd", "/docs/b.psd", "/docs/c.psd"}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A run without merge information is the host run of one document.
TEST_F(HostRunFixture, WithoutMergeInformationTheMainWindowComesFirst)
{
    rpc::PluginServer server;
    ::setenv(rpc::kPeerSecretEnvironmentVariable, server.peerSecret().c_str(), 1);
    startHostRun({QStringLiteral("--host=%1").arg(server.getPort()), "--showUI=1"});
    EXPECT_EQ(windowsNamed(*engine, "ApplicationWindow"), 2);
    EXPECT_EQ(sourceFileWindow(*engine), nullptr);
    EXPECT_EQ(controller->fileDialogController, nullptr);
}

// The depth is used as a number for the image information, the folder and the test's name, so it
// has to agree with sampleType, which decides the bytes written to the raw file.
struct HostImageCase {
    int depth;
    samplegen::SampleType sampleType;
    bool merged; // went through the merge engine
};

class HostImage : public HostRunFixture, public testing::WithParamInterface<HostImageCase> {};

// The host's pixels become the document: through a single-image merge, or
// at 32 bits as they are.
TEST_P(HostImage, BecomesTheDocument)
{
    const HostImageCase& c = GetParam();
    start();
    const fs::path folder = testRoot().path() / ("host-image-" + std::to_string(c.depth));
    fs::create_directories(folder);
    samplegen::RenderOptions render;
    render.width = 320;
    render.height = 240;
    render.sampleType = c.sampleType;
    const samplegen::RgbImage pixels = samplegen::render(render);
    // The length is passed explicitly because pixel data contains zero bytes, at which a plain C
    // string would end.
    testsupport::writeBytes(folder / "image.raw",
                            std::string(reinterpret_cast<const char*>(pixels.data()), pixels.sizeBytes()));
    ASSERT_TRUE(Orv::ColorSpace::sRGBColorSpace()->Dump((folder / "profile.icc").string()));

    rpc::PhotoshopImageInfo info;
    info.set_width(320);
    info.set_height(240);
    info.set_depth(static_cast<rpc::PhotoshopImageInfo::ImageDepth>(c.depth));
    info.set_input_image_path((folder / "image.raw").string());
    info.set_ps_document_path((folder / "Night.psd").string());

    // Recording is switched on before the load starts, so that the engine's first calls are caught
    // as well.
    Orv::testing::engine::SetCallRecording(true);
    auto progress = std::make_shared<Orv::Progress>();
    // The load runs on a worker while this thread keeps processing events in the wait. The lambda
    // holds references, so info, folder and progress have to outlive it.
    QFuture<bool> loaded = QtConcurrent::run([&] {
        return controller->loadPhotoshopImage(info, (folder / "profile.icc").string(), progress);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.isFinished(); }, 60000));
    // The calls are taken before the reset, and the reset comes before the result is asserted, so
    // a failed load does not leave the recording on for later tests.
    const std::vector<std::string> calls = Orv::testing::engine::TakeRecordedCalls();
    Orv::testing::engine::Reset();
    ASSERT_TRUE(loaded.result());

    // A merge is recognised by the start of the recorded text, so whatever follows the call's name
    // does not matter.
    const bool merged = std::any_of(calls.begin(), calls.end(),
                                    [](const std::string& call) { return call.starts_with("CreateSingleShotAgent"); });
    EXPECT_EQ(merged, c.merged);
    EXPECT_DOUBLE_EQ(progress->ProgressValue(), 1.0);
    const auto size = controller->services().plugin->getProcessingEngine()->getFullOutputSize();
    EXPECT_EQ(size.width, 320);
    EXPECT_EQ(size.height, 240);
    EXPECT_TRUE(controller->services().imageContainer->imageLoaded());
    // The document carries the path of the host's file, not that of image.raw, from which the
    // pixels were read.
    EXPECT_EQ(controller->services().imageContainer->currentFilePath(),
              QUrl::fromLocalFile(QString::fromStdString((folder / "Night.psd").string())));
}

INSTANTIATE_TEST_SUITE_P(Depths, HostImage,
                         testing::Values(HostImageCase{16, samplegen::SampleType::UInt16, true},
                                         HostImageCase{32, samplegen::SampleType::Float32, false}),
                         [](const auto& info) { return std::to_string(info.param.depth) + "_bits"; });

TEST_F(HostRunFixture, HostImageWithAWrongSizeIsRefused)
{
    start();
    const fs::path raw = testRoot().path() / "short.raw";
    // An image of 320 by 240 has 76800 pixels, so 100 bytes are too few at any whole number of
    // bytes per pixel. The load must then return false and leave the container without an image.
    testsupport::writeBytes(raw, std::string(100, '\x40'));
    rpc::PhotoshopImageInfo info;
    info.set_width(320);
    info.set_height(240);
    info.set_depth(rpc::PhotoshopImageInfo::ImageDepth(16));
    info.set_input_image_path(raw.string());
    QFuture<bool> loaded = QtConcurrent::run(
        [&] { return controller->loadPhotoshopImage(info, {}, std::make_shared<Orv::Progress>()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.isFinished(); }, 20000));
    EXPECT_FALSE(loaded.result());
    EXPECT_FALSE(controller->services().imageContainer->imageLoaded());
}

// A run file's images are opened like files; a missing or unreadable one
// ends the run with -1.
TEST_F(HostRunFixture, RunConfigurationFile)
{
    start();
    const fs::path folder = testRoot().path() / "run-file";
    fs::create_directories(folder / "out");
    // One byte is no readable TIFF; the file only has to exist, because the test looks at the list
    // handed over for opening and not at pixels.
    testsupport::writeBytes(folder / "IMG_1.tif", "1");
    const auto key = [](const std::string& name, const fs::path& value) {
        return "<key name=\"" + name + "\" type=\"string\" value=\"" + value.string() + "\"/>";
    };
    // The input images are an array with a nested element for each file, so this key is written
    // out by hand; the helper covers only the plain string keys.
    testsupport::writeBytes(folder / "good.xml",
                            "<?xml version=\"1.0\"?>\n<configuration><group name=\"general\">"
                            "<key name=\"input-images\" type=\"string_array\"><string value=\""
                                + (folder / "IMG_1.tif").string() + "\"/></key>" + key("output-path", folder / "out")
                                + key("run-results-file", folder / "results.txt") + "</group></configuration>\n");
    testsupport::writeBytes(folder / "bad.xml", "not a configuration");

    const struct {
        fs::path file;
        const char* message; // none: the images open
    } cases[] = {
        {folder / "good.xml", nullptr},
        {folder / "missing.xml", "The config file doesn't exist"},
        {folder / "bad.xml", "Invalid Lightroom config file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        // The controller is shared by all three cases, so what the good file opened must be
        // cleared before the bad ones expect an empty list.
        controller->opened.clear();
        testsupport::QtMessageCapture messages;
        QEventLoop loop;
        // The timer ends the loop with 1 after half a second, which stands for a run that did not
        // ask to end. A refused file ends the loop with -1 instead. With the loop as its context,
        // a timer still pending is dropped together with the loop and cannot reach the next case.
        QTimer::singleShot(500, &loop, [&] { loop.exit(1); });
        controller->processCmdLineArgs(
            ui::CommandLineParser(QStringList{"hdrlumo", QString::fromStdString("--host-lightroom=" + c.file.string())}), true);
        const int exitCode = loop.exec();
        if (c.message) {
            EXPECT_EQ(exitCode, -1);
            EXPECT_TRUE(messages.contains(QtCriticalMsg, c.message));
            EXPECT_TRUE(controller->opened.empty());
        } else {
            EXPECT_EQ(exitCode, 1);
            ASSERT_EQ(controller->opened.size(), 1u);
            EXPECT_EQ(controller->opened[0],
                      QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString((folder / "IMG_1.tif").string()))});
        }
    }
}

} // namespace
} // namespace hdrhost_test
