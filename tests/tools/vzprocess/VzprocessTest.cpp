// The headless program end to end: a generated photo, a corrections file,
// the three result formats, and reopening the non-destructive TIFF.

#include "orv/Image.h"
#include "orv/Metadata.h"
#include "orv/Value.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/OrvRef.h"
#include "testsupport/RunProgram.h"
#include "testsupport/StoredBlockDamages.h"
#include "testsupport/TestRoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <orvengine/LegacyConverters.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using testsupport::namesIn;
using testsupport::RunResult;

RunResult run(const std::string& program, const std::vector<std::string>& args, const fs::path& folder)
{
    return testsupport::runProgram(program, args, folder);
}

using ImageRef = testsupport::OrvRef<Orv::Image>;

// The failed expectation does not stop the test, and the returned reference may be empty, so
// callers assert on it before they dereference it.
ImageRef load(const fs::path& path)
{
    Orv::ImageStatus status;
    ImageRef image(Orv::LoadFullImage(path.string(), Orv::Dictionary(), status, nullptr));
    EXPECT_TRUE(image) << path << ": " << status.message;
    return image;
}

bool samePixels(const Orv::Image& a, const Orv::Image& b)
{
    const Orv::PixelData& p = a.GetPixelData();
    const Orv::PixelData& q = b.GetPixelData();
    // Size, sample type and layout must agree first: the loop below uses the height and row length
    // of one image for both.
    if (p.Size() != q.Size() || p.GetSampleType() != q.GetSampleType() || p.GetSampleLayout() != q.GetSampleLayout())
        return false;
    // Rows are compared one by one over their pixel bytes only, so the two images may keep their
    // rows at different distances in memory.
    const auto rowBytes = static_cast<std::size_t>(p.Width() * p.BytesPerPixel());
    for (int y = 0; y < p.Height(); ++y)
        if (std::memcmp(p.Row<std::uint8_t>(y), q.Row<std::uint8_t>(y), rowBytes) != 0)
            return false;
    return true;
}

// Gives an empty string both when the tag is absent and when it holds something other than text.
// Json::parse throws on an empty string, so a test that parses the block fails if nothing was
// stored.
std::string storedBlock(const Orv::Image& image)
{
    const auto item = image.GetMetadata()->GetTagItem(Orv::Metadata::kTagNonDestructiveData);
    return item && std::holds_alternative<std::string>(*item) ? std::get<std::string>(*item) : std::string();
}

// Serves both as the input file of the fixture and as the expected value after a round trip
// through a TIFF.
const Json kCorrections = {{"TamberParams", {{"TamberContrast", 40}, {"TamberSaturation", 30}, {"TamberWarmth", 25}}}};

// Every test gets its own root folder with a freshly generated 240x160 JPEG and a corrections file
// in it. Tests write their own inputs and results beside these, and compare folder listings taken
// before and after a run where leftovers matter.
class Vzprocess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The photo comes from the sample generator, so no image has to be kept with the tests. A
        // failed assertion here also keeps the test body from running.
        const RunResult samples = run(VZSAMPLES_PATH, {"--out", folder.string(), "--size", "240x160", "--format",
                                                       "jpeg", "--depth", "8"}, folder);
        ASSERT_EQ(samples.exitCode, 0) << samples.err;
        photo = folder / "sample-240x160-8bit.jpg";
        ASSERT_TRUE(fs::exists(photo));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // any program reads it. The tests below write their small files in the same way.
        std::ofstream(corrections) << kCorrections.dump();
    }
    RunResult vzprocess(const std::vector<std::string>& args) { return run(VZPROCESS_PATH, args, folder); }
    std::string at(const std::string& name) const { return (folder / name).string(); }

    // Must stay the first member: folder and corrections are initialized from it, and members are
    // initialized in the order of their declaration.
    testsupport::TestRoot root;
    fs::path folder = root.path();
    fs::path photo;
    fs::path corrections = root.path() / "corrections.json";
};

TEST_F(Vzprocess, WritesTheThreeFormatsAndReopensTheNonDestructiveTiff)
{
    // The same photo and corrections go through all three runs; only the output name and the extra
    // flag differ, so the results can be compared with each other.
    for (const auto& [name, extra] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"out.jpg", {}}, {"out.tif", {}}, {"out-nd.tif", {"--nondestructive"}}}) {
        std::vector<std::string> args{"--input", photo.string(), "--corrections", corrections.string(), "--output",
                                      at(name)};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult result = vzprocess(args);
        ASSERT_EQ(result.exitCode, 0) << name << ": " << result.err;
    }
    const ImageRef source = load(photo);
    const ImageRef jpeg = load(at("out.jpg"));
    const ImageRef tiff = load(at("out.tif"));
    const ImageRef nonDestructive = load(at("out-nd.tif")); // its result page
    ASSERT_TRUE(source && jpeg && tiff && nonDestructive);
    EXPECT_EQ(jpeg->Size(), source->Size());
    EXPECT_EQ(tiff->Size(), source->Size());
    EXPECT_FALSE(samePixels(*tiff, *source)); // the corrections were applied
    // The flag changes what else the file holds, not the rendered pixels.
    EXPECT_TRUE(samePixels(*nonDestructive, *tiff));
    // Only the TIFF files carry the corrections.
    EXPECT_TRUE(storedBlock(*jpeg).empty());
    EXPECT_NE(storedBlock(*tiff).find("TamberContrast"), std::string::npos);

    // Reopening restores the corrections...
    const RunResult reopened = vzprocess({"--input", at("out-nd.tif"), "--print-corrections"});
    ASSERT_EQ(reopened.exitCode, 0) << reopened.err;
    // Standard output must hold nothing but the JSON, or the parse throws and the test fails.
    const Json restored = Json::parse(reopened.out);
    EXPECT_EQ(restored.at("TamberParams"), kCorrections.at("TamberParams"));
    // ...and the source image: rendered again with the restored corrections
    // it gives the same result.
    const RunResult again = vzprocess({"--input", at("out-nd.tif"), "--output", at("again.tif")});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const ImageRef rendered = load(at("again.tif"));
    ASSERT_TRUE(rendered);
    EXPECT_TRUE(samePixels(*rendered, *tiff));
}

TEST_F(Vzprocess, OnlyTheApplicationThatWroteTheFileRestoresItsCorrections)
{
    // These keys belong to another application than the fixture's corrections, which is why the
    // run names it with --app.
    const Json sharpening = {{"OutputSharpeningStrength", 120}, {"OutputRazodivazFocus", 20}};
    std::ofstream(at("sharpening.json")) << sharpening.dump();
    const RunResult written = vzprocess({"--app", "sharpenout", "--input", photo.string(), "--corrections",
                                         at("sharpening.json"), "--output", at("sharp.tif"), "--nondestructive"});
    ASSERT_EQ(written.exitCode, 0) << written.err;

    // Without --app the file names the application that wrote it.
    for (const std::vector<std::string>& app : {std::vector<std::string>{"--app", "sharpenout"},
                                               std::vector<std::string>{}}) {
        SCOPED_TRACE(app.empty() ? "no --app" : "--app sharpenout");
        std::vector<std::string> args = app;
        args.insert(args.end(), {"--input", at("sharp.tif"), "--print-corrections"});
        const RunResult own = vzprocess(args);
        ASSERT_EQ(own.exitCode, 0) << own.err;
        const Json restored = Json::parse(own.out);
        // A missing key yields null here, which fails the comparison with a readable message; at()
        // would throw instead.
        EXPECT_EQ(restored.value("OutputSharpeningStrength", Json()), 120) << own.out;
        EXPECT_EQ(restored.value("OutputRazodivazFocus", Json()), 20) << own.out;
    }
    // Another application restores nothing, and says which one would.
    const RunResult other = vzprocess({"--app", "tamberapp", "--input", at("sharp.tif"), "--print-corrections"});
    // Finding another application's corrections is no failure: the exit code is 0, standard output
    // is an empty object, and the hint goes to standard error, where it cannot disturb the JSON.
    ASSERT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(Json::parse(other.out), Json::object());
    EXPECT_NE(other.err.find("--app sharpenout"), std::string::npos) << other.err;

    // Rendered again without --app, by the application that wrote it: the same pixels.
    const RunResult again = vzprocess({"--input", at("sharp.tif"), "--output", at("sharp-again.tif")});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const ImageRef first = load(at("sharp.tif"));
    const ImageRef second = load(at("sharp-again.tif"));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(samePixels(*first, *second));
}

// The program's argument vector for a spawn: its path, then the arguments,
// which must outlive it.
std::vector<char*> vzprocessArgv(std::vector<std::string>& args)
{
    // Static because the returned vector points into its characters after the function has
    // returned. Spawn and exec take pointers to non-const char, hence a string and not the
    // literal.
    static std::string program = VZPROCESS_PATH;
    std::vector<char*> argv{program.data()};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // Spawn and exec find the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    return argv;
}

// The names that appear in a folder (created there or moved into it), as
// the kernel reports them, and the end of one process.
class FolderWatch {
public:
    // The process descriptor becomes readable when the process ends, even before it is reaped, so
    // one poll can wait for new names and for the end together. The process must not have been
    // reaped yet, or its id may no longer name it.
    FolderWatch(const fs::path& folder, pid_t process)
        : m_inotify(::inotify_init1(IN_CLOEXEC)), m_process(static_cast<int>(::syscall(SYS_pidfd_open, process, 0)))
    {
        EXPECT_GE(m_inotify, 0);
        EXPECT_GE(m_process, 0);
        // IN_CREATE reports a name made in the folder and IN_MOVED_TO one renamed into it.
        // Replacing a file by a rename therefore shows as a move, and writing into an existing
        // file shows as neither.
        EXPECT_GE(::inotify_add_watch(m_inotify, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    }
    ~FolderWatch()
    {
        ::close(m_inotify);
        ::close(m_process);
    }
    // The destructor closes both descriptors; a copy would close them a second time.
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // The next name that appears, with whether it was moved there; none
    // once the process has ended and every name it made is reported.
    std::optional<std::pair<std::string, bool>> next()
    {
        // One read can bring several events, so they are queued and handed out one per call. The
        // kernel is asked again only when the queue is empty.
        while (m_pending.empty()) {
            // The result fields start at zero, so a poll interrupted by a signal matches neither
            // branch below and the loop simply waits again.
            pollfd waits[] = {{m_inotify, POLLIN, 0}, {m_process, POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0 && errno != EINTR)
                return std::nullopt;
            // Names are looked at before the end of the process. When both are ready, the names
            // are read first, and the end is acted on only in a round that finds no more of them.
            if (waits[0].revents & POLLIN) {
                // Events are read in place through a cast pointer, so the buffer needs their
                // alignment.
                alignas(inotify_event) char buffer[64 * 1024];
                const ssize_t got = ::read(m_inotify, buffer, sizeof buffer);
                // A failed read returns -1, and then the loop body does not run.
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    // Events without a name, such as the one for an overflowed queue, carry a
                    // length of 0 and are skipped.
                    if (event->len > 0)
                        m_pending.emplace_back(event->name, (event->mask & IN_MOVED_TO) != 0);
                    // Events vary in size: len counts the name with its terminator and padding, so
                    // header plus len leads to the next one.
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            } else if (waits[1].revents & POLLIN) {
                return std::nullopt;
            }
        }
        auto name = m_pending.front();
        // Taken from the front, so names come out in the order in which the kernel reported them.
        m_pending.erase(m_pending.begin());
        return name;
    }

private:
    int m_inotify;
    int m_process;
    // Names already read from the kernel but not yet returned, each with true if it was moved in.
    std::vector<std::pair<std::string, bool>> m_pending;
};

// A name of the suite's hidden temporary files: ".<name>~<process id>-XXXXXX.vzpart".
bool isHiddenTemporary(const std::string& name)
{
    // For example ".result.tif~4711-a1B2c3.vzpart" matches, while "result.tif" fails at the first
    // test. All three marks are needed, so a plain hidden file does not count as a temporary.
    return name.starts_with(".") && name.ends_with(".vzpart") && name.find('~') != std::string::npos;
}

// Killed while it writes its result, the program leaves the old result whole
// and no photograph under a name that was not asked for; what it left goes
// with the next result written into the folder. It is killed while it writes
// the new file, and again when a whole photograph first lies in the folder
// under another name (to be moved over the result next); a write that never
// shows one runs to its end.
TEST_F(Vzprocess, AKilledWriteLeavesOnlyThePhotographsAskedFor)
{
    // A folder of its own keeps the fixture's photo and corrections out of the listings compared
    // below.
    const fs::path output = root.path() / "output";
    fs::create_directories(output);
    // Large and uncompressed, so that the write lasts. The result of a small photo could be
    // finished before the signal arrives.
    const RunResult big = run(VZSAMPLES_PATH, {"--out", output.string(), "--size", "3000x2000", "--format", "tiff",
                                               "--depth", "16", "--tiff-compression", "none"}, output);
    ASSERT_EQ(big.exitCode, 0) << big.err;
    const fs::path input = output / "sample-3000x2000-16bit.tif";
    const fs::path result = output / "result.tif";
    const struct {
        // Only labels the failures of this case.
        const char* moment;
        // Asked for each reported name until it first returns true; that is the moment of the
        // kill. The lambdas capture nothing, so they convert to plain function pointers.
        bool (*killsAt)(const std::string& name, bool moved);
        // True where the moment has to occur in any write, false where a program that never shows
        // a whole photograph under another name is just as right.
        bool mustKill;
    } cases[] = {
        {"while the new file is written", [](const std::string&, bool moved) { return !moved; }, true},
        {"when a whole photograph lies under another name",
         [](const std::string& name, bool moved) { return moved && name != "result.tif"; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        // Written anew for each case, because a run that is not killed replaces it with a real
        // photograph.
        testsupport::writeBytes(result, "old result");
        // Taken after the old result is in place, so the list holds the input and result.tif.
        const std::set<std::string> before = namesIn(output);
        std::vector<std::string> args{"--input", input.string(), "--output", result.string()};
        std::vector<char*> argv = vzprocessArgv(args);
        pid_t pid = 0;
        // The spawn returns while the program runs, which lets the test watch the folder during
        // the write. A helper that waits for the exit would come too late.
        ASSERT_EQ(::posix_spawn(&pid, VZPROCESS_PATH, nullptr, nullptr, argv.data(), environ), 0);
        std::vector<std::string> visible;
        bool killed = false;
        {
            FolderWatch watch(output, pid);
            // The loop goes on after the kill until the process has ended, so names it made just
            // before its end are checked as well.
            while (const auto name = watch.next()) {
                // Allowed are the asked-for name and the hidden temporaries. Anything else would
                // show up in the folder as a photograph that nobody asked for.
                if (!isHiddenTemporary(name->first) && name->first != "result.tif")
                    visible.push_back(name->first);
                // The child is reaped only by waitpid below, so its id cannot have passed to
                // another process by now.
                if (!killed && c.killsAt(name->first, name->second)) {
                    ::kill(pid, SIGKILL);
                    killed = true;
                }
            }
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Works in both directions: a kill must be what ended the program, and without a kill it
        // must not have died of a signal of its own.
        EXPECT_EQ(killed, WIFSIGNALED(status));
        EXPECT_EQ(visible, std::vector<std::string>()) << "photographs under names that were not asked for";
        if (c.mustKill) {
            ASSERT_TRUE(killed) << "the write made no file";
            // The first kill comes as soon as a new name is created, so the file at the output
            // must still hold its old bytes.
            EXPECT_EQ(testsupport::readBytes(result), "old result");
        }
        // The awaited moment never came, so the write ran to its end and the result must be a
        // readable photograph.
        if (!killed) {
            EXPECT_TRUE(load(result));
        }

        // A later run with a different output must clear what the killed one left. The listing
        // then equals the earlier one plus next.jpg, with no temporary in it.
        const RunResult next = vzprocess({"--input", photo.string(), "--output", (output / "next.jpg").string()});
        ASSERT_EQ(next.exitCode, 0) << next.err;
        std::set<std::string> expected = before;
        expected.insert("next.jpg");
        EXPECT_EQ(namesIn(output), expected);
        // Removed so that the next case starts from the same folder content.
        fs::remove(output / "next.jpg");
    }
}

// Only a regular file at the output is replaced by the result: a FIFO, a
// link (and the file it names), a folder there stay as they are, and the
// refusal says what the output is.
TEST_F(Vzprocess, AnOutputThatIsNoRegularFileIsRefusedAndKept)
{
    testsupport::NamedPipe pipe(folder / "pipe.jpg");
    fs::create_directories(folder / "elsewhere");
    testsupport::writeBytes(folder / "elsewhere" / "precious.tif", "precious");
    fs::create_symlink(folder / "elsewhere" / "precious.tif", folder / "link.tif");
    // The target does not exist, so a check that follows links would take this name for free and
    // create absent.tif through it.
    fs::create_symlink(folder / "elsewhere" / "absent.tif", folder / "dangling.tif");
    fs::create_directories(folder / "folder.tif");
    const struct {
        std::string output;
        std::string what;
    } cases[] = {
        {pipe.path().string(), "a FIFO"},
        {at("link.tif"), "a link"},
        {at("dangling.tif"), "a link"},
        {at("folder.tif"), "a folder"},
    };
    const std::set<std::string> before = namesIn(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        RunResult result;
        // Opening a FIFO can wait for the other end without limit. The run is therefore bounded,
        // and a program that hangs is reported as blocked instead of hanging the test.
        ASSERT_TRUE(pipe.returnsWithin(120, [&] {
            result =
                vzprocess({"--input", photo.string(), "--corrections", corrections.string(), "--output", c.output});
        })) << "blocked";
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find("vzprocess: cannot write " + c.output + ": it is " + c.what +
                                  ", not a regular file; nothing is written"),
                  std::string::npos)
            << result.err;
        // A refusal must not be accompanied by a message of success.
        EXPECT_EQ(result.err.find("wrote"), std::string::npos) << result.err;
    }
    // symlink_status looks at the name itself. Following the links would report the type of the
    // target, and for the dangling one that nothing is there.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe.path())));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "link.tif")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "dangling.tif")));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder / "folder.tif")));
    EXPECT_EQ(testsupport::readBytes(folder / "elsewhere" / "precious.tif"), "precious");
    // The listing shows that absent.tif was not created through the dangling link.
    EXPECT_EQ(namesIn(folder / "elsewhere"), std::set<std::string>{"precious.tif"});
    EXPECT_EQ(namesIn(folder), before);
}

// Runs the program with every file it writes limited to the bytes, as on a
// disk that fills up; its standard error comes back as text.
RunResult runWithFileSizeLimit(const std::vector<std::string>& args, std::size_t bytes, const fs::path& scratch)
{
    const fs::path errors = scratch / "limited.err";
    std::vector<std::string> all = args;
    // Built before the fork, so the child only has to use it.
    std::vector<char*> argv = vzprocessArgv(all);
    // A plain fork, because the limit has to be set between fork and exec: it then binds the
    // program but not the test process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        testsupport::limitFileSize(bytes);
        // The descriptor itself closes on exec, but its copy made by dup2 does not inherit that
        // flag, so the program keeps only its standard error.
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // Leaving through _exit skips the exit handlers and buffered output copied from the test
        // process. Code 126 stands for a failed redirection and 127 for a failed exec; neither
        // equals the 1 that the caller expects.
        if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0)
            ::_exit(126);
        ::execv(VZPROCESS_PATH, argv.data());
        ::_exit(127);
    }
    RunResult result;
    int status = 0;
    // If the fork failed or a signal ended the child, the exit code keeps its initial value.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.err = testsupport::readBytes(errors);
    return result;
}

// A write that fails names the output asked for, never a file of its own.
TEST_F(Vzprocess, AFailedWriteNamesTheOutput)
{
    // The results have to outgrow the limit of 64 * 1024 = 65536 bytes for the write to fail, so a
    // larger photo than the fixture's is used.
    const RunResult big = run(
        VZSAMPLES_PATH, {"--out", folder.string(), "--size", "1200x800", "--format", "jpeg", "--depth", "8"}, folder);
    ASSERT_EQ(big.exitCode, 0) << big.err;
    const std::string input = at("sample-1200x800-8bit.jpg");
    const struct {
        std::string output;
        // The expected text repeats the output path as it was given, so a message with the name of
        // a temporary file fails. The limited cases stop at the opening parenthesis and leave the
        // system's reason open.
        std::string message;
        bool limited;
    } cases[] = {
        {at("missing/out.tif"),
         "Cannot create the TIFF file: " + at("missing/out.tif") + " (" + std::strerror(ENOENT) + ")", false},
        {at("full.tif"), "Cannot write the TIFF file: " + at("full.tif") + " (", true},
        {at("full.jpg"), "Cannot write the JPEG file: " + at("full.jpg") + " (", true},
    };
    const std::set<std::string> before = namesIn(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const std::vector<std::string> args{"--input", input, "--output", c.output};
        // Both ways give the same kind of result, so the checks below serve all cases.
        const RunResult result = c.limited ? runWithFileSizeLimit(args, 64 * 1024, folder) : vzprocess(args);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find("vzprocess: cannot write " + c.output + ": " + c.message), std::string::npos)
            << result.err;
        EXPECT_FALSE(fs::exists(c.output));
    }
    std::set<std::string> left = namesIn(folder);
    // This file was made by the helper, not by the program. Without it the folder must look as
    // before, which also rules out a leftover temporary.
    left.erase("limited.err");
    EXPECT_EQ(left, before);
}

TEST_F(Vzprocess, AnOutputNameOfAnyBytesIsWrittenAsGiven)
{
    // Not UTF-8: file names are bytes.
    const std::string name = at("out\xFF\xE2\x82.tif");
    const RunResult result = vzprocess({"--input", photo.string(), "--output", name});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::exists(name));
    // The message must carry the same raw bytes, not a replaced or escaped form.
    EXPECT_NE(result.err.find("wrote " + name), std::string::npos) << result.err;
    EXPECT_TRUE(load(name));
}

TEST_F(Vzprocess, AResultWrittenOverAFileKeepsItsMode)
{
    for (const std::string name : {"kept.tif", "kept.jpg"}) {
        std::ofstream(at(name)) << "previous";
        // Mode 0600 is narrower than the 0644 a new file gets under the common umask 022, so a
        // result that took the default mode would be noticed.
        fs::permissions(at(name), fs::perms::owner_read | fs::perms::owner_write);
        const RunResult result = vzprocess({"--input", photo.string(), "--output", at(name)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(fs::status(at(name)).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << name;
        // Loading succeeds only if the text "previous" was really replaced by an image.
        EXPECT_TRUE(load(at(name))) << name;
    }
}

TEST_F(Vzprocess, APlainFileHasNoCorrectionsToRestore)
{
    const RunResult result = vzprocess({"--input", photo.string(), "--print-corrections"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // No corrections still means valid JSON, an empty object and not empty output.
    EXPECT_EQ(Json::parse(result.out), Json::object());
}

// The log file of the runs in the test's home; empty when there is none.
std::string logText(const testsupport::TestRoot& root)
{
    std::string text;
    // The error code keeps a missing folder from throwing: the loop ends at once and the text
    // stays empty. Several matching files are joined in directory order, which is not sorted.
    std::error_code error;
    for (fs::directory_iterator it(root.configHome() / "Orv/Vel Zuradezudi 7/logs", error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().filename().string().starts_with("vzprocess."))
            text += testsupport::readBytes(it->path());
    }
    return text;
}

// A message of the log file at its level ("[error]", "[info]").
struct LogLine {
    std::string level;
    std::string message;
};
// Level and message must stand on the same line; a match spread over two lines does not count.
// Both are searched as parts of the line, so whatever else the logger writes there does not
// matter.
bool hasLine(const std::string& log, const LogLine& wanted)
{
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find(wanted.level) != std::string::npos && line.find(wanted.message) != std::string::npos)
            return true;
    return false;
}

// An untagged photo without stored corrections is the ordinary case: the
// library's lines about it stay in the log at their level, not on the terminal.
TEST_F(Vzprocess, OrdinaryFilesKeepTheLibraryLinesInTheLogOnly)
{
    const RunResult tiffs = run(VZSAMPLES_PATH, {"--out", folder.string(), "--size", "240x160", "--format", "tiff",
                                                 "--depth", "8"}, folder);
    ASSERT_EQ(tiffs.exitCode, 0) << tiffs.err;
    const LogLine noProfile{"[info]", "No color profile provided! Use sRGB."};
    // The JPEG leads to the profile line only. The TIFF also makes the library log two lines at
    // error level, although the run succeeds.
    const struct {
        fs::path input;
        std::vector<LogLine> logLines;
    } cases[] = {
        {photo, {noProfile}},
        {folder / "sample-240x160-8bit.tif",
         {{"[error]", "Can not parse JSON data!"}, {"[error]", "Nondestructive data is absent!"}, noProfile}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.filename().string());
        // Clears the logs of earlier runs, so every line found below comes from this one.
        fs::remove_all(root.configHome() / "Orv");
        const RunResult result = vzprocess({"--input", c.input.string(), "--output", at("plain.tif")});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // Checked for the TIFF too, whose log does hold "[error]" lines: they must not reach
        // standard error.
        EXPECT_EQ(result.err.find("[error]"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("wrote " + at("plain.tif")), std::string::npos) << result.err;
        const std::string log = logText(root);
        for (const LogLine& line : c.logLines)
            EXPECT_TRUE(hasLine(log, line)) << line.level << " " << line.message << "\n" << log;
    }
    // A failure names the log that holds its details.
    const RunResult missing = vzprocess({"--input", at("missing.tif"), "--output", at("plain.tif")});
    EXPECT_EQ(missing.exitCode, 1);
    // Only the start of the log's file name is compared, because the rest is not known here.
    EXPECT_NE(missing.err.find("(details in " + (root.configHome() / "Orv/Vel Zuradezudi 7/logs/vzprocess.").string()),
              std::string::npos)
        << missing.err;
}

// Opening and processing share one decoded image: a plain photo and the
// source page of a non-destructive TIFF are each decoded once per run.
TEST_F(Vzprocess, ProcessingDecodesTheInputOnce)
{
    const RunResult nonDestructive =
        vzprocess({"--input", photo.string(), "--corrections", corrections.string(), "--output", at("nd.tif"),
                   "--nondestructive"});
    ASSERT_EQ(nonDestructive.exitCode, 0) << nonDestructive.err;
    // The second input is the file just written, so both ways of opening are counted by the same
    // loop.
    for (const std::string& input : {photo.string(), at("nd.tif")}) {
        SCOPED_TRACE(input);
        // The count below needs a log of this run alone.
        fs::remove_all(root.configHome() / "Orv");
        const RunResult result = vzprocess({"--input", input, "--output", at("once.tif")});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::istringstream lines(logText(root));
        int decodes = 0;
        // Each decode leaves one line with the path of the input. A second decode would give 2,
        // and a lost message 0, so both changes are noticed.
        for (std::string line; std::getline(lines, line);)
            decodes += line.find("Decoded the pixels of " + input) != std::string::npos ? 1 : 0;
        EXPECT_EQ(decodes, 1);
    }
}

TEST_F(Vzprocess, RefusesWhatItCannotUseAndWritesNothing)
{
    // Cut off in the middle, so it is no JSON at all, while the next file is valid JSON of the
    // wrong kind. Both end in the same refusal.
    std::ofstream(at("broken.json")) << "{\"TamberParams\": ";
    std::ofstream(at("list.json")) << "[1, 2]";
    std::ofstream(at("strong.json")) << R"({"TamberParams": {"TamberContrast": 150}})";
    // Beyond 32 bits: never read as its low bits (40).
    std::ofstream(at("huge.json")) << R"({"TamberParams": {"TamberContrast": 4294967336}})";
    // Only the second geometry entry is out of range. The expected message counts from zero and so
    // points to Geometry[1].
    std::ofstream(at("wide.json")) << R"({"LocalParametersV2": [{"Id": "1", "Corrections": {}, "Geometry": [)"
                                      R"({"Type": "Background", "MaskValue": 0},)"
                                      R"({"Type": "RadialGradient", "Center": [0.5, 0.5], "Radius": 50}]}]})";
    std::ofstream(at("text.jpg")) << "not an image";
    std::ofstream(at("null.json")) << R"({"TamberParams": {"TamberContrast": null}})";
    // The first object is 40 bytes long, so the NUL lies at byte 40 counted from zero. A reader
    // that stops there would accept a valid object and miss the rest; the string is built in parts
    // to keep the NUL in it.
    testsupport::writeBytes(at("nul.json"), std::string(R"({"TamberParams": {"TamberContrast": 40}})") + '\0' +
                                                R"({"TamberParams": 9})");
    struct Case {
        std::vector<std::string> args;
        // In this table 2 goes with arguments or a corrections file that cannot be used as given,
        // and 1 with an input that cannot be opened, values that the engine refuses, or a write
        // that fails.
        int exitCode;
        std::string message;
    };
    const std::string out = at("refused.tif");
    for (const Case& c : std::vector<Case>{
             {{"--input", photo.string(), "--corrections", at("broken.json"), "--output", out}, 2, "JSON object"},
             {{"--input", photo.string(), "--corrections", at("list.json"), "--output", out}, 2, "JSON object"},
             {{"--input", photo.string(), "--corrections", at("missing.json"), "--output", out}, 2, "cannot read"},
             {{"--input", at("missing.jpg"), "--output", out},
              1,
              "cannot open " + at("missing.jpg") + ": Cannot open the image file (" + std::strerror(ENOENT) + ")"},
             {{"--input", at("text.jpg"), "--output", out},
              1,
              "cannot open " + at("text.jpg") + ": Not a JPEG or TIFF"},
             // A value the engine refuses is named with the reason.
             {{"--input", photo.string(), "--corrections", at("strong.json"), "--output", out},
              1,
              "cannot write " + out +
                  ": the corrections are refused: TamberParams/TamberContrast = 150 is outside "
                  "[-100, 100]"},
             {{"--input", photo.string(), "--corrections", at("huge.json"), "--output", out},
              1,
              "TamberParams/TamberContrast = 4294967336 is outside [-100, 100]"},
             // A key without a value is refused as one of another kind is.
             {{"--input", photo.string(), "--corrections", at("null.json"), "--output", out},
              1,
              "cannot write " + out + ": the corrections are refused: TamberParams/TamberContrast must be a number"},
             // Nothing after a NUL byte goes unread.
             {{"--input", photo.string(), "--corrections", at("nul.json"), "--output", out},
              2,
              "does not hold a JSON object of corrections: it holds a NUL byte at byte 40"},
             {{"--input", photo.string(), "--corrections", at("wide.json"), "--output", out},
              1,
              "LocalParametersV2[0]/Geometry[1]/Radius = 50 is outside [0, 10]"},
             {{"--input", photo.string(), "--output", out, "--app", "hdrlumo"}, 2, "no application"},
             {{"--input", photo.string(), "--output", at("refused.jpg"), "--nondestructive"}, 2, "TIFF"},
             {{"--input", photo.string(), "--output", at("refused.png")}, 2, ".jpg"},
             {{"--output", out}, 2, "--input"},
             // The reason a write failed is the system's.
             {{"--input", photo.string(), "--output", at("missing/refused.tif")}, 1, std::strerror(ENOENT)},
         }) {
        // The last argument is often the same output path, so the printed standard error is what
        // tells such cases apart.
        SCOPED_TRACE(c.args.back());
        const RunResult result = vzprocess(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Checked once after all cases, since none of them may create the file.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(at("refused.jpg")));
}

// A corrections file or an input that is no regular file is refused at once,
// and so is a corrections file longer than a file can store.
TEST_F(Vzprocess, InputsThatAreNoRegularFilesAreRefusedAtOnce)
{
    testsupport::NamedPipe pipe(folder / "pipe");
    // Reading this target never reaches an end, so the file type has to be checked before the
    // content is read.
    fs::create_symlink("/dev/zero", folder / "zero.json");
    // One byte over the limit. Blanks alone are no JSON object either, so the expected message
    // shows that the length was checked first.
    std::ofstream(at("long.json")) << std::string(Orv::kMaxStoredParametersSize + 1, ' ');
    const std::string out = at("refused.tif");
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    } cases[] = {
        {{"--input", photo.string(), "--corrections", pipe.path().string(), "--output", out}, 2, "not a regular file"},
        {{"--input", photo.string(), "--corrections", at("zero.json"), "--output", out}, 2, "not a regular file"},
        {{"--input", photo.string(), "--corrections", at("long.json"), "--output", out}, 2, "file too large"},
        {{"--input", pipe.path().string(), "--output", out}, 1, "cannot open"},
    };
    for (const auto& c : cases) {
        // Index 3 is the corrections file in the first three cases and the output in the last one.
        SCOPED_TRACE(c.args[3]);
        RunResult result;
        ASSERT_TRUE(pipe.returnsWithin(120, [&] { result = vzprocess(c.args); })) << "blocked";
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_FALSE(fs::exists(out));
}

// Keys that are no parameters are named and left out, and never stored; the
// editors' state is stored with the parameters.
TEST_F(Vzprocess, KeysThatAreNoParametersAreNotStored)
{
    Json withOthers = kCorrections;
    // Long enough to be obvious in the file if it were stored after all.
    withOthers["Junk"] = std::string(1000, 'j');
    withOthers["UIParams"] = {{"Slider", 1}};
    std::ofstream(at("others.json")) << withOthers.dump();
    const RunResult result =
        vzprocess({"--input", photo.string(), "--corrections", at("others.json"), "--output", at("out.tif")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("\"Junk\" in " + at("others.json") + " is no key of the corrections of tamberapp"),
              std::string::npos)
        << result.err;
    // This key is no parameter either, but it is kept on purpose and so must not be reported.
    EXPECT_EQ(result.err.find("\"UIParams\" in"), std::string::npos) << result.err;
    const ImageRef written = load(at("out.tif"));
    ASSERT_TRUE(written);
    const Json block = Json::parse(storedBlock(*written));
    // The engine's values lie in the first entry of the stored list. A missing level makes at()
    // throw, which fails the test.
    const Json& stored = block.at("OrvNonDestructiveData").at(0).at("Engine");
    EXPECT_FALSE(stored.contains("Junk"));
    EXPECT_EQ(stored.at("UIParams"), withOthers.at("UIParams"));
    EXPECT_EQ(stored.at("TamberParams"), kCorrections.at("TamberParams"));
}

// A key that is not taken is named wherever it lies, and left out; where
// keys were given and none is taken, nothing would change, and nothing is
// written. A file of no keys asks for no corrections. At the top only the
// application's own keys are taken, as its window takes them from a file:
// a key that the engine reads there for another application is none of its
// corrections.
TEST_F(Vzprocess, EveryKeyThatIsNotTakenIsNamedAtAnyDepth)
{
    const std::string notOwn = " is no key of the corrections of tamberapp";
    const std::string notRead = " is no parameter of the engine";
    const struct {
        const char* name;
        std::string app;
        Json corrections;
        std::vector<std::pair<std::string, std::string>> named; // key, reason
        // False where keys were given and none was taken; then the program must exit with 2 and
        // leave no file.
        bool written;
    } cases[] = {
        {"misspelled keys alone",
         "tamberapp",
         {{"TamberParams", {{"TamberContrastt", 50}, {"TamberBrightnes", 80}}}},
         {{"TamberParams/TamberBrightnes", notRead}, {"TamberParams/TamberContrastt", notRead}},
         false},
        {"a misspelled key deep in a group",
         "silverlumo",
         {{"DuvuroLumoParams", {{"GlobalAdjustments", {{"globalContrastX", 40}}}}}},
         {{"DuvuroLumoParams/GlobalAdjustments/globalContrastX", notRead}},
         false},
        {"a misspelled key at the top", "tamberapp", {{"TamberContrastt", 40}}, {{"TamberContrastt", notOwn}}, false},
        {"a key of its group at the top", "tamberapp", {{"TamberContrast", 40}}, {{"TamberContrast", notOwn}}, false},
        {"misspelled keys beside a taken one",
         "tamberapp",
         {{"TamberParams", {{"TamberContrast", 40}, {"TamberContrastt", 50}}}, {"Junk", 1}},
         {{"Junk", notOwn}, {"TamberParams/TamberContrastt", notRead}},
         true},
        {"no keys at all", "tamberapp", Json::object(), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(at("keys.json")) << c.corrections.dump();
        // Removes the result of an earlier case, which could otherwise pass for one written by
        // this run.
        fs::remove(at("keys.tif"));
        const RunResult result = vzprocess(
            {"--app", c.app, "--input", photo.string(), "--corrections", at("keys.json"), "--output", at("keys.tif")});
        for (const auto& [key, reason] : c.named)
            EXPECT_NE(result.err.find("vzprocess: \"" + key + "\" in " + at("keys.json") + reason + "; left out"),
                      std::string::npos)
                << result.err;
        // Holds the two facts equal: a key is reported exactly when the case expects one. The file
        // without keys must therefore bring no such message.
        EXPECT_EQ(result.err.find("\" in ") == std::string::npos, c.named.empty()) << result.err;
        if (!c.written) {
            EXPECT_EQ(result.exitCode, 2) << result.err;
            EXPECT_NE(result.err.find("vzprocess: nothing in " + at("keys.json") +
                                      " is taken, so it would change nothing; nothing is written"),
                      std::string::npos)
                << result.err;
            EXPECT_EQ(result.err.find("wrote"), std::string::npos) << result.err;
            EXPECT_FALSE(fs::exists(at("keys.tif")));
            continue;
        }
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const ImageRef written = load(at("keys.tif"));
        ASSERT_TRUE(written);
        const Json stored = Json::parse(storedBlock(*written)).at("OrvNonDestructiveData").at(0).at("Engine");
        // The case without keys has no such group to compare.
        if (c.corrections.contains("TamberParams")) {
            // The misspelled neighbour is gone and the valid value is kept, so one bad key does
            // not cost the whole group.
            EXPECT_EQ(stored.at("TamberParams"), Json({{"TamberContrast", 40}}));
            EXPECT_FALSE(stored.contains("Junk"));
        }
    }
}

// Corrections that a file could store but not give back are not written:
// the save fails with the reason instead.
TEST_F(Vzprocess, CorrectionsLongerThanAFileStoresAreRefusedAtTheWrite)
{
    const std::string prefix = R"({"UIParams":{"Note":")";
    const std::string suffix = R"("}})";
    // The filler makes the file exactly as long as the limit, so it still passes the check on
    // reading. The stored block wraps the corrections in further JSON, and with that they no
    // longer fit.
    std::ofstream(at("long.json")) << prefix + std::string(Orv::kMaxStoredParametersSize - prefix.size() - suffix.size(), 'n') + suffix;
    for (const std::string& name : {std::string("long.tif"), std::string("long-nd.tif")}) {
        SCOPED_TRACE(name);
        std::vector<std::string> args{"--input", photo.string(), "--corrections", at("long.json"), "--output", at(name)};
        if (name == "long-nd.tif")
            args.push_back("--nondestructive");
        const RunResult result = vzprocess(args);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find("is not saved: its corrections take"), std::string::npos) << result.err;
        // The refusal must come without leaving a partial file under the output name.
        EXPECT_FALSE(fs::exists(at(name)));
    }
    // A JPEG stores no corrections.
    EXPECT_EQ(vzprocess({"--input", photo.string(), "--corrections", at("long.json"), "--output", at("long.jpg")}).exitCode, 0);
}

namespace quell {

// Noise data as the engine writes them: "ONPD", version 1, 8 brightness
// nodes, then 24 little-endian float sigmas.
Json noiseData(float sigma)
{
    // The result has 8 header bytes and 24 * 4 = 96 bytes of sigmas, 104 in all, each as one
    // number of a JSON list.
    Json bytes = Json::array();
    for (int b : {int('O'), int('N'), int('P'), int('D'), 1, 0, 8, 0})
        bytes.push_back(b);
    std::uint32_t bits;
    // Copies the bits of the float into an integer without breaking the aliasing rules.
    std::memcpy(&bits, &sigma, 4);
    // Shifting puts the lowest byte first on any host. For 0.02f the bits are 0x3CA3D70A, so the
    // list gets 0x0A, 0xD7, 0xA3, 0x3C.
    for (int i = 0; i < 24; ++i)
        for (int k = 0; k < 4; ++k)
            bytes.push_back((bits >> (8 * k)) & 0xFF);
    return bytes;
}

const Json kStrengths = {{"QuellContrastNoise", 120}, {"QuellColorNoise", 80}};

// Works on a copy, so the shared strengths stay as they are; an entry with the same key would
// replace the value in the copy.
Json withNoise(const Json& entries)
{
    Json corrections = kStrengths;
    corrections.update(entries);
    return corrections;
}

} // namespace quell

// The noise measurement the noise-reduction application stores with its
// corrections reaches the result and comes back when it is reopened.
TEST_F(Vzprocess, AUsableNoiseProfileIsStoredWithTheCorrections)
{
    const Json manual = quell::withNoise(
        {{"QuellMeasureMethod", "Manual"},
         {"QuellMeasureManualRectangles", Json::array({{{"x", 0.1}, {"y", 0.2}, {"width", 0.3}, {"height", 0.25}}})},
         {"QuellProfileBinaryData", quell::noiseData(0.02f)}});
    std::ofstream(at("noise.json")) << manual.dump();
    const RunResult written = vzprocess({"--app", "quellapp", "--input", photo.string(), "--corrections",
                                         at("noise.json"), "--output", at("noise.tif"), "--nondestructive"});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // No part of a usable measurement may be reported as dropped.
    EXPECT_EQ(written.err.find("left out"), std::string::npos) << written.err;

    const ImageRef image = load(at("noise.tif"));
    ASSERT_TRUE(image);
    const Json stored = Json::parse(storedBlock(*image)).at("OrvNonDestructiveData").at(0).at("Engine");
    // Checks every key that was given, the two strengths included, and compares a missing one as
    // null.
    for (const auto& [key, value] : manual.items())
        EXPECT_EQ(stored.value(key, Json()), value) << key;

    // Reopened, and rendered again from what it restored.
    const RunResult reopened = vzprocess({"--input", at("noise.tif"), "--print-corrections"});
    ASSERT_EQ(reopened.exitCode, 0) << reopened.err;
    const Json restored = Json::parse(reopened.out);
    EXPECT_EQ(restored.value("QuellProfileBinaryData", Json()), manual.at("QuellProfileBinaryData"));
    EXPECT_EQ(restored.value("QuellMeasureMethod", Json()), "Manual");
    // Neither an application nor corrections are named, so the profile in the new file can only
    // have come from the one reopened.
    const RunResult again = vzprocess({"--input", at("noise.tif"), "--output", at("again.tif"), "--nondestructive"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const ImageRef rendered = load(at("again.tif"));
    ASSERT_TRUE(rendered);
    EXPECT_EQ(Json::parse(storedBlock(*rendered)).at("OrvNonDestructiveData").at(0).at("Engine").value(
                  "QuellProfileBinaryData", Json()),
              manual.at("QuellProfileBinaryData"));
}

// An unusable part of the noise measurement is named with the reason, on the
// terminal and in the log, and left out; the rest is kept.
TEST_F(Vzprocess, AnUnusableNoiseProfileIsNamedAndTheRestKept)
{
    Json random = Json::array();
    // A fixed seed gives the same bytes in every run, and unsigned arithmetic wraps without
    // undefined behaviour. The length equals that of a real profile, so the bytes cannot be
    // refused for their length.
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < quell::noiseData(0.02f).size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Takes the top byte, since the low bits of such a generator repeat after short periods.
        random.push_back(seed >> 24);
    }
    Json tooBright = quell::noiseData(1.5f); // sigmas beyond 1
    Json notAByte = quell::noiseData(0.02f);
    // Entry 9 is the second byte of the first sigma, after the header at 0 to 7. It keeps the
    // length right and breaks only the range of 0 to 255.
    notAByte[9] = 300;
    const struct {
        const char* name;
        Json entries;
        // The one key of the case that must be dropped; all others have to be stored unchanged.
        std::string key;
        // A part of the message that also has to appear in the log. For the overlong method it
        // shows that only the first 40 of the 100 characters are quoted.
        std::string reason;
    } cases[] = {
        {"random bytes", {{"QuellMeasureMethod", "Bytes"}, {"QuellProfileBinaryData", random}},
         "QuellProfileBinaryData", "is no noise profile: its 104 bytes are not noise data that the engine measured"},
        {"sigmas beyond 1", {{"QuellMeasureMethod", "Bytes"}, {"QuellProfileBinaryData", tooBright}},
         "QuellProfileBinaryData", "are not noise data that the engine measured"},
        {"text", {{"QuellMeasureMethod", "Bytes"}, {"QuellProfileBinaryData", "T05QRAEACAA=!"}},
         "QuellProfileBinaryData", "is no noise profile: it is text, not a list of bytes"},
        {"no byte", {{"QuellMeasureMethod", "Bytes"}, {"QuellProfileBinaryData", notAByte}},
         "QuellProfileBinaryData", "is no noise profile: entry 9 is no byte (0 to 255)"},
        {"method", {{"QuellMeasureMethod", std::string(100, '<')}, {"QuellProfileBinaryData", quell::noiseData(0.02f)}},
         "QuellMeasureMethod",
         "is no measure method (\"" + std::string(40, '<') + "...\"): it must be \"Automatic\", \"Manual\", \"Bytes\" or \"Skip\""},
        {"rectangles",
         {{"QuellMeasureMethod", "Manual"},
          {"QuellMeasureManualRectangles", Json::array({{{"x", 0.1}, {"y", 0.2}, {"width", "wide"}, {"height", 0.1}}})},
          {"QuellProfileBinaryData", quell::noiseData(0.02f)}},
         "QuellMeasureManualRectangles", "is no list of rectangles: entry 0 has no number \"width\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a warning logged for an earlier case could satisfy the check on the log.
        fs::remove_all(root.configHome() / "Orv");
        const Json corrections = quell::withNoise(c.entries);
        std::ofstream(at("noise.json")) << corrections.dump();
        const RunResult result = vzprocess({"--app", "quellapp", "--input", photo.string(), "--corrections",
                                            at("noise.json"), "--output", at("noise.tif"), "--nondestructive"});
        // An unusable measurement costs a warning, not the result.
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string message = "\"" + c.key + "\" in " + at("noise.json") + " ";
        EXPECT_NE(result.err.find("vzprocess: " + message), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.reason + "; left out"), std::string::npos) << result.err;
        // The message has to share its line with the warning level, so a copy logged as plain
        // information fails.
        EXPECT_TRUE(hasLine(logText(root), {"[warning]", c.reason})) << logText(root);

        const ImageRef image = load(at("noise.tif"));
        ASSERT_TRUE(image);
        const Json stored = Json::parse(storedBlock(*image)).at("OrvNonDestructiveData").at(0).at("Engine");
        // Only the named key may be missing. With bad rectangles, for example, the method "Manual"
        // and the profile bytes are still stored, along with both strengths.
        for (const auto& [key, value] : corrections.items())
            if (key == c.key)
                EXPECT_FALSE(stored.contains(key)) << stored.dump();
            else
                EXPECT_EQ(stored.value(key, Json()), value) << key;
    }
}

} // namespace
