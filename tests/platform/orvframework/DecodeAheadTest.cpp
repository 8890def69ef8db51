/*
 * Checks that pixels decoded ahead of a load are handed to the next full load of the same
 * unchanged file, and are dropped otherwise. A test starts a decode with DecodeAhead, lets
 * something happen, then loads the file and compares pixels, status and progress with what a plain
 * load gives. Since both ways give the same image, the log text is what tells them apart. The
 * decode that is held outlives a single call, so a test that may leave one behind ends by letting
 * go of it.
 */
#include "TestSupport.h"
#include "orv/DecodeAhead.h"
#include "orv/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using orvtest::ImageRef;

const Orv::Dictionary kNoOptions;

// How often the log says the pixels of the file were decoded, and taken from
// a decode made ahead.
int Count(const orvtest::OrvLogCapture& log, const std::string& text)
{
    // Works on a copy of the lines and counts lines, not matches: a line that holds the text twice
    // counts once.
    const auto lines = log.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// Waits until the log holds the text (a decode running on its own thread).
bool WaitFor(const orvtest::OrvLogCapture& log, const std::string& text)
{
    // 3000 rounds of 10 ms give the decode about 30 seconds before the wait is given up.
    for (int i = 0; i < 3000; ++i) {
        if (log.Contains(text))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The member order matters: the paths are built from the folder, and the constructor body saves
// pixels that must exist by then.
struct Files {
    orvtest::TempFolder folder;
    std::string a = folder.File("a.tif");
    std::string b = folder.File("b.tif");
    std::string jpeg = folder.File("c.jpg");
    std::string broken = folder.File("broken.jpg");
    // The two patterns differ in size and sample type, so the pixels of one can't be taken for
    // those of the other.
    Orv::PixelData first = orvtest::Pattern(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 96, 64);
    Orv::PixelData second = orvtest::Pattern(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 40, 30);

    Files()
    {
        Save(first, a);
        Save(second, b);
        Orv::ImageStatus status;
        const ImageRef image(Orv::CreateImageFromPixelData(first));
        // EXPECT is used because the ASSERT macros of GoogleTest can't stand in a constructor.
        EXPECT_TRUE(image->SaveAsJPEG(jpeg, nullptr, {}, status, nullptr));
        // The first 200 bytes of a good JPEG: it starts as one and ends too early to be decoded.
        orvtest::WriteFile(broken, orvtest::ReadFile(jpeg).substr(0, 200));
    }
    static void Save(const Orv::PixelData& pixels, const std::string& path)
    {
        Orv::ImageStatus status;
        const ImageRef image(Orv::CreateImageFromPixelData(pixels));
        EXPECT_TRUE(image->SaveAsTIFF(path, nullptr, {}, status, nullptr));
    }
};

// The two flags are separate. A load may decode the file itself and still find the first pattern,
// as when another file was loaded in between.
struct AheadCase {
    const char* name;
    // What happens between DecodeAhead(a) and the load of a.
    std::function<void(Files&, const orvtest::OrvLogCapture&)> between;
    bool taken;  // the load takes the pixels decoded ahead
    bool second; // a holds the second pattern by then
};

TEST(DecodeAhead, TheLoadOfTheSameUnchangedFileTakesThePixelsDecodedAhead)
{
    const AheadCase cases[] = {
        {"nothing", [](Files&, const orvtest::OrvLogCapture&) {}, true, false},
        {"an info load and a support check of the file",
         [](Files& files, const orvtest::OrvLogCapture&) {
             Orv::ImageStatus status;
             // Neither the info load nor the support check needs pixels, so neither may use up or
             // drop the decode that is waiting.
             ImageRef info(Orv::LoadInfoImage(files.a, kNoOptions, status, nullptr));
             EXPECT_TRUE(info);
             EXPECT_EQ(Orv::IsImageSupported(files.a, {Orv::kLoadingTypeImage}), Orv::kImageFormatSupported);
         },
         true, false},
        {"the file replaced once decoded",
         [](Files& files, const orvtest::OrvLogCapture& log) {
             // The old file must be fully decoded before it is replaced. Otherwise the decode
             // could read the new file, and taking its pixels would be right. A failed ASSERT
             // leaves only this lambda; the test goes on with the load.
             ASSERT_TRUE(WaitFor(log, "Decoded the pixels of " + files.a));
             Files::Save(files.second, files.a);
         },
         false, true},
        {"a full load of another file",
         [](Files& files, const orvtest::OrvLogCapture&) {
             Orv::ImageStatus status;
             // This load gets its own pixels, and it also ends the hold on those of a, which the
             // later load must decode again.
             ImageRef other(Orv::LoadFullImage(files.b, kNoOptions, status, nullptr));
             ASSERT_TRUE(other);
             EXPECT_TRUE(orvtest::SamePixels(other->GetPixelData(), files.second));
         },
         false, false},
        {"another file decoded ahead", [](Files& files, const orvtest::OrvLogCapture&) { Orv::DecodeAhead(files.b); },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New files for each case, because one case overwrites a.
        Files files;
        orvtest::OrvLogCapture log;
        Orv::DecodeAhead(files.a);
        c.between(files, log);
        Orv::Progress progress;
        Orv::ImageStatus status;
        const ImageRef loaded(Orv::LoadFullImage(files.a, kNoOptions, status, &progress));
        ASSERT_TRUE(loaded) << status.message;
        EXPECT_TRUE(orvtest::SamePixels(loaded->GetPixelData(), c.second ? files.second : files.first));
        // Progress must reach its end even when the load had no decoding left to do.
        EXPECT_NEAR(progress.ProgressValue(), 1.0, 1e-9);
        // The log names a decode ahead only when a load takes its pixels, so the count is 1 or 0.
        EXPECT_EQ(Count(log, "decoded ahead"), c.taken ? 1 : 0);
        if (c.taken)
            EXPECT_EQ(Count(log, "Decoded the pixels of " + files.a), 1) << "decoded once";
        // What was held is gone: the next load decodes the file itself.
        log.Clear();
        const ImageRef again(Orv::LoadFullImage(files.a, kNoOptions, status, nullptr));
        ASSERT_TRUE(again);
        EXPECT_EQ(Count(log, "decoded ahead"), 0);
        EXPECT_EQ(Count(log, "Decoded the pixels of " + files.a), 1);
        Orv::DecodeAhead(std::string()); // lets go of b's, where a case started one
    }
}

TEST(DecodeAhead, AFileThatCannotBeLoadedFailsItsLoadAsWithoutIt)
{
    Files files;
    for (const std::string& path : {files.broken, files.folder.File("missing.jpg")}) {
        SCOPED_TRACE(path);
        Orv::ImageStatus plain;
        // The plain load sets the standard: after a decode ahead of the same path, the load must
        // fail with the same code.
        EXPECT_FALSE(ImageRef(Orv::LoadFullImage(path, kNoOptions, plain, nullptr)));
        Orv::DecodeAhead(path);
        Orv::ImageStatus status;
        EXPECT_FALSE(ImageRef(Orv::LoadFullImage(path, kNoOptions, status, nullptr)));
        EXPECT_EQ(status.code, plain.code);
        // Without this, two loads that both left the status at OK would pass the comparison above.
        EXPECT_NE(status.code, Orv::kImageStatusOk);
    }
    // A JPEG decoded ahead is the JPEG decoded at its load.
    Orv::ImageStatus status;
    // Loaded before the log capture and the decode ahead, so these pixels come from an ordinary
    // load.
    const ImageRef plain(Orv::LoadFullImage(files.jpeg, kNoOptions, status, nullptr));
    orvtest::OrvLogCapture log;
    Orv::DecodeAhead(files.jpeg);
    const ImageRef ahead(Orv::LoadFullImage(files.jpeg, kNoOptions, status, nullptr));
    ASSERT_TRUE(plain && ahead);
    EXPECT_EQ(Count(log, "decoded ahead"), 1);
    EXPECT_TRUE(orvtest::SamePixels(plain->GetPixelData(), ahead->GetPixelData()));
}

TEST(DecodeAhead, ALoadCancelledBeforeItStartsIsCancelled)
{
    Files files;
    Orv::DecodeAhead(files.a);
    Orv::Progress cancelled;
    cancelled.Cancel();
    Orv::ImageStatus status;
    // The cancel counts even though pixels may already be waiting that would let the load finish
    // at once.
    EXPECT_FALSE(ImageRef(Orv::LoadFullImage(files.a, kNoOptions, status, &cancelled)));
    EXPECT_EQ(status.code, Orv::kImageStatusCancelled);
    // The cancelled load need not have taken the decode, so it is let go here and can't reach
    // another test.
    Orv::DecodeAhead(std::string());
}

} // namespace
