/*
 * Checks the logging library from level names and time-stamped file names up to a full logger
 * setup. A shared fixture resets spdlog's global state around each test, collects the debugger
 * output through a hook and gives the test its own folder tree. The lower tests drive a file sink
 * or a debugger sink directly, while the later ones call initLogging and then read back the file
 * it names. Text for the file is buffered, so a test flushes the logger, or logs at warning or
 * above, before it reads the file.
 */
#include "testsupport/LogCapture.h"
#include "testsupport/TestRoot.h"
#include "vuz/Log.h"
#include "vuz/Utf8.h"
#include "vuz/logging/DebugOutputSink.h"
#include "vuz/logging/Logging.h"
#include "vuz/logging/TimestampFileSink.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <iomanip>
#include <mutex>
#include <os/Desktop.h>
#include <os/Registry.h>
#include <regex>
#include <set>
#include <spdlog/spdlog.h>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using spdlog::level::level_enum;

namespace {

// The logging functions take wide strings, so a path goes to them by way of its UTF-8 form.
std::wstring w(const fs::path& p)
{
    return vuz::fromUtf8(p.string());
}

// Formats a time as the stamp expected in file names, in local time and to the second, for example
// 2024.01.08-10.00.00. The fields have fixed width and run from year to second, so stamps sort by
// name in order of time.
std::string stampOf(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%Y.%m.%d-%H.%M.%S");
    return out.str();
}

// Lists the direct entries only, folders included. A set makes comparisons independent of the
// order in which the directory is read, which is unspecified.
std::set<std::string> fileNamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A final newline does not produce an extra empty line: "a\nb\n" gives two lines. Tests that care
// about the final newline check the text itself.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every test starts and ends with an empty spdlog registry and records what
// reaches the debugger output.
class Logging : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSpdlog();
        // The hook can be called from whichever thread logs, hence the lock around the append.
        os::setDebuggerOutputHook([this](std::string_view text) {
            std::lock_guard lock(m_mutex);
            m_debugger.append(text);
        });
    }

    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it has to go before the fixture's members
        // are destroyed.
        os::setDebuggerOutputHook({});
        resetSpdlog();
    }

    // spdlog::shutdown drops the registered loggers and the default one with them, which leaves a
    // null default logger. The new default has no sinks, so code that logs through it neither
    // crashes nor writes anything.
    static void resetSpdlog()
    {
        spdlog::shutdown();
        spdlog::set_default_logger(std::make_shared<spdlog::logger>(""));
    }

    // Returns a copy made under the lock, so the caller can search it while logging goes on.
    std::string debuggerOutput()
    {
        std::lock_guard lock(m_mutex);
        return m_debugger;
    }

    // The same relative path is expected below whichever base folder initLogging settles on, so a
    // test passes the config or the data home.
    fs::path logFolder(const fs::path& base) const { return base / "Orv/Vel Zuradezudi 7/logs"; }

    testsupport::TestRoot root;

private:
    std::mutex m_mutex;
    std::string m_debugger;
};

TEST_F(Logging, LevelNamesAreExactAndUnknownNamesGiveTheFallback)
{
    // Names match as a whole and by case. The short forms "warn" and "err", which spdlog's own
    // parser accepts, give the fallback here, and so does "Warning" with a capital.
    const struct {
        const char* name;
        level_enum expected;
    } cases[] = {
        {"trace", level_enum::trace},  {"debug", level_enum::debug}, {"info", level_enum::info},
        {"warning", level_enum::warn}, {"error", level_enum::err},   {"critical", level_enum::critical},
        {"off", level_enum::off},      {"warn", level_enum::debug},  {"Warning", level_enum::debug},
        {"err", level_enum::debug},    {"Info", level_enum::debug},  {"", level_enum::debug},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vuz::logging::levelFromName(c.name, level_enum::debug), c.expected) << c.name;
}

TEST_F(Logging, ConfiguredLevelComesFromTheUserSettingOfTheLogger)
{
    EXPECT_EQ(vuz::logging::getConfiguredLogLevel("hidden", level_enum::trace), level_enum::trace) << "no setting";

    const struct {
        const char* value;
        level_enum expected;
    } cases[] = {{"error", level_enum::err}, {"off", level_enum::off}, {"warn", level_enum::trace}};
    for (const auto& c : cases) {
        // The value name is the logger's name followed by "_loglevel". Each round overwrites the
        // value of the round before.
        ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7",
                                             "hidden_loglevel", c.value, os::registry::WriteMode::CreateKey));
        EXPECT_EQ(vuz::logging::getConfiguredLogLevel("hidden", level_enum::trace), c.expected) << c.value;
        // A logger without a value of its own keeps its fallback, whatever is set for "hidden".
        EXPECT_EQ(vuz::logging::getConfiguredLogLevel("other", level_enum::info), level_enum::info);
    }
}

TEST_F(Logging, TimestampedNameInsertsTheLocalTimeBeforeTheExtension)
{
    // The stamp goes before the last dot of the file name, so app.tar.gz becomes
    // app.tar.<stamp>.gz. A dot in a folder name, a leading dot as in .hidden and a trailing dot
    // do not start an extension; there the stamp is appended after a further dot, which gives
    // "app.." for "app.".
    const struct {
        const wchar_t* base;
        const char* before;
        const char* after;
    } cases[] = {
        {L"/x/logs/app.log", "/x/logs/app.", ".log"},
        {L"/x/logs/app", "/x/logs/app.", ""},
        {L"/x/my.dir/app", "/x/my.dir/app.", ""},
        {L"/x/logs/.hidden", "/x/logs/.hidden.", ""},
        {L"/x/logs/app.tar.gz", "/x/logs/app.tar.", ".gz"},
        {L"/x/logs/app.", "/x/logs/app..", ""},
    };
    for (const auto& c : cases) {
        const std::time_t before = std::time(nullptr);
        const std::string name = vuz::toUtf8(vuz::logging::makeTimestampedFileName(c.base));
        const std::time_t after = std::time(nullptr);
        // The clock may move on to the next second during the call, so the stamp from just before
        // and the one from just after are both accepted. Within one second the two are equal and
        // the set holds a single name.
        const std::set<std::string> expected{std::string(c.before) + stampOf(before) + c.after,
                                             std::string(c.before) + stampOf(after) + c.after};
        EXPECT_TRUE(expected.count(name)) << name;
    }
    // A bare file name without a folder works too. Only the shape of the stamp is checked here.
    EXPECT_TRUE(std::regex_match(vuz::toUtf8(vuz::logging::makeTimestampedFileName(L"app.log")),
                                 std::regex(R"(app\.\d{4}\.\d{2}\.\d{2}-\d{2}\.\d{2}\.\d{2}\.log)")));
}

class TimestampFileSinkPruning : public Logging {
protected:
    // Sets up eight old logs of the base name app.log, one per day, beside files that differ from
    // the pattern in prefix, in extension or by having no stamp.
    void populate()
    {
        for (int day = 1; day <= 8; ++day)
            testsupport::writeBytes(folder / ("app.2024.01.0" + std::to_string(day) + "-10.00.00.log"), "old");
        for (const char* other : {"other.2024.01.01-10.00.00.log", "app.2024.01.01-10.00.00.txt", "app.log.bak",
                                  "myapp.2024.01.01-10.00.00.log"})
            testsupport::writeBytes(folder / other, "other");
        // A folder whose name fits the pattern and looks newer than every file. If it counted as a
        // log, a limit of 5 would leave three old files instead of four.
        fs::create_directories(folder / "app.2099.01.01-10.00.00.log");
    }

    // Selects the eight dated files by their prefix. The file that the sink has just opened
    // carries the current time and therefore drops out.
    std::set<std::string> oldAppFilesLeft() const
    {
        std::set<std::string> left;
        for (const auto& name : fileNamesIn(folder))
            if (name.starts_with("app.2024.01.0") && name.ends_with(".log"))
                left.insert(name);
        return left;
    }

    // The root belongs to the base class and is constructed before this member, so it can be used
    // here.
    const fs::path folder = root.path() / "logs";
};

TEST_F(TimestampFileSinkPruning, KeepsTheNewestFilesOfTheBaseNameAndNothingElseIsTouched)
{
    // The limit includes the file the sink opens itself: 5 leaves the new file and the four newest
    // old ones, 1 leaves the new file alone. A limit of 0 switches the pruning off, and all eight
    // stay.
    const struct {
        unsigned maxFiles;
        std::set<std::string> oldLeft;
    } cases[] = {
        {5,
         {"app.2024.01.08-10.00.00.log", "app.2024.01.07-10.00.00.log", "app.2024.01.06-10.00.00.log",
          "app.2024.01.05-10.00.00.log"}},
        {1, {}},
        {0,
         {"app.2024.01.01-10.00.00.log", "app.2024.01.02-10.00.00.log", "app.2024.01.03-10.00.00.log",
          "app.2024.01.04-10.00.00.log", "app.2024.01.05-10.00.00.log", "app.2024.01.06-10.00.00.log",
          "app.2024.01.07-10.00.00.log", "app.2024.01.08-10.00.00.log"}},
    };
    for (const auto& c : cases) {
        populate();
        // Constructing the sink is enough to prune; no message has to be logged first.
        const auto sink = std::make_shared<vuz::logging::timestamp_file_sink_mt>(w(folder / "app.log"), c.maxFiles,
                                                                                 1024 * 1024);
        EXPECT_EQ(oldAppFilesLeft(), c.oldLeft) << c.maxFiles;
        const fs::path written(vuz::toUtf8(sink->filename()));
        EXPECT_EQ(written.parent_path(), folder);
        EXPECT_TRUE(fs::is_regular_file(written));
        for (const char* other : {"other.2024.01.01-10.00.00.log", "app.2024.01.01-10.00.00.txt", "app.log.bak",
                                  "myapp.2024.01.01-10.00.00.log", "app.2099.01.01-10.00.00.log"})
            EXPECT_TRUE(fs::exists(folder / other)) << other << " with " << c.maxFiles;
        // The next case must start without the files of this one. The sink still has its file
        // open, which does not prevent removal on a POSIX system.
        fs::remove_all(folder);
    }
}

TEST_F(Logging, SinkOpensItsFileInAFolderThatDoesNotExistYet)
{
    // Both "new" and "logs" are missing, so the sink has to create more than one level.
    const fs::path base = root.path() / "new/logs/app.log";
    vuz::logging::timestamp_file_sink_mt sink(w(base), 5, 1024);
    EXPECT_TRUE(fs::is_regular_file(vuz::toUtf8(sink.filename())));
}

TEST_F(Logging, SinkNameIsGenericAndTimestamped)
{
    testsupport::writeBytes(root.path() / "logs/keep", "");
    // The name mixes the root's forward slashes with backslashes. A backslash is an ordinary
    // character in a POSIX file name, so without conversion the parent folder would be the one
    // that holds the root, not "logs".
    const std::wstring given = w(root.path()) + L"\\logs\\app.log";
    vuz::logging::timestamp_file_sink_mt sink(given, 5, 1024);
    const std::string name = vuz::toUtf8(sink.filename());
    EXPECT_EQ(fs::path(name).parent_path(), root.path() / "logs");
    EXPECT_TRUE(std::regex_match(fs::path(name).filename().string(),
                                 std::regex(R"(app\.\d{4}\.\d{2}\.\d{2}-\d{2}\.\d{2}\.\d{2}\.log)")));
}

// A file sink with a small cap: the message that leaves less than its own
// length free is still written, followed by the limit line, and then nothing.
TEST_F(Logging, SizeCapWritesTheLimitLineOnceAsTheLastLine)
{
    // All lines have the same length: the time stamp has fixed width and no source location is logged.
    std::size_t lineLength = 0;
    {
        // Measures one formatted line so that the caps below can be given in lines. The logger
        // name, the level and the message length are the same as in the real runs, and the cap of
        // 1 << 20 bytes is far out of reach.
        auto probe = std::make_shared<vuz::logging::timestamp_file_sink_st>(w(root.path() / "probe/app.log"), 5, 1 << 20);
        spdlog::logger logger("hidden", probe);
        logger.info("message 00");
        // Without the flush the line could still be in the stream's buffer and the file size would
        // be too small.
        logger.flush();
        lineLength = fs::file_size(vuz::toUtf8(probe->filename()));
    }
    ASSERT_GT(lineLength, 10u);

    // The limit line is not charged against the cap. In the first case four messages fill the 4 *
    // lineLength bytes exactly and the limit line still follows, so the finished file is larger
    // than its cap.
    const struct {
        std::size_t maxSize;
        int messageLines;
    } cases[] = {
        {4 * lineLength, 4},     // the third leaves exactly its own length free, the fourth brings the limit
        {4 * lineLength - 1, 3}, // the third leaves less than its length free
        {lineLength / 2, 1},     // a cap below one line: that line, then the limit line
    };
    int run = 0;
    for (const auto& c : cases) {
        // Each case has its own folder. Cases that run within the same second would otherwise get
        // the same stamp and so the same file.
        const fs::path base = root.path() / ("cap" + std::to_string(run++)) / "app.log";
        auto fileSink = std::make_shared<vuz::logging::timestamp_file_sink_mt>(w(base), 5,
                                                                               static_cast<unsigned>(c.maxSize));
        auto debuggerSink = std::make_shared<spdlog::sinks::utf8_msvc_sink_mt>();
        spdlog::logger logger("hidden", {fileSink, debuggerSink});
        std::vector<std::string> errors;
        // Replaces spdlog's default handler, which prints to standard error, so that failures
        // inside a sink can be counted. The logger catches them, and they do not reach the caller
        // of info.
        logger.set_error_handler([&](const std::string& error) { errors.push_back(error); });
        for (int i = 0; i < 10; ++i)
            logger.info("message {:02}", i);
        logger.flush();

        const std::string text = testsupport::readBytes(vuz::toUtf8(fileSink->filename()));
        const auto lines = linesOf(text);
        // Has to be an assertion that ends the test, since the loop below indexes the lines by the
        // expected count.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.messageLines + 1)) << c.maxSize << "\n" << text;
        for (int i = 0; i < c.messageLines; ++i)
            EXPECT_TRUE(lines[i].ends_with("] [hidden] [info] message 0" + std::to_string(i))) << lines[i];
        // The limit line bears the name "app" and the level critical, not the name and level of
        // the logger whose message used up the space.
        EXPECT_TRUE(lines.back().ends_with("] [app] [critical] The log file limit exceeded! Logging is stopped."))
            << lines.back();
        EXPECT_TRUE(text.ends_with("\n"));

        // Reaching the limit closes the file, and each later message then raises one error. With
        // four lines written, messages 04 to 09 give six errors.
        ASSERT_EQ(errors.size(), static_cast<std::size_t>(10 - c.messageLines)) << "later messages fail in the sink";
        // This is the text spdlog's file helper throws when it is asked for the size of a closed
        // file.
        EXPECT_NE(errors.front().find("Cannot use size() on closed file"), std::string::npos) << errors.front();
        EXPECT_NE(debuggerOutput().find("message 09"), std::string::npos) << "the other sink still receives them";
    }
}

TEST_F(Logging, DebuggerSinkWritesEachFormattedLine)
{
    spdlog::logger logger("hidden", std::make_shared<spdlog::sinks::utf8_msvc_sink_mt>());
    // The umlaut and the sharp s must reach the debugger output as unchanged UTF-8.
    logger.warn("grüße {}", 1);
    // A source location adds a [file:line] part, with the folders of the path cut off. The line
    // before has none, and its pattern shows that the part is then left out altogether.
    logger.log(spdlog::source_loc{"/src/dir/file.cpp", 12, "f"}, level_enum::err, "located");
    const auto lines = linesOf(debuggerOutput());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] )"
                                                      R"(\[hidden\] \[warning\] grüße 1)")))
        << lines[0];
    EXPECT_TRUE(lines[1].ends_with("[hidden] [error] [file.cpp:12] located")) << lines[1];
    EXPECT_TRUE(debuggerOutput().ends_with("located\n"));
}

TEST_F(Logging, InitLoggingInstallsTheDefaultLoggerOnATimestampedFile)
{
    // The result is the full name of the stamped file, while the arguments are the plain file
    // name, the logger's name and the level to use if no setting exists.
    const std::wstring fileName = vuz::logging::initLogging(L"hiddenFilter.log", "hidden", level_enum::trace);
    const fs::path folder = logFolder(root.configHome());
    ASSERT_FALSE(fileName.empty());
    EXPECT_EQ(fs::path(vuz::toUtf8(fileName)).parent_path(), folder);
    EXPECT_TRUE(fs::path(vuz::toUtf8(fileName)).filename().string().starts_with("hiddenFilter.20"));
    ASSERT_EQ(spdlog::default_logger()->name(), "hidden");
    EXPECT_EQ(spdlog::get("hidden"), spdlog::default_logger());

    VUZ_ERROR("broken {}", 7); // warning and above reach the file at once
    const std::string text = testsupport::readBytes(vuz::toUtf8(fileName));
    // The setup logs its own info line through the new logger. It was buffered before the error,
    // so the flush that the error causes brings it into the file as well.
    EXPECT_NE(text.find("[hidden] [info] [Logging.cpp:"), std::string::npos) << text;
    // The message names the file without its stamp. T is spdlog's short name for the trace level,
    // and the code is 0 because the first folder could be created.
    EXPECT_NE(text.find("Logger 'hidden' registered in folder '" + (folder / "hiddenFilter.log").string() +
                        "' with T level. Last failed create directory erc 0"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[hidden] [error] [LoggingTest.cpp:"), std::string::npos) << text;
    EXPECT_NE(text.find("broken 7"), std::string::npos);
    EXPECT_NE(debuggerOutput().find("broken 7"), std::string::npos);
}

TEST_F(Logging, InitLoggingTakesTheLevelFromTheSetting)
{
    ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7",
                                         "hidden_loglevel", "warning", os::registry::WriteMode::CreateKey));
    ASSERT_FALSE(vuz::logging::initLogging(L"hiddenFilter.log", "hidden", level_enum::trace).empty());
    // The stored setting wins over the trace level passed by the caller.
    EXPECT_EQ(spdlog::default_logger()->level(), level_enum::warn);
    VUZ_INFO("not written");
    EXPECT_EQ(debuggerOutput().find("not written"), std::string::npos);
}

TEST_F(Logging, InitLoggingASecondTimeChangesNothing)
{
    const std::wstring fileName = vuz::logging::initLogging(L"hiddenFilter.log", "hidden", level_enum::trace);
    ASSERT_FALSE(fileName.empty());
    const auto first = spdlog::default_logger();
    // An empty name here means that nothing new was set up, not that logging is off: the first
    // logger stays the default and goes on writing to its file.
    EXPECT_TRUE(vuz::logging::initLogging(L"hiddenFilter.log", "hidden", level_enum::trace).empty());
    EXPECT_EQ(spdlog::default_logger(), first);
    // The second call reports itself at debug level, below the level that is written at once, so
    // the file needs a flush before it is read.
    first->flush();
    const std::string text = testsupport::readBytes(vuz::toUtf8(fileName));
    EXPECT_NE(text.find("[hidden] [debug] [Logging.cpp:"), std::string::npos) << text;
    EXPECT_NE(text.find("Logger 'hidden' already registered"), std::string::npos) << text;
    EXPECT_EQ(fileNamesIn(logFolder(root.configHome())).size(), 1u);
}

TEST_F(Logging, TheDebuggerOutputKeepsToWarningsTheFileHasEveryLine)
{
    // The debugger output is a terminal or a host editor's standard error.
    const std::wstring fileName = vuz::logging::initLogging(L"hiddenFilter.log", "hidden", level_enum::trace);
    ASSERT_FALSE(fileName.empty());
    VUZ_TRACE("traced");
    VUZ_DEBUG("debugged");
    VUZ_INFO("informed");
    VUZ_WARN("warned");
    // A repeated call adds the "already registered" line, a debug message that belongs in the file
    // but not in the debugger output.
    vuz::logging::initLogging(L"hiddenFilter.log", "hidden", level_enum::trace);
    spdlog::default_logger()->flush();
    const std::string text = testsupport::readBytes(vuz::toUtf8(fileName));
    for (const char* line : {"registered in folder", "traced", "debugged", "informed", "warned", "already registered"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    const std::string shown = debuggerOutput();
    for (const char* line : {"registered in folder", "traced", "debugged", "informed", "already registered"})
        EXPECT_EQ(shown.find(line), std::string::npos) << line;
    EXPECT_NE(shown.find("[hidden] [warning] "), std::string::npos) << shown;
}

TEST_F(Logging, InitLoggingFallsBackToTheLocalFolderAndReportsTheFailedCreation)
{
    // A plain file in the place of the "Orv" folder makes every creation below it fail.
    testsupport::writeBytes(root.configHome() / "Orv", "a plain file");
    std::error_code expected;
    // Attempts the same creation with the standard library to get the system's error code, so the
    // expected number does not have to be written into the test.
    fs::create_directories(logFolder(root.configHome()), expected);
    ASSERT_TRUE(expected);

    const std::wstring fileName = vuz::logging::initLogging(L"hiddenFilter.log", "hidden", level_enum::trace);
    // The second candidate works, yet the code of the failed first attempt is kept and appears in
    // the registration message.
    EXPECT_EQ(fs::path(vuz::toUtf8(fileName)).parent_path(), logFolder(root.dataHome()));
    spdlog::default_logger()->flush();
    const std::string text = testsupport::readBytes(vuz::toUtf8(fileName));
    EXPECT_NE(text.find("registered in folder '" + (logFolder(root.dataHome()) / "hiddenFilter.log").string() +
                        "' with T level. Last failed create directory erc " + std::to_string(expected.value())),
              std::string::npos)
        << text;
}

TEST_F(Logging, InitLoggingWithoutAnyUsableFolderSetsUpNothing)
{
    // Blocks all four base folders in the same way, so that no candidate is left.
    for (const fs::path& base : {root.configHome(), root.dataHome(), root.machineRoot(), root.stateHome()})
        testsupport::writeBytes(base / "Orv", "a plain file");
    // Has to exist before initLogging runs: the call sets up no logger of its own, and its error
    // goes to the logger that was there before.
    testsupport::LogCapture log;
    EXPECT_TRUE(vuz::logging::initLogging(L"hiddenFilter.log", "hidden", level_enum::trace).empty());
    EXPECT_TRUE(log.contains(level_enum::err, "Cannot create any folder for logger 'hidden'"));
    EXPECT_EQ(spdlog::get("hidden"), nullptr);
}

TEST_F(Logging, InitLoggingWhenTheLogFolderIsAPlainFileReportsTheFailure)
{
    // Here the plain file stands in the place of the "logs" folder itself. The failure is reported
    // as that of creating the logger, not the folder, and unlike a blocked base folder it ends the
    // setup.
    testsupport::writeBytes(logFolder(root.configHome()), "a plain file");
    testsupport::LogCapture log;
    EXPECT_TRUE(vuz::logging::initLogging(L"hiddenFilter.log", "hidden", level_enum::trace).empty());
    EXPECT_TRUE(log.contains(level_enum::err, "Cannot create logger 'hidden': ")) << log.lines().size();
    EXPECT_EQ(spdlog::get("hidden"), nullptr);
    EXPECT_FALSE(fs::exists(logFolder(root.dataHome()))) << "no further candidate is tried";
}

} // namespace
