// The merge plug-in's parts on their own: document texts and TIFF names, the
// host thread's task loop and the retry ladder for a busy host.
#include <DocumentText.h>
#include <RepeatDelayed.h>
#include <TaskLoop.h>

#include <testsupport/TestRoot.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace fs = std::filesystem;
using namespace vel::photoshop::hdr;

namespace {

// These tests drive the helpers of the merge without a host or an application. Texts are cut and
// parsed into a form, id, value and name; names become TIFF paths confined to one folder; the
// retry ladder gets a fake call and a fake sleep, so it takes no real time. The loop tests run
// TaskLoop on the test's own thread, so a loop that never stops would hang the test instead of
// failing it.
TEST(DocumentTexts, TaggedFormsOnlyAtTheStartAndThePrefixCut)
{
    // A starred prefix goes up to its first colon: "*sel:title:3::x.y" becomes "title:3::x.y",
    // hence id 3. Without a colon nothing is cut. A tag needs its "::" and must open the text, or
    // the whole text stays Plain with id 0. Names lose folder and extension for paths, but a title
    // such as "x.y" keeps its dot.
    const struct {
        const char* request;
        DocumentForm form;
        int id;
        const char* value;
        const char* name;
    } cases[] = {
        {"file:12::/a/IMG.CR2", DocumentForm::File, 12, "/a/IMG.CR2", "IMG"},
        {"title:12::Untitled-1", DocumentForm::Title, 12, "Untitled-1", "Untitled-1"},
        {"*sel:title:3::x.y", DocumentForm::Title, 3, "x.y", "x.y"},
        {"*nocolon", DocumentForm::Plain, 0, "*nocolon", "*nocolon"},
        {"/b/IMG.tif", DocumentForm::Plain, 0, "/b/IMG.tif", "IMG"},
        {"x file:1::y", DocumentForm::Plain, 0, "x file:1::y", "x file:1::y"},
        {"title:7", DocumentForm::Plain, 0, "title:7", "title:7"},
    };
    for (const auto& c : cases) {
        const DocumentText document = parseDocumentText(cutRequestPrefix(c.request));
        EXPECT_EQ(document.form, c.form) << c.request;
        EXPECT_EQ(document.id, c.id) << c.request;
        EXPECT_EQ(document.value, c.value) << c.request;
        EXPECT_EQ(documentName(document), c.name) << c.request;
    }
}

// The third argument lists paths already given out in the same request, whose files need not exist
// yet. Both that list and the disk are consulted, so a number is skipped if either has it.
TEST(TiffNames, NumberedPastTheRequestAndTheFilesOnDiskAndNeverOutsideTheFolder)
{
    testsupport::TestRoot root;
    const fs::path folder = root.path() / "run";
    fs::create_directories(folder);
    EXPECT_EQ(tiffPathFor(folder, "IMG", {}), folder / "IMG.tif");
    EXPECT_EQ(tiffPathFor(folder, "IMG", {(folder / "IMG.tif").string()}), folder / "IMG.1.tif");
    EXPECT_EQ(tiffPathFor(folder, "IMG", {(folder / "IMG.tif").string(), (folder / "IMG.1.tif").string()}),
              folder / "IMG.2.tif");
    // The list is empty again here, so the file on disk alone pushes the name to IMG.1.tif.
    testsupport::writeBytes(folder / "IMG.tif", "earlier request");
    EXPECT_EQ(tiffPathFor(folder, "IMG", {}), folder / "IMG.1.tif");

    // Such names can come from document titles. Comparing parent_path catches an absolute name
    // too, since the / operator of a path drops the folder when its right side is absolute.
    for (const char* hostile : {"../../escape", "/etc/passwd", "..", ".", ""}) {
        const fs::path path = tiffPathFor(folder, hostile, {});
        EXPECT_EQ(path.parent_path(), folder) << hostile;
        EXPECT_TRUE(directlyInside(folder, path)) << hostile;
    }
    EXPECT_EQ(oneComponent("a/b"), "a_b");
    EXPECT_EQ(oneComponent(".."), "_..");
    EXPECT_FALSE(directlyInside(folder, folder / ".." / "x.tif"));
    EXPECT_FALSE(directlyInside(folder, folder / "sub" / "x.tif"));
}

TEST(RetryLadder, RepeatsOnlyTheBusyResultOnItsDelays)
{
    // The delay doubles from 100 ms and is capped at 1000 ms. Ten repeats mean at most eleven
    // calls, so eleven busy results use up the ladder and the busy code comes back. Another error
    // such as -128 returns at once, without a sleep.
    const struct {
        std::vector<int> results;
        std::vector<int> delays; // milliseconds
        int last;
    } cases[] = {
        {{-25922, -25922, -25922, 0}, {100, 200, 400}, 0},
        {std::vector<int>(11, -25922), {100, 200, 400, 800, 1000, 1000, 1000, 1000, 1000, 1000}, -25922},
        {{-128, 0}, {}, -128},
        {{0}, {}, 0},
    };
    for (const auto& c : cases) {
        // at() throws once the scripted results run out, so a call too many fails the test.
        std::size_t call = 0;
        std::vector<int> slept;
        // No row expects 1, so the check of result below proves that the helper wrote to it.
        int result = 1;
        const int last = repeatDelayedOnError([&] { return c.results.at(call++); }, result, kHostBusy, 10,
                                              [&](std::chrono::milliseconds t) { slept.push_back(static_cast<int>(t.count())); });
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(result, c.last);
        EXPECT_EQ(slept, c.delays);
    }
}

TEST(TaskLoop, RunsPostedFunctionsInOrderOnItsThreadUntilStopped)
{
    TaskLoop loop;
    std::vector<int> order;
    std::thread::id ranOn;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i)
            loop.post([&, i] {
                order.push_back(i);
                ranOn = std::this_thread::get_id();
            });
        // The stop is queued behind this task. If the exception ended the loop or escaped from
        // run(), the test would not get through to its checks.
        loop.post([] { throw std::runtime_error("kept going"); });
        loop.post([&] { loop.stop(); });
    });
    loop.run();
    // The join comes after run() because the poster's last task is what ends the loop.
    poster.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(TaskLoop, FunctionsLeftAtTheStopOrPostedAfterItBreakTheirPromise)
{
    TaskLoop loop;
    // Held by shared_ptr so that the task can share ownership: once the test drops its own
    // pointer, destroying the task destroys the promise, and the waiting future gets a
    // broken_promise error.
    auto queued = std::make_shared<std::promise<int>>();
    auto late = std::make_shared<std::promise<int>>();
    std::future<int> queuedAnswer = queued->get_future();
    std::future<int> lateAnswer = late->get_future();
    // Queued first, so the next task is still waiting when the loop stops.
    loop.post([&] { loop.stop(); });
    loop.post([queued] { queued->set_value(1); });
    queued.reset();
    loop.run();
    loop.post([late] { late->set_value(2); });
    late.reset();
    // If the loop kept the unrun task alive, get() would block forever instead of throwing.
    EXPECT_THROW(queuedAnswer.get(), std::future_error);
    EXPECT_THROW(lateAnswer.get(), std::future_error);
}

} // namespace
