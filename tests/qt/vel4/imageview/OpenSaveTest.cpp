// Series of photographs opened, edited and saved.

#include "OpenSaveFixture.h"

#include <testsupport/StoredBlockDamages.h>
#include <velparams/VelParams.h>

#include <QSignalSpy>
#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace imageview_test;
using namespace corrections_test;
using ui::image::ImageContainerUIController;
using ui::velControls::PopupContent;
namespace fs = std::filesystem;

// Takes a JPEG and a TIFF through edit, save and reopening with the non-destructive workflow on,
// where the two formats are saved differently: the JPEG gets new pixels, the TIFF gets stored
// corrections.
TEST_F(OpenSave, AnEditedSeriesSavedWholeReopensWithWhatWasSaved)
{
    const fs::path jpeg = generate(folder / "jpeg", "jpeg", "8");
    const fs::path tiff = generate(folder / "tiff", "tiff", "16");
    const auto originalJpeg = pixelsOf(jpeg);
    ASSERT_FALSE(originalJpeg.empty());
    controller->setNonDestrWorkflow(true);

    controller->setFilesPath({urlOf(jpeg), urlOf(tiff)});
    ASSERT_TRUE(opened(urlOf(jpeg)));
    EXPECT_TRUE(controller->imageLoaded());
    EXPECT_FALSE(controller->imageTypeTIFF());
    EXPECT_EQ(controller->currentFileFolderPath(), urlOf(jpeg.parent_path()));
    ASSERT_TRUE(testsupport::shownPopup());
    EXPECT_EQ(testsupport::shownPopup()->title(), "JPEG or TIFF");
    // The hint is closed here so that a popup found after the save can only come from the save.
    testsupport::closeAllPopups();

    // Only the JPEG has been shown so far. The save of the whole series still gives the TIFF this
    // edit, as its stored parameters show further down.
    edit(200);
    ASSERT_DOUBLE_EQ(shownValue(), 200);
    ASSERT_TRUE(services->history->hasUnsavedChanges());
    ASSERT_TRUE(saved([this] { controller->saveAll(); }));
    EXPECT_FALSE(services->history->hasUnsavedChanges());
    EXPECT_FALSE(testsupport::shownPopup()) << "nothing failed";

    // The JPEG was moved aside into this user's own folder before it was
    // written over; the TIFF keeps its edit in its own file instead.
    const auto moved = movedAside(jpeg);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(pixelsOf(moved.front()), originalJpeg);
    // Owner rights only, with none for group or others: the folder holds copies of the user's
    // photographs.
    EXPECT_EQ(fs::status(moved.front().parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(movedAside(tiff).empty());
    const auto savedJpeg = pixelsOf(jpeg);
    // Equal sizes come first, so that the difference checked next lies in the pixel values and not
    // in the dimensions.
    ASSERT_EQ(savedJpeg.size(), originalJpeg.size());
    EXPECT_NE(savedJpeg, originalJpeg) << "the edit is in the written pixels";

    // A new series drops the moved files; the TIFF comes back with its edit,
    // 16 bits deep, and the JPEG shows the pixels that were written.
    controller->setFilesPath({urlOf(jpeg), urlOf(tiff)});
    ASSERT_TRUE(opened(urlOf(jpeg)));
    EXPECT_TRUE(movedAside(jpeg).empty());
    // Dropping the moved original must leave the saved file as it was.
    EXPECT_EQ(pixelsOf(jpeg), savedJpeg);
    testsupport::closeAllPopups();
    controller->filesNavigator().nextFile();
    ASSERT_TRUE(opened(urlOf(tiff)));
    EXPECT_TRUE(controller->imageTypeTIFF());
    EXPECT_DOUBLE_EQ(shownValue(), 200);
    EXPECT_EQ(controller->inputSampleType(), Orv::kSampleTypeUInt16);

    // A file without corrections of its own opens with those of the file
    // before it in the series.
    const fs::path other = generate(folder / "other", "jpeg", "8");
    controller->setFilesPath({urlOf(tiff), urlOf(other)});
    ASSERT_TRUE(opened(urlOf(tiff)));
    testsupport::closeAllPopups();
    controller->filesNavigator().nextFile();
    ASSERT_TRUE(opened(urlOf(other)));
    // This file was never edited or saved; the 200 comes from the TIFF opened before it.
    EXPECT_DOUBLE_EQ(shownValue(), 200);
    // The corrections are stored in the TIFF file only.
    EXPECT_FALSE(engine->getImageContainer()->readStoredParameters(tiff.string()).empty());
    EXPECT_TRUE(engine->getImageContainer()->readStoredParameters(jpeg.string()).empty());

    // Statistics name the formats, never a folder.
    const auto sent = events();
    // One open of the JPEG at the start, then JPEG and TIFF in the second series, then TIFF and
    // the other JPEG in the third: 1 + 2 + 2 = 5. The two exports are the two files of the single
    // save.
    EXPECT_EQ(count(sent, "Image Loaded"), 5);
    EXPECT_EQ(count(sent, "Image exported"), 2);
    for (const auto& event : sent) {
        // The whole event is searched as text, so a path in any property would be found, not just
        // in the expected ones.
        EXPECT_EQ(event.dump().find(folder.filename().string()), std::string::npos) << event.dump();
        if (event.at("event") == "Image Loaded" || event.at("event") == "Image exported") {
            EXPECT_TRUE(event.at("properties").at("File format") == "JPEG" ||
                        event.at("properties").at("File format") == "TIFF")
                << event.dump();
        }
    }
}

// A file whose stored corrections cannot be read whole still opens its
// pixels, and the window says what it cannot read.
TEST_F(OpenSave, AFileWhoseStoredCorrectionsCannotBeReadWholeOpensAndSaysSo)
{
    const fs::path tiff = generate(folder / "tiff", "tiff", "16");
    controller->setNonDestrWorkflow(true);
    controller->setFilesPath({urlOf(tiff)});
    ASSERT_TRUE(opened(urlOf(tiff)));
    testsupport::closeAllPopups();
    edit(20);
    ASSERT_TRUE(saved([&] { controller->save(urlOf(tiff)); }));
    const nlohmann::json stored =
        nlohmann::json::parse(vel::readVelParameters(tiff.string(), vel::kNondestructiveVelParameters));
    // The stored text of one engine block; the damages below are derived from it.
    const std::string value = stored.at("OrvNonDestructiveData").at(0).at("Engine").at("QuellContrastNoise").dump();
    // Each damage is applied to a new copy of these bytes, so the damages do not add up.
    const std::string intact = testsupport::readBytes(tiff);
    // Every popup of the open, answered one after the other.
    const auto shownTexts = [] {
        QStringList texts;
        // Answering a popup lets the next one in the queue appear, and the loop ends when none is
        // left. The text is taken before the answer, while the popup is still shown.
        while (const PopupContent* popup = testsupport::shownPopup()) {
            texts.append(testsupport::shownText(*popup));
            testsupport::answerPopup(PopupContent::CLOSE_BUTTON);
        }
        return texts.join(QLatin1Char('\n'));
    };
    int run = 0;
    for (const testsupport::StoredBlockDamage& damage : testsupport::storedBlockDamages("QuellContrastNoise", value)) {
        SCOPED_TRACE(damage.name);
        // A new name for each round, so that opened() cannot be satisfied by the file of the round
        // before.
        const fs::path damaged = folder / ("damaged" + std::to_string(++run) + ".tif");
        testsupport::writeBytes(damaged, intact);
        // Without a replacement the file would still be intact and the round would test nothing.
        ASSERT_TRUE(testsupport::replaceBytes(damaged, damage.from, damage.to));
        controller->setFilesPath({urlOf(damaged)});
        ASSERT_TRUE(opened(urlOf(damaged)));
        EXPECT_TRUE(controller->imageLoaded());
        const QString told = shownTexts();
        EXPECT_TRUE(told.contains(QString::fromStdString(damage.named))) << told.toStdString();
    }
    // The intact file opens without a word.
    controller->setFilesPath({urlOf(tiff)});
    ASSERT_TRUE(opened(urlOf(tiff)));
    // The counterpart to the damaged copies: it shows that the messages come from the damage and
    // not from opening such a file.
    const QString told = shownTexts();
    EXPECT_FALSE(told.contains(QStringLiteral("cannot be read")) || told.contains(QStringLiteral("cannot be used")))
        << told.toStdString();
}

TEST_F(OpenSave, AFailedSavePutsTheSourceBackAndLeavesTheEditUnsaved)
{
    const fs::path first = generate(folder / "a", "jpeg", "8");
    const fs::path second = generate(folder / "b", "jpeg", "8");
    // Bytes rather than pixels, because the source has to come back exactly, metadata included.
    const std::string original = testsupport::readBytes(first);
    controller->setFilesPath({urlOf(first), urlOf(second)});
    ASSERT_TRUE(opened(urlOf(first)));
    testsupport::closeAllPopups();
    edit(150);

    // Affects one save only, which is why the same call succeeds further down.
    Orv::testing::FailNextSave();
    ASSERT_TRUE(saved([&] { controller->save(urlOf(first)); }));
    auto* popup = testsupport::shownPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->title(), "Unable to save images");
    EXPECT_EQ(popup->text(), "Destination folder is unavailable for saving. Correct access rights or select another "
                             "folder for saving");
    testsupport::closeAllPopups();
    EXPECT_EQ(testsupport::readBytes(first), original);
    // The moved original went back to its place, so no copy of it remains.
    EXPECT_TRUE(movedAside(first).empty());
    // The edit exists only in memory after the failure; marking it saved would let it be lost
    // without a question.
    EXPECT_TRUE(services->history->hasUnsavedChanges());
    // The progress popup may close a little after the save has ended, so this is waited for.
    EXPECT_TRUE(waitUntil([this] { return !services->progressPopup->isVisible(); }));

    ASSERT_TRUE(saved([&] { controller->save(urlOf(first)); }));
    EXPECT_FALSE(services->history->hasUnsavedChanges());
    EXPECT_NE(testsupport::readBytes(first), original);
    ASSERT_EQ(movedAside(first).size(), 1u);
    EXPECT_EQ(testsupport::readBytes(movedAside(first).front()), original);
    // Two saves were started, but only the one that wrote a file is counted.
    EXPECT_EQ(count(events(), "Image exported"), 1);
}

// A save that waits for its file, called on the GUI thread: the container
// announces the written file on that thread, which goes on serving it.
TEST_F(OpenSave, ASaveThatWaitsForItsFileReturnsOnTheGuiThread)
{
    const fs::path file = generate(folder / "a", "jpeg", "8");
    const std::string original = testsupport::readBytes(file);
    controller->setFilesPath({urlOf(file)});
    ASSERT_TRUE(opened(urlOf(file)));
    testsupport::closeAllPopups();
    edit(150);
    // Watches for the signal that an ordinary save ends with; see the count of zero below.
    QSignalSpy announced(controller.get(), &ImageContainerUIController::imagesSaved);

    // Should the call not return, the context lets the save's thread go
    // after a minute, so that the test fails instead of hanging.
    std::mutex mutex;
    std::condition_variable ended;
    bool returned = false;
    bool released = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate covers a save that returns before this thread starts to wait, as well as
        // spurious wake-ups. wait_for() gives false only if the minute passed with returned still
        // false.
        if (!ended.wait_for(lock, std::chrono::minutes(1), [&] { return returned; })) {
            released = true;
            parts.context.shutdown();
        }
    });
    // The second argument makes the call wait for the written file. It must run on this thread,
    // since the GUI thread waiting for itself is the case under test.
    controller->save(urlOf(file), true);
    {
        // Set under the mutex, so that the change cannot fall between the watchdog's check and its
        // wait, where the notification would be missed.
        std::lock_guard lock(mutex);
        returned = true;
    }
    ended.notify_one();
    // After the join the other thread is gone, so released can be read without the lock.
    watchdog.join();

    EXPECT_FALSE(released) << "the save waited for the GUI thread, which waited for the save";
    EXPECT_TRUE(controller->isIdle());
    EXPECT_NE(testsupport::readBytes(file), original);
    // A save that waits does not emit imagesSaved, so saved() would run into its time limit here.
    EXPECT_EQ(announced.count(), 0);
    // The history is marked saved by a later event, so the event loop has to run before this
    // holds.
    EXPECT_TRUE(waitUntil([this] { return !services->history->hasUnsavedChanges(); }));
}

TEST_F(OpenSave, SaveAllEndsWhenTheShownFileIsNotOfTheSeries)
{
    const fs::path first = generate(folder / "a", "jpeg", "8");
    const fs::path second = generate(folder / "b", "jpeg", "8");
    const fs::path other = generate(folder / "c", "jpeg", "8");
    const std::string otherBytes = testsupport::readBytes(other);
    controller->setFilesPath({urlOf(first), urlOf(second)});
    ASSERT_TRUE(opened(urlOf(first)));
    // Opened on the GUI thread, waiting there: the container's announcement
    // reaches the GUI thread meanwhile.
    EXPECT_FALSE(controller->load(urlOf(other), true, false).has_value());
    EXPECT_EQ(controller->currentFilePath(), urlOf(other));
    testsupport::closeAllPopups();

    // Recording starts after the opens, so the list covers just the save of the series.
    Orv::testing::SetCallRecording(true);
    ASSERT_TRUE(saved([this] { controller->saveAll(); }));
    std::vector<std::string> saves;
    for (const auto& call : Orv::testing::TakeRecordedCalls())
        if (call.rfind("Save", 0) == 0)
            saves.push_back(call);
    Orv::testing::SetCallRecording(false);
    // One save for each file of the series. The shown file adds none, and its bytes are compared
    // next.
    EXPECT_EQ(saves.size(), 2u);
    EXPECT_EQ(testsupport::readBytes(other), otherBytes);
}

TEST_F(OpenSave, FilesThatCannotBeOpenedAreNamedAndTheShownImageStays)
{
    const fs::path jpeg = generate(folder / "a", "jpeg", "8");
    const fs::path notes = folder / "notes.txt";
    testsupport::writeBytes(notes, "not an image");
    // The unreadable file comes first, so the series has to pass over it to reach the JPEG.
    controller->setFilesPath({urlOf(notes), urlOf(jpeg)});
    ASSERT_TRUE(opened(urlOf(jpeg)));
    auto* popup = testsupport::shownPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->title(), "Unable to open images");
    EXPECT_EQ(testsupport::shownText(*popup), "Images format or size not supported by Vel Zuradezudi:\nnotes.txt");
    testsupport::closeAllPopups();

    // Cut to 10 bytes while its image is already shown, so loading it again has to fail.
    fs::resize_file(jpeg, 10);
    controller->load(urlOf(jpeg), false, true);
    ASSERT_TRUE(idle());
    // The message can arrive after the controller has become idle. The condition also stores the
    // popup it found for the checks below.
    ASSERT_TRUE(waitUntil([&] { return (popup = testsupport::shownPopup()) != nullptr; }));
    EXPECT_EQ(popup->title(), "Unable to open image");
    EXPECT_EQ(controller->currentFilePath(), urlOf(jpeg));
    // The path is the same before and after the failed load, so this is the check that the earlier
    // image was kept.
    EXPECT_TRUE(controller->imageLoaded());
    EXPECT_TRUE(waitUntil([this] { return !services->progressPopup->isVisible(); }));
}

TEST_F(OpenSave, TheFormatHintComesOncePerSeriesAndNeverInAPhotoshopHost)
{
    const fs::path first = generate(folder / "a", "jpeg", "8");
    const fs::path second = generate(folder / "b", "jpeg", "8");
    controller->setFilesPath({urlOf(first), urlOf(second)});
    ASSERT_TRUE(opened(urlOf(first)));
    // The hint may come after the open has ended, so it is waited for rather than read at once.
    ASSERT_TRUE(waitUntil([] { return testsupport::shownPopup() != nullptr; }));
    EXPECT_EQ(testsupport::shownPopup()->title(), "JPEG or TIFF");
    testsupport::closeAllPopups();
    controller->filesNavigator().nextFile();
    ASSERT_TRUE(opened(urlOf(second)));
    EXPECT_FALSE(testsupport::shownPopup());

    // The next call starts a new series with a JPEG, which brought the hint above; now the host
    // keeps it away.
    useHost(hostDetector::HostInfo::Photoshop);
    controller->setFilesPath({urlOf(first)});
    ASSERT_TRUE(opened(urlOf(first)));
    EXPECT_FALSE(testsupport::shownPopup());
}

TEST_F(OpenSave, SavingAllWithNothingOpenDoesNothing)
{
    // Called directly and not through saved(), which would wait for an imagesSaved signal. The
    // checks that follow at once show that no work was started.
    controller->saveAll();
    EXPECT_TRUE(controller->isIdle());
    EXPECT_FALSE(services->progressPopup->isVisible());
    EXPECT_FALSE(testsupport::shownPopup());
}

TEST_F(OpenSave, ASavedImageIsInTheProfileOfItsInput)
{
    // A wide-gamut profile, so that a file written with a common default profile could not pass by
    // chance.
    const Orv::ByteArray wide = plugincoretest::wideGamutProfile();
    const plugincoretest::ColorSpaceRef space(new Orv::ColorSpace(wide));
    const std::string path =
        plugincoretest::writeJpeg(*plugincoretest::patternImage(400, 300, space.get()), folder / "wide.jpg");
    controller->setFilesPath({urlOf(path)});
    ASSERT_TRUE(opened(urlOf(path)));
    testsupport::closeAllPopups();
    ASSERT_TRUE(saved([&] { controller->save(urlOf(path)); }));

    Orv::ImageStatus status;
    const plugincoretest::ImageRef written(Orv::LoadInfoImage(path, Orv::Dictionary(), status, nullptr));
    // Tested from left to right, so a missing image or missing Exif data stops the test before the
    // profile is read through it.
    ASSERT_TRUE(written && written->GetExif() && written->GetExif()->HasICCProfile());
    // The profile is compared byte for byte, so a merely similar colour space is not enough.
    EXPECT_EQ(written->GetExif()->GetICCProfileData(), wide);
}

} // namespace
