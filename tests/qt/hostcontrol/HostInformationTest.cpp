// What the control tells the application about the host's run: the ready
// wait, the image information with converted corrections, the run options.
#include "HostControlFixture.h"

#include "ValueToJson.h"

#include <testsupport/QtMessageCapture.h>

#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <thread>

namespace hostcontrol_test {
namespace {

using ::testing::ElementsAre;

// Checks what a HostApplicationControl reports about a run by putting known data into a
// PluginServer on the loopback address and comparing the control's answers with it. The control
// starts unconnected, so the refusals need no server. Other tests connect through startHostRun, or
// through connectToPhotoshop when they need the server in a particular state first; a real
// server's peer secret then goes into the environment before the connection is made.
class HostInformation : public HostControlTest {};

TEST_F(HostInformation, WithoutAConnectionTheAccessorsRefuse)
{
    // Turns a refusal into its text so that the wording can be compared. A call that does not
    // throw gives "no error" and fails the comparison; an exception of another type is not caught
    // here and fails the test.
    const auto message = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { control->getPhotoshopImageInfo(); }),
              "Could not provide photoshop image info while not being connected to photoshop host");
    EXPECT_EQ(message([&] { control->colorProfileInfo(); }),
              "Could not provide photoshop color profile info while not being connected to photoshop host");
    EXPECT_EQ(message([&] { control->isSmartLayer(); }),
              "Could not provide info about is runned from smart layer while not being connected to photoshop host");
    EXPECT_EQ(message([&] { control->mergeDocuments(); }),
              "Could not provide photoshop merge info while not being connected to photoshop host");
    EXPECT_THROW(control->waitUntilReady(1), std::runtime_error);
    // The run's names and the service flag do not throw without a connection: they answer with
    // empty strings and false.
    EXPECT_EQ(control->kestrelModeName(), "");
    EXPECT_EQ(control->launchSourceName(), "");
    EXPECT_FALSE(control->isKestrelServiceRun());
}

TEST_F(HostInformation, PaletteModes)
{
    // The mode counts only for a palette call: PLUGIN_MODE gives "Plugin" with the palette flag
    // and an empty name without it. SERVICE_MODE has no name of its own and gives "undefined", but
    // is the one row that reports a service run.
    const struct {
        bool palette;
        rpc::RunOptions::KE_mode mode;
        const char* modeName;
        const char* source;
        bool service;
    } cases[] = {
        {true, rpc::RunOptions::LAST_EDIT_MODE, "Last edit", "Kestrel tool", false},
        {true, rpc::RunOptions::FAVORITES_MODE, "Favorite", "Kestrel tool", false},
        {true, rpc::RunOptions::PLUGIN_MODE, "Plugin", "Kestrel tool", false},
        {true, rpc::RunOptions::SERVICE_MODE, "undefined", "Kestrel tool", true},
        {false, rpc::RunOptions::PLUGIN_MODE, "", "Filter menu", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.modeName);
        // A new control for each row keeps one row's connection out of the next.
        HostApplicationControl fresh(plugin, progressPopup, corrections, statistics, imageUi, history, *settings,
                                     imageOptions.get());
        rpc::PluginServer host;
        rpc::PluginRunOptions options;
        options.paletteCall = row.palette;
        options.paletteMode = row.mode;
        host.setRunOptions(options, true, false);
        // connectToPhotoshop is given only the address, so the secret of this row's server is put
        // in the environment before the call.
        root().setEnv(rpc::kPeerSecretEnvironmentVariable, host.peerSecret());
        fresh.connectToPhotoshop("[::1]:" + std::to_string(host.getPort()));
        EXPECT_EQ(fresh.kestrelModeName(), row.modeName);
        EXPECT_EQ(fresh.launchSourceName(), row.source);
        EXPECT_EQ(fresh.isKestrelServiceRun(), row.service);
    }
}

TEST_F(HostInformation, ReadyWaitFollowsTheHost)
{
    // The limits are cut so that the refused wait ends after about 400 ms, with a poll every 10
    // ms.
    HostApplicationControl::TimeLimits limits;
    limits.readyPoll = std::chrono::milliseconds(10);
    limits.readyOverall = std::chrono::milliseconds(400);
    control->setTimeLimits(limits);
    // Built by hand instead of by startHostRun: without run options the server keeps answering
    // that it is not ready.
    server = std::make_unique<rpc::PluginServer>();
    root().setEnv(rpc::kPeerSecretEnvironmentVariable, server->peerSecret());
    control->connectToPhotoshop("[::1]:" + std::to_string(server->getPort()));

    // A host that keeps answering "not ready" is not waited for without end.
    EXPECT_FALSE(control->waitUntilReady(5));

    // The options arrive about 100 ms into the second wait, well inside its 400 ms, so a later
    // poll has to notice the change.
    std::thread host([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server->setRunOptions({}, true, false);
    });
    // An EXPECT, not an ASSERT: leaving the test before the join would destroy a running thread
    // and end the whole program.
    EXPECT_TRUE(control->waitUntilReady(5));
    host.join();
}

TEST_F(HostInformation, SilentHostEndsTheReadyWait)
{
    // An address was given, so the wait ends with false; without any connection the same call
    // throws.
    control->connectToPhotoshop("[::1]:1"); // nothing listens there
    EXPECT_FALSE(control->waitUntilReady(1));
}

TEST_F(HostInformation, CurrentCorrectionsArriveUnchanged)
{
    startHostRun();
    // The uneven spacing and the line break are deliberate: parsing the text and writing it out
    // again would change it, and the comparison below is by exact string.
    const std::string stored = "{\"Strength\": 40,\n \"x\": [1, 2]}";
    server->setImageInfo("/tmp/host.raw", 100, 80, 8, "Doc.psd", "/docs/Doc.psd", std::nullopt, 72, stored, false);
    const auto info = control->getPhotoshopImageInfo();
    EXPECT_EQ(info.params().data(), stored);
    EXPECT_FALSE(info.params().legacy_params_format());
    EXPECT_EQ(info.width(), 100);
}

TEST_F(HostInformation, LegacyCorrectionsAreConverted)
{
    startHostRun();
    // The last argument marks the corrections as the legacy format, which makes the control
    // convert them.
    server->setImageInfo("/tmp/host.raw", 100, 80, 8, "Doc.psd", "/docs/Doc.psd", std::nullopt, 72,
                         "VELSERIAL 1\nInfo.pluginName=s:HDRLumoPro2_filter\nEngine.HDRParams.Strength=i:40\n"
                         "Engine.HDRParams.Name=s:Bracket\n",
                         true);
    testsupport::QtMessageCapture messages;
    const auto info = control->getPhotoshopImageInfo();
    // The flag is cleared along with the conversion, so whoever receives the info does not take
    // the new JSON for legacy text.
    EXPECT_FALSE(info.params().legacy_params_format());
    EXPECT_EQ(info.params().name(), "");
    // Compared as parsed JSON, so key order and spacing do not matter. The "Engine." prefix is
    // gone, "i:40" has become the number 40, "s:Bracket" a string, the Info line is dropped and
    // the API version is added.
    EXPECT_EQ(vel::Json::parse(info.params().data()),
              (vel::Json{{"HDRParams", {{"Name", "Bracket"}, {"Strength", 40}}}, {"LocalParamsAPIVersion", "V2"}}));
    EXPECT_TRUE(messages.contains(QtInfoMsg, "Corrections has been converted to JSON format: "));
}

TEST_F(HostInformation, MergeDocumentsAndConvertedFiles)
{
    startHostRun();
    for (std::uint32_t i = 0; i < 2; ++i) {
        server->addPsDocument({i, "/docs/" + std::to_string(i) + ".psd"});
    }
    // The folder goes in as a narrow string and comes back wide; the accented letter shows that
    // the conversion keeps characters outside ASCII.
    server->setHdrOutputDir("/out/\u00e9");
    EXPECT_THAT(control->mergeDocuments(), ElementsAre("/docs/0.psd", "/docs/1.psd"));
    EXPECT_EQ(control->mergeOutputDir(), L"/out/\u00e9");

    // Plays the host's converter: "/bad.psd" gets error 5, any other path error 0.
    server->setTIFFConverterCallback([](std::vector<std::string> paths) {
        std::vector<rpc::TIFFConvertedImage> converted;
        for (const auto& path : paths)
            converted.push_back({path == "/bad.psd" ? 5u : 0u, path, path + ".tif"});
        return converted;
    });
    // Errors are per file: the failed second entry neither throws nor removes the first, and the
    // results keep the order of the request.
    const auto converted = control->convertToTIFF({"/a.psd", "/bad.psd"});
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted[0].error, 0);
    EXPECT_EQ(converted[0].originalFilePath, "/a.psd");
    EXPECT_EQ(converted[0].convertedFilePath, "/a.psd.tif");
    EXPECT_EQ(converted[1].error, 5);
    EXPECT_TRUE(control->convertToTIFF({}).empty());
}

} // namespace
} // namespace hostcontrol_test
