// The record of what the suite's programs made among the folders they share
// with others, as the programs write it and the uninstallation reads it.

#include "testsupport/TestRoot.h"

#include <vuz/MadeFolders.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::writeBytes;

// A run notes the folders it saw missing and found at its end, and the files
// that are new in the filled folder: not what was there before it, not what
// it never made, and nothing twice when it finishes again.
TEST(MadeFolders, ARunNotesOnlyWhatAppearedWhileItRan)
{
    testsupport::TestRoot root;
    const fs::path there = root.path() / "there";
    const fs::path made = root.path() / "made";
    const fs::path never = root.path() / "never";
    const fs::path filled = root.path() / "filled";
    writeBytes(there / "old", "before the run");
    writeBytes(filled / "theirs", "before the run");
    {
        vuz::made::RunWatch run({there, made, never, filled}, filled);
        fs::create_directories(made);
        writeBytes(filled / "ours", "the run's");
        fs::create_directories(filled / "a folder");
        run.finish();
        writeBytes(filled / "later", "the run's");
    }
    const vuz::made::Record record = vuz::made::read();
    EXPECT_EQ(record.folders, (std::set<fs::path>{made}));
    EXPECT_EQ(record.files, (std::set<fs::path>{filled / "ours", filled / "later"}));
    std::string lines = testsupport::readBytes(vuz::made::recordFile());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3) << lines;
}

// A folder made through the record notes itself and each missing one above.
TEST(MadeFolders, AFolderMadeThroughTheRecordNotesWhatItMade)
{
    testsupport::TestRoot root;
    fs::create_directories(root.home());
    ASSERT_TRUE(vuz::made::makeFolder(root.home() / "Pictures/Deeper"));
    EXPECT_TRUE(fs::is_directory(root.home() / "Pictures/Deeper"));
    EXPECT_EQ(vuz::made::read().folders,
              (std::set<fs::path>{root.home() / "Pictures", root.home() / "Pictures/Deeper"}));
}

// The file is the user's: what is not an absolute path on a line of its own
// is no entry, whether written there or handed to the record.
TEST(MadeFolders, OnlyAbsolutePathsOnALineOfTheirOwnAreEntries)
{
    testsupport::TestRoot root;
    ASSERT_TRUE(vuz::made::note({{"relative", "/a/../b", "/one\n/two"}, {"/c/file"}}));
    std::string lines = testsupport::readBytes(vuz::made::recordFile());
    writeBytes(vuz::made::recordFile(), lines + "folder also/relative\nremove /\nfolder\n\nfile /d/file\n");
    const vuz::made::Record record = vuz::made::read();
    EXPECT_EQ(record.folders, (std::set<fs::path>{"/b"}));
    EXPECT_EQ(record.files, (std::set<fs::path>{"/c/file", "/d/file"}));
}

// Programs that end at once each append their lines whole.
TEST(MadeFolders, NotesOfSeveralProgramsAtOnceAreAllKept)
{
    testsupport::TestRoot root;
    constexpr int kWriters = 8;
    constexpr int kNotes = 50;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([w] {
            for (int n = 0; n < kNotes; ++n)
                vuz::made::note({{}, {"/shaders/" + std::to_string(w) + "-" + std::to_string(n)}});
        });
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(vuz::made::read().files.size(), std::size_t{kWriters * kNotes});
}

} // namespace
