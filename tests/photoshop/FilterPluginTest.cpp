// The filter plug-in in the test host with the scripted application: what
// the host lists, the calls that end before anything runs, the verdicts and
// what each run records, the server hand-over, attaching, the about box.
#include "PluginFixture.h"

#include <hostutils/PluginServer.h>
#include <os/Registry.h>
#include <rpc/PeerSecret.h>

#include <gmock/gmock.h>

#include <boost/process.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
namespace bp = boost::process;

namespace hostplugin_test {
namespace {

// The tests expect this result for a cancel as well as for an application that failed or could not
// be started; message boxes and the log tell these apart.
constexpr std::int16_t kCancelled = -128;

// Takes its own copy, so the caller's pixels stay as they were. ~p is computed as an int and cut
// back to eight bits: 10 becomes 245, and inverting twice gives the first value again.
std::vector<std::uint8_t> inverted(std::vector<std::uint8_t> pixels)
{
    for (auto& p : pixels)
        p = static_cast<std::uint8_t>(~p);
    return pixels;
}

class FilterPlugin : public PluginFixture {};

// Listed and hidden entries are checked apart: the listed ones by their properties and
// terminology, the hidden ones by name, and the entry behind the filter scope by its 32-bit
// support.
TEST_F(FilterPlugin, TheHostListsEightFiltersOfTheCollectionAndOnlyTheHdrOnesTake32Bits)
{
    const testhost::PluginModule& plugin = *host.plugins().front();
    const auto listed = plugin.listedEntries();
    std::vector<std::string> names;
    for (const auto& entry : listed) {
        names.push_back(entry.name);
        EXPECT_EQ(entry.category, "Vel Zuradezudi 7") << entry.name;
        EXPECT_EQ(entry.propertyCount, 11u) << entry.name;
        // Comparing the two truth values checks both directions: hdrlumo must take 32 bits and the
        // other listed filters must not.
        EXPECT_EQ(entry.enabledFor32Bit(), entry.name == std::string("hdrlumo")) << entry.name;
        EXPECT_TRUE(entry.supportsMode(hostModeRGBColor)) << entry.name;
        // An assertion, because the next line dereferences the terminology.
        ASSERT_TRUE(entry.terminology) << entry.name;
        const auto terms = plugin.terminology(entry.terminology->terminologyId);
        ASSERT_TRUE(terms) << entry.name;
        EXPECT_EQ(terms->suites.at(0).events.at(0).name, entry.name);
    }
    // Sorted, so that the order in which the module lists its filters does not matter here.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"analoglumo", "colorlumo", "hdrlumo", "quellapp", "sharpenout",
                                               "silverlumo", "tamberapp", "veradoreza"}));

    // These names are not sorted, so the order in which entries() gives the hidden ones is part of
    // the expectation.
    std::vector<std::string> hidden;
    for (const auto& entry : plugin.entries())
        if (entry.hidden())
            hidden.push_back(entry.name);
    EXPECT_EQ(hidden, (std::vector<std::string>{"Vel Zuradezudi Service", "veradorezaVel Zuradezudi 7stub",
                                                "Service hdrlumo Filter"}));
    const auto* service = plugin.entryForScope("com.orv.Vel7.hdr.merge.filter");
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->enabledFor32Bit());
    // One property fewer than the 11 of each listed filter.
    EXPECT_EQ(plugin.entryNamed("Vel Zuradezudi Service")->propertyCount, 10u);
}

// Each case ends the start call before an application runs or a file is made.
TEST_F(FilterPlugin, SpecialCallsEndTheCallBeforeAnythingRuns)
{
    // The application is ready to run and would invert the image, so a call that went too far
    // would show in the pixels or in the log.
    useScriptedApplication("status=success invert");
    startPalette();
    struct Case {
        const char* name;
        int width;
        bool automation;
        std::int64_t memory;
        std::optional<testhost::Descriptor> descriptor;
        std::int16_t expected;
        // Set where the call must also hand back no descriptor at all, not merely the expected
        // result.
        bool dropsDescriptor = false;
    };
    // Only one condition per case is out of order. 1 << 40 bytes is far more than an 80 by 80
    // image needs, so memory decides only in the case with 16 bytes. The dummy call returns the
    // number it was given: -7 comes back as -7, and 0 as 0.
    const Case cases[] = {
        {"71 pixels wide", 71, true, std::int64_t{1} << 40, std::nullopt, -19},
        {"no memory with automation", 80, true, 16, std::nullopt, -108},
        {"dummy call with its answer", 80, true, std::int64_t{1} << 40, descriptorWith({{key("pDmy"), -7}}), -7},
        {"dummy call without automation", 80, false, std::int64_t{1} << 40, descriptorWith({{key("pDmy"), 0}}), 0},
        {"clean-up request", 80, true, std::int64_t{1} << 40, descriptorWith({{key("dRes"), 4}}), kCancelled, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& document = openDocument(c.width, 80);
        // A copy, since the document itself is what a run would change.
        const auto before = document.pixels;
        host.setAutomationSupported(c.automation);
        testhost::FilterRunOptions options;
        options.availableMemory = c.memory;
        options.descriptor = c.descriptor;
        const auto run = host.runFilter("hdrlumo", options);
        EXPECT_EQ(run.lastResult(), c.expected);
        EXPECT_EQ(host.documents().current()->pixels, before);
        if (c.dropsDescriptor)
            EXPECT_FALSE(run.descriptor.has_value());
        EXPECT_TRUE(leftFiles().empty());
    }
    // Without automation support a host lends what it has: no memory check.
    openDocument(80, 80);
    // The same 16 bytes that ended the call with -108 under automation must now let it run through
    // to 0.
    host.setAutomationSupported(false);
    testhost::FilterRunOptions lowMemory;
    lowMemory.availableMemory = 16;
    EXPECT_EQ(host.runFilter("hdrlumo", lowMemory).lastResult(), 0);
    EXPECT_NE(applicationLog(), "") << "the application runs without automation support";
    // The first and the last position agree when the text occurs once. Had one of the cases above
    // started the application, there would be a second "args:" further on.
    EXPECT_EQ(applicationLog().find("args:"), applicationLog().rfind("args:")) << "only that call ran";
}

// A silent replay of every entry starts its application without a dialog,
// copies the result back and records the step for later replays.
TEST_F(FilterPlugin, EachEntryRunsItsApplicationAndRecordsTheStep)
{
    // The host works in another folder than the application's.
    struct WorkingFolder {
        // The folder is remembered when the object is made, so the object has to exist before the
        // working folder changes. Its destructor restores the folder also when an assertion leaves
        // the test early; the working folder belongs to the whole process and would otherwise
        // carry over to later tests.
        fs::path previous = fs::current_path();
        ~WorkingFolder() { fs::current_path(previous); }
    } workingFolder;
    fs::current_path(root.path());
    useScriptedApplication("status=success invert");
    startPalette();
    for (const Export& e : kExports) {
        SCOPED_TRACE(e.entryName);
        const auto& document = openDocument(96, 72);
        // Computed before the run, while the document still holds its first pixels.
        const auto expected = inverted(document.pixels);
        testhost::FilterRunOptions options;
        testhost::Descriptor stored;
        // The corrections make a round trip: they go to the application as its parameters and
        // return in the recorded step with "scripted:" in front, which shows that the
        // application's answer is recorded and not the stored text.
        stored.putText(key("conf"), "stored corrections");
        options.descriptor = stored;
        const auto run = host.runFilter(e.entryName, options);
        ASSERT_EQ(run.lastResult(), 0);
        EXPECT_EQ(host.documents().current()->pixels, expected);
        ASSERT_TRUE(run.descriptor);
        const auto& d = *run.descriptor;
        EXPECT_EQ(d.integer(key("dRes")), 5106);
        EXPECT_EQ(d.integer(key("KEcm")), -1);
        EXPECT_EQ(d.text(key("conf")), "scripted:stored corrections");
        // 'pars' belongs to the smart layer and smart object runs, as the table of outcomes
        // further down expects; a plain replay must not record it.
        EXPECT_FALSE(d.has(key("pars")));
        const auto* name = d.find(key("name"));
        ASSERT_NE(name, nullptr);
        // The type is checked on its own, because the text comparison below does not show in which
        // form the name was stored.
        EXPECT_EQ(name->type, testhost::Descriptor::hostTypeUnicodeCode);
        EXPECT_EQ(d.text(key("name")), e.product);
        // The path stays in the recorded step although its file is gone; the assertion guards the
        // dereference in the next line.
        ASSERT_TRUE(d.text(key("pRAW")));
        EXPECT_FALSE(fs::exists(*d.text(key("pRAW")))) << "the copied-back file is deleted";
        EXPECT_TRUE(leftFiles().empty());
    }
    // Read once after the loop, so it holds the output of all the runs. The positive searches need
    // one matching run, while the search for a missing secret fails if even one run reports it.
    const std::string log = applicationLog();
    EXPECT_NE(log.find("args: -h "), std::string::npos) << log;
    EXPECT_NE(log.find(" --showUI 0\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("secret in environment: 0"), std::string::npos) << log;
    EXPECT_NE(log.find("params: stored corrections\n"), std::string::npos) << log;
    // The host works in root.path(), so an application that merely inherited the host's folder
    // would log that one instead.
    const std::string folder = "folder: " + fs::path(SCRIPTED_APP).parent_path().string() + "\n";
    EXPECT_NE(log.find(folder), std::string::npos) << "the application runs in its own folder\n" << log;
}

// An application that cannot be started ends the call as cancelled, with
// nothing left behind.
TEST_F(FilterPlugin, AnApplicationThatCannotStartCancelsTheCall)
{
    // The file exists but is created without execute permission, so this start fails in another
    // way than the one with the missing path.
    const fs::path notExecutable = root.path() / "application.txt";
    std::ofstream(notExecutable) << "not a program\n";
    const struct {
        const char* name;
        fs::path executable;
    } cases[] = {{"missing", root.path() / "missing" / "application"}, {"not executable", notExecutable}};
    startPalette();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        registerApplication("hdrlumo", c.executable);
        openDocument(96, 72);
        const auto before = host.documents().current()->pixels;
        const auto run = host.runFilter("hdrlumo");
        EXPECT_EQ(run.lastResult(), kCancelled);
        EXPECT_EQ(host.documents().current()->pixels, before);
        EXPECT_TRUE(leftFiles().empty());
        EXPECT_NE(pluginLog().find("error during starting process: "), std::string::npos);
    }
    // The scripted application never ran in either case, so its log has nothing in it.
    EXPECT_TRUE(applicationLog().empty());
}

// What the application sent, and how it was started, decide the result word,
// the recorded code and what happens to the image.
TEST_F(FilterPlugin, TheVerdictAndTheRunsOptionsDecideTheOutcome)
{
    startPalette();
    struct Case {
        const char* name;
        const char* script;
        bool automation;
        bool dialog;
        bool smartLayer;
        std::int16_t result;
        std::optional<int> recorded; // 'dRes'; none: nothing recorded
        bool copied;                 // the image holds the application's pixels
        bool fileLeft;               // the result file stays for a later step
        const char* logged = nullptr;
    };
    // The status sent outweighs the exit code: success with exit 1 still gives 0 and copies the
    // result, while exit 0 without a status counts as cancelled. With a dialog, automation and no
    // smart layer the result stays in its file and the image is untouched; without automation, or
    // on a smart layer, it is copied in at once. A silent run under automation is copied too.
    const Case cases[] = {
        {"exit 0 without a status", "status=none exit=0 invert", true, false, false, kCancelled, std::nullopt, false,
         false, "Exit code != return status: 0 != false"},
        // A run without a result is never reported as done, also where there is no automation.
        {"exit 0 without a status, no automation", "status=none exit=0 invert", false, false, false, kCancelled,
         std::nullopt, false, false},
        {"failed with exit 1", "status=none exit=1 invert", true, true, false, kCancelled, std::nullopt, false, false,
         "Child process failed. App return code: 1"},
        {"success with exit 1", "status=success exit=1 invert", true, false, false, 0, 5106, true, false,
         "Exit code != return status: 1 != true"},
        {"dialog in a palette host", "status=success invert", true, true, false, 0, 5100, false, true},
        {"dialog, separate layer", "status=success invert layer=0", false, true, false, 0, 5103, true, false},
        {"dialog, brush", "status=brush invert", false, true, false, 0, 5102, true, false},
        {"dialog, smart object", "status=success invert smartobject", true, true, false, 0, 5108, false, true},
        {"dialog on a smart layer", "status=success invert", true, true, true, 0, 5104, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useScriptedApplication(c.script);
        host.setAutomationSupported(c.automation);
        const auto& document = openDocument(80, 80);
        const auto before = document.pixels;
        testhost::FilterRunOptions options;
        options.dialog = c.dialog;
        options.smartLayer = c.smartLayer;
        const auto run = host.runFilter("colorlumo", options);
        EXPECT_EQ(run.lastResult(), c.result);
        // A run without a descriptor and one whose descriptor lacks 'dRes' both give no value,
        // which is what the cancelled cases expect.
        const auto recorded = run.descriptor ? run.descriptor->integer(key("dRes")) : std::nullopt;
        EXPECT_EQ(recorded, c.recorded);
        EXPECT_EQ(host.documents().current()->pixels, c.copied ? inverted(before) : before);
        EXPECT_EQ(leftFiles().size(), c.fileLeft ? 1u : 0u);
        if (c.recorded && run.descriptor) {
            // 'pars' must be there exactly when the run was on a smart layer or the script asks
            // for a smart object. For "dialog, brush" both are false, so it must be absent.
            EXPECT_EQ(run.descriptor->has(key("pars")), c.smartLayer || std::string(c.script).find("smartobject") != std::string::npos);
            // The later step finds the file only through the recorded path, so the file left over
            // must be the very one that 'pRAW' names.
            if (c.fileLeft)
                EXPECT_EQ(leftFiles().front(), fs::path(*run.descriptor->text(key("pRAW"))));
        }
        if (c.logged)
            EXPECT_NE(pluginLog().find(c.logged), std::string::npos) << c.logged;
        // Files left on purpose are removed here; otherwise the next case would count them as its
        // own.
        for (const auto& file : leftFiles())
            fs::remove(file);
    }
}

// A run whose application ends without a result failed, and the person is
// told, unless the person could have left the application: a silent run (a
// replay, a palette's launch) always failed; a run with the application's
// window failed when the application ended otherwise than it does after
// Cancel or a close of its window (0 and -1). The image stays as it was.
TEST_F(FilterPlugin, ARunWithoutAResultIsToldAsAFailureUnlessItsPersonLeftIt)
{
    startPalette();
    // An exit status keeps only eight bits, so an application that ends with -1 is seen as 255.
    // With a window, 255 and 0 therefore count as leaving and 1 and 3 as failing; without a window
    // even 255 is a failure.
    const struct {
        const char* name;
        const char* script;
        bool automation;
        bool dialog;
        bool told;
    } cases[] = {
        {"silent, automation", "status=none exit=1 invert", true, false, true},
        {"silent, no automation", "status=none exit=1 invert", false, false, true},
        {"silent, ended as after a cancel", "status=none exit=255 invert", true, false, true},
        {"with its window, failed with 3", "status=none exit=3 invert", true, true, true},
        {"with its window, failed with 1, no automation", "status=none exit=1 invert", false, true, true},
        {"with its window, cancelled", "status=none exit=255 invert", true, true, false},
        {"with its window, closed", "status=none exit=0 invert", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useScriptedApplication(c.script);
        host.setAutomationSupported(c.automation);
        const auto before = openDocument(80, 80).pixels;
        // Message boxes and log grow from case to case, so both are measured before the run and
        // only what was added is judged.
        const std::size_t boxes = host.messageBoxes().size();
        const std::size_t logged = pluginLog().size();
        testhost::FilterRunOptions options;
        options.dialog = c.dialog;
        const auto run = host.runFilter("colorlumo", options);
        EXPECT_EQ(run.lastResult(), kCancelled);
        EXPECT_EQ(host.documents().current()->pixels, before);
        // Asserted before back() is used, which needs at least one box.
        ASSERT_EQ(host.messageBoxes().size(), boxes + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_EQ(host.messageBoxes().back().title, "Vel Zuradezudi Error");
            EXPECT_EQ(host.messageBoxes().back().text,
                      "The effect of colorlumo could not be applied: the application ended without a result. Your "
                      "image has not been changed.");
        }
        const std::string log = pluginLog().substr(logged);
        // Comparing truth values checks presence and absence at once: a told failure must not log
        // a cancel, and a cancel must not log a failure.
        EXPECT_EQ(log.find("User canceled") != std::string::npos, !c.told) << log;
        EXPECT_EQ(log.find("The application failed: nothing was applied") != std::string::npos, c.told) << log;
        // A cancel is no error: each is logged as what it is.
        const auto line = [](const char* level, const char* text) {
            // Builds a pattern for one log line, such as "[warning] [1234] Child process failed",
            // where the second bracket may hold any number. The text is itself part of the
            // pattern, so callers escape its full stops.
            return testing::ContainsRegex(std::string("\\[") + level + "\\] \\[[0-9]+\\] " + text);
        };
        if (c.told)
            EXPECT_THAT(log, line("warning", "Child process failed\\. App return code: "));
        else
            EXPECT_THAT(log, line("info", "The application was cancelled: nothing to apply\\."));
        EXPECT_THAT(log, testing::Not(line("error", "Child process failed")));
        // The level is swapped here on purpose: after a told failure neither message may appear as
        // info, and after a cancel neither may appear as a warning.
        EXPECT_THAT(log, testing::Not(line(c.told ? "info" : "warning", "(Child process failed|The application was)")));
    }
}

// A result left in its file is brought in by a later parameters-only step,
// which deletes the file; a step naming any other file changes nothing.
TEST_F(FilterPlugin, AParametersOnlyStepAppliesTheDetachedFileAndDeletesIt)
{
    // The palette and the dialog together make the first run leave its result in a file, which
    // gives the later steps something to bring in.
    useScriptedApplication("status=success invert");
    startPalette();
    const auto& document = openDocument(80, 80);
    const auto before = document.pixels;
    testhost::FilterRunOptions dialog;
    dialog.dialog = true;
    const auto first = host.runFilter("quellapp", dialog);
    ASSERT_EQ(first.lastResult(), 0);
    ASSERT_EQ(host.documents().current()->pixels, before) << "left to the later step";
    // The path is kept as a copy, to be named again in a step of its own below.
    const std::string file = *first.descriptor->text(key("pRAW"));
    ASSERT_TRUE(fs::exists(file));

    const fs::path foreign = root.path() / "foreign.raw";
    // As many bytes as the image has, so a wrong size cannot be the reason for leaving this file
    // alone.
    std::ofstream(foreign, std::ios::binary) << std::string(before.size(), 'x');
    const fs::path foreignFile = foreign;
    // The foreign file is tried first, while the plug-in's own file is still waiting. Both steps
    // report 0, so the result word does not tell them apart; the checks after the loop do, by
    // which file still exists.
    for (const std::string& named : {foreignFile.string(), file}) {
        SCOPED_TRACE(named);
        testhost::FilterRunOptions apply;
        testhost::Descriptor descriptor;
        descriptor.putInteger(key("pApl"), 1);
        descriptor.putText(key("pRAW"), named);
        apply.descriptor = descriptor;
        EXPECT_EQ(host.runFilter("quellapp", apply).lastResult(), 0);
    }
    EXPECT_TRUE(fs::exists(foreign)) << "only our own picture file is taken";
    EXPECT_FALSE(fs::exists(file));
    // Inverted exactly once: had the result not come in, the pixels would still equal before.
    EXPECT_EQ(host.documents().current()->pixels, inverted(before));
    EXPECT_EQ(applicationLog().find("args:"), applicationLog().rfind("args:")) << "the steps start nothing";
}

TEST_F(FilterPlugin, ADialogRunFromTheMenuStartsWithoutTheStoredCorrections)
{
    // The script has no "invert", since only the way the application is started matters here, not
    // the image.
    useScriptedApplication("status=success");
    host.setAutomationSupported(false);
    openDocument(80, 80);
    testhost::FilterRunOptions options;
    options.dialog = true;
    testhost::Descriptor stored;
    // The same kind of stored corrections reaches the application in a silent replay; with the
    // dialog they must be held back.
    stored.putText(key("conf"), "stored corrections");
    options.descriptor = stored;
    ASSERT_EQ(host.runFilter("tamberapp", options).lastResult(), 0);
    const std::string log = applicationLog();
    EXPECT_NE(log.find(" --showUI 1\n"), std::string::npos) << log;
    // The line break directly after the blank is what shows that the parameters were empty.
    EXPECT_NE(log.find("params: \n"), std::string::npos) << log;
}

// 'pPor' takes over a server parked by this process; a port without one gets a new server.
TEST_F(FilterPlugin, AStepNamingAServerPortTakesOverOnlyAParkedServer)
{
    useScriptedApplication("status=success invert");
    host.setAutomationSupported(false);
    auto parked = std::make_unique<orv::vel4::rpc::PluginServer>();
    // Read before the server is moved away, because the pointer is null after the move.
    const int port = parked->getPort();
    ASSERT_NE(port, 0);
    orv::vel4::rpc::PluginServer::parkServer(std::move(parked));
    // Both passes name the same port. In the first the server is parked there; by the second it
    // has been used up, and the call must still succeed.
    for (const bool serverParked : {true, false}) {
        SCOPED_TRACE(serverParked);
        openDocument(80, 80);
        testhost::FilterRunOptions options;
        options.descriptor = descriptorWith({{key("pPor"), port}});
        EXPECT_EQ(host.runFilter("hdrlumo", options).lastResult(), 0);
        // The taken-over server ends with its run: the second step gets a new one.
        const std::string log = applicationLog();
        // The blank after the number keeps a longer port with the same first digits from matching,
        // as 5123 would match 51234.
        EXPECT_EQ(log.find("args: -h " + std::to_string(port) + " ") != std::string::npos, serverParked) << log;
        // Emptied, or the second pass would find the first pass's arguments and take the port for
        // reused.
        std::ofstream(root.path() / "application.log", std::ios::trunc);
    }
}

// 'pPID' waits for a running application only when it runs a registered
// executable; another process is neither waited for nor ended.
TEST_F(FilterPlugin, AStepNamingAProcessAttachesOnlyToARegisteredApplication)
{
    useScriptedApplication("status=success invert");
    host.setAutomationSupported(false);
    auto server = std::make_unique<orv::vel4::rpc::PluginServer>();
    // Port and secret are both taken from the server before it is parked, since the pointer gives
    // up the server then.
    const int port = server->getPort();
    auto environment = boost::this_process::environment();
    // Set only in the copy handed to the child process. In the other tests the plug-in starts the
    // application; here the test does, so it has to pass the secret on itself.
    environment[orv::vel4::rpc::kPeerSecretEnvironmentVariable] = server->peerSecret();
    orv::vel4::rpc::PluginServer::parkServer(std::move(server));
    // Started by the test with the arguments of a silent run, so that the step below has a running
    // application to attach to.
    bp::child application(bp::exe(SCRIPTED_APP), bp::args({"-h", std::to_string(port), "--showUI", "0"}), environment);

    const auto& document = openDocument(80, 80);
    // Taken before the step, which replaces the document's pixels.
    const auto expected = inverted(document.pixels);
    testhost::FilterRunOptions options;
    options.descriptor = descriptorWith({{key("pPor"), port}, {key("pPID"), application.id()}});
    EXPECT_EQ(host.runFilter("silverlumo", options).lastResult(), 0);
    EXPECT_EQ(host.documents().current()->pixels, expected);
    // Waits for the test's own child to end, so that it is not left behind.
    application.wait();

    // Sleeps for ten minutes, far longer than the steps take, so if it has ended by the check
    // below, something ended it.
    bp::child other("/bin/sleep", "600");
    // The first number belongs to a living process whose program is not registered; the second is
    // above the highest process number Linux gives out, so it belongs to none. Both must end as
    // cancelled.
    for (const int pid : {other.id(), 999999999}) {
        SCOPED_TRACE(pid);
        openDocument(80, 80);
        // Replaces the descriptor of the attaching step, so no port is named any more.
        options.descriptor = descriptorWith({{key("pPID"), pid}});
        EXPECT_EQ(host.runFilter("silverlumo", options).lastResult(), kCancelled);
    }
    EXPECT_TRUE(other.running()) << "a process that is not an application is left alone";
    other.terminate();
    EXPECT_NE(pluginLog().find("OpenProcess() failed"), std::string::npos);
}

TEST_F(FilterPlugin, TheAboutBoxRunsTheApplicationInItsAboutMode)
{
    struct Case {
        const char* name;
        const char* script;
        bool registered;
        std::int16_t expected;
    };
    // The exit code alone decides in the about mode: 0 gives 0 and 1 gives a cancel, both without
    // a status. The last script would end with 0 as well, so its cancel can only come from the
    // missing registration.
    const Case cases[] = {
        {"ends with 0", "status=none exit=0", true, 0},
        {"ends with 1", "status=none exit=1", true, kCancelled},
        {"not registered", "exit=0", false, kCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useScriptedApplication(c.script);
        // Done last before the call, so that the empty path is the registration the call finds.
        if (!c.registered)
            registerApplication("sharpenout", "");
        EXPECT_EQ(host.callSelector("sharpenout", filterSelectorAbout), c.expected);
    }
    const std::string log = applicationLog();
    EXPECT_NE(log.find(" --aboutMode\n"), std::string::npos) << log;
}

// The logger of the first call serves the second: its level was read once.
TEST_F(FilterPlugin, ASecondCallFindsTheFirstCallsLogger)
{
    useScriptedApplication("status=success");
    host.setAutomationSupported(false);
    openDocument(80, 80);
    ASSERT_EQ(host.runFilter("hdrlumo").lastResult(), 0);
    // The stored level changes between the two calls. If the second call read it again, its start
    // message, expected at the first level, could be missing from the log.
    ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7",
                                         "VelZuradezudi_loglevel", "error", os::registry::WriteMode::CreateKey));
    openDocument(80, 80);
    ASSERT_EQ(host.runFilter("hdrlumo").lastResult(), 0);
    const std::string log = pluginLog();
    const std::string started = "PluginMain() started. Selector: 3; Name: hdrlumo";
    ASSERT_NE(log.find(started), std::string::npos) << log;
    // Two different positions mean that the message stands in the log at least twice, once for
    // each call.
    EXPECT_NE(log.find(started), log.rfind(started)) << "both calls log at the level read first";
    EXPECT_NE(log.find("[VelZuradezudi]"), std::string::npos);
}

} // namespace
} // namespace hostplugin_test
