// The palette process as the host side starts it, on an X server of the
// test's own beside the test host's main window: the hand-shake, the end on
// the host's request or without the host, its arguments, its log lines and
// how it follows the host's window.
#include "PaletteProcessFixture.h"

#include <os/Registry.h>
#include <testsupport/ChildProcess.h>

#include <memory>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using palettetest::kLong;
using palettetest::kTestingKey;
using palettetest::PaletteProcess;

TEST_F(PaletteProcess, ReportsReadyAnswersAndEndsInOrderWhenTheHostClosesIt)
{
    launch();
    ASSERT_TRUE(host->waitUntilReady(kLong));
    // The address the palette reports must be the IPv6 loopback with a real port: the pattern's
    // first digit is 1 to 9, so "[::1]:0" would fail.
    EXPECT_TRUE(std::regex_match(host->server().readyAddress(), std::regex(R"(\[::1\]:[1-9][0-9]*)")))
        << host->server().readyAddress();
    const auto mode = host->palette().call("getKestrelMode", "");
    ASSERT_TRUE(mode.ok) << mode.error;
    EXPECT_EQ(mode.reply, ""); // state 0 travels as an empty message

    // Only the host that started the palette is answered.
    testhost::PaletteLogicClient stranger(host->server().readyAddress(), "");
    // The second client calls with an empty secret. The failed call alone would not show that the
    // request had no effect, so the next line checks that the process still runs.
    EXPECT_FALSE(stranger.call("closeKestrel", "").ok);
    EXPECT_TRUE(host->process()->running());

    // close() has to come before messages(): the last milestones are written while the process
    // ends, and a log read earlier would lack them.
    EXPECT_EQ(host->close(kLong), 0);
    std::vector<std::string> shutdown;
    // "KestrelApplication stopServer" and "GRPC server reset" stand here twice because the stop
    // runs again after aboutToQuit. The second run finds no server thread left, so its shut-down
    // and join lines are absent.
    const std::vector<std::string> expected{"KestrelApplication stopServer", "Trying shutdown GRPC server",
                                            "GRPC server thread joining",    "GRPC server thread joined",
                                            "GRPC server reset",             "QGuiApplication::aboutToQuit",
                                            "KestrelApplication stopServer", "GRPC server reset",
                                            "gui event loop ended"};
    // One copy of the messages serves the whole check, because the iterators that at() returns
    // below can be compared only within the same vector.
    const auto all = messages();
    for (const auto& message : all) {
        // Messages outside the expected list are dropped and repeats are kept. Unrelated log lines
        // therefore do no harm, while a milestone logged once too often, left out or out of order
        // fails the comparison.
        if (std::find(expected.begin(), expected.end(), message) != expected.end())
            shutdown.push_back(message);
    }
    EXPECT_EQ(shutdown, expected);
    // The server thread's own line falls between the shut-down and the join.
    const auto at = [&](const std::string& message) { return std::find(all.begin(), all.end(), message); };
    // at() gives the first occurrence, or end() for a missing line. A missing "GRPC server
    // shutdown" would pass this comparison but fail the next one, as end() is not below the join
    // line; the two belong together.
    EXPECT_LT(at("Trying shutdown GRPC server"), at("GRPC server shutdown"));
    EXPECT_LT(at("GRPC server shutdown"), at("GRPC server thread joined"));
    EXPECT_NE(at("remotecall closeKestrel"), all.end());
}

TEST_F(PaletteProcess, EndsAfterTheThirdMissedPingOnceTheHostIsGone)
{
    launch();
    ASSERT_TRUE(host->waitUntilReady(kLong));
    // Stopping the server leaves this test process alive, so the palette has to notice the loss
    // through its unanswered pings. It then ends by itself with code 0, the same as after a close
    // request.
    host->server().stop();
    EXPECT_EQ(host->process()->waitForExit(kLong), 0);
    EXPECT_EQ(count("Parent not responding, am i an orphan?"), 3u);
}

TEST_F(PaletteProcess, TwoMissedPingsAndThenAnAnswerKeepItRunning)
{
    launch();
    ASSERT_TRUE(host->waitUntilReady(kLong));
    // Pings answered during the start are already in the list, so the wait below counts from here:
    // with 2 seen before, it lasts until the 7th.
    const std::size_t before = host->server().requests("Ping").size();
    host->server().failNext("Ping", 2);
    // Two failures and then three answered pings.
    ASSERT_TRUE(host->server().waitFor("Ping", before + 5, kLong));
    EXPECT_TRUE(host->process()->running());
    EXPECT_EQ(host->close(kLong), 0);
    // The count is read after the process has ended and is exact: two failures give two lines, and
    // the answered pings that follow add none.
    EXPECT_EQ(count("Parent not responding, am i an orphan?"), 2u);
}

TEST_F(PaletteProcess, APortBelow1024FormsNoAddress)
{
    launch(std::vector<std::string>{"80"});
    // Port 80 passes as an argument, so the run ends with 0 like an orphaned palette and not with
    // the 255 that a refused argument gives in the test below.
    EXPECT_EQ(host->process()->waitForExit(kLong), 0);
    EXPECT_EQ(host->server().requests().size(), 0u);
    const auto all = messages();
    // messages() yields whole messages and the search compares them whole, so this text ending in
    // a blank proves that the address after it was empty.
    EXPECT_NE(std::find(all.begin(), all.end(), "starting photoshop RPC client: "), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(),
                        "Can't bind Kestrel tool window to Photoshop window - bound to the whole screen"),
              all.end());
    EXPECT_EQ(count("Parent not responding, am i an orphan?"), 3u);
}

TEST_F(PaletteProcess, TakesExactlyOnePortArgument)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // The count in the message includes the program's own name: no argument is reported as 1 and
    // two arguments as 3, against the expected 2.
    const Case cases[] = {
        {{}, "Incorrect amount of arguments provided to kestrel tool application:  1  expected: 2"},
        {{"1", "2"}, "Incorrect amount of arguments provided to kestrel tool application:  3  expected: 2"},
        {{"abc"}, "Incorrect port provided to kestrel tool application: abc"},
        {{"70000"}, "Incorrect port provided to kestrel tool application: 70000"},
    };
    for (const Case& c : cases) {
        // logLines() reads every palette log in the folder, so the previous run's log has to go
        // before the next launch; otherwise messages() would mix the runs.
        fs::remove_all(root.configHome() / "Orv");
        launch(c.arguments);
        EXPECT_EQ(host->process()->waitForExit(kLong), 255) << c.message;
        EXPECT_EQ(count(c.message), 1u) << c.message;
        for (const auto& message : messages())
            EXPECT_EQ(message.find("starting photoshop RPC client"), std::string::npos);
    }
    // The same host served all four refused runs, so this one check covers them together. It must
    // stay ahead of the launch below, which does contact the host.
    EXPECT_EQ(host->server().requests().size(), 0u);

    // Digits followed by letters still name the port.
    launch(std::vector<std::string>{std::to_string(host->server().port()) + "abc"});
    EXPECT_TRUE(host->waitUntilReady(kLong));
    EXPECT_EQ(host->close(kLong), 0);
}

TEST_F(PaletteProcess, LogLinesNameTheirSourceFileLineAndFunction)
{
    launch();
    ASSERT_TRUE(host->waitUntilReady(kLong));
    EXPECT_EQ(host->close(kLong), 0);
    // regex_match has to cover the whole line, so the leading ".*\]" takes up the bracketed fields
    // in front of the source place. The port is left open because it differs from run to run.
    const std::regex place(R"(.*\] <KestrelApplication\.cpp:[0-9]+><KestrelApplication::startPhotoshopRPCClient> )"
                           R"(starting photoshop RPC client: \[::1\]:[0-9]+$)");
    // The raw lines are needed here, since messages() cuts off the very file, line and function
    // that this test looks for.
    const auto lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return std::regex_match(l, place); }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Parent process full path: ") != std::string::npos;
    }));
}

// FIFOs in place of the files the palette reads at start (the applications'
// store for the language, the last edits, the favourites' toggles): the
// palette starts with the defaults, names each file and leaves it.
TEST_F(PaletteProcess, StartsWithTheDefaultsWhenItsSettingsFilesAreFifos)
{
    const std::vector<fs::path> files{
        root.configHome() / "Orv" / "Vel Zuradezudi 7.conf",
        root.dataHome() / "Orv" / "Vel Zuradezudi 7" / "Vel Zuradezudi 7 Palette" / "com.orv.Vel7.kestrel.lastedit.prefs",
        root.configHome() / "Unknown Organization" / "Vel Zuradezudi 7 Palette.conf"};
    std::vector<std::unique_ptr<testsupport::NamedPipe>> pipes;
    for (const fs::path& file : files) {
        // The home starts out fresh, so the folders have to exist before a FIFO can be made in
        // them.
        fs::create_directories(file.parent_path());
        pipes.push_back(std::make_unique<testsupport::NamedPipe>(file));
    }
    launch();
    // Opening a FIFO for reading normally waits until a writer comes. A palette that simply opened
    // these files would hang at its start, and this wait would run into kLong.
    ASSERT_TRUE(host->waitUntilReady(kLong));
    // The log is read once, without waiting, so the warnings must already be written in full by
    // the time the palette reports itself ready.
    const auto all = messages();
    for (const fs::path& file : files) {
        const std::string warning = "Settings file " + file.string() + " is not read: a FIFO";
        EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                                [&](const std::string& m) { return m.find(warning) != std::string::npos; }))
            << file;
    }
    EXPECT_EQ(host->close(kLong), 0);
    for (const fs::path& file : files)
        EXPECT_TRUE(fs::is_fifo(file)) << file;
}

// The same files too large to be settings, or with a stored list that asks
// for 2^31 entries: the palette starts with the defaults, names each file and where
// it is kept, and keeps it there whole.
TEST_F(PaletteProcess, KeepsAsideSettingsFilesBeyondWhatSettingsHold)
{
    const fs::path applications = root.configHome() / "Orv" / "Vel Zuradezudi 7.conf";
    const fs::path lastEdits =
        root.dataHome() / "Orv" / "Vel Zuradezudi 7" / "Vel Zuradezudi 7 Palette" / "com.orv.Vel7.kestrel.lastedit.prefs";
    const fs::path toggles = root.configHome() / "Unknown Organization" / "Vel Zuradezudi 7 Palette.conf";
    const fs::path palette = root.configHome() / "Vel Zuradezudi 7" / "Vel Zuradezudi 7 Palette.conf";
    // The doubled backslashes put the escape sequences themselves into the file, so it is the
    // settings reader that has to decode them and not the C++ compiler.
    const std::string huge = "[General]\nkey=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xf0)\n";
    for (const fs::path& file : {applications, lastEdits, toggles, palette})
        testsupport::writeBytes(file, huge);
    // 1 << 30 is the 1073741824 named in the warning below. The file still begins with the same
    // stored value, yet the size is the reason the palette must report.
    fs::resize_file(applications, std::uintmax_t{1} << 30); // sparse
    launch();
    ASSERT_TRUE(host->waitUntilReady(kLong));
    EXPECT_EQ(host->close(kLong), 0);
    const auto all = messages();
    for (const fs::path& file : {applications, lastEdits, toggles, palette}) {
        SCOPED_TRACE(file.string());
        const std::string reason = file == applications
                                       ? "it is 1073741824 bytes, more than the 4194304 a settings file may hold"
                                       : "it holds a stored value of a kind the settings do not hold";
        const std::string warning = "Settings file " + file.string() + " is not read: " + reason + " - it is kept as " +
                                    file.string() + ".refused and the defaults are used";
        EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                                [&](const std::string& m) { return m.find(warning) != std::string::npos; }));
        const fs::path kept = file.string() + ".refused";
        // This is an assertion because the size and content checks below need the file;
        // fs::file_size throws when there is none.
        ASSERT_TRUE(fs::is_regular_file(kept));
        // For the large file only the size is compared, as reading it back would bring a whole
        // gigabyte into memory.
        if (file == applications)
            EXPECT_EQ(fs::file_size(kept), std::uintmax_t{1} << 30);
        else
            EXPECT_EQ(testsupport::readBytes(kept), huge);
    }
}

TEST_F(PaletteProcess, TestingIsSwitchedOnOnlyInTheMachineStore)
{
    // The write has no matching delete, so the run without the value has to come first.
    for (const bool enabled : {false, true}) {
        fs::remove_all(root.configHome() / "Orv");
        if (enabled) {
            ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::LocalMachine, kTestingKey, "EnableTesting", "1",
                                                 os::registry::WriteMode::CreateKey));
        }
        launch();
        ASSERT_TRUE(host->waitUntilReady(kLong));
        EXPECT_EQ(host->close(kLong), 0);
        // The message starts with a blank, and count() compares whole messages, so the blank
        // belongs to the expected text.
        EXPECT_EQ(count(std::string(" Kestrel tool testing is set to be: ") + (enabled ? "1" : "0")), 1u) << enabled;
    }
}

TEST_F(PaletteProcess, StepsAsideForOtherProgramsAndComesBackWithTheHost)
{
    launch();
    ASSERT_TRUE(host->waitUntilReady(kLong));
    testhost::XDisplay& x = host->display();
    // The window is looked up by its title again on each poll, so the helper does not depend on an
    // id taken earlier. It returns false if the state has not come within kLong.
    auto paletteShows = [&](bool shown) {
        return palettetest::waitUntil([&] { return x.isViewable(x.findWindow("Kestrel Tool")) == shown; });
    };
    ASSERT_TRUE(host->palette().call("setVisible", "true").ok);
    ASSERT_TRUE(paletteShows(true));

    // Another program's window (its owner is not the host) comes to the front.
    const std::uint32_t other = x.createWindow("Another Program", 1);
    x.activate(other);
    EXPECT_TRUE(paletteShows(false));
    x.activate(host->window());
    EXPECT_TRUE(paletteShows(true));

    // A window of the host's own process, such as a dialog, changes nothing.
    const std::uint32_t dialog = x.createWindow("Host Dialog", ::getpid());
    x.activate(dialog);
    // The blank at the end closes the number: without it the line for window 123 would also match
    // when the dialog is window 12.
    const std::string processed = "Processing Windows event:3 wid:" + std::to_string(dialog) + " ";
    const auto until = std::chrono::steady_clock::now() + kLong;
    auto logged = [&] {
        const auto all = messages();
        return std::any_of(all.begin(), all.end(), [&](const std::string& m) { return m.rfind(processed, 0) == 0; });
    };
    // That nothing changes cannot be waited for. The log line shows that the palette has dealt
    // with the dialog's activation; checked sooner, the palette would still be visible merely
    // because the event had not arrived.
    while (!logged() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(logged());
    EXPECT_TRUE(x.isViewable(x.findWindow("Kestrel Tool")));

    // Minimizing the host puts the palette away; restoring it brings it back.
    x.setIconic(host->window(), true);
    EXPECT_TRUE(paletteShows(false));
    x.setIconic(host->window(), false);
    EXPECT_TRUE(paletteShows(true));
    EXPECT_EQ(host->close(kLong), 0);
}

} // namespace
