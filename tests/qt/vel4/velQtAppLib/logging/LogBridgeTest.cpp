/*
 * Checks how Qt messages and the engine's Orv::Log calls become spdlog records. The delivery tests
 * have the bridge create a logger on an in-memory ring buffer, register it, send messages through
 * QMessageLogger or Orv::Log and read back level and raw text. The message handler, the callback
 * and the spdlog registry are process-wide, so the fixture clears the registry before a test and
 * resets all three after it.
 */
#include "logging/Logging.h"

#include <QMessageLogger>
#include <gtest/gtest.h>
#include <orv/Logging.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <string>

using spdlog::level::level_enum;

namespace {

struct Record {
    level_enum level;
    std::string text;
};

// Registers the bridge's logger on a recording sink; the handler and the
// callback are removed again afterwards.
class LogBridge : public ::testing::Test {
protected:
    void SetUp() override { spdlog::drop_all(); }

    void TearDown() override
    {
        // The handler and the callback go first, so that no message arrives while the loggers are
        // being dropped.
        qInstallMessageHandler(nullptr);
        Orv::SetLoggingToUseCallback(nullptr);
        spdlog::drop_all();
        // drop_all takes the default logger too; a nameless one without sinks keeps spdlog's free
        // functions usable.
        spdlog::set_default_logger(std::make_shared<spdlog::logger>(""));
    }

    void registerOn(const std::shared_ptr<spdlog::logger>& logger)
    {
        // A new spdlog logger starts at info, which would hide the debug records.
        logger->set_level(level_enum::trace);
        spdlog::register_logger(logger);
    }

    std::vector<Record> records() const
    {
        std::vector<Record> result;
        // last_raw gives at most the newest 16 messages, without pattern formatting; a payload is
        // not null-terminated, hence the copy by range.
        for (const auto& msg : sink->last_raw())
            result.push_back({msg.level, std::string(msg.payload.begin(), msg.payload.end())});
        return result;
    }

    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
};

TEST_F(LogBridge, QtMessagesCarryTheShortFileLineAndFunction)
{
    registerOn(ui::logging::installQtMessageHandler(sink));

    QMessageLogger("C:/x/src/a/src/file.cpp", 12, "int __cdecl startApp(int,char *[])").warning("hello");
    QMessageLogger(nullptr, 0, nullptr).debug("text");
    QMessageLogger("/work/tree/src/qt/app/src/appMain.cpp", 7, "void ui::Foo::bar(int)").critical("bad %d", 3);
    QMessageLogger("file.cpp", 1, "f()").info("plain");

    const auto got = records();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].text, "<file.cpp:12><startApp> hello");
    EXPECT_EQ(got[0].level, level_enum::warn);
    EXPECT_EQ(got[1].text, "<:0><> text");
    EXPECT_EQ(got[1].level, level_enum::debug);
    EXPECT_EQ(got[2].text, "<appMain.cpp:7><ui::Foo::bar> bad 3");
    EXPECT_EQ(got[2].level, level_enum::err);
    EXPECT_EQ(got[3].text, "<file.cpp:1><f> plain");
    EXPECT_EQ(got[3].level, level_enum::info);
}

// The handler finds its logger through the spdlog registry when a message arrives, so creating one
// is not enough.
TEST_F(LogBridge, QtMessagesWithoutTheLoggerAreDropped)
{
    ui::logging::installQtMessageHandler(sink); // created, not registered
    QMessageLogger("a.cpp", 1, "f()").warning("lost");
    EXPECT_TRUE(records().empty());
}

// The name runs from the last blank before the first parenthesis up to that parenthesis. Where
// that leaves nothing, as in the lambda's "operator ()" or "(anonymous)", or where there is no
// parenthesis, the text is returned whole.
TEST_F(LogBridge, FunctionNameIsCutBeforeItsParameterList)
{
    const struct {
        const char* signature;
        const char* expected;
    } cases[] = {
        {"int __cdecl startApp(int,char *[])", "startApp"},
        {"void __cdecl ui::Foo::bar(int)", "ui::Foo::bar"},
        {"int startApp(int, char**)", "startApp"},
        {"auto __cdecl main::<lambda_1>::operator ()(void) const", "auto __cdecl main::<lambda_1>::operator ()(void) const"},
        {"(anonymous)", "(anonymous)"},
        {"no parameters", "no parameters"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::logging::trimFunctionName(QString::fromUtf8(c.signature)).toStdString(), c.expected)
            << c.signature;
}

TEST_F(LogBridge, EngineMessagesMapTheFrameworkLevels)
{
    registerOn(ui::logging::createEngineLogger(sink));

    for (int level = 0; level <= 5; ++level)
        Orv::Log("Cat", level, "level %d of %s", level, "engine");

    const auto got = records();
    ASSERT_EQ(got.size(), 4u) << "levels 0 and 5 are dropped";
    const level_enum expected[] = {level_enum::debug, level_enum::info, level_enum::warn, level_enum::err};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].level, expected[i]);
        EXPECT_EQ(got[i].text, "<Cat> level " + std::to_string(i + 1) + " of engine");
    }
}

// The limit applies to the message alone: of 3000 bytes 953 are lost, while exactly 2047 pass
// whole, and the six bytes of "<Cat> " come on top.
TEST_F(LogBridge, LongEngineMessagesAreCutTo2047Bytes)
{
    registerOn(ui::logging::createEngineLogger(sink));
    const std::string longText(3000, 'x');
    Orv::Log("Cat", 2, "%s", longText.c_str());
    const std::string exact(2047, 'y');
    Orv::Log("Cat", 2, "%s", exact.c_str());

    const auto got = records();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].text, "<Cat> " + std::string(2047, 'x'));
    EXPECT_EQ(got[1].text, "<Cat> " + exact);
}

// spdlog's own from_str takes "warn" and turns unknown names into off, which would silence a
// logger; this parser throws instead.
TEST_F(LogBridge, LevelNamesParseExactlyOrThrow)
{
    EXPECT_EQ(ui::logging::parseLogLevel("warning"), level_enum::warn);
    EXPECT_EQ(ui::logging::parseLogLevel("off"), level_enum::off);
    for (const char* name : {"warn", "Debug", "WARNING", ""}) {
        try {
            ui::logging::parseLogLevel(QString::fromUtf8(name));
            ADD_FAILURE() << name << " parsed";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Cannot parse loglevel name '") + name + "'");
        }
    }
}

} // namespace
