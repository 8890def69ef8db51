/*
 * Checks os::files against a real file system: bounded reading, replacing through a temporary
 * file, exclusive creation, the name length limit and the clearing of leftovers. The tests build
 * files, links, FIFOs and folders below a TestRoot, or below an UnprivilegedFolder where two users
 * take part, call the library, then look at content, mode, owner and folder listing on their own.
 * Calls that could wait on a FIFO run under a time limit. Tests that kill a writer or limit its
 * file size do that in a child process, so that the test process itself goes on unharmed.
 */
#include "os/Files.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/TestRoot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::namesIn;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// The mask drops the file type bits and keeps the permissions together with the set-user-ID,
// set-group-ID and sticky bits. Being stat and not lstat, it reports on the destination of a link.
mode_t modeOf(const fs::path& file)
{
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 07777;
}

// Counts the direct entries, hidden ones included, without descending into subfolders. The
// iterator leaves out "." and "..", so a folder with one file gives 1.
std::size_t entriesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(Files, OnlyRegularFilesWithinTheLimitAreRead)
{
    testsupport::TestRoot root;
    writeBytes(root.path() / "small", "abc");
    writeBytes(root.path() / "big", std::string(100, 'x'));
    testsupport::NamedPipe pipe(root.path() / "pipe");
    // The limit passed below is 64 bytes: "small" has 3 and is read, "big" has 100 and is refused.
    // /dev/zero never ends, so a reader that trusted only the end of file would not come back from
    // it.
    const struct {
        fs::path path;
        bool read;
        std::string reason;
    } cases[] = {
        {root.path() / "small", true, ""},
        {root.path() / "big", false, "file too large"},
        {root.path() / "missing", false, "No such file"},
        {root.path(), false, "not a regular file"},
        {"/dev/zero", false, "not a regular file"},
        {pipe.path(), false, "not a regular file"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        bool read = false;
        // Opening a FIFO for reading normally waits for a writer, and there is none here. The time
        // limit turns such a wait into a failed assertion instead of a test run that hangs.
        ASSERT_TRUE(pipe.returnsWithin(10, [&] { read = os::files::readRegularFile(c.path.string(), 64, bytes, error); }))
            << c.path << " blocked";
        EXPECT_EQ(read, c.read) << c.path;
        // An empty reason is found at position 0 of any string, so the rows that succeed put no
        // condition on the error text.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
        if (c.read)
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
    }
}

// What a program may read at start and later replace: a regular file, a
// link to one, or nothing; never a FIFO, a device or a folder. Nothing is
// opened, so the FIFO is not waited on.
TEST(Files, OnlyARegularFileOrNothingIsASettingsFile)
{
    testsupport::TestRoot root;
    writeBytes(root.path() / "file", "abc");
    fs::create_symlink(root.path() / "file", root.path() / "link");
    testsupport::NamedPipe pipe(root.path() / "pipe");
    // The two "below" rows fail differently in the system: under a regular file the lookup gives
    // ENOTDIR, under a missing folder ENOENT. Both have to count as absent.
    const struct {
        fs::path path;
        bool usable;
        std::string reason;
    } cases[] = {
        {root.path() / "file", true, ""},
        {root.path() / "link", true, ""},
        {root.path() / "missing", true, ""},
        {root.path() / "file" / "below", true, ""},
        {root.path() / "missing" / "below", true, ""},
        {root.path(), false, "a folder"},
        {"/dev/null", false, "a device"},
        {pipe.path(), false, "a FIFO"},
    };
    for (const auto& c : cases) {
        std::string error;
        bool usable = false;
        ASSERT_TRUE(pipe.returnsWithin(10, [&] { usable = os::files::isRegularFileOrAbsent(c.path.string(), error); }))
            << c.path << " blocked";
        EXPECT_EQ(usable, c.usable) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
}

TEST(Files, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask)
{
    testsupport::TestRoot root;
    // The modes are octal but std::to_string prints decimal, so 0600 gives the file "kept384" and
    // 0640 gives "kept416". The names only need to differ, so that each round starts with its own
    // file.
    for (const mode_t mode : {0600, 0640, 0755}) {
        const fs::path file = root.path() / ("kept" + std::to_string(mode));
        // The mode is set by chmod after the file exists, because chmod is not filtered by the
        // umask as the mode of a creation is.
        writeBytes(file, "old");
        ::chmod(file.c_str(), mode);
        std::string error;
        ASSERT_TRUE(os::files::replaceFile(file.string(), "new", error)) << error;
        EXPECT_EQ(readBytes(file), "new");
        EXPECT_EQ(modeOf(file), mode) << std::oct << mode;
    }
    // The umask belongs to the whole process, so it is put back before the assertion, which could
    // leave the test early and pass 027 on to later tests. A new file asks for 0666, and 0666
    // without the bits of 027 is 0640.
    const mode_t previous = ::umask(027);
    std::string error;
    const bool written = os::files::replaceFile((root.path() / "fresh").string(), "x", error);
    ::umask(previous);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(modeOf(root.path() / "fresh"), 0640u);
}

TEST(Files, AReplacedFileKeepsItsOwnerWhereTheProcessMaySetIt)
{
    // Both the current user and the unprivileged one replace the same file here, and replacing by
    // rename needs write access to the folder, not just to the file.
    testsupport::UnprivilegedFolder shared;
    const fs::path& folder = shared.path();
    const fs::path others = folder / "others";
    writeBytes(others, "old");
    ::chmod(others.c_str(), 0664);
    // Giving a file to another user takes root, so this half is left out for everybody else.
    if (::geteuid() == 0) {
        // Root replaces a file of another user with one of that user.
        ASSERT_EQ(::chown(others.c_str(), testsupport::kUnprivilegedId, testsupport::kUnprivilegedId), 0);
        std::string error;
        ASSERT_TRUE(os::files::replaceFile(others.string(), "by root", error)) << error;
        struct stat info {};
        ::stat(others.c_str(), &info);
        EXPECT_EQ(info.st_uid, testsupport::kUnprivilegedId);
        EXPECT_EQ(info.st_gid, testsupport::kUnprivilegedId);
        // Hands the file back to root, so that the unprivileged replacement below again meets a
        // file that belongs to somebody else.
        ASSERT_EQ(::chown(others.c_str(), 0, 0), 0);
    }
    // Anyone else who may replace the file becomes its owner; the save still succeeds.
    EXPECT_EQ(testsupport::runUnprivileged([&] {
                  std::string error;
                  EXPECT_TRUE(os::files::replaceFile(others.string(), "by a user", error)) << error;
                  // 0664 has the group write bit, which a common umask of 022 would strip to 0644.
                  // Equality therefore shows that the old mode was set on purpose and not
                  // inherited from the creation.
                  EXPECT_EQ(modeOf(others), 0664u);
              }),
              0);
    EXPECT_EQ(readBytes(others), "by a user");
}

TEST(Files, AFailedOrAbandonedWriteLeavesTheOldFile)
{
    testsupport::TestRoot root;
    const fs::path folder = root.path() / "work";
    const fs::path file = folder / "target";
    writeBytes(file, "old content");
    {
        // The object leaves this scope without a commit, so its destructor has to remove the
        // temporary. The entry count at the end of the test depends on that.
        os::files::ReplacingFile abandoned(file.string());
        std::string error;
        ASSERT_TRUE(abandoned.open(error)) << error;
        ASSERT_TRUE(abandoned.write("half", 4, error)) << error;
        // The temporary must lie beside its target: a rename is atomic only within one file
        // system, and another folder might be on a different one.
        EXPECT_EQ(fs::path(abandoned.temporaryPath()).parent_path(), folder);
    }
    EXPECT_EQ(readBytes(file), "old content");

    EXPECT_EQ(testsupport::runInChild([&] {
                  // The limit holds for the whole process and would also hit later tests, hence
                  // the child. Of the 4096 bytes at most 1024 fit, so the write fails with EFBIG
                  // after the temporary has already been started.
                  testsupport::limitFileSize(1024);
                  std::string error;
                  EXPECT_FALSE(os::files::replaceFile(file.string(), std::string(4096, 'x'), error));
                  EXPECT_EQ(error, std::strerror(EFBIG));
              }),
              0);
    EXPECT_EQ(readBytes(file), "old content");
    // The one entry is the target itself. The count covers both the abandoned object and the
    // failed write above.
    EXPECT_EQ(entriesIn(folder), 1u) << "no temporary file is left";
}

// Without the flush, a program killed before its commit leaves the old file,
// and one killed at once after it leaves the whole new one.
TEST(Files, AProgramKilledAroundACommitWithoutTheFlushLeavesOneWholeFile)
{
    testsupport::TestRoot root;
    const fs::path file = root.path() / "target";
    // At 65536 bytes the new content cannot be confused with the 11 bytes of the old, and a partly
    // written file would equal neither.
    const std::string content(64 * 1024, 'n');
    for (const bool committed : {false, true}) {
        writeBytes(file, "old content");
        // SIGKILL cannot be caught, so the child ends with no destructor run and no buffer flushed
        // by the program. What the parent reads afterwards is just what had reached the kernel by
        // then.
        EXPECT_NE(testsupport::runInChild([&] {
                      os::files::ReplacingFile replacing(file.string(), os::files::ReplacingFile::Flush::kNone);
                      std::string error;
                      ASSERT_TRUE(replacing.open(error)) << error;
                      ASSERT_TRUE(replacing.write(content.data(), content.size(), error)) << error;
                      if (committed) {
                          ASSERT_TRUE(replacing.commit(error)) << error;
                      }
                      ::kill(::getpid(), SIGKILL);
                  }),
                  0);
        EXPECT_EQ(readBytes(file), committed ? content : "old content") << "committed: " << committed;
    }
}

// What a writer killed before its commit leaves goes at the next write into
// its folder; what may still be written, what another user owns and whatever
// is not the suite's own stays.
TEST(Files, TheNextWriteIntoAFolderRemovesTheTemporariesOfEndedProcessesOnly)
{
    testsupport::TestRoot root;
    const fs::path folder = root.path() / "photos";
    const fs::path elsewhere = root.path() / "elsewhere";
    fs::create_directories(elsewhere);
    writeBytes(folder / "photo.tif", "old photo");
    const fs::path running = root.path() / "writer";
    // This process has to stay alive until the replacement further down has run, since its id
    // marks a temporary that may still be in use.
    testsupport::RunningProgram writer(running);
    ASSERT_NE(writer.pid(), 0);
    const std::string ended = std::to_string(testsupport::endedProcessId());
    const std::string alive = std::to_string(writer.pid());

    // Killed in the middle of its write: the temporary it left.
    EXPECT_NE(testsupport::runInChild([&] {
                  // Unlike an abandoned object, a killed writer never reaches its destructor, so
                  // its temporary stays behind for the next write to find.
                  os::files::ReplacingFile replacing((folder / "photo.tif").string());
                  std::string error;
                  ASSERT_TRUE(replacing.open(error)) << error;
                  ASSERT_TRUE(replacing.write("half", 4, error)) << error;
                  ::kill(::getpid(), SIGKILL);
              }),
              0);
    // The real name is taken from the folder rather than rebuilt, because its last part is not
    // known to the test. With the target erased from the set, exactly one name must remain.
    std::set<std::string> left = namesIn(folder);
    left.erase("photo.tif");
    ASSERT_EQ(left.size(), 1u) << "the killed write left no temporary";
    const std::string killed = *left.begin();
    // Ties the name that the library really makes to its own name check. The names written by hand
    // below have the same form: for the target photo.tif and process 4711,
    // ".photo.tif~4711-a1B2c3.vzpart".
    EXPECT_TRUE(os::files::isTemporaryName(killed)) << killed;
    EXPECT_EQ(readBytes(folder / "photo.tif"), "old photo");

    // Each row departs from a removable leftover in one respect, so a wrong result points to the
    // rule that broke. The row for another user's file depends on who runs the test: only root can
    // give the file away below, and for anyone else it stays their own and is removed.
    const struct {
        std::string name;
        bool kept;
        const char* why;
    } cases[] = {
        {killed, false, "its writer was killed"},
        {".photo.tif~" + ended + "-a1B2c3.vzpart", false, "its process has ended"},
        {".photo.tif~" + alive + "-a1B2c3.vzpart", true, "its process still runs"},
        {".mine.tif~" + std::to_string(::getpid()) + "-a1B2c3.vzpart", true, "this process may still write it"},
        {".locked.tif~" + ended + "-a1B2c3.vzpart", true, "a writer holds its lock"},
        {".others.tif~" + ended + "-a1B2c3.vzpart", ::geteuid() == 0, "another user's file"},
        {"photo.tif.qTw1Ok", true, "not one of the suite's names"},
        {".photo.tif~12x-a1B2c3.vzpart", true, "not a process id"},
        {"photo.tif~" + ended + "-a1B2c3.vzpart", true, "not hidden"},
        {".photo.tif~" + ended + "-a1B2c3.vzpart.jpg", true, "another suffix"},
    };
    // The killed writer's file exists already and is left as that writer made it.
    for (const auto& c : cases)
        if (c.name != killed)
            writeBytes(folder / c.name, "part");
    // The same name is removable inside the folder written into, so its survival here can only
    // come from its place.
    writeBytes(elsewhere / (".photo.tif~" + ended + "-a1B2c3.vzpart"), "part");
    fs::create_directories(folder / (".folder~" + ended + "-a1B2c3.vzpart"));
    // An flock lock belongs to the open file description, so it conflicts with a lock tried
    // through another open even within this process. The descriptor stays open until the checks
    // are done, since closing it would release the lock.
    const int held = ::open((folder / (".locked.tif~" + ended + "-a1B2c3.vzpart")).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((folder / (".others.tif~" + ended + "-a1B2c3.vzpart")).c_str(), testsupport::kUnprivilegedId,
                          testsupport::kUnprivilegedId),
                  0);
    }

    std::string error;
    // The target differs from the names inside the leftovers, which shows that a write clears the
    // whole folder and not just the temporaries of its own target.
    ASSERT_TRUE(os::files::replaceFile((folder / "other.jpg").string(), "new", error)) << error;
    const std::set<std::string> after = namesIn(folder);
    for (const auto& c : cases)
        EXPECT_EQ(after.count(c.name), c.kept ? 1u : 0u) << c.name << ": " << c.why;
    EXPECT_EQ(after.count(".folder~" + ended + "-a1B2c3.vzpart"), 1u) << "a folder is not a temporary";
    EXPECT_EQ(after.count("other.jpg"), 1u);
    EXPECT_EQ(after.count("photo.tif"), 1u);
    EXPECT_EQ(namesIn(elsewhere).size(), 1u) << "only the folder written into is cleared";
    ::close(held);
}

TEST(Files, NothingButARegularFileOrALinkIsReplaced)
{
    testsupport::TestRoot root;
    writeBytes(root.path() / "destination", "linked");
    fs::create_symlink(root.path() / "destination", root.path() / "link");
    std::string error;
    // The replacement takes over the name of the link and does not write through it: afterwards
    // "link" is a regular file and "destination" still holds its old bytes.
    ASSERT_TRUE(os::files::replaceFile((root.path() / "link").string(), "new", error)) << error;
    EXPECT_FALSE(fs::is_symlink(root.path() / "link"));
    EXPECT_EQ(readBytes(root.path() / "destination"), "linked");

    testsupport::NamedPipe pipe(root.path() / "pipe");
    fs::create_directories(root.path() / "folder");
    // A rename onto a FIFO would succeed, and so would one onto /dev/null for root. The refusal
    // must therefore come from a check of the target's type, and the two checks after the loop
    // confirm that both are still what they were.
    for (const fs::path target : {pipe.path(), root.path() / "folder", fs::path("/dev/null")}) {
        EXPECT_FALSE(os::files::replaceFile(target.string(), "x", error)) << target;
        EXPECT_EQ(error, "not a regular file") << target;
    }
    EXPECT_TRUE(fs::is_fifo(pipe.path()));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A name is measured in bytes against what the folder's file system takes:
// a name of non-ASCII letters is too long sooner than its letter count says.
TEST(Files, ANameLongerThanTheFolderTakesIsToldApart)
{
    testsupport::TestRoot root;
    const fs::path folder = root.path() / "names";
    fs::create_directories(folder);
    // The letter takes two bytes in UTF-8, so 128 of them make 256 bytes, one over the limit of
    // 255. The cut to 254 bytes leaves 127 whole letters and fits.
    std::string accented;
    for (int i = 0; i < 128; ++i)
        accented += "\xc3\xa9";
    const struct {
        fs::path path;
        bool tooLong;
    } cases[] = {
        {folder / std::string(255, 'a'), false},
        {folder / std::string(256, 'a'), true},
        {folder / accented, true},
        {folder / accented.substr(0, 254), false},
        // A folder not made yet: the common limit.
        {folder / "later" / std::string(255, 'a'), false},
        {folder / "later" / std::string(300, 'a'), true},
        {std::string(40, 'a') + ".tif", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::files::isNameTooLong(c.path.string()), c.tooLong) << c.path.filename().string().size();
    EXPECT_TRUE(namesIn(folder).empty()) << "nothing is created";
}

TEST(Files, NewFilesAreCreatedExclusively)
{
    testsupport::TestRoot root;
    writeBytes(root.path() / "destination", "keep");
    fs::create_symlink(root.path() / "destination", root.path() / "link");
    std::string error;
    // A link counts as a taken name, even though its destination could be written. Following it
    // would overwrite "destination", whose content is checked after both refusals.
    EXPECT_FALSE(os::files::writeNewFile((root.path() / "link").string(), "x", 1, error));
    EXPECT_FALSE(os::files::writeNewFile((root.path() / "destination").string(), "x", 1, error));
    EXPECT_EQ(readBytes(root.path() / "destination"), "keep");
    ASSERT_TRUE(os::files::writeNewFile((root.path() / "new").string(), "abc", 3, error)) << error;
    EXPECT_EQ(readBytes(root.path() / "new"), "abc");
}

} // namespace
