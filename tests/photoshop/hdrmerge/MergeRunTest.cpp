// Whole merge runs of Vel7HDRMerge in the test host's process against the
// scripted merge application: what it lists, exports and imports, and how it
// answers what the real application never sends.
#include "MergeFixture.h"

#include <testhost/Documents.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using hostplugin_test::key;
using testing::HasSubstr;
using testing::Not;

namespace hdrmerge_test {
namespace {

// Each test adds documents to the host, gives the scripted application its orders through
// useScriptedMerge and starts the plug-in with runMerge. What happened is then read from four
// places: the application's log with its replies, the plug-in's log, the host's documents and the
// events played to the filter. Both logs grow across runs within one test, so a test with several
// runs has to tell their lines apart. The run's folder is gone after a run, which is why converted
// files are examined through the copies in keptFolder(). An exception during the import comes back
// as the code defined here.
constexpr std::int32_t kParm = HOST_FOURCC('P', 'a', 'r', 'm');

class MergeRun : public MergeFixture {
protected:
    // The bracket series of a host session: a saved 16-bit document, an 8-bit
    // one saved under the same file stem in another folder, an unsaved one
    // and a CMYK one.
    void openSeries()
    {
        // The order of adding matters: offered(0) to offered(3) and the numbers after ask= count
        // documents in this order.
        addDocument(16, "IMG.tif", (root.path() / "a" / "IMG.tif").string());
        addDocument(8, "IMG.CR2", (root.path() / "b" / "IMG.CR2").string());
        addDocument(16, "Untitled-1");
        addDocument(16, "Cmyk.tif", (root.path() / "c" / "Cmyk.tif").string(), hostModeCMYK64);
    }
    // Builds the text by which the application knows a document: "file:", id, "::" and path for a
    // saved one, or "title:", id, "::" and title for an unsaved one. An unsaved document with id 3
    // gives "title:3::Untitled-1". An index past the last document throws.
    std::string offered(int index)
    {
        const testhost::Document& d = host.documents().documents().at(static_cast<std::size_t>(index));
        return (d.path.empty() ? "title:" : "file:") + std::to_string(d.id) + "::" + (d.path.empty() ? d.title : d.path);
    }
    // Gives the first match, or null when no document has the title, so callers check the pointer
    // before they use it.
    const testhost::Document* documentTitled(const std::string& title)
    {
        for (const auto& d : host.documents().documents())
            if (d.title == title)
                return &d;
        return nullptr;
    }
    // Keeps the order of play, so one comparison checks which events were played, how often and in
    // what sequence.
    std::vector<std::string> playedScopes() const
    {
        std::vector<std::string> scopes;
        for (const auto& e : host.playedEvents())
            scopes.push_back(e.event);
        return scopes;
    }
};

TEST_F(MergeRun, ExportsTheAskedBracketsAtOneDepthAndImportsThePlainResult)
{
    openSeries();
    // The 8-bit bracket first: the 16-bit one after it restarts the request.
    useScriptedMerge("ask=1,0,2,3 result=plain name=Merged.tif");
    // An ASSERT, because the checks below would only repeat the failure; the plug-in's log is
    // printed as the explanation.
    ASSERT_EQ(runMerge(), 0) << pluginLog();

    EXPECT_THAT(mergeLog(), HasSubstr("secret in environment: 1"));
    EXPECT_THAT(mergeLog(), testing::ContainsRegex("args: -h [0-9]+ --showUI 1\n"));
    EXPECT_THAT(mergeLog(), HasSubstr("documents: " + offered(0) + "|" + offered(1) + "|" + offered(2) + "|" + offered(3)));
    EXPECT_THAT(mergeLog(), HasSubstr("outputDir: " + runFolder().string()));
    const auto all = replies();
    // One reply although the depth changed midway: the restart stays inside the request and the
    // application sees just the final answer.
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].size(), 4u);
    const struct {
        unsigned error;
        std::string file;
        // Names follow the order of asking. Document 1 is asked first and takes IMG.tif; document
        // 0 has the same stem and gets IMG.1.tif. The CMYK document is refused with error 2 and an
        // empty path, without spoiling the other three.
        std::string original;
    } expected[] = {{0, "IMG.tif", offered(1)}, {0, "IMG.1.tif", offered(0)}, {0, "Untitled-1.tif", offered(2)},
                    {2, "", offered(3)}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(all[0][i].error, expected[i].error) << i;
        EXPECT_EQ(all[0][i].converted, expected[i].file.empty() ? "" : (runFolder() / expected[i].file).string()) << i;
        EXPECT_EQ(all[0][i].original, expected[i].original) << i;
    }
    EXPECT_THAT(pluginLog(), HasSubstr("Stacking images: bit depth increased from 8 bit to 16 bit"));
    // IMG.tif comes from the 8-bit document, so its depth of 16 shows that it was converted again
    // after the restart.
    for (const char* file : {"IMG.tif", "IMG.1.tif", "Untitled-1.tif"}) {
        testhost::DocumentStore store;
        const testhost::Document* kept = store.open(keptFolder() / file);
        ASSERT_NE(kept, nullptr) << file;
        EXPECT_EQ(kept->depth, 16) << file;
    }

    // The result: a copy named after the result's stem, with its pixels and
    // the merge as its last history step; the opened file is closed again.
    const testhost::Document* merged = documentTitled("Merged");
    // The title is the result's name without its extension: Merged.tif becomes Merged.
    ASSERT_NE(merged, nullptr);
    ASSERT_FALSE(merged->history.empty());
    EXPECT_EQ(merged->history.back().name, "Merged with hdrlumo");
    testhost::DocumentStore store;
    const testhost::Document* written = store.open(keptFolder() / "IMG.tif");
    ASSERT_NE(written, nullptr);
    // The result carries the pixels of the first converted file, so comparing with the kept copy
    // shows that the import changed none of them.
    EXPECT_EQ(merged->pixels, written->pixels);
    // Four brackets and the merged copy. A sixth document would be the opened result file left
    // behind.
    EXPECT_EQ(host.documents().documents().size(), 5u);
    // The clean-up request goes to the HDR filter after every import.
    ASSERT_FALSE(host.playedEvents().empty());
    const auto& cleanUp = host.playedEvents().back();
    EXPECT_EQ(cleanUp.event, "com.orv.Vel7.hdr.ps");
    ASSERT_TRUE(cleanUp.descriptor);
    EXPECT_EQ(cleanUp.descriptor->integer(key("dRes")), 4);
    EXPECT_FALSE(fs::exists(runFolder()));
    EXPECT_THAT(pluginLog(), HasSubstr("actionMain. error code: 0"));
}

TEST_F(MergeRun, ImportsTheSmartObjectWayWithTheServiceFilterAndTheCorrections)
{
    addDocument(16, "IMG.tif", (root.path() / "a" / "IMG.tif").string());
    useScriptedMerge("ask=0 result=smart size=64x48 name=Merged.raw params=tonemap:1 next=colorlumo");
    // Busy three times: three repeats on the ladder, then placed.
    host.scriptPlacedLayerResults({-25922, -25922, -25922});
    std::optional<testhost::Descriptor> recorded;
    // An empty descriptor is passed rather than none, and recorded receives what the run leaves
    // for the host to record.
    ASSERT_EQ(runMerge(testhost::Descriptor{}, &recorded), 0) << pluginLog();

    const testhost::Document* merged = documentTitled("Merged");
    ASSERT_NE(merged, nullptr);
    // The size and the float samples come from the script's raw result and not from the 128 by 96
    // bracket.
    EXPECT_EQ(merged->depth, 32);
    EXPECT_EQ(merged->width, 64);
    EXPECT_EQ(merged->height, 48);
    EXPECT_TRUE(merged->placedLayer);
    float first[3];
    ASSERT_GE(merged->pixels.size(), sizeof first);
    // Copied into floats instead of read through a cast pointer, which would break the aliasing
    // and alignment rules.
    std::memcpy(first, merged->pixels.data(), sizeof first);
    EXPECT_FLOAT_EQ(first[0], 0.25f);
    EXPECT_FLOAT_EQ(first[2], 0.75f);

    // The order is part of the check: the service filter first, then the filter with the
    // corrections, and the clean-up last.
    ASSERT_EQ(playedScopes(), (std::vector<std::string>{"com.orv.Vel7.hdr.merge.filter", "com.orv.Vel7.hdr.ps",
                                                        "com.orv.Vel7.hdr.ps"}));
    const auto& apply = host.playedEvents()[1];
    ASSERT_TRUE(apply.descriptor);
    // The params word of the script has to arrive here unchanged, as the text under "conf".
    EXPECT_EQ(apply.descriptor->text(key("conf")), "tonemap:1");
    EXPECT_EQ(apply.descriptor->integer(key("pApl")), 1);
    EXPECT_EQ(host.playedEvents()[2].descriptor->integer(key("dRes")), 4);
    const std::string log = pluginLog();
    // Repeats are logged counting from 0, so three busy results give 0, 1 and 2. A line for repeat
    // 3 would mean a retry after the placing had succeeded.
    for (int repeat = 0; repeat < 3; ++repeat)
        EXPECT_THAT(log, HasSubstr("repeatDelayedOnError. repeat = " + std::to_string(repeat)));
    EXPECT_THAT(log, Not(HasSubstr("repeatDelayedOnError. repeat = 3")));
    ASSERT_TRUE(recorded);
    // The script's next word reaches the caller through the recorded descriptor.
    EXPECT_EQ(recorded->text(key("nxtP")), "colorlumo");
    EXPECT_FALSE(fs::exists(runFolder()));
}

// One way for a run to end, with the code the host gets and whether a document appears. The two
// are separate because a run can return 0 and still import nothing.
struct Ending {
    const char* name;
    const char* script; // null: no application registered
    std::int32_t result;
    bool imported;
};

class MergeEnding : public MergeRun, public testing::WithParamInterface<Ending> {};

TEST_P(MergeEnding, OnlyASuccessImportsAndNoRunLeavesItsFolder)
{
    addDocument(16, "IMG.tif", (root.path() / "a" / "IMG.tif").string());
    const Ending& ending = GetParam();
    // Two rows have no script and the name tells them apart: NotRegistered registers nothing,
    // while MissingExecutable registers a path where no file exists.
    if (ending.script)
        useScriptedMerge(ending.script);
    else if (std::string(ending.name) == "MissingExecutable")
        registerApplication("hdrlumo", root.path() / "nowhere" / "hdrlumo");
    EXPECT_EQ(runMerge(), ending.result) << pluginLog();
    EXPECT_EQ(documentTitled("Merged") != nullptr, ending.imported);
    // The bracket alone, or the bracket and the merged copy; an opened result file left behind
    // would raise the count.
    EXPECT_EQ(host.documents().documents().size(), ending.imported ? 2u : 1u);
    EXPECT_FALSE(fs::exists(runFolder()));
}

// A missing status counts as a cancel even with a result on offer, and a success status outweighs
// exit code 1. NeverAsks and NameOutsideTheFolder return 0 without an import: the first offers no
// result, the second names one above the run's folder.
INSTANTIATE_TEST_SUITE_P(
    Table, MergeEnding,
    testing::Values(Ending{"NoStatus", "ask=0 result=plain status=none", hostErrUserCanceled, false},
                    Ending{"SuccessWithExitOne", "ask=0 result=plain exit=1", 0, true},
                    Ending{"NeverAsks", "result=none", 0, false},
                    Ending{"NotRegistered", nullptr, hostErrUserCanceled, false},
                    Ending{"MissingExecutable", nullptr, hostErrUserCanceled, false},
                    Ending{"NameOutsideTheFolder", "ask=0 result=plain name=../Merged.tif", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The merge shows its window: an application left by its person (Cancel,
// its window closed) ended no run that failed, and the log says so as such.
TEST_F(MergeRun, ACancelledMergeIsLoggedAsACancelAndAFailedOneAsAFailure)
{
    // The scripts differ in their exit code alone. Codes 255 and 0 are logged as a cancel at info
    // level, 3 as a failure at warning level.
    const struct {
        const char* name;
        const char* script;
        const char* logged;
    } cases[] = {
        {"cancelled", "ask=0 result=none status=none exit=255",
         "\\[info\\] \\[[0-9]+\\] The application was cancelled: nothing to import\\. App return code: 255"},
        {"closed", "ask=0 result=none status=none exit=0",
         "\\[info\\] \\[[0-9]+\\] The application was cancelled: nothing to import\\. App return code: 0"},
        {"failed", "ask=0 result=none status=none exit=3",
         "\\[warning\\] \\[[0-9]+\\] Child process failed\\. App return code: 3"},
    };
    addDocument(16, "IMG.tif", (root.path() / "a" / "IMG.tif").string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useScriptedMerge(c.script);
        // The log still holds the earlier passes of this loop. Its length before the run marks
        // where this run's lines begin, so a match cannot come from a previous case.
        const std::size_t logged = pluginLog().size();
        // The host gets the same code in all three cases; the difference shows in the log alone.
        EXPECT_EQ(runMerge(), hostErrUserCanceled);
        const std::string log = pluginLog().substr(logged);
        EXPECT_THAT(log, testing::ContainsRegex(c.logged));
        EXPECT_THAT(log, Not(HasSubstr("[error]")));
    }
}

TEST_F(MergeRun, TwoRequestsAtOnceRunOneAfterTheOtherAndNeverShareAFile)
{
    addDocument(16, "IMG.tif", (root.path() / "a" / "IMG.tif").string());
    addDocument(16, "IMG.CR2", (root.path() / "b" / "IMG.CR2").string());
    // Two separate ask words make two requests, unlike "ask=0,1", which would be one request for
    // two documents.
    useScriptedMerge("ask=0 ask=1 together");
    ASSERT_EQ(runMerge(), 0) << pluginLog();
    const auto all = replies();
    ASSERT_EQ(all.size(), 2u);
    // A set, because either request may be served first. Both documents have the stem IMG, so a
    // shared file name would leave one element instead of two.
    std::set<std::string> files;
    for (const auto& reply : all) {
        ASSERT_EQ(reply.size(), 1u);
        EXPECT_EQ(reply[0].error, 0u);
        files.insert(fs::path(reply[0].converted).filename().string());
    }
    // A later request never overwrites a file of an earlier one.
    EXPECT_EQ(files, (std::set<std::string>{"IMG.tif", "IMG.1.tif"}));
    const std::string log = pluginLog();
    // Two start lines show that each request had a conversion of its own. The search resumes one
    // character further on so that it does not find the first line again.
    const auto first = log.find("convertToTIFFs start");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find("convertToTIFFs start", first + 1), std::string::npos);
}

TEST_F(MergeRun, TextsThatWereNeverOfferedOpenNothing)
{
    addDocument(16, "IMG.tif", (root.path() / "a" / "IMG.tif").string());
    // An unsaved document whose title looks like a path that climbs out of a folder.
    addDocument(16, "a/../..");
    const std::string tagged = offered(0);
    const std::string slashed = offered(1);
    const std::string outside = (root.path() / "outside.tif").string();
    // The file really exists and is a readable TIFF, so error 6 below comes from the text not
    // being offered and not from a file that could not be opened.
    testhost::DocumentStore::saveTiff(host.documents().documents()[0], outside);
    // Each text word is a request of its own, hence five replies. The first three were never
    // offered: an unknown id, a tagged path of no open document and a bare path. The last two name
    // open documents.
    useScriptedMerge("text=title:999::Gone text=file:1::" + outside + " text=" + outside + " text=*picked:" + tagged +
                     " text=" + slashed);
    ASSERT_EQ(runMerge(), 0) << pluginLog();
    const auto all = replies();
    ASSERT_EQ(all.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(all[i].size(), 1u);
        EXPECT_EQ(all[i][0].error, 6u) << all[i][0].original;
        EXPECT_EQ(all[i][0].converted, "");
    }
    // A prefix is cut for the lookup and kept in the answer.
    EXPECT_EQ(all[3][0].error, 0u);
    EXPECT_EQ(all[3][0].original, "*picked:" + tagged);
    // A title is one file-name component inside the run's folder.
    EXPECT_EQ(all[4][0].error, 0u);
    EXPECT_EQ(fs::path(all[4][0].converted).parent_path(), runFolder());
    // Each slash of "a/../.." becomes an underscore, giving "a_.._..", and the extension follows.
    // The dots are harmless once no separator is left.
    EXPECT_EQ(fs::path(all[4][0].converted).filename(), "a_.._...tif");
    // The two documents added above and no more: the outside file was not opened.
    EXPECT_EQ(host.documents().documents().size(), 2u);
}

TEST_F(MergeRun, AConversionThatThrowsStillAnswersEveryText)
{
    addDocument(16, "IMG.tif", (root.path() / "a" / "IMG.tif").string());
    // A file where the run's folder goes: the folder cannot be made.
    testsupport::writeBytes(runFolder(), "in the way");
    // One request naming the same document twice, so the reply must hold two entries even though
    // the first conversion already throws.
    useScriptedMerge("ask=0,0");
    // The failed conversion is reported to the application in its reply and does not turn the
    // whole run into an error.
    ASSERT_EQ(runMerge(), 0) << pluginLog();
    const auto all = replies();
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].size(), 2u);
    for (const auto& entry : all[0]) {
        EXPECT_EQ(entry.error, 5u);
        EXPECT_EQ(entry.converted, "");
    }
    EXPECT_THAT(pluginLog(), HasSubstr("Exception occured while performing async task"));
    // The file that stood in the folder's place is removed as well.
    EXPECT_FALSE(fs::exists(runFolder()));
}

// The conversion works in this run; the failure comes afterwards, when the result's name is looked
// up. With its extension the name has 304 characters, above the 255 bytes that common Linux file
// systems allow, so the lookup ends in an error and not in a plain "not found".
TEST_F(MergeRun, AnExceptionWhileImportingGivesParmAndRemovesTheFolder)
{
    addDocument(16, "IMG.tif", (root.path() / "a" / "IMG.tif").string());
    // A name the file system cannot look up.
    useScriptedMerge("ask=0 result=plain name=" + std::string(300, 'n') + ".tif");
    EXPECT_EQ(runMerge(), kParm) << pluginLog();
    EXPECT_THAT(pluginLog(), HasSubstr("Failed to run actionMain()"));
    EXPECT_FALSE(fs::exists(runFolder()));
    // The bracket alone remains, so the failed import left no half-made document.
    EXPECT_EQ(host.documents().documents().size(), 1u);
}

TEST_F(MergeRun, ASecondRunMakesItsOwnFolderAndServer)
{
    addDocument(16, "IMG.tif", (root.path() / "a" / "IMG.tif").string());
    useScriptedMerge("ask=0 result=plain name=First.tif");
    ASSERT_EQ(runMerge(), 0);
    useScriptedMerge("ask=0 result=plain name=Second.tif");
    ASSERT_EQ(runMerge(), 0) << pluginLog();
    EXPECT_NE(documentTitled("First"), nullptr);
    EXPECT_NE(documentTitled("Second"), nullptr);
    // Each run had a server of its own, and its folder anew (IMG.tif again).
    const auto all = replies();
    ASSERT_EQ(all.size(), 2u);
    // Equal paths show that the first run's folder was removed: with IMG.tif still there, the
    // second run would have had to use IMG.1.tif.
    EXPECT_EQ(all[0][0].converted, all[1][0].converted);
    std::vector<std::string> ports;
    std::istringstream in(mergeLog());
    // The text "args: -h " has nine characters, so the port starts at index 9 and ends at the next
    // space. In "args: -h 50123 --showUI 1" that space is at 14, which gives the five characters
    // 50123.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("args: -h "))
            ports.push_back(line.substr(9, line.find(' ', 9) - 9));
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_NE(ports[0], ports[1]);
    EXPECT_FALSE(fs::exists(runFolder()));
}

// The window classes this process holds, as the window system lists them.
std::vector<std::string> windowClassesOfThisProcess()
{
    // The kernel shows the leading zero byte of an abstract socket's name as "@" in this list. The
    // dash after the process id keeps process 12 from matching the entries of process 123.
    const std::string prefix = "@vz-window-class-" + std::to_string(::getpid()) + "-";
    std::vector<std::string> names;
    std::istringstream in(testsupport::readBytes("/proc/net/unix"));
    for (std::string line; std::getline(in, line);)
        if (const auto at = line.find(prefix); at != std::string::npos)
            names.push_back(line.substr(at + prefix.size()));
    // Sorted because the kernel's list says nothing about the order in which the windows were
    // made.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(MergeRun, BothPluginsInOneProcessKeepTheirOwnLoggersAndWindows)
{
    // The filter plug-in first: its about box makes its window.
    useScriptedApplication("status=none exit=0");
    // This has to come before the merge, so that the filter plug-in already holds its window when
    // the merge plug-in makes one.
    ASSERT_EQ(host.callSelector("sharpenout", filterSelectorAbout), 0);
    addDocument(16, "IMG.tif", (root.path() / "a" / "IMG.tif").string());
    useScriptedMerge("ask=0 result=plain");
    ASSERT_EQ(runMerge(), 0) << pluginLog();

    // The second plug-in gets a numbered class name beside the first one's. The exact comparison
    // also fails if either plug-in made a further window or lost its own.
    EXPECT_EQ(windowClassesOfThisProcess(),
              (std::vector<std::string>{"broadcast_window_", "broadcast_window_%0001"}));
    // The filter entry played inside the merge logs under its own name, and
    // the merge's later lines still under "HDR".
    const std::string log = pluginLog();
    // The [^\n]* keeps a match within one line, so the logger's name and the message must belong
    // to the same entry.
    EXPECT_THAT(log, testing::ContainsRegex("\\[VelZuradezudi\\] \\[info\\] [^\n]*cleanupDescriptor"));
    EXPECT_THAT(log, testing::ContainsRegex("\\[HDR\\] \\[info\\] [^\n]*actionMain. error code: 0"));
}

} // namespace
} // namespace hdrmerge_test
