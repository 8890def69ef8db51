// A merge with the real hdrlumo under an X server of its own: the plug-in in
// this process (the host editor, named "photo" so that hdrlumo takes its
// parent for one) offers the documents, the test picks and merges through the
// UI automation server as a person would, and the result comes back.
#include "MergeFixture.h"
#include "ProcessTools.h"

#include <hostDetector/HostDetector.h>
#include <testhost/Documents.h>
#include <testsupport/AutomationPort.h>
#include <testsupport/NoXServer.h>
#include <testsupport/RunProgram.h>
#include <testsupport/XServer.h>
#include <uiautomation/RpcClient.h>

#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <set>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::HasSubstr;

namespace hdrmerge_test {
namespace {

const QString kToken = QStringLiteral("merge-test-token");

// The system's view of this process, as hdrlumo has it of its parent.
class ThisProcessAsParent : public hostDetector::ProcessSource {
public:
    std::uint32_t parentProcessId() const override { return static_cast<std::uint32_t>(::getpid()); }
    std::wstring imagePath(std::uint32_t pid) const override { return system().imagePath(pid); }
    std::wstring baseName(std::uint32_t pid) const override { return system().baseName(pid); }
    std::wstring fileDescription(const std::wstring& path) const override { return system().fileDescription(path); }
    unsigned majorVersion(const std::wstring& path) const override { return system().majorVersion(path); }

private:
    static const hostDetector::ProcessSource& system() { return hostDetector::systemProcesses(); }
};

// The plainest of the names hdrlumo knows the host editor's folder by.
std::string hostEditorFolder()
{
    return hostDetector::kPhotoshopHostNames.back().toStdString();
}

// Whether hdrlumo started by this process takes it for the host editor
// itself, the one host that may convert the result to a smart object.
bool thisProcessIsTheHostEditor()
{
    const hostDetector::HostInfo host = hostDetector::detectHost(ThisProcessAsParent());
    return host.type() == hostDetector::HostInfo::Photoshop && host.name().toStdString() == hostEditorFolder();
}

class RealMerge : public MergeFixture {
protected:
    void SetUp() override
    {
        if (!testsupport::XServer::installed())
            VZ_NO_X_SERVER("no Xvfb to run an X server");
        server = std::make_unique<testsupport::XServer>(std::vector<std::string>{"-screen", "0", "1600x1000x24"});
        ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
        root.setEnv("DISPLAY", server->display());
        root.setEnv("QT_XCB_GL_INTEGRATION", "none");
        root.setEnv("VZ_AUTOMATION_TOKEN", kToken.toStdString());
        root.setEnv("VZ_AUTOMATION_DIR", shots.string());
        fs::create_directories(shots);
        // hdrlumo as the host would start it, with the automation server on a
        // free port: the command line itself stays the plug-in's.
        const fs::path wrapper = root.path() / "wrapper" / "hdrlumo";
        testsupport::writeBytes(wrapper, "#!/bin/sh\nexec '" + std::string(HDRLUMO) +
                                             "' -platform xcb \"$@\" --test --testPort=0\n");
        fs::permissions(wrapper, fs::perms::owner_all);
        registerApplication("hdrlumo", wrapper);
    }
    void TearDown() override
    {
        // A test that failed halfway leaves hdrlumo open and the plug-in
        // waiting for it: hdrlumo is ended so that the plug-in returns.
        if (host_.joinable() && !merged_)
            endHdrlumo();
        if (host_.joinable())
            host_.join();
    }
    // Ends every hdrlumo that this process started.
    static void endHdrlumo()
    {
        for (const pid_t pid : startuptest::descendantsOf(::getpid())) {
            const std::vector<std::string> command = startuptest::commandLineOf(pid);
            if (!command.empty() && fs::path(command.front()).filename() == "hdrlumo")
                ::kill(pid, SIGKILL);
        }
    }

    std::string hdrlumoLog() const
    {
        std::string text;
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(root.home(), ec))
            if (entry.path().filename().string().rfind("HDR Lumo", 0) == 0)
                text += testsupport::readBytes(entry.path());
        return text;
    }
    template <typename Condition>
    bool waitUntil(Condition condition, std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(100ms);
        }
        return true;
    }
    quint16 automationPort()
    {
        quint16 port = 0;
        waitUntil(
            [&] {
                port = testsupport::automationPortIn(hdrlumoLog());
                return port != 0 || merged_;
            },
            180s);
        return port;
    }
    QVariant call(spix::RpcClient& client, const QString& method, const QVariantList& params = {})
    {
        const auto answer = client.call(method, params);
        EXPECT_TRUE(answer && !answer->isFault) << method.toStdString() << " "
                                                << (answer ? answer->faultText : client.errorString()).toStdString();
        return answer ? answer->value : QVariant();
    }
    // A click made again until it takes: one that comes as the window changes
    // or closes after an earlier click took may find its item gone or the
    // automation stopped, which is no failure; the wait that follows decides.
    static void clickAgain(spix::RpcClient& client, const QString& path)
    {
        (void)client.call(QStringLiteral("mouseClick"), {path});
    }
    static bool shownNow(spix::RpcClient& client, const QString& path)
    {
        const auto answer = client.call(QStringLiteral("existsAndVisible"), {path});
        return answer && !answer->isFault && answer->value.toBool();
    }
    bool shown(spix::RpcClient& client, const QString& path, std::chrono::seconds limit = 120s)
    {
        return waitUntil([&] { return call(client, "existsAndVisible", {path}).toBool(); }, limit);
    }

    // Copies every file the plug-in hands the host into `written` as the
    // host takes it (an image opened, a raw image named to the merge service
    // filter), so that what hdrlumo wrote stays after the plug-in has removed
    // the run's folder.
    void keepHandedFiles(const fs::path& written)
    {
        fs::create_directories(written);
        const auto keep = [written](const fs::path& file) {
            std::error_code ec;
            fs::copy_file(file, written / file.filename(), fs::copy_options::overwrite_existing, ec);
        };
        host.documents().observeOpens(keep);
        host.observeEvents([keep](const testhost::PlayedEvent& event) {
            if (event.descriptor)
                if (const auto raw = event.descriptor->text(hostplugin_test::key("pRAW")))
                    keep(*raw);
        });
    }
    // The file kept from the run under that stem; empty when there is none.
    static fs::path keptWithStem(const fs::path& written, const std::string& stem)
    {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(written, ec))
            if (entry.path().stem() == stem)
                return entry.path();
        return {};
    }

    // Runs the current case again in a link to this program in a folder
    // named as the host editor's, where hdrlumo takes its parent for it.
    void runAsTheHostEditor()
    {
        const fs::path self = fs::read_symlink("/proc/self/exe");
        const fs::path folder = root.path() / hostEditorFolder();
        fs::create_directories(folder);
        const fs::path program = folder / "editor";
        std::error_code linked;
        fs::create_hard_link(self, program, linked);
        if (linked)
            fs::copy_file(self, program);
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const auto run = testsupport::runProgram(
            program.string(), {"--gtest_filter=" + std::string(test->test_suite_name()) + "." + test->name()},
            root.path());
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_THAT(run.out, HasSubstr("[  PASSED  ] 1 test"));
    }

    std::unique_ptr<testsupport::XServer> server;
    fs::path shots = root.path() / "shots";
    std::thread host_;
    std::atomic<bool> merged_{false};
    std::int32_t result_ = -1;
    std::optional<testhost::Descriptor> recorded_;
};

// The smart-object way is open only under the host editor itself: that case
// runs in a process that hdrlumo takes for it.
class RealMergeWay : public RealMerge, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (!elsewhere())
            RealMerge::SetUp();
    }
    bool elsewhere() const { return GetParam() && !thisProcessIsTheHostEditor(); }
};

TEST_P(RealMergeWay, TheUserPicksAndMergesInHdrlumoAndTheResultComesBack)
{
    if (elsewhere()) {
        runAsTheHostEditor();
        return;
    }
    const bool smartObject = GetParam();
    const fs::path folder = root.path() / "brackets";
    fs::create_directories(folder);
    const auto made = testsupport::runProgram(VZSAMPLES, {"--out", folder.string(), "--size", "600x400", "--format",
                                                          "tiff", "--depth", "16", "--bracket", "-2,0,2"},
                                              folder);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The series: an 8-bit document saved under the stem of a 16-bit one in
    // another folder (asked first, so its export is redone at 16 bits), the
    // 16-bit one, an unsaved one and a CMYK one.
    auto& documents = host.documents();
    ASSERT_NE(documents.open(folder / "bracket-1_-2EV-16bit.tif"), nullptr);
    ASSERT_TRUE(documents.changeDepth(8));
    documents.current()->path = (root.path() / "other" / "IMG.tif").string();
    ASSERT_NE(documents.open(folder / "bracket-2_0EV-16bit.tif"), nullptr);
    documents.current()->path = (root.path() / "a" / "IMG.tif").string();
    ASSERT_NE(documents.open(folder / "bracket-3_+2EV-16bit.tif"), nullptr);
    documents.current()->path.clear();
    documents.current()->title = "Untitled-1";
    addDocument(16, "Cmyk.tif", (root.path() / "c" / "Cmyk.tif").string(), hostModeCMYK64);

    // The run may outlive a case that failed halfway: what it touches
    // belongs to the fixture.
    host_ = std::thread([this, smartObject] {
        result_ = smartObject ? runMerge(testhost::Descriptor{}, &recorded_) : runMerge();
        merged_ = true;
    });
    const fs::path written = root.path() / "written";
    keepHandedFiles(written);
    const quint16 port = automationPort();
    ASSERT_NE(port, 0) << hdrlumoLog();
    spix::RpcClient client(port, kToken, 60000);

    // The source file window lists the four documents.
    ASSERT_TRUE(shown(client, "ApplicationWindow/fileRow3")) << hdrlumoLog();
    EXPECT_EQ(call(client, "getStringProperty", {"ApplicationWindow/fileDialogText", "text"}).toString(),
              "4 images currently opened in Photoshop");
    ASSERT_TRUE(call(client, "takeScreenshot", {"ApplicationWindow", "source.png"}).toBool());
    const char* names[] = {"IMG.tif", "IMG.tif", "Untitled-1", "Cmyk.tif"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(call(client, "getStringProperty",
                       {QStringLiteral("ApplicationWindow/fileRow%1/checkBoxText").arg(row), "text"})
                      .toString()
                      .toStdString(),
                  names[row]);
    // The list is drawn: its text and boxes give the middle of the window many
    // grey levels (an empty or unpainted window has a handful).
    const QImage source(QString::fromStdString((shots / "source.png").string()));
    ASSERT_FALSE(source.isNull());
    std::set<int> levels;
    for (int y = source.height() / 4; y < source.height() * 3 / 4; ++y)
        for (int x = 0; x < source.width(); ++x)
            levels.insert(qGray(source.pixel(x, y)));
    EXPECT_GT(levels.size(), 40u);

    // "Merge": the CMYK one is refused and its row locked; "Merge" again
    // opens the others in the main window that replaces the source window.
    call(client, "mouseClick", {"ApplicationWindow/mergeButton"});
    ASSERT_TRUE(waitUntil(
        [&] {
            return call(client, "getStringProperty", {"ApplicationWindow/fileRow3/checkBoxText", "text"})
                .toString()
                .contains("not an RGB image");
        },
        120s))
        << pluginLog();
    call(client, "mouseClick", {"ApplicationWindow/mergeButton"});
    ASSERT_TRUE(shown(client, "ApplicationWindow/hostCreateHdrButton")) << hdrlumoLog();
    // A click that lands while the main window still settles is lost: the
    // button is clicked again for as long as it is there and the tone page is not.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (shownNow(client, "ApplicationWindow/hostApplyButton"))
                return true;
            if (shownNow(client, "ApplicationWindow/hostCreateHdrButton"))
                clickAgain(client, "ApplicationWindow/hostCreateHdrButton");
            return shown(client, "ApplicationWindow/hostApplyButton", 20s);
        },
        300s))
        << hdrlumoLog();
    ASSERT_TRUE(call(client, "takeScreenshot", {"ApplicationWindow", "tone.png"}).toBool());
    if (smartObject) {
        ASSERT_TRUE(shown(client, "ApplicationWindow/convertToSmartObject")) << hdrlumoLog();
        call(client, "mouseClick", {"ApplicationWindow/convertToSmartObject"});
        ASSERT_TRUE(waitUntil(
            [&] {
                return call(client, "getStringProperty", {"ApplicationWindow/convertToSmartObject", "checked"})
                           .toString() == "true";
            },
            30s));
    }
    // The tone page slides in: a click on "Apply" before it rests is lost,
    // so the button is clicked again for as long as it is shown. The warning
    // that the box brings up holds the main window until it is answered.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!merged_ && shownNow(client, "PopupWindow/button0"))
                clickAgain(client, "PopupWindow/button0");
            else if (!merged_ && shownNow(client, "ApplicationWindow/hostApplyButton"))
                clickAgain(client, "ApplicationWindow/hostApplyButton");
            return waitUntil([&] { return merged_.load(); }, 20s);
        },
        300s))
        << pluginLog();
    host_.join();

    EXPECT_EQ(result_, 0) << pluginLog();
    const std::string log = pluginLog();
    EXPECT_THAT(log, HasSubstr("Stacking images: bit depth increased from 8 bit to 16 bit"));
    EXPECT_THAT(log, HasSubstr("PS image " + std::string("file:4::") + (root.path() / "c" / "Cmyk.tif").string() +
                               " has color not RGB"));
    if (smartObject) {
        // A 32-bit document filled by the merge service filter, placed, with
        // the HDR filter played parameters-only, and the clean-up last.
        const testhost::Document& merged = host.documents().documents().back();
        EXPECT_EQ(merged.depth, 32);
        EXPECT_TRUE(merged.placedLayer);
        EXPECT_EQ(merged.width, 600);
        EXPECT_EQ(merged.height, 400);
        // Its samples are the raw image hdrlumo wrote, as it wrote it.
        const fs::path raw = keptWithStem(written, merged.title);
        ASSERT_FALSE(raw.empty()) << merged.title << "\n" << log;
        const std::string bytes = testsupport::readBytes(raw);
        EXPECT_EQ(bytes.size(), std::size_t{600} * 400 * 3 * sizeof(float));
        EXPECT_TRUE(std::vector<std::uint8_t>(bytes.begin(), bytes.end()) == merged.pixels);
        std::vector<std::string> scopes;
        for (const auto& e : host.playedEvents())
            scopes.push_back(e.event);
        EXPECT_EQ(scopes, (std::vector<std::string>{"com.orv.Vel7.hdr.merge.filter", "com.orv.Vel7.hdr.ps",
                                                    "com.orv.Vel7.hdr.ps"}));
        ASSERT_EQ(host.playedEvents().size(), 3u);
        EXPECT_EQ(host.playedEvents()[1].descriptor->integer(hostplugin_test::key("pApl")), 1);
        EXPECT_FALSE(host.playedEvents()[1].descriptor->text(hostplugin_test::key("conf")).value_or("").empty());
        EXPECT_EQ(host.playedEvents()[2].descriptor->integer(hostplugin_test::key("dRes")), 4);
        // Going on to another application is closed to a smart object: the
        // step records no next plug-in.
        ASSERT_TRUE(recorded_);
        EXPECT_EQ(recorded_->text(hostplugin_test::key("nxtP")), std::nullopt);
    } else {
        // The copy named after the result's stem, its last history step the merge.
        const testhost::Document* merged = nullptr;
        for (const auto& d : host.documents().documents())
            if (!d.history.empty() && d.history.back().name == "Merged with hdrlumo")
                merged = &d;
        ASSERT_NE(merged, nullptr) << log;
        EXPECT_EQ(merged->width, 600);
        EXPECT_EQ(merged->height, 400);
        // Its pixels are those of the file hdrlumo wrote.
        const fs::path file = keptWithStem(written, merged->title);
        ASSERT_FALSE(file.empty()) << merged->title << "\n" << log;
        testhost::DocumentStore store;
        const testhost::Document* opened = store.open(file);
        ASSERT_NE(opened, nullptr) << file;
        EXPECT_EQ(merged->depth, opened->depth);
        EXPECT_TRUE(merged->pixels == opened->pixels);
    }
    EXPECT_FALSE(fs::exists(runFolder()));
}

INSTANTIATE_TEST_SUITE_P(Ways, RealMergeWay, testing::Bool(),
                         [](const auto& info) { return info.param ? "SmartObject" : "Plain"; });

} // namespace
} // namespace hdrmerge_test
