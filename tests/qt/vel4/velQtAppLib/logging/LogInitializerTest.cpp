/*
 * Checks the whole logging set-up: createFileLogger reads levels from the settings and makes the
 * loggers app, qt and Orv, which share one log file and the debugger output. The fixture records
 * the debugger output through a hook; a typical test calls create, logs through the three sources
 * and looks for the lines in the file and in that record. Logging state is process-wide, so the
 * initializer has to be released and the handlers removed before another set-up, which reset does.
 */
#include "logging/LogInitializer.h"
#include "logging/Logging.h"
#include "testsupport/TestRoot.h"

#include <QMessageLogger>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <orv/Logging.h>
#include <os/Desktop.h>
#include <spdlog/spdlog.h>
#include <vuz/Log.h>
#include <vuz/Utf8.h>

namespace fs = std::filesystem;

namespace {

std::wstring w(const fs::path& p)
{
    return vuz::fromUtf8(p.string());
}

// A fresh test root, a settings file of its own and a record of the debugger
// output; spdlog, the Qt handler and the framework callback are reset after.
class LogInitializerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        spdlog::drop_all();
        // The hook captures this, so TearDown has to replace it before the fixture is gone; the
        // lock covers messages logged from other threads.
        os::setDebuggerOutputHook([this](std::string_view text) {
            std::lock_guard lock(m_mutex);
            m_debugger.append(text);
        });
    }

    void TearDown() override
    {
        // Releasing the initializer logs a last line, which still goes through the hook, so the
        // hook is removed after.
        reset();
        os::setDebuggerOutputHook({});
    }

    // Back to no logging at all, with a new log folder and empty records.
    void reset()
    {
        initializer.reset();
        qInstallMessageHandler(nullptr);
        Orv::SetLoggingToUseCallback(nullptr);
        spdlog::shutdown();
        spdlog::set_default_logger(std::make_shared<spdlog::logger>(""));
        settings.clear();
        // A new folder per run, logs1, logs2 and so on, keeps lines of an earlier case out of the
        // next file.
        logFile = root.path() / ("logs" + std::to_string(++m_run)) / "velapp.log";
        // Cleared last, since the shutdown above can write to this record too.
        std::lock_guard lock(m_mutex);
        m_debugger.clear();
    }

    // Levels are read when the loggers are created, so the values go into the settings first.
    void create(const std::map<QString, QString>& values = {})
    {
        for (const auto& [key, value] : values)
            settings.setValue(key, value);
        initializer = ui::logging::createFileLogger(w(logFile), settings);
    }

    std::string debuggerOutput()
    {
        std::lock_guard lock(m_mutex);
        return m_debugger;
    }

    std::string fileText()
    {
        // File sinks buffer, so the registered loggers are flushed before the file is read.
        spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& logger) { logger->flush(); });
        // The real name is not velapp.log but has a part inserted after "velapp.", so it is asked
        // of the initializer, which must still exist.
        return testsupport::readBytes(vuz::toUtf8(initializer->getLogFileName()));
    }

    // One message of each source at debug, and the framework's info.
    static void logOneOfEach()
    {
        VUZ_DEBUG("app-debug");
        QMessageLogger("/w/src/ui/src/view.cpp", 3, "void f()").debug("qt-debug");
        Orv::Log("Img", 1, "orv-%s", "debug");
        Orv::Log("Img", 2, "orv-%s", "info");
    }

    testsupport::TestRoot root;
    QSettings settings{QString::fromStdString((root.path() / "user.ini").string()), QSettings::IniFormat};
    fs::path logFile = root.path() / "logs/velapp.log";
    std::shared_ptr<ui::logging::LogInitializer> initializer;

private:
    std::mutex m_mutex;
    std::string m_debugger;
    int m_run = 0;
};

TEST_F(LogInitializerTest, AllThreeLoggersWriteIntoOneFileAndTheDebuggerOutput)
{
    create();
    ASSERT_TRUE(initializer);
    EXPECT_EQ(ui::logging::LogInitializer::instance(), initializer);
    const fs::path fileName(vuz::toUtf8(initializer->getLogFileName()));
    EXPECT_EQ(fileName.parent_path(), logFile.parent_path());
    EXPECT_TRUE(fileName.filename().string().starts_with("velapp.20"));
    EXPECT_EQ(spdlog::default_logger()->name(), "app");

    VUZ_ERROR("from the utilities {}", 1);
    QMessageLogger("/w/src/ui/src/view.cpp", 3, "void ui::View::show()").warning("from qt");
    Orv::Log("Img", 3, "from the %s", "framework");

    const std::string text = fileText();
    for (const std::string& expected :
         {std::string("[app] [error] [LogInitializerTest.cpp:"), std::string("from the utilities 1\n"),
          std::string("[qt] [warning] <view.cpp:3><ui::View::show> from qt\n"),
          std::string("[Orv] [warning] <Img> from the framework\n")}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        EXPECT_NE(debuggerOutput().find(expected), std::string::npos) << expected;
    }
}

// Without settings app and qt write from debug up and Orv from info up, which is why orv-debug is
// missing in the first case. "Debug" with a capital does not parse, so app stays at info and
// app-debug is missing.
TEST_F(LogInitializerTest, LevelsComeFromTheSettingsOfEachLogger)
{
    const struct {
        std::map<QString, QString> settings;
        std::map<std::string, bool> written;
    } cases[] = {
        {{}, {{"app-debug", true}, {"qt-debug", true}, {"orv-debug", false}, {"orv-info", true}}},
        {{{"qt_loglevel", "off"}}, {{"app-debug", true}, {"qt-debug", false}, {"orv-info", true}}},
        {{{"Orv_loglevel", "debug"}, {"app_loglevel", "warning"}},
         {{"app-debug", false}, {"qt-debug", true}, {"orv-debug", true}}},
        {{{"app_loglevel", "Debug"}}, {{"app-debug", false}, {"qt-debug", true}}},
    };
    for (const auto& c : cases) {
        reset();
        create(c.settings);
        logOneOfEach();
        const std::string text = fileText();
        const std::string debugger = debuggerOutput();
        for (const auto& [message, written] : c.written) {
            EXPECT_EQ(text.find(message) != std::string::npos, written) << message << "\n" << text;
            // Beside a file the debugger output (the terminal) keeps to warnings.
            EXPECT_EQ(debugger.find(message), std::string::npos) << message;
        }
    }
}

// The terminal of a run shows what needs the user's attention; the file
// keeps every line.
TEST_F(LogInitializerTest, BesideAFileTheDebuggerOutputKeepsToWarnings)
{
    create();
    logOneOfEach();
    QMessageLogger("/w/src/ui/src/view.cpp", 4, "void g()").warning("qt-warning");
    Orv::Log("Img", 4, "orv-%s", "error");
    VUZ_CRITICAL("app-critical");
    const std::string text = fileText();
    for (const char* message : {"app-debug", "qt-debug", "orv-info", "qt-warning", "orv-error", "app-critical"})
        EXPECT_NE(text.find(message), std::string::npos) << message << "\n" << text;
    const std::string debugger = debuggerOutput();
    for (const char* message : {"app-debug", "qt-debug", "orv-info"})
        EXPECT_EQ(debugger.find(message), std::string::npos) << message << "\n" << debugger;
    for (const char* message : {"qt-warning", "orv-error", "app-critical"})
        EXPECT_NE(debugger.find(message), std::string::npos) << message << "\n" << debugger;
}

TEST_F(LogInitializerTest, AnUnknownLevelNameIsReportedAndTheLoggerStaysAtInfo)
{
    create({{"app_loglevel", "Debug"}});
    EXPECT_EQ(spdlog::get("app")->level(), spdlog::level::info);
    EXPECT_EQ(spdlog::get("qt")->level(), spdlog::level::debug);
    EXPECT_NE(fileText().find("[app] [error] Cannot set log level for logger 'app' from settings: "
                              "Cannot parse loglevel name 'Debug'\n"),
              std::string::npos)
        << fileText();
}

TEST_F(LogInitializerTest, WithoutAFileEveryLoggerStillWritesToTheDebuggerOutput)
{
    // A plain file where the log folder should be makes the folder impossible to create, so no log
    // file can be opened.
    testsupport::writeBytes(logFile.parent_path(), "a plain file");
    create();
    EXPECT_TRUE(initializer->getLogFileName().empty());
    logOneOfEach();
    // With no file to keep them, debug and info lines reach the debugger output; the limit at
    // warnings applies beside a file.
    for (const char* message : {"[app] [debug] [LogInitializerTest.cpp:", "[qt] [debug] <view.cpp:3><f> qt-debug",
                                "[Orv] [info] <Img> orv-info"})
        EXPECT_NE(debuggerOutput().find(message), std::string::npos) << message << "\n" << debuggerOutput();
}

TEST_F(LogInitializerTest, DestructionShutsLoggingDownAndLaterMessagesAreDropped)
{
    create();
    // Taken now, as fileText needs the initializer that is released next.
    const std::string fileName = vuz::toUtf8(initializer->getLogFileName());
    initializer.reset();
    // instance does not keep the object alive: dropping the fixture's pointer is enough to destroy
    // it.
    EXPECT_FALSE(ui::logging::LogInitializer::instance());
    EXPECT_EQ(spdlog::get("app"), nullptr);
    const std::string text = testsupport::readBytes(fileName);
    EXPECT_NE(text.find("[app] [warning] [LogInitializer.cpp:"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("About to be destoryed\n")) << text;

    // The loggers are gone from the registry, so a late message is dropped and neither output
    // grows.
    const std::string before = debuggerOutput();
    QMessageLogger("a.cpp", 1, "f()").warning("late");
    Orv::Log("Img", 4, "late");
    EXPECT_EQ(debuggerOutput(), before);
    EXPECT_EQ(testsupport::readBytes(fileName), text);
}

TEST_F(LogInitializerTest, LogFilePathIsInTheFirstUsableLogFolder)
{
    const fs::path expected = root.configHome() / "Orv/Vel Zuradezudi 7/logs/velapp.log";
    EXPECT_EQ(ui::logging::getLogFilePath("velapp"), w(expected));
    EXPECT_TRUE(fs::is_directory(expected.parent_path()));

    // The first call created Orv as a folder; it has to go before a plain file of that name can
    // take its place. With the config, data and machine folders blocked this way, the path falls
    // back to the current directory.
    fs::remove_all(root.configHome() / "Orv");
    for (const fs::path& base : {root.configHome(), root.dataHome(), root.machineRoot()})
        testsupport::writeBytes(base / "Orv", "a plain file");
    EXPECT_EQ(ui::logging::getLogFilePath("velapp"), L"./velapp.log");
}

} // namespace
