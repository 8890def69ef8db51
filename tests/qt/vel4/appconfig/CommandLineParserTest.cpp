/*
 * Checks how ui::CommandLineParser turns an argument list into typed accessors. Most tests build
 * the parser in-process through parse() and read the accessors, where a bad value shows up only as
 * a fallback result. Full processing ends the process on bad arguments, so that test starts a
 * separate executable through runProbe() and judges its exit code and error output.
 */
#include <common/CommandLineOptions.h>
#include <common/CommandLineParser.h>

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The list is taken by value, so prepending changes only this copy. Entry 0 is the place of the
// program name, as in argv; without the prepend the first real argument would sit there.
ui::CommandLineParser parse(QStringList arguments)
{
    arguments.prepend(QStringLiteral("hdrlumo"));
    return ui::CommandLineParser(arguments);
}

TEST(CommandLineParser, HostPortInShortAndLongForm)
{
    for (const QStringList& arguments : {QStringList{"-h", "50051"}, QStringList{"--host=50051"},
                                         QStringList{"--host", "50051"}}) {
        const auto parser = parse(arguments);
        EXPECT_EQ(parser.host(), "50051");
        EXPECT_EQ(parser.hostRpcAddress(), "[::1]:50051");
    }
    // Without a port the address keeps its prefix and colon, so a caller can't take a non-empty
    // address as proof that a port was given.
    EXPECT_EQ(parse({}).hostRpcAddress(), "[::1]:");
}

TEST(CommandLineParser, HostThatIsNoPortStaysOutOfTheAddress)
{
    // 0 and 65536 lie just outside the accepted range, whose ends 1 and 65535 are checked below.
    // host() still returns the raw text; only the address drops it.
    for (const char* host : {"0", "65536", "-1", "1234x", "[::2]:80", "localhost"}) {
        const auto parser = parse({"--host", host});
        EXPECT_EQ(parser.host(), host);
        EXPECT_EQ(parser.hostRpcAddress(), "[::1]:") << host;
    }
    EXPECT_EQ(parse({"-h", "1"}).hostRpcAddress(), "[::1]:1");
    EXPECT_EQ(parse({"-h", "65535"}).hostRpcAddress(), "[::1]:65535");
}

TEST(CommandLineParser, ShowUi)
{
    // The value counts as a number, not as a word: "2" is non-zero and gives true, "yes" is no
    // number and gives false. A missing option means true.
    const std::vector<std::pair<QStringList, bool>> cases{
        {{}, true}, {{"--showUI", "0"}, false}, {{"--showUI", "1"}, true},
        {{"--showUI", "2"}, true}, {{"--showUI", "yes"}, false}, {{"--showUI=0"}, false},
    };
    for (const auto& [arguments, expected] : cases)
        EXPECT_EQ(parse(arguments).showUI(), expected) << arguments.join(' ').toStdString();
}

TEST(CommandLineParser, HostType)
{
    EXPECT_EQ(parse({"--hostType", "2", "--hostName", "Lightroom"}).hostType(), 2);
    EXPECT_EQ(parse({"--hostName", "Lightroom"}).hostName(), "Lightroom");
    // -1 stands for both an unreadable and a missing type, so hostType() alone can't tell them
    // apart.
    EXPECT_EQ(parse({"--hostType", "two"}).hostType(), -1);
    EXPECT_EQ(parse({}).hostType(), -1);
}

TEST(CommandLineParser, ValuesSwitchesAndPositionalArguments)
{
    // Positional files stand before, between and after options to show that each option takes just
    // its own value. -o and --open are one option, so "last.jpg" replaces "b.jpg".
    const auto parser = parse({"a.tif", "-t", "-o", "b.jpg", "--paste", "--input", "in.tif", "--params", "p.txt",
                               "--output", "out.tif", "--host-lightroom", "run.cfg", "--override_color_profile",
                               "d.icc", "--aboutMode", "--splashScreen", "--resourceRootDir", "/r", "c.tif",
                               "--open", "last.jpg"});
    EXPECT_TRUE(parser.isTest());
    EXPECT_EQ(parser.open(), "last.jpg"); // the last of repeated values
    EXPECT_TRUE(parser.isPaste());
    EXPECT_EQ(parser.input(), "in.tif");
    EXPECT_EQ(parser.params(), "p.txt");
    EXPECT_EQ(parser.output(), "out.tif");
    EXPECT_EQ(parser.hostLightroom(), "run.cfg");
    EXPECT_EQ(parser.overrideColorProfile(), "d.icc");
    EXPECT_TRUE(parser.isAboutMode());
    EXPECT_TRUE(parser.isSplashScreen());
    EXPECT_EQ(parser.positionalArguments(), (QStringList{"a.tif", "c.tif"}));

    const auto empty = parse({});
    EXPECT_FALSE(empty.isTest() || empty.isPaste() || empty.isAboutMode() || empty.isSplashScreen());
    EXPECT_TRUE(empty.open().isEmpty());
    EXPECT_TRUE(empty.positionalArguments().isEmpty());
}

TEST(CommandLineParser, TestSwitchTakesNoValue)
{
    // If -t took a value, it would swallow image.tif and leave the positional list empty.
    const auto parser = parse({"-t", "image.tif"});
    EXPECT_TRUE(parser.isTest());
    EXPECT_EQ(parser.positionalArguments(), QStringList{"image.tif"});
}

TEST(CommandLineParser, Profiling)
{
    EXPECT_FALSE(parse({}).isProfilingEnabled());
    EXPECT_TRUE(parse({"--enableProfiler"}).isProfilingEnabled());
    EXPECT_TRUE(parse({"--writeProfInfo", "prof.txt"}).isProfilingEnabled());
    EXPECT_EQ(parse({"--writeProfInfo", "prof.txt"}).writeProfInfo(), "prof.txt");
    // An option given with an empty value doesn't switch profiling on: the content decides, not
    // the presence.
    EXPECT_FALSE(parse({"--writeProfInfo="}).isProfilingEnabled());
}

TEST(CommandLineParser, ArgcArgvConstructorKeepsUtf8)
{
    // argv needs pointers to writable char, hence arrays instead of string literals. The bytes c3
    // a4 are the UTF-8 form of one letter, which must arrive as one QChar.
    char program[] = "hdrlumo";
    char option[] = "--open=/tmp/b\xc3\xa4r.tif";
    char* argv[] = {program, option};
    const ui::CommandLineParser parser(2, argv);
    EXPECT_EQ(parser.open(), QString::fromUtf8("/tmp/b\xc3\xa4r.tif"));
}

TEST(CommandLineParser, ArgumentFormatBuildsOptions)
{
    // arg() fills the lowest-numbered placeholder left, so the option name has to come before the
    // value.
    EXPECT_EQ(ui::cmdline::kArgumentFormat.arg(ui::cmdline::kHost).arg(4242), "--host=4242");
    EXPECT_EQ(ui::CommandLineParser::kSplashScreen, "splashScreen");
}

// Returns the exit code of the probe, or -1 if it crashed, which keeps a crash apart from the
// refusal code 1. Callers that don't care about the error output leave errorText null.
int runProbe(const QStringList& arguments, QString* errorText = nullptr)
{
    QProcess probe;
    probe.start(QStringLiteral(CMDLINE_PROBE), arguments);
    EXPECT_TRUE(probe.waitForFinished(30000));
    if (errorText)
        *errorText = QString::fromLocal8Bit(probe.readAllStandardError());
    return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
}

TEST(CommandLineParser, ProcessEndsTheProcessOnBadArguments)
{
    EXPECT_EQ(runProbe({"-h", "50051", "--showUI", "1", "a.tif"}), 0);
    // 4194304 is far above 65535 yet passes together with --splashScreen, while 70000 without that
    // switch is refused below.
    EXPECT_EQ(runProbe({"--splashScreen", "--host=4194304"}), 0); // a parent's process id

    QString error;
    EXPECT_EQ(runProbe({"--unknown"}, &error), 1);
    EXPECT_TRUE(error.contains("unknown")) << error.toStdString();
    EXPECT_EQ(runProbe({"--showui", "1"}), 1); // names are case-sensitive
    EXPECT_EQ(runProbe({"--open"}), 1);        // value missing
    EXPECT_EQ(runProbe({"-h", "70000"}, &error), 1);
    EXPECT_TRUE(error.contains("70000")) << error.toStdString();
}

} // namespace
