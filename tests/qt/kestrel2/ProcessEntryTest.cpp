// The palette process's own pieces: its port argument and the form of its
// log lines.
#include "ProcessEntry.h"

#include <testsupport/LogCapture.h>

#include <gtest/gtest.h>

namespace {

TEST(PaletteProcessEntry, FunctionNamesAreTheNameBeforeTheParenthesis)
{
    // The name runs from the last blank before the parenthesis up to the parenthesis. In "a (b)"
    // and "(anonymous)" nothing stands between the two, so the whole text comes back, as it does
    // without a parenthesis.
    const std::pair<const char*, const char*> cases[] = {
        {"int __cdecl main(int,char *[])", "main"},
        {"void KestrelApplication::stopServer()", "KestrelApplication::stopServer"},
        {"static std::filesystem::path KestrelApplication::parentProcessPath()", "KestrelApplication::parentProcessPath"},
        {"(anonymous)", "(anonymous)"},
        {"a (b)", "a (b)"},
        {"no parenthesis", "no parenthesis"},
        {"", ""},
    };
    for (const auto& [signature, name] : cases)
        EXPECT_EQ(palette::functionNameOf(signature).toStdString(), name) << signature;
}

TEST(PaletteProcessEntry, OnlyANumberFromOneTo65535IsAPort)
{
    // Leading blanks are skipped and reading stops at the first character that is no digit, so
    // "5123abc" gives 5123. 99999999999 does not fit a 32-bit int and must give no port, not a
    // wrapped number.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"5123", 5123}, {"5123abc", 5123}, {"  80", 80},      {"65535", 65535}, {"1", 1},
        {"0", {}},      {"65536", {}},     {"99999999999", {}}, {"abc", {}},    {"", {}},
        {"-5", {}},     {" ", {}},
    };
    for (const auto& [argument, port] : cases)
        EXPECT_EQ(palette::portOf(argument), port) << '"' << argument << '"';
}

TEST(PaletteProcessEntry, QtMessagesReachTheLoggerWithTheirPlace)
{
    testsupport::LogCapture log;
    QMessageLogContext context("/build/x/src/qt/kestrel2/logic/src/KestrelApplication.cpp", 42,
                               "int KestrelApplication::start(int)", "default");
    // The handler is called directly, without being installed. Of the path only the file name is
    // logged, and the signature is cut to KestrelApplication::start.
    palette::qtMessageHandler(QtWarningMsg, context, QStringLiteral("something"));
    palette::qtMessageHandler(QtCriticalMsg, context, QStringLiteral("broken"));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "<KestrelApplication.cpp:42><KestrelApplication::start> something"));
    EXPECT_TRUE(log.contains(spdlog::level::err, "<KestrelApplication.cpp:42><KestrelApplication::start> broken"));
}

} // namespace
