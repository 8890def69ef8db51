// Launches in the real palette process, clicked through its automation
// server as a test drives the views, beside the test host.
#include "PaletteFixture.h"
#include "PaletteProcessFixture.h"

#include <os/Registry.h>
#include <uiautomation/RpcClient.h>

#include <QImage>
#include <QSettings>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <testsupport/AutomationPort.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace orv::vel3::rpc;
using palettetest::kLong;
using palettetest::PaletteProcess;

constexpr const char* kToken = "palette-launch-token";

// Starts a palette with two filter sections and a reachable automation server for each test.
// Section numbers in the tests follow the order on show: 0 is Brushes, 1 is Plain and 2 is the
// meta-presets.
class PaletteLaunches : public palettetest::PaletteProcess {
protected:
    void SetUp() override
    {
        PaletteProcess::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before anything is launched.
        if (IsSkipped())
            return;
        // A section that can brush (the filter and two variants), one that
        // cannot, and the meta-presets after them.
        palettetest::InstallTree tree(root);
        tree.writeDescriptor("Brushes/brushes.config",
                             palettetest::descriptor("<caption>Brushes</caption><sectionPosition>a</sectionPosition>"
                                                     "<tab><filter><psid>1</psid></filter><filter><psid>2</psid>"
                                                     "</filter><filter><psid>3</psid></filter></tab>"));
        tree.writeDescriptor("Plain/plain.config",
                             palettetest::descriptor("<caption>Plain</caption><sectionPosition>b</sectionPosition>"
                                                     "<tab><filter><psid>4</psid></filter></tab>"));
        ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::LocalMachine, palettetest::kTestingKey,
                                             "EnableTesting", "1", os::registry::WriteMode::CreateKey));
        fs::create_directories(shots);
        // Descriptors, registry value and screenshot folder are in place before the process
        // starts. Port 0 lets the system pick a free port, so the real number has to be read from
        // the palette's messages below.
        launch(std::nullopt,
               {{"VZ_AUTOMATION_TOKEN", kToken}, {"VZ_AUTOMATION_PORT", "0"}, {"VZ_AUTOMATION_DIR", shots.string()}});
        ASSERT_TRUE(host->waitUntilReady(kLong));
        // The server may be listening a moment after the palette reported
        // ready: its line is waited for.
        const auto findPort = [&] {
            for (const std::string& message : messages())
                if (const quint16 port = testsupport::automationPortIn(message + '\n'))
                    automationPort = port;
            return automationPort != 0;
        };
        ASSERT_TRUE(QTest::qWaitFor(findPort, 30000)) << "the palette started no automation server";
        ASSERT_TRUE(host->palette().call("setVisible", "true").ok);
        spix::RpcClient bot(automationPort, kToken);
        ASSERT_TRUE(eventually(bot, [&] { return visible(bot); }))
            << bot.errorString().toStdString() << '\n'
            << sockets(automationPort) << logText();
    }

    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, when there may be no host or
        // process. Otherwise every test also checks that the palette exits with 0.
        if (host && host->process())
            EXPECT_EQ(host->close(kLong), 0);
    }

    // For a failure's message: the machine's TCP sockets on the port, and
    // whether the palette holds them.
    std::string sockets(quint16 port) const
    {
        // Each open descriptor is a link under /proc, and a socket's link reads "socket:[inode]".
        // Matching that inode with the last column read from the TCP table tells whose socket it
        // is. An unreadable folder leaves the set empty, and then no socket is marked as the
        // palette's.
        std::set<std::string> held;
        const std::string fds = "/proc/" + std::to_string(host->process()->pid()) + "/fd";
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(fds, ec))
            held.insert(std::filesystem::read_symlink(entry.path(), ec).string());
        std::ostringstream text;
        text << "TCP sockets on port " << port << " (state 0A listens):\n";
        // The table writes ports as four upper-case hex digits: 8080 becomes ":1F90 ". With the
        // terminating zero that takes 7 of the 8 bytes. The search covers the whole line, so a
        // connection is listed whichever end has the port.
        char local[8];
        std::snprintf(local, sizeof local, ":%04X ", unsigned(port));
        std::ifstream table("/proc/net/tcp");
        for (std::string line; std::getline(table, line);) {
            if (line.find(local) == std::string::npos)
                continue;
            std::istringstream fields(line);
            std::string slot, from, to, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> from >> to >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            text << "  " << from << " -> " << to << " state " << state << " inode " << inode
                 << (held.count("socket:[" + inode + "]") ? " (the palette's)" : "") << '\n';
        }
        return text.str();
    }

    static bool visible(spix::RpcClient& bot)
    {
        // No answer counts as not visible, so a wait on this simply asks again.
        const auto shown = bot.call("existsAndVisible", {"kestrelWnd"});
        return shown && shown->value.toBool();
    }
    static bool eventually(spix::RpcClient&, const std::function<bool()>& condition)
    {
        return palettetest::waitUntil(condition);
    }

    // A click on a launch button; the answer comes once the launch has ended.
    bool click(int section, int index, const QString& descriptor) const
    {
        // The call stays open for as long as the launch lasts, so the client gets the long limit.
        // Each click has its own client, which lets one run on another thread while the test uses
        // a second.
        spix::RpcClient bot(automationPort, kToken, int(std::chrono::milliseconds(kLong).count()));
        const auto answer = bot.call("invokeMethod", {"kestrelWnd", "onFilterButton",
                                                      QVariantList{section, index, descriptor}});
        return answer && !answer->isFault;
    }

    // The reply as text. The tests below see "state: 1" while the host holds a launch, "state: 2"
    // after a reply with is_brush set, and an empty text after a launch that ended without it.
    std::string state() { return host->palette().call("getKestrelMode", "").reply; }

    // 0 until the server's port has been found in the messages.
    quint16 automationPort = 0;
    const fs::path shots = root.path() / "shots";
};

// A test that drives the palette sees what it shows: the automation
// server writes its screenshots into the folder the environment names.
TEST_F(PaletteLaunches, TheAutomationServerTakesScreenshotsIntoTheFolderTheEnvironmentNames)
{
    spix::RpcClient bot(automationPort, kToken);
    const auto taken = bot.call("takeScreenshot", {"kestrelWnd", "palette.png"});
    ASSERT_TRUE(taken) << bot.errorString().toStdString();
    ASSERT_FALSE(taken->isFault) << taken->value.toString().toStdString();
    const QImage shot(QString::fromStdString((shots / "palette.png").string()));
    ASSERT_FALSE(shot.isNull());
    // The palette's window as drawn: its title bar, tiles and text, not one colour.
    std::set<QRgb> colours;
    // Every second pixel in both directions is enough to tell a drawn window from a blank one.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 8u);
    if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOTS"))
        fs::copy_file(shots / "palette.png", fs::path(keep) / "palette-automation.png",
                      fs::copy_options::overwrite_existing);
}

// Plays the cases in order against one palette, since later rows build on earlier ones. Row 2
// launches variant 2 and then stores its edit; row 3 clicks index 0 with "LastEdit" and must send
// variant 2's event id, not entry 0's.
TEST_F(PaletteLaunches, EachClickReachesTheHostAndEndsInTheStateItAnswers)
{
    // This reply answers every CallFilter of the test, which is why the filter rows all end in
    // state 2. The meta-preset goes out as another request and leaves the state empty.
    CallFilterReply brush;
    brush.set_is_brush(true);
    host->server().setReply("CallFilter", brush);
    auto lastCallFilter = [&] {
        return static_cast<const CallFilterRequest&>(*host->server().requests("CallFilter").back().message);
    };
    const struct {
        const char* name;
        int section;
        int index;
        const char* descriptor;
        int sentEntry; // of the section whose event id is sent; -1: a meta-preset
        const char* state;
    } cases[] = {
        {"entry 0 of the brush section", 0, 0, "", 0, "state: 2"},
        // Edited in the host: the edit of variant 2 is stored.
        {"its brush variant 2 on a plain layer", 0, 2, "variant", 2, "state: 2"},
        {"the last edit, stored with index 2", 0, 0, "LastEdit", 2, "state: 2"},
        {"an ordinary section's filter, sent as entry 0", 1, 3, "filter of plain", 0, "state: 2"},
        {"a meta-preset", 2, 6, "MetaPreset", -1, ""},
    };
    std::map<std::pair<int, int>, std::uint64_t> eventIds;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* method = c.sentEntry < 0 ? "CallMetaPreset" : "CallFilter";
        // The click returns only after the launch has ended, so the count can be compared at once:
        // exactly one more request, neither lost nor sent twice.
        const std::size_t before = host->server().requests(method).size();
        ASSERT_TRUE(click(c.section, c.index, QString::fromLatin1(c.descriptor)));
        ASSERT_EQ(host->server().requests(method).size(), before + 1);
        EXPECT_EQ(state(), c.state);
        // A meta-preset request carries no filter info; its fields are checked after the loop.
        if (c.sentEntry < 0)
            continue;
        const CallFilterRequest sent = lastCallFilter();
        EXPECT_EQ(sent.filter_info().section(), std::uint64_t(c.section));
        EXPECT_EQ(sent.filter_info().parameter_descriptor(), c.descriptor);
        const bool lastEdit = std::string(c.descriptor) == "LastEdit";
        EXPECT_EQ(sent.launch_options().last_edit(), lastEdit);
        if (lastEdit) {
            EXPECT_EQ(sent.filter_info().filter_event_id(), eventIds.at({c.section, c.sentEntry}));
            // The brush variant's rerun names the edited entry instead of the host's settings.
            EXPECT_EQ(sent.launch_options().last_edit_data().data_size(), 0);
        } else {
            // Remembers the id the palette gave this entry, because the test does not know the ids
            // beforehand. The LastEdit row looks up {0, 2}, stored by the row before it.
            eventIds[{c.section, c.sentEntry}] = sent.filter_info().filter_event_id();
        }
        // Holds for the variant 2 row only. The edit is saved under entry 0's id although variant
        // 2 was launched, so the next row shows that the palette kept the variant's index.
        if (c.index == 2)
            ASSERT_TRUE(host->palette().call("SaveLastEdit", std::to_string(eventIds.at({0, 0}))).ok);
    }
    // If the two ids were equal, the LastEdit check would also pass for a palette that sent entry
    // 0.
    EXPECT_NE(eventIds.at({0, 0}), eventIds.at({0, 2}));
    const auto& meta =
        static_cast<const MetaPresetRequest&>(*host->server().requests("CallMetaPreset").back().message);
    EXPECT_EQ(meta.container_uuid(), "Vel Zuradezudi 7 Meta Presets");
    EXPECT_EQ(meta.preset_name(), "Purple Haze");
}

TEST_F(PaletteLaunches, WhileTheHostHoldsTheLaunchThePaletteGoesOn)
{
    host->server().setBehaviour("CallFilter", testhost::PaletteHostServer::Behaviour::Hold);
    // The click does not return while the host holds the request, so it runs on its own thread.
    // The wait below makes sure the launch is under way before anything is checked.
    auto first = std::async(std::launch::async, [&] { return click(0, 0, "first"); });
    ASSERT_TRUE(host->server().waitFor("CallFilter", 1, kLong));

    // The palette goes on, hidden: it answers the host and keeps pinging it.
    EXPECT_TRUE(host->palette().call("Ping", "").ok);
    // Counts from the pings received so far and wants two more, so a single ping already on its
    // way is not enough.
    const std::size_t pings = host->server().requests("Ping").size();
    EXPECT_TRUE(host->server().waitFor("Ping", pings + 2, kLong));
    EXPECT_EQ(state(), "state: 1");
    spix::RpcClient bot(automationPort, kToken);
    EXPECT_FALSE(visible(bot));

    // The release has to come before first.get(), which waits for the click to return.
    host->server().release("CallFilter");
    EXPECT_TRUE(first.get());
    ASSERT_EQ(host->server().requests("CallFilter").size(), 1u);
    // No brush reply was set in this test, so the mode goes back to empty instead of "state: 2".
    EXPECT_EQ(state(), "");
    EXPECT_TRUE(visible(bot));
}

// Uses the base fixture and launches the palette once per case, as the language is set before each
// start. The case without a setting comes first, because the value written for the second stays in
// the settings. Language 0 is a real choice and gives the German text, while a missing value gives
// English.
TEST_F(PaletteProcess, SpeaksTheLanguageChosenInTheApplications)
{
    const struct {
        std::optional<int> language;
        const char* text;
    } cases[] = {{std::nullopt, "Show Palette"}, {0, "Palette einblenden"}};
    for (const auto& c : cases) {
        if (c.language) {
            // The settings object goes out of scope before launch(), and its destructor writes the
            // value to disk where the new process can read it.
            QSettings applications(QSettings::NativeFormat, QSettings::UserScope, "Orv", "Vel Zuradezudi 7");
            applications.setValue("currentLanguage", *c.language);
        }
        launch();
        ASSERT_TRUE(host->waitUntilReady(kLong));
        const auto answer = host->palette().call("LocalizeString", "Show Palette");
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.reply, std::string("value: \"") + c.text + "\"");
        // Ends this palette before the next round launches another.
        EXPECT_EQ(host->close(kLong), 0);
    }
}

} // namespace
