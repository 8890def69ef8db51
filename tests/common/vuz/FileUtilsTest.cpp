/*
 * Checks the file helpers for free names, copies, moves, removals, renames, whole-file reads and
 * writes, and folder listings. Each test builds its files below its own root, calls a helper with
 * wide paths, then looks at the disk through std::filesystem and readBytes instead of through the
 * helpers. Failures come back as a return value plus an error in the captured log, and the tests
 * check both. Several tests run one loop over a table of cases, where folder and log have to be
 * reset between rounds.
 */
#include "vuz/FileUtils.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <testsupport/ChildProcess.h>
#include <testsupport/LogCapture.h>
#include <testsupport/TestRoot.h>

namespace fs = std::filesystem;
using spdlog::level::err;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A subfolder of the root, so a test can delete and rebuild its whole working folder
        // without touching the root.
        dir = root.path() / "files";
        fs::create_directories(dir);
    }

    // Suits plain ASCII paths. Names with other characters are joined as wide strings after this
    // conversion, since the path library's own conversion would throw on them in the C locale.
    static std::wstring w(const fs::path& p) { return p.wstring(); }

    testsupport::TestRoot root;
    testsupport::LogCapture log;
    fs::path dir;
};

// A name longer than any file system allows: its status cannot be determined.
const std::string kOverlongName(300, 'n');

// ---- free names ------------------------------------------------------------

struct UniqueCase {
    // Files created before the call, by name within the working folder.
    std::vector<std::string> existing;
    std::string input;
    std::string expected;
};

// A free name comes back unchanged even if an indexed one exists: with just photo(1).jpg present,
// photo.jpg stays photo.jpg. If it is taken, the count starts at 1 and skips used names, so
// photo.jpg and photo(1).jpg lead to photo(2).jpg. The index goes before the last extension,
// giving a.tar(1).gz, or at the end if there is none.
TEST_F(FileUtilsTest, UniquePathTakesFirstFreeIndex)
{
    const std::vector<UniqueCase> cases = {
        {{"photo.jpg", "photo(1).jpg"}, "photo.jpg", "photo(2).jpg"},
        {{"photo(1).jpg"}, "photo.jpg", "photo.jpg"},
        {{"notes"}, "notes", "notes(1)"},
        {{"a.tar.gz"}, "a.tar.gz", "a.tar(1).gz"},
    };
    for (const auto& c : cases) {
        // Without this, files from the previous case would change which index is free.
        fs::remove_all(dir);
        for (const auto& name : c.existing)
            writeBytes(dir / name, "x");
        EXPECT_EQ(vuz::file::getNewUniquePathUsingIndexing(w(dir / c.input)), w(dir / c.expected)) << c.input;
    }
}

TEST_F(FileUtilsTest, UniquePathGivesInputBackWhenStatusFails)
{
    const fs::path path = dir / kOverlongName;
    // With no way to tell whether the name is taken, the helper returns its input and logs the
    // error instead of trying further indexes.
    EXPECT_EQ(vuz::file::getNewUniquePathUsingIndexing(w(path)), w(path));
    EXPECT_TRUE(log.contains(err, "error finding new index " + path.string() + ": "));
}

// ---- copies ----------------------------------------------------------------

struct CopyCase {
    // A plain int, so that the table can also hold a value that names no mode.
    int mode;
    bool result;
    std::string destinationContent;   // of dest/a.txt afterwards
    std::string indexedContent;       // of dest/a(1).txt afterwards, "" = absent
};

// Source and destination hold different content, "new" and "old", so the result shows which one
// survived. The overwriting mode replaces a.txt; the indexed mode keeps it and puts the new
// content into a(1).txt. A plain copy refuses an existing destination.
TEST_F(FileUtilsTest, CopyFileToHonoursModeOnExistingDestination)
{
    const std::vector<CopyCase> cases = {
        {vuz::file::CopyPlain, false, "old", ""},
        {vuz::file::CopyOverwrite, true, "new", ""},
        {vuz::file::CopyIndexed, true, "old", "new"},
        {7, false, "old", ""}, // unknown modes act as a plain copy
    };
    for (const auto& c : cases) {
        log.clear();
        fs::remove_all(dir);
        writeBytes(dir / "src" / "a.txt", "new");
        writeBytes(dir / "dst" / "a.txt", "old");
        EXPECT_EQ(vuz::file::copyFileTo(L"a.txt", w(dir / "src"), w(dir / "dst"), c.mode), c.result) << c.mode;
        EXPECT_EQ(readBytes(dir / "dst" / "a.txt"), c.destinationContent) << c.mode;
        EXPECT_EQ(fs::exists(dir / "dst" / "a(1).txt"), !c.indexedContent.empty()) << c.mode;
        if (!c.indexedContent.empty()) {
            EXPECT_EQ(readBytes(dir / "dst" / "a(1).txt"), c.indexedContent);
        }
        // An error is logged exactly when the copy returns false.
        EXPECT_EQ(log.contains(err, "error during files copying: "), !c.result) << c.mode;
    }
}

// Source and destination are the same file. Opening it for overwriting would empty it before it
// was read, so the call must fail first, even in overwrite mode.
TEST_F(FileUtilsTest, CopyOntoItselfKeepsTheFile)
{
    writeBytes(dir / "a.txt", "content");
    EXPECT_FALSE(vuz::file::copyFileTo(L"a.txt", w(dir), w(dir), vuz::file::CopyOverwrite));
    EXPECT_EQ(readBytes(dir / "a.txt"), "content");
    EXPECT_TRUE(log.contains(err, "error during files copying: "));
}

TEST_F(FileUtilsTest, CopyChecksBothFolders)
{
    writeBytes(dir / "src" / "a.txt", "x");
    writeBytes(dir / "plain.txt", "x");
    struct Case {
        fs::path source, destination;
        std::string message;
    };
    // The cases are a missing source, a source that is a file, and a missing destination. One
    // message covers both source faults.
    const std::vector<Case> cases = {
        {dir / "missing", dir, "Source directory does not exist or is not a directory."},
        {dir / "plain.txt", dir, "Source directory does not exist or is not a directory."},
        {dir / "src", dir / "missing", "Destination directory does not exist or is not a directory."},
    };
    for (const auto& c : cases) {
        log.clear();
        EXPECT_FALSE(vuz::file::copyFileTo(L"a.txt", w(c.source), w(c.destination), 0));
        EXPECT_FALSE(vuz::file::copyDirectoryFilesTo(w(c.source), w(c.destination), 0));
        // One line from each of the two calls, so both the single-file and the folder copy check
        // the folders and report a fault once.
        EXPECT_EQ(log.lines().size(), 2u);
        EXPECT_TRUE(log.contains(err, c.message)) << c.message;
    }
}

TEST_F(FileUtilsTest, CopyDirectoryFilesCopiesEveryFile)
{
    writeBytes(dir / "src" / "a.txt", "A");
    writeBytes(dir / "src" / "b.xml", "B");
    fs::create_directories(dir / "dst");
    EXPECT_TRUE(vuz::file::copyDirectoryFilesTo(w(dir / "src"), w(dir / "dst"), 0));
    EXPECT_EQ(readBytes(dir / "dst" / "a.txt"), "A");
    EXPECT_EQ(readBytes(dir / "dst" / "b.xml"), "B");
    EXPECT_TRUE(log.lines().empty());
}

// The source holds nothing but a subfolder. It is neither skipped nor copied recursively; the call
// fails, and overwrite mode doesn't change that.
TEST_F(FileUtilsTest, CopyDirectoryFilesStopsAtSubFolder)
{
    fs::create_directories(dir / "src" / "sub");
    fs::create_directories(dir / "dst");
    EXPECT_FALSE(vuz::file::copyDirectoryFilesTo(w(dir / "src"), w(dir / "dst"), vuz::file::CopyOverwrite));
    EXPECT_TRUE(log.contains(err, "error during files copying: "));
}

// ---- moves, removals, renames ----------------------------------------------

TEST_F(FileUtilsTest, MoveFileWithEqualPathsTouchesNothing)
{
    writeBytes(dir / "a.txt", "A");
    const auto before = fs::last_write_time(dir / "a.txt");
    // The doubled slash makes the two strings differ while both name the same file. The comparison
    // therefore has to treat them as paths, and the move counts as done.
    EXPECT_TRUE(vuz::file::moveFile(w(dir / "a.txt"), w(dir) + L"//a.txt"));
    EXPECT_EQ(readBytes(dir / "a.txt"), "A");
    EXPECT_EQ(fs::last_write_time(dir / "a.txt"), before);
}

// An existing destination is no error for a move, unlike for a plain copy.
TEST_F(FileUtilsTest, MoveFileReplacesDestination)
{
    writeBytes(dir / "new.txt", "new");
    writeBytes(dir / "saved.txt", "old");
    EXPECT_TRUE(vuz::file::moveFile(w(dir / "new.txt"), w(dir / "saved.txt")));
    EXPECT_EQ(readBytes(dir / "saved.txt"), "new");
    EXPECT_FALSE(fs::exists(dir / "new.txt"));
}

// The source is missing, so the move can't succeed. The old destination must still be there, which
// rules out deleting it before the rename has worked.
TEST_F(FileUtilsTest, FailedMoveKeepsOldDestination)
{
    writeBytes(dir / "saved.txt", "old");
    const fs::path from = dir / "missing.txt";
    EXPECT_FALSE(vuz::file::moveFile(w(from), w(dir / "saved.txt")));
    EXPECT_EQ(readBytes(dir / "saved.txt"), "old");
    EXPECT_TRUE(log.contains(err, "error renaming " + from.string() + " to " + (dir / "saved.txt").string() + ": "));
}

TEST_F(FileUtilsTest, MoveFileToUndeterminableDestinationDoesNotThrow)
{
    writeBytes(dir / "new.txt", "new");
    // Starts as true, so the false checked below must come from the call and not from the initial
    // value.
    bool moved = true;
    EXPECT_NO_THROW(moved = vuz::file::moveFile(w(dir / "new.txt"), w(dir / kOverlongName)));
    EXPECT_FALSE(moved);
    EXPECT_EQ(readBytes(dir / "new.txt"), "new");
    EXPECT_TRUE(log.contains(err, "error renaming "));
}

TEST_F(FileUtilsTest, RemoveFile)
{
    writeBytes(dir / "a.txt", "A");
    EXPECT_TRUE(vuz::file::removeFile(L"a.txt", w(dir)));
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    EXPECT_TRUE(log.lines().empty());

    // The file is gone after the first call, so removing it again is reported as an error and not
    // taken as success.
    EXPECT_FALSE(vuz::file::removeFile(L"a.txt", w(dir)));
    EXPECT_TRUE(log.contains(err, (dir / "a.txt").string() + " doesn't exists!"));

    // A folder with something in it can't be removed by a single-file removal. The path exists, so
    // the message is the removal error and not the "doesn't exists!" one.
    writeBytes(dir / "full" / "x", "x");
    EXPECT_FALSE(vuz::file::removeFile(L"full", w(dir)));
    EXPECT_TRUE(log.contains(err, "error removing file " + (dir / "full").string() + ": "));
}

TEST_F(FileUtilsTest, RenameFile)
{
    writeBytes(dir / "a.txt", "A");
    EXPECT_TRUE(vuz::file::renameFile(L"a.txt", L"b.txt", w(dir)));
    EXPECT_EQ(readBytes(dir / "b.txt"), "A");
    EXPECT_FALSE(fs::exists(dir / "a.txt"));

    // a.txt has already become b.txt, so this rename fails on its source, and the log names both
    // full paths.
    EXPECT_FALSE(vuz::file::renameFile(L"a.txt", L"c.txt", w(dir)));
    EXPECT_TRUE(log.contains(err, "error during renaming " + (dir / "a.txt").string() + " -> " +
                                      (dir / "c.txt").string() + ": "));
}

// A missing folder is noticed before the rename is tried: the message names the folder and not the
// two files.
TEST_F(FileUtilsTest, RenameFileNeedsParentOfFolder)
{
    const fs::path folder = dir / "missing" / "inner";
    EXPECT_FALSE(vuz::file::renameFile(L"a.txt", L"b.txt", w(folder)));
    EXPECT_TRUE(log.contains(err, folder.string() + " doesn't exists!"));
}

// ---- reading and writing ---------------------------------------------------

TEST_F(FileUtilsTest, WriteFileCreatesFolderTreeAndWritesLf)
{
    // None of the three levels exists yet; the write has to create them.
    const fs::path folder = dir / "a" / "b" / "c";
    EXPECT_TRUE(vuz::file::writeFile(L"out.txt", w(folder), "a\nb"));
    EXPECT_EQ(readBytes(folder / "out.txt"), "a\nb");

    // The second text is shorter than the first, so leftovers of "a\nb" would show if the file
    // were not fully replaced.
    EXPECT_TRUE(vuz::file::writeFile(L"out.txt", w(folder), "c"));
    EXPECT_EQ(readBytes(folder / "out.txt"), "c");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileUtilsTest, WriteFileReportsFailures)
{
    writeBytes(dir / "plain.txt", "keep");
    struct Case {
        std::wstring name;
        fs::path folder;
        std::string message;
    };
    // In the first case a regular file stands where a folder would have to be created, so creating
    // the path fails. In the second that file is itself the target folder, so the failure comes
    // later, at opening the file.
    const std::vector<Case> cases = {
        {L"x.txt", dir / "plain.txt" / "sub", "Error creating path '" + (dir / "plain.txt" / "sub").string() + "' erc "},
        {L"x.txt", dir / "plain.txt",
         "Error while creating/opening the file " + (dir / "plain.txt" / "x.txt").string() +
             "; is_open(): false, fail(): true"},
        // A device is never replaced by a file.
        {L"null", "/dev", "Error while creating/opening the file /dev/null; is_open(): false, fail(): true (not a regular file)"},
    };
    for (const auto& c : cases) {
        log.clear();
        EXPECT_FALSE(vuz::file::writeFile(c.name, w(c.folder), "some text")) << c.message;
        EXPECT_TRUE(log.contains(err, c.message)) << c.message;
    }
    EXPECT_EQ(readBytes(dir / "plain.txt"), "keep");
    // The device must still be a device; replacing it through a renamed temporary file would turn
    // it into a regular one.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(FileUtilsTest, AFailedWriteKeepsTheOldContentAndMode)
{
    writeBytes(dir / "mask.xml", "old mask");
    fs::permissions(dir / "mask.xml", fs::perms::owner_read | fs::perms::owner_write);
    // A disk that fills up while the file is written.
    EXPECT_EQ(testsupport::runInChild([&] {
                  // The text is 4096 bytes and the limit 1024, so the write fails partway with
                  // EFBIG. The limit belongs to the child process, which is why the parent can
                  // write the same file again below.
                  testsupport::limitFileSize(1024);
                  EXPECT_FALSE(vuz::file::writeFile(L"mask.xml", w(dir), std::string(4096, 'x').c_str()));
                  EXPECT_TRUE(log.contains(err, "Error while writing the file " + (dir / "mask.xml").string() + ": " +
                                                    std::strerror(EFBIG)));
              }),
              0);
    EXPECT_EQ(readBytes(dir / "mask.xml"), "old mask");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1) << "no temporary file is left";

    // A successful write replaces the content but keeps mode 0600, which was set on the old file.
    ASSERT_TRUE(vuz::file::writeFile(L"mask.xml", w(dir), "new mask"));
    EXPECT_EQ(readBytes(dir / "mask.xml"), "new mask");
    EXPECT_EQ(fs::status(dir / "mask.xml").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileUtilsTest, ReadFile)
{
    // The explicit length of 5 keeps the bytes after the NUL, which a plain literal would lose.
    // Reading stops at that NUL and gives "ab".
    writeBytes(dir / "nul.bin", std::string("ab\0cd", 5));
    writeBytes(dir / "empty.txt", "");
    writeBytes(dir / "crlf.txt", "a\r\nb");

    EXPECT_EQ(vuz::file::readFile(w(dir / "nul.bin")), std::optional<std::string>("ab"));
    EXPECT_EQ(vuz::file::readFile(w(dir / "empty.txt")), std::optional<std::string>(""));
    EXPECT_EQ(vuz::file::readFile(w(dir / "crlf.txt")), std::optional<std::string>("a\r\nb"));
    // A missing file and a folder give no value, whereas an empty file gives an empty string. None
    // of these cases logs anything, so the caller has to check the optional.
    EXPECT_EQ(vuz::file::readFile(w(dir / "missing.txt")), std::nullopt);
    EXPECT_EQ(vuz::file::readFile(w(dir)), std::nullopt);
    EXPECT_TRUE(log.lines().empty());
}

// Only regular files within the size are read: a FIFO without a writer, a
// device that never ends and a file over the size give nothing, at once.
TEST_F(FileUtilsTest, ReadFileReadsOnlyRegularFilesWithinTheSize)
{
    testsupport::NamedPipe pipe(dir / "pipe.json");
    // The link leads to an endless device, so the check must look at the target's type and not at
    // the link or its extension.
    fs::create_symlink("/dev/zero", dir / "zero.np");
    for (const fs::path& path : {pipe.path(), dir / "zero.np"}) {
        // Set to a value first, so that nullopt proves the call assigned its result.
        std::optional<std::string> text = std::string("unset");
        ASSERT_TRUE(pipe.returnsWithin(10, [&] { text = vuz::file::readFile(w(path)); })) << path << " blocked";
        EXPECT_EQ(text, std::nullopt) << path;
    }
    writeBytes(dir / "big.json", std::string(65, 'x'));
    // The size limit is inclusive: 65 bytes are refused with a limit of 64 and read in full with
    // 65. A file over the limit is not cut short.
    EXPECT_EQ(vuz::file::readFile(w(dir / "big.json"), 64), std::nullopt);
    EXPECT_EQ(vuz::file::readFile(w(dir / "big.json"), 65), std::optional<std::string>(std::string(65, 'x')));
}

// Wide names reach the file system as UTF-8 whatever the process locale is
// (the tests run in the C locale, where the path libraries' own wide
// conversions throw).
TEST_F(FileUtilsTest, NonAsciiNamesRoundTrip)
{
    const std::wstring name = L"caf\u00e9 \U0001F600.xml";
    // The folder doesn't exist yet, so its accented name goes through folder creation as well as
    // file creation.
    ASSERT_TRUE(vuz::file::writeFile(name, w(dir) + L"/d\u00e9j\u00e0", "x"));
    // The expected name is spelled in UTF-8 bytes: U+00E9 is C3 A9, and U+1F600, outside the
    // 16-bit range, takes the four bytes F0 9F 98 80.
    EXPECT_EQ(readBytes(dir / "d\xC3\xA9j\xC3\xA0" / "caf\xC3\xA9 \xF0\x9F\x98\x80.xml"), "x");
    // The listing turns the same bytes back into the wide name, so both directions of the
    // conversion are covered.
    EXPECT_EQ(vuz::file::getFilesInFolderUsingBoost(w(dir), ".xml"),
              std::vector<std::wstring>{w(dir) + L"/d\u00e9j\u00e0/" + name});
}

TEST_F(FileUtilsTest, FilesInFolderFilterByExactExtension)
{
    writeBytes(dir / "a.xml", "");
    writeBytes(dir / "deep" / "er" / "b.xml", "");
    writeBytes(dir / "c.XML", "");
    writeBytes(dir / "d.txt", "");
    fs::create_directories(dir / "folder.xml");

    // Directory iteration has no fixed order, so both sides are sorted before they are compared.
    auto sorted = [](std::vector<std::wstring> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(vuz::file::getFilesInFolderUsingBoost(w(dir), ".xml")),
              sorted({w(dir / "a.xml"), w(dir / "deep" / "er" / "b.xml")}));
    EXPECT_EQ(vuz::file::getFilesInFolderUsingBoost(w(dir), ".XML"), std::vector<std::wstring>{w(dir / "c.XML")});
    // An empty extension means no filter and gives the four files, again without folders. A
    // missing folder gives an empty list and no log line.
    EXPECT_EQ(vuz::file::getFilesInFolderUsingBoost(w(dir), "").size(), 4u);
    EXPECT_TRUE(vuz::file::getFilesInFolderUsingBoost(w(dir / "missing"), "").empty());
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
