/*
 * Checks crash reporting from end to end: a test runs the crasher as a separate process, lets it
 * die by a signal, then creates a reporter in its own process and looks at what became of the
 * report. A crash leaves its report in the pending folder, and the next reporter moves it to
 * completed, where the tests read its JSON, backtrace and archives. The fixtures build on each
 * other: the base has no service settings, one adds them, and another adds a loopback server for
 * uploads. Settings are written before the crasher runs. Some tests skip the crash and read the
 * tags held in memory instead.
 */
#include "ReportFixture.h"

#include "crashcapture/Testing.h"
#include "crashreporter/CrashReporter.h"
#include "testsupport/LogCapture.h"
#include "testsupport/LoopbackHttpServer.h"
#include "testsupport/TestRoot.h"
#include "vuz/Utf8.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace crashtest;

namespace {

// Equal to the crasher's default name: the report it leaves must land in the database that
// nextStart opens.
constexpr const char* kName = "crashtest";

// Writes no service settings itself, so its reports stay local; derived fixtures or their tests
// write them.
class CrashReporterTest : public ::testing::Test {
protected:
    fs::path database() const { return databaseOf(kName); }
    std::vector<fs::path> pending() const { return reportsIn(database() / "pending"); }
    std::vector<fs::path> completed() const { return reportsIn(database() / "completed"); }

    // The next start of the application: a reporter in a new process.
    std::unique_ptr<crashreporter::CrashReporter> nextStart(std::vector<std::wstring> attachments = {})
    {
        // The version is the one the crasher passes too, so the version checks hold whichever
        // process supplied the value.
        return crashreporter::CrashReporter::create("7.0.4.1", kName, L"/nonexistent", 0, attachments);
    }

    // Crashes the program, starts again and returns the one packed report.
    fs::path crashAndRestart(const std::vector<std::string>& arguments, int expectedSignal = SIGSEGV)
    {
        // A wait status, not an exit code: WTERMSIG means something only when WIFSIGNALED holds.
        const int status = runCrasher(arguments);
        EXPECT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), expectedSignal);
        // Counted before the next start, so that a crash with no report or with two is told apart
        // from a fault in the packing.
        EXPECT_EQ(pending().size(), 1u);
        // The returned reporter is destroyed at once. The packing must be over by then, as the
        // checks below do not wait.
        nextStart();
        EXPECT_TRUE(pending().empty());
        const auto reports = completed();
        EXPECT_EQ(reports.size(), 1u);
        // Keeps front() off an empty list; the check above has already marked the test as failed.
        return reports.empty() ? fs::path() : reports.front();
    }

    fs::path writeLog(const std::string& name, const std::string& text)
    {
        const fs::path file = root.path() / "logs" / name;
        testsupport::writeBytes(file, text);
        return file;
    }

    // Google Test builds a new fixture for each test, so root and log start afresh. As root is
    // declared first, it is destroyed after log.
    testsupport::TestRoot root;
    testsupport::LogCapture log;
};

// One way to crash: mode is the crasher's first argument, and the other fields are what the wait
// status and the report must show.
struct CrashKind {
    const char* mode;
    int signal;
    const char* signalName;
    const char* reason; // "" when the report names none
};

// Google Test finds this by argument-dependent lookup and prints the mode in a failure instead of
// the bytes of the struct.
void PrintTo(const CrashKind& kind, std::ostream* out)
{
    *out << kind.mode;
}

class CrashKindTest : public CrashReporterTest, public ::testing::WithParamInterface<CrashKind> {};

TEST_P(CrashKindTest, EndsByTheSignalAndLeavesAReportThatTheNextStartCompletes)
{
    const CrashKind kind = GetParam();
    // The sanitizer's own signal stacks on its threads would hide a thread without ours.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    // Added after the options already set, which stay in force; they are separated by colons, and
    // the last setting of an option wins.
    root.setEnv("ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") + ":use_sigaltstack=0");
    const fs::path report = crashAndRestart({kind.mode}, kind.signal);
    const auto json = readReport(report);
    ASSERT_TRUE(json.is_object());
    EXPECT_EQ(json["signal"]["number"], kind.signal);
    EXPECT_EQ(json["signal"]["name"], kind.signalName);
    // An empty reason means that the key must be absent, not merely empty.
    if (*kind.reason)
        EXPECT_EQ(json.value("reason", ""), kind.reason);
    else
        EXPECT_FALSE(json.contains("reason"));
    // An ASSERT, because the module check below reads frame 0.
    ASSERT_FALSE(json["frames"].empty());
    EXPECT_TRUE(fs::exists(report / "backtrace.txt"));
    // The crashing code comes first, not the handler; abort crashes in the C library.
    const std::string firstModule = json["frames"][0].value("module", "");
    // For the C library a part of the name is enough, since its folder varies between systems. The
    // crasher's path is compared whole, after links in it are resolved.
    if (kind.signal == SIGABRT)
        EXPECT_NE(firstModule.find("libc.so"), std::string::npos) << firstModule;
    else
        EXPECT_EQ(firstModule, fs::canonical(CRASHER_PATH).string());
}

// The six SIGSEGV rows differ in where the fault happens: on the main thread, on one or two
// others, or on a stack that has run out. Of the SIGABRT rows, a plain abort has no text to give,
// so only terminate and simulate name a reason.
INSTANTIATE_TEST_SUITE_P(Signals, CrashKindTest,
                         ::testing::Values(CrashKind{"segv", SIGSEGV, "SIGSEGV", ""},
                                           CrashKind{"bus", SIGBUS, "SIGBUS", ""},
                                           CrashKind{"ill", SIGILL, "SIGILL", ""},
                                           CrashKind{"fpe", SIGFPE, "SIGFPE", ""},
                                           CrashKind{"trap", SIGTRAP, "SIGTRAP", ""},
                                           CrashKind{"thread", SIGSEGV, "SIGSEGV", ""},
                                           CrashKind{"threads", SIGSEGV, "SIGSEGV", ""},
                                           CrashKind{"overflow", SIGSEGV, "SIGSEGV", ""},
                                           CrashKind{"thread-overflow", SIGSEGV, "SIGSEGV", ""},
                                           CrashKind{"pool-overflow", SIGSEGV, "SIGSEGV", ""},
                                           CrashKind{"abort", SIGABRT, "SIGABRT", ""},
                                           CrashKind{"terminate", SIGABRT, "SIGABRT", "Forced crash report generation"},
                                           CrashKind{"simulate", SIGABRT, "SIGABRT", "Forced crash report generation"}),
                         [](const auto& info) {
                             std::string name = info.param.mode;
                             // Google Test takes only letters, digits and underscores here, so
                             // "thread-overflow" becomes "thread_overflow".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Without a service address the reports stay local and carry nothing else.
TEST_F(CrashReporterTest, LocalOnlyReportsHoldNoTagsUserBreadcrumbsOrArchive)
{
    const fs::path logFile = writeLog("crashtest.log", "log line\n");
    // Supplies an attachment, a host, an attribute, a user and a message, so that the empty fields
    // below show that they were left out and not that there was nothing to report.
    const fs::path report = crashAndRestart({"segv", "--attach", logFile.string(), "--host-name", "Editor",
                                             "--attribute", "k=v", "--user", "u1", "--message", "hello"});
    const auto json = readReport(report);
    EXPECT_TRUE(json["tags"].empty());
    EXPECT_FALSE(json.contains("user"));
    EXPECT_TRUE(json["breadcrumbs"].empty());
    EXPECT_TRUE(json["attachments"].empty());
    EXPECT_TRUE(archivesIn(report).empty());
    // Reports may hold paths and log text: only the user can read them.
    EXPECT_EQ(fs::status(database()).permissions() & fs::perms::all, fs::perms::owner_all);
    // The capture holds this process's log, so these lines come from nextStart and not from the
    // crasher.
    EXPECT_TRUE(log.contains(spdlog::level::trace, "Crash reports are going to be saved to " + database().string()));
    EXPECT_TRUE(log.contains(spdlog::level::info, "CrashReporter will be created"));
    EXPECT_TRUE(log.contains(spdlog::level::info, "Starting crash reporter on 7.0.4.1 ("));
}

// The address lies in the reserved .invalid domain, which never resolves, and the last argument
// withholds consent. Reports therefore get the full contents of the service back end while nothing
// is uploaded.
class ServiceBackEndTest : public CrashReporterTest {
protected:
    void SetUp() override { writeServiceSettings("https://reports.invalid/api", "k", false); }
};

TEST_F(ServiceBackEndTest, ReportCarriesTagsUserHostAttributesAndQtMessages)
{
    const fs::path logFile = writeLog("crashtest.log", "first line\nlast line\n");
    const fs::path host = root.path() / "bin" / "Editor 2024.exe";
    testsupport::writeBytes(host, "not an executable");
    // The quotes, the tab and the line end all need escaping in JSON; the checks below compare the
    // texts after parsing, so they must come back unchanged.
    const fs::path report =
        crashAndRestart({"segv", "--attach", logFile.string(), "--host-path", host.string(), "--attribute",
                         "Custom=\"quoted\"\tvalue", "--message", "marker \"message\"\n"});
    const auto json = readReport(report);
    const auto& tags = json["tags"];
    EXPECT_EQ(tags.value("Plugin Name", ""), kName);
    EXPECT_EQ(tags.value("Plugin Version", ""), "7.0.4.1");
    EXPECT_FALSE(tags.value("build.id", "").empty());
    EXPECT_EQ(tags.value("Orv Framework Version", ""), "25.2.0.250205164");
    EXPECT_EQ(tags.value("Host Name", ""), "Editor 2024");
    EXPECT_EQ(tags.value("Host Version", ""), "0.0.0.0");
    EXPECT_EQ(tags.value("Custom", ""), "\"quoted\"\tvalue");
    const std::string userId = tags.value("Orv user ID", "");
    EXPECT_EQ(userId.size(), 36u);
    EXPECT_EQ(json["user"].value("id", ""), userId);
    EXPECT_EQ(json["user"].value("ip_address", ""), "{{auto}}");
    EXPECT_EQ(json.value("release", ""), "VelZuradezudi@7.0.4.1");

    bool found = false;
    // Searched by text, so the test does not depend on the crumb's place among the others. If none
    // matches, the check after the loop fails and prints the list.
    for (const auto& crumb : json["breadcrumbs"]) {
        if (crumb.value("message", "") != "marker \"message\"\n")
            continue;
        found = true;
        EXPECT_EQ(crumb.value("type", ""), "default");
        EXPECT_EQ(crumb.value("category", ""), "crash.test");
        EXPECT_EQ(crumb.value("level", ""), "warning");
        // Qt leaves file and line out of release builds unless QT_MESSAGELOGCONTEXT is defined, so
        // the crasher has to be built with them.
        EXPECT_NE(crumb["data"].value("file", "").find("Crasher.cpp"), std::string::npos);
        EXPECT_GT(crumb["data"].value("line", 0), 0);
    }
    EXPECT_TRUE(found) << json["breadcrumbs"].dump();

    // The log as it was at the crash, zipped under its file name.
    const auto archives = archivesIn(report);
    ASSERT_EQ(archives.size(), 1u);
    const std::string archiveName = archives.front().filename().string();
    // Fixes only the length of the varying part: four characters between the log's name and
    // ".zip", for which "abcd" stands here.
    EXPECT_TRUE(archiveName.starts_with("crashtest.log.") && archiveName.size() == std::string("crashtest.log.abcd.zip").size())
        << archiveName;
    const auto entries = zipEntries(archives.front());
    ASSERT_EQ(entries.count("crashtest.log"), 1u);
    EXPECT_EQ(entries.at("crashtest.log"), "first line\nlast line\n");
    // The folder of unpacked copies must not stay beside the archive.
    EXPECT_FALSE(fs::exists(report / "attachments"));
}

TEST_F(ServiceBackEndTest, HostNameOverloadGivesAnEmptyHostVersion)
{
    const auto json = readReport(crashAndRestart({"segv", "--host-name", "Lumetra"}));
    EXPECT_EQ(json["tags"].value("Host Name", ""), "Lumetra");
    // The default "x" tells a tag that is present and empty from one that is missing. This
    // overload gets a name only, so there is no file to take a version from.
    EXPECT_EQ(json["tags"].value("Host Version", "x"), "");
}

TEST_F(ServiceBackEndTest, FatalQtMessageIsTheReasonAndTheLastBreadcrumb)
{
    // qFatal ends in abort, hence SIGABRT in place of the helper's default. The message is
    // recorded before the process dies, which makes it the last breadcrumb.
    const auto json = readReport(crashAndRestart({"fatal"}, SIGABRT));
    EXPECT_EQ(json.value("reason", ""), "Forced crash report generation");
    ASSERT_FALSE(json["breadcrumbs"].empty());
    EXPECT_EQ(json["breadcrumbs"].back().value("level", ""), "fatal");
}

TEST_F(ServiceBackEndTest, KeepsTheLatestBreadcrumbs)
{
    const auto json = readReport(crashAndRestart({"segv", "--messages", "150"}));
    const auto& crumbs = json["breadcrumbs"];
    // Of messages 0 to 149 the last 100 stay, so the first one kept is 150 - 100 = 50.
    ASSERT_EQ(crumbs.size(), 100u);
    EXPECT_EQ(crumbs.front().value("message", ""), "message 50");
    EXPECT_EQ(crumbs.back().value("message", ""), "message 149");
    EXPECT_EQ(crumbs.back().value("level", ""), "info");
}

TEST_F(ServiceBackEndTest, LongMessageIsCutBetweenWholeCharacters)
{
    // This single byte puts the two-byte characters at odd offsets: 1, 3, 5 and so on. A plain cut
    // at an even number of bytes would then split one. The whole message has 1 + 2 * 1000 = 2001
    // bytes.
    std::string message = "\x01";
    for (int i = 0; i < 1000; ++i)
        message += "\xc3\xa9"; // é
    const auto json = readReport(crashAndRestart({"segv", "--message", message}));
    ASSERT_TRUE(json.is_object()) << "the report is not valid JSON";
    ASSERT_FALSE(json["breadcrumbs"].empty());
    const std::string kept = json["breadcrumbs"].back().value("message", "");
    // The bounds leave the exact limit open. The prefix check is the strict one: a split
    // character, a replacement mark or an added ellipsis would fail it.
    EXPECT_GT(kept.size(), 100u);
    EXPECT_LT(kept.size(), message.size());
    EXPECT_TRUE(message.starts_with(kept));
    // The category must still arrive, so the long message may not crowd out the fields that belong
    // to it.
    EXPECT_EQ(json["breadcrumbs"].back().value("category", ""), "crash.test");
}

TEST_F(ServiceBackEndTest, TextsThatAreNotUtf8StayValidJson)
{
    // A stray byte, an overlong form and a cut-off sequence each become U+FFFD.
    const std::string replacement = "\xef\xbf\xbd";
    // The literal is split before "end" because 'e' is a hex digit: unsplit, it would be read as
    // part of the escape \xaf.
    const auto json = readReport(crashAndRestart(
        {"segv", "--attribute", std::string("Bad\xff=v\xc0\xaf") + "end\xe2\x82", "--message", "m\xfe"}));
    ASSERT_TRUE(json.is_object()) << "the report is not valid JSON";
    // Invalid bytes are replaced one by one: the stray 0xFF in the key gives one mark, 0xC0 0xAF
    // gives two, and the cut-off 0xE2 0x82 gives two.
    EXPECT_EQ(json["tags"].value("Bad" + replacement, ""), "v" + replacement + replacement + "end" + replacement + replacement);
    ASSERT_FALSE(json["breadcrumbs"].empty());
    EXPECT_EQ(json["breadcrumbs"].back().value("message", ""), "m" + replacement);
}

TEST_F(ServiceBackEndTest, LongLogGivesItsEnd)
{
    // The log has 5 MiB of filler and 8 bytes of ending. The kept 4 MiB are therefore 4194304 - 8
    // = 4194296 times 'x' and then the ending, and the 'x' in the last check shows that the two
    // still join.
    std::string text(5 * 1024 * 1024, 'x');
    text += "the end\n";
    const fs::path logFile = writeLog("big.log", text);
    const auto archives = archivesIn(crashAndRestart({"segv", "--attach", logFile.string()}));
    ASSERT_EQ(archives.size(), 1u);
    const std::string kept = zipEntries(archives.front()).at("big.log");
    EXPECT_EQ(kept.size(), 4u * 1024 * 1024);
    EXPECT_TRUE(kept.ends_with("xthe end\n"));
}

TEST_F(ServiceBackEndTest, MissingAttachmentEndsThePackingAndKeepsTheEarlierOnes)
{
    // The order matters: a.log is packed first, the missing file stops the packing, and c.log is
    // not reached although it exists. The archive is named after the first file, and the report is
    // completed all the same.
    const fs::path first = writeLog("a.log", "a");
    const fs::path missing = root.path() / "logs" / "missing.log";
    const fs::path last = writeLog("c.log", "c");
    const fs::path report = crashAndRestart(
        {"segv", "--attach", first.string(), "--attach", missing.string(), "--attach", last.string()});
    const auto archives = archivesIn(report);
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_TRUE(archives.front().filename().string().starts_with("a.log."));
    const auto entries = zipEntries(archives.front());
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.count("a.log"), 1u);
    EXPECT_TRUE(log.contains(spdlog::level::err, "failed to compress: failed to add zip file: "));
}

TEST_F(ServiceBackEndTest, AttachmentsOfTheSameNameKeepTheLaterOne)
{
    // Entries are named without their folder, so both files claim "same.log" and only one entry
    // can remain.
    const fs::path earlier = root.path() / "one" / "same.log";
    const fs::path later = root.path() / "two" / "same.log";
    testsupport::writeBytes(earlier, "earlier");
    testsupport::writeBytes(later, "later");
    const auto archives =
        archivesIn(crashAndRestart({"segv", "--attach", earlier.string(), "--attach", later.string()}));
    ASSERT_EQ(archives.size(), 1u);
    const auto entries = zipEntries(archives.front());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.at("same.log"), "later");
}

TEST_F(ServiceBackEndTest, NoAttachmentsGiveNoArchive)
{
    const fs::path report = crashAndRestart({"segv"});
    EXPECT_TRUE(readReport(report)["attachments"].empty());
    EXPECT_TRUE(archivesIn(report).empty());
}

TEST_F(ServiceBackEndTest, FailedInstallIsLoggedAndTagsAndUserAreStillSet)
{
    // Has to come before nextStart, as create does the install. It acts on this process, so the
    // test reads the tags in memory instead of a report.
    crashcapture::testing::failNextInstall();
    auto reporter = nextStart();
    EXPECT_TRUE(log.contains(spdlog::level::err, "Sentry failed to initialize"));
    // setHostInfo is overloaded: narrow text is a host name, wide text a path to its program.
    reporter->setHostInfo(std::string_view("Editor"));
    const auto tags = crashcapture::testing::tags();
    // Copied into a map so that at() throws on a missing tag and the test fails there.
    const std::map<std::string, std::string> byKey(tags.begin(), tags.end());
    EXPECT_EQ(byKey.at("Plugin Name"), kName);
    EXPECT_EQ(byKey.at("Host Name"), "Editor");
    EXPECT_EQ(byKey.at("Orv user ID").size(), 36u);
    EXPECT_EQ(crashcapture::testing::userId(), byKey.at("Orv user ID"));
}

TEST_F(ServiceBackEndTest, SetUserIdReplacesTheUser)
{
    auto reporter = nextStart();
    reporter->setUserId("someone");
    EXPECT_EQ(crashcapture::testing::userId(), "someone");
    const auto tags = crashcapture::testing::tags();
    const std::map<std::string, std::string> byKey(tags.begin(), tags.end());
    // The id is kept in two places, as the user and as a tag, and both must follow the change.
    EXPECT_EQ(byKey.at("Orv user ID"), "someone");
}

TEST_F(CrashReporterTest, LocalOnlyBackEndThatFailsToInstallIsLogged)
{
    crashcapture::testing::failNextInstall();
    auto reporter = nextStart();
    // create must return a reporter even when the install fails; the calls below would otherwise
    // go through a null pointer.
    ASSERT_TRUE(reporter);
    // The text differs by back end: the one with a service address logs "Sentry failed to
    // initialize" for the same failure.
    EXPECT_TRUE(log.contains(spdlog::level::err, "Crashpad failed to initialize"));
    reporter->setAttribute("k", "v");
    reporter->setUserId("someone");
    // Attribute and user are accepted without effect, so callers need not ask which back end is in
    // use.
    EXPECT_TRUE(crashcapture::testing::tags().empty());
    EXPECT_EQ(crashcapture::testing::userId(), "");
}

// The arguments follow "segv" on the crasher's command line. The process dies by SIGSEGV in each
// case; reported tells only whether a report is left.
struct ModuleFilterCase {
    const char* name;
    std::vector<std::string> arguments;
    bool reported;
};

void PrintTo(const ModuleFilterCase& c, std::ostream* out)
{
    *out << c.name;
}

class ModuleFilterTest : public ServiceBackEndTest, public ::testing::WithParamInterface<ModuleFilterCase> {};

TEST_P(ModuleFilterTest, ReportsOnlyCrashesInRegisteredModules)
{
    std::vector<std::string> arguments{"segv"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const int status = runCrasher(arguments);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    // Looks at pending without a next start, so the result depends on the crashing process alone.
    EXPECT_EQ(pending().size(), GetParam().reported ? 1u : 0u);
}

// With --flags 2 and no registered module there is nothing a crash could match, so no report is
// left. With 3 the crasher registers itself first and its own fault counts; with 1 no registration
// is needed.
INSTANTIATE_TEST_SUITE_P(
    Flags, ModuleFilterTest,
    ::testing::Values(ModuleFilterCase{"FilterWithoutModules", {"--flags", "2"}, false},
                      ModuleFilterCase{"FilterWithTheCrashingModule", {"--flags", "3", "--register-self"}, true},
                      ModuleFilterCase{"NoFilter", {"--flags", "1"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrashReporterTest, NormalEndLeavesNoReport)
{
    // std::exit runs the exit handlers but does not destroy the reporter that main still holds, so
    // an end with a live reporter must not count as a crash.
    const int status = runCrasher({"exit"});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(pending().empty());
    EXPECT_TRUE(reportsIn(database() / "new").empty());
}

TEST_F(CrashReporterTest, PrunesTheOldestReportsToTheSizeLimit)
{
    // Five reports of 10 MiB, oldest first.
    const auto now = fs::file_time_type::clock::now();
    // Gives 1000-1 to 1004-1, dated from 10 down to 6 hours ago, so the order by name and the
    // order by age agree.
    for (int i = 0; i < 5; ++i) {
        const fs::path report = database() / "completed" / ("100" + std::to_string(i) + "-1");
        fs::create_directories(report);
        testsupport::writeBytes(report / "report.json", "{}");
        fs::resize_file(report / "report.json", 10u * 1024 * 1024);
        // Set last, because creating a file in the folder renews the folder's time.
        fs::last_write_time(report, now - std::chrono::hours(10 - i));
    }
    nextStart();
    const auto left = completed();
    // The 50 MiB shrink to 30: 1000-1 and 1001-1 go, and 1002-1 is now the oldest.
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left.front().filename(), "1002-1");
}

TEST_F(CrashReporterTest, UnusableDatabaseIsLoggedAndTheReporterStillWorks)
{
    // A file where the application's data folder should be.
    testsupport::writeBytes(root.dataHome() / "Orv" / "Vel Zuradezudi 7" / kName, "x");
    auto reporter = nextStart();
    ASSERT_TRUE(reporter);
    // Two failures are logged: the database cannot be created, and then the install that needs it
    // fails as well.
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to initialize crash reporting DB"));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Crashpad failed to initialize"));
    // The local-only back end carries no tags: describing the host changes nothing.
    const auto before = crashcapture::testing::tags();
    // Both overloads are called, the name and the wide path, since each could set tags.
    reporter->setHostInfo(std::string_view("Editor"));
    reporter->setHostInfo(std::wstring(L"/usr/bin/editor"));
    EXPECT_EQ(crashcapture::testing::tags(), before);
}

class UploadTest : public CrashReporterTest {
protected:
    // Reports go to a plain http service of the test on this machine.
    void SetUp() override { root.setEnv("ORV_VEL_NETWORK_ALLOWPLAINHTTPTOLOOPBACK", "1"); }

    // A crash whose report the next start packs.
    void leaveReport()
    {
        const fs::path logFile = writeLog("crashtest.log", "log");
        const int status = runCrasher({"segv", "--attach", logFile.string()});
        // A failed ASSERT ends only this helper; the calling test goes on.
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    std::string address() const { return "http://" + service.authority() + "/reports"; }

    // As a member of the fixture, the server outlives the reporters that tests hold in local
    // variables, so an upload still running has a peer.
    testsupport::LoopbackHttpServer service;
};

// One part of the form as it goes out, up to the next boundary.
std::string formPart(const std::string& name, const std::string& fileName, const std::string& type,
                     const std::string& content)
{
    // Matched byte for byte, line ends included. The closing line end and two hyphens begin the
    // next boundary, so extra bytes after the content would not match.
    return "Content-Disposition: form-data; name=\"" + name + "\"; filename=\"" + fileName +
           "\"\r\nContent-Type: " + type + "\r\n\r\n" + content + "\r\n--";
}

TEST_F(UploadTest, SendsTheReportAndItsArchiveWhenTheUserAllowedIt)
{
    writeServiceSettings(address(), "secret-key", true);
    leaveReport();
    auto reporter = nextStart();
    // The upload can go on after nextStart returns, so the test waits for the "uploaded" marker
    // before it looks at the requests.
    ASSERT_TRUE(eventually([&] { return completed().size() == 1 && fs::exists(completed().front() / "uploaded"); }));
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests.front();
    EXPECT_TRUE(request.starts_with("POST /reports HTTP/1.1\r\n")) << request.substr(0, 100);
    // The line ends on both sides pin the whole header, so a longer value would not match.
    EXPECT_NE(request.find("\r\nX-Report-Key: secret-key\r\n"), std::string::npos);
    const fs::path report = completed().front();
    // Read back from disk: the body sent must equal the stored report, not merely resemble it.
    const std::string json = testsupport::readBytes(report / "report.json");
    EXPECT_NE(json.find("\"Plugin Name\":\"crashtest\""), std::string::npos);
    EXPECT_NE(request.find(formPart("report", "report.json", "application/json", json)), std::string::npos);
    const auto archives = archivesIn(report);
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_NE(request.find(formPart("attachment", archives.front().filename().string(), "application/zip",
                                    testsupport::readBytes(archives.front()))),
              std::string::npos);

    // Sent once only.
    reporter.reset();
    // The second start finds the report already marked and must leave it alone, so the count stays
    // at 1.
    nextStart().reset();
    EXPECT_EQ(service.requests().size(), 1u);
}

TEST_F(UploadTest, RefusedReportStaysUnsent)
{
    // Set before the reporter starts, so that the first request already gets the 500.
    service.setBehaviour({testsupport::LoopbackHttpServer::Mode::Answer,
                          testsupport::LoopbackHttpServer::reply(500, "Internal Server Error", "")});
    writeServiceSettings(address(), "k", true);
    leaveReport();
    auto reporter = nextStart();
    // A refused report gets no marker, so the log line is what the test can wait for.
    ASSERT_TRUE(eventually([&] { return log.containsText("refused by the service: HTTP 500"); }));
    reporter.reset();
    // Counted after the reporter is gone: it may not have repeated the refused request during its
    // life.
    EXPECT_EQ(service.requests().size(), 1u);
    ASSERT_EQ(completed().size(), 1u);
    EXPECT_FALSE(fs::exists(completed().front() / "uploaded"));
}

// Each case lacks one of the two conditions for sending. The decision line shows that this was the
// cause, as an empty request list alone could also come from a failed upload.
struct NoUploadCase {
    const char* name;
    bool address;
    bool allowed;
    const char* decision; // the line that says why nothing is sent
};

void PrintTo(const NoUploadCase& c, std::ostream* out)
{
    *out << c.name;
}

class NoUploadTest : public UploadTest, public ::testing::WithParamInterface<NoUploadCase> {};

TEST_P(NoUploadTest, NothingIsSentWithoutAddressAndConsent)
{
    writeServiceSettings(GetParam().address ? address() : "", "k", GetParam().allowed);
    leaveReport();
    nextStart().reset();
    EXPECT_TRUE(log.containsText(GetParam().decision));
    EXPECT_EQ(completed().size(), 1u);
    EXPECT_TRUE(service.requests().empty());
    EXPECT_FALSE(fs::exists(completed().front() / "uploaded"));
}

INSTANTIATE_TEST_SUITE_P(Settings, NoUploadTest,
                         ::testing::Values(NoUploadCase{"AddressWithoutConsent", true, false,
                                                        "Crash reports are kept on this machine: sending them is not allowed"},
                                           NoUploadCase{"ConsentWithoutAddress", false, true,
                                                        "Crash reports are going to be saved to"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadTest, PlainHttpGoesOnlyToThisMachineAndOnlyWithTheLoopbackSwitch)
{
    // Each row breaks one condition: the first has the switch but names another host, the second
    // names this machine but lacks the switch.
    const struct {
        std::string address;
        bool loopbackSwitch;
    } cases[] = {
        {"http://reports.example.com/api", true},
        {address(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Replaces the value from SetUp, and must precede nextStart, which decides about sending.
        root.setEnv("ORV_VEL_NETWORK_ALLOWPLAINHTTPTOLOOPBACK", c.loopbackSwitch ? "1" : "0");
        writeServiceSettings(c.address, "k", true);
        leaveReport();
        nextStart().reset();
        EXPECT_TRUE(log.contains(spdlog::level::err, "Crash reports are not sent to " + c.address));
        // The passes share one database, so the second also checks the first one's report again.
        for (const auto& report : completed())
            EXPECT_FALSE(fs::exists(report / "uploaded"));
    }
    EXPECT_TRUE(service.requests().empty());
}

} // namespace
