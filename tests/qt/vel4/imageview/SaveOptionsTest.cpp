// The save options as the settings window confirms, reloads and resets them,
// and the progress adapter that carries the logic layer's steps to the popup.
#include "ImageViewFixture.h"
#include "common/ApplicationConfiguration.h"
#include "image/ImageOptions.h"
#include "settings/PropertyControllers.h"
#include "window/ProgressBarPopupController.h"
#include "window/UIProgress.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace imageview_test {
namespace {

using hostDetector::HostInfo;
using ui::common::ApplicationConfiguration;

// Runs the save options against the fixture's settings under different hosts, and sends progress
// steps to a popup controller. The options object is built on first use, so a test can fill the
// store or choose the host beforehand, and dropping it plays a new run over the same store. TIFF
// choices count only after the settings are saved, while the JPEG quality counts at once. The host
// is shared by the whole process, so each fixture test sets it and the destructor puts it back.
// The adapter test needs no fixture and runs the event loop until the popup shows the expected
// values.
class SaveOptions : public PreviewControllers {
protected:
    ~SaveOptions() override { useHost(HostInfo::Standalone); }
    static void useHost(HostInfo::HostType type)
    {
        ApplicationConfiguration::instance().resetHost(HostInfo(QStringLiteral("h"), QStringLiteral("h"), type, false));
    }
    ui::image::ImageOptions& options()
    {
        // Building is put off to the first call because the constructor reads the store and
        // anything written there later would need a reload.
        if (!object)
            object = std::make_unique<ui::image::ImageOptions>(settings());
        return *object;
    }
    // Held by the derived class, so it is destroyed before the base fixture whose settings it was
    // built with.
    std::unique_ptr<ui::image::ImageOptions> object;
};

TEST_F(SaveOptions, TiffChoicesCountOnceConfirmedAndJpegQualityAtOnce)
{
    useHost(HostInfo::Standalone);
    EXPECT_EQ(options().saveOptions().jpegQuality, 80u);
    options().setJpegQualityPercentValue(60);
    options().tiffCompression()->setCurrentIndex(1);
    options().tiffType()->setCurrentIndex(1);
    auto chosen = options().saveOptions();
    EXPECT_EQ(chosen.jpegQuality, 60u);
    EXPECT_EQ(chosen.tiffCompression, 0);
    EXPECT_EQ(chosen.tiffSaveType, 0);

    settings().saveSettings();
    // The earlier result is a copy and has to be fetched again to show the confirmed rows.
    chosen = options().saveOptions();
    EXPECT_EQ(chosen.tiffCompression, 1);
    EXPECT_EQ(chosen.tiffSaveType, 1);
    EXPECT_EQ(store().value(QStringLiteral("JpegQuality")).toInt(), 60);

    // A new run loads and confirms the stored rows.
    object.reset();
    chosen = options().saveOptions();
    EXPECT_EQ(chosen.tiffCompression, 1);
    EXPECT_EQ(chosen.tiffSaveType, 1);
    EXPECT_EQ(chosen.jpegQuality, 60u);

    settings().resetAllSettingsToDefault();
    EXPECT_EQ(options().jpegQualityPercentValue(), 80);
    EXPECT_EQ(options().tiffCompression()->currentIndex(), 0);
    EXPECT_EQ(options().tiffType()->currentIndex(), 0);
}

TEST_F(SaveOptions, StoredQualityAboveHundredIsCappedOnLoadReloadAndSave)
{
    useHost(HostInfo::Standalone);
    // Written before the first options() call, so that loading is what meets the 120.
    store().setValue(QStringLiteral("JpegQuality"), 120);
    EXPECT_EQ(options().jpegQualityPercentValue(), 100);
    options().setJpegQualityPercentValue(40);
    // Reloading drops the unsaved 40 and takes the quality from the store again, capped to 100.
    settings().reloadSettings();
    EXPECT_EQ(options().jpegQualityPercentValue(), 100);
    settings().saveSettings();
    EXPECT_EQ(store().value(QStringLiteral("JpegQuality")).toInt(), 100);
}

TEST_F(SaveOptions, QualityWriterCapsAndSignalsOnlyChanges)
{
    useHost(HostInfo::Standalone);
    QSignalSpy changes(&options(), &ui::image::ImageOptions::jpegQualityPercentValueChanged);
    // Starting from 80, the signals come from 50, 101 (which becomes 100) and 0. The second 50
    // changes nothing, and -1 ends at 100, which is already the value, so it stays silent too.
    for (const auto& [written, expected] :
         std::vector<std::pair<int, int>>{{50, 50}, {50, 50}, {101, 100}, {-1, 100}, {0, 0}}) {
        options().setJpegQualityPercentValue(written);
        EXPECT_EQ(options().jpegQualityPercentValue(), expected) << written;
    }
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(SaveOptions, PhotoshopHostAlwaysGetsPlainStripesAndKeepsQualityOnReset)
{
    // Both the stored rows and the row confirmed below ask for 1, yet under this host the result
    // has to be 0.
    store().setValue(QStringLiteral("TiffCompression"), 1);
    store().setValue(QStringLiteral("TiffSaveType"), 1);
    useHost(HostInfo::Photoshop);
    options().setJpegQualityPercentValue(55);
    options().tiffCompression()->setCurrentIndex(1);
    settings().saveSettings();
    settings().resetAllSettingsToDefault();
    const auto chosen = options().saveOptions();
    EXPECT_EQ(chosen.tiffCompression, 0);
    EXPECT_EQ(chosen.tiffSaveType, 0);
    // The reset does not bring back the default of 80 here: the 55 survives in the options and in
    // the store.
    EXPECT_EQ(chosen.jpegQuality, 55u);
    EXPECT_EQ(store().value(QStringLiteral("JpegQuality")).toInt(), 55);
}

TEST(UIProgressAdapter, StepNameAndIncrementsReachThePopupUntilComplete)
{
    auto popup = std::make_shared<ui::window::ProgressBarPopupController>();
    popup->showModal(QStringLiteral("Saving..."), false, 0, false);
    QCoreApplication::processEvents();
    ui::UIProgress progress(QStringLiteral("Saving image"), popup);
    QCoreApplication::processEvents();
    // Building the adapter leaves the popup's text alone; the step name arrives with the first
    // increment.
    EXPECT_EQ(popup->text(), QStringLiteral("Saving..."));

    progress.AddCurrentProgress(0.25);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->text() == QStringLiteral("Saving image"); }));
    // 0.25 and 0.75 and their sum have exact binary forms, so comparing floats with == is sound
    // here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->progress() == 0.25f; }));

    progress.SetCurrentStep("Saving 2 of 3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->text() == QStringLiteral("Saving 2 of 3"); }));
    progress.AddCurrentProgress(0.75);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->progress() == 1.0f; }));
    // With a timeout of zero this passes only if completion has already been reached.
    EXPECT_TRUE(progress.waitFor(std::chrono::milliseconds(0)));

    // After completion an increment reaches nothing.
    popup->setProgress(0.5f);
    // The 0.5 set by hand would be overwritten if the increment still got through; the short wait
    // gives a late delivery time to show.
    progress.AddCurrentProgress(0.1);
    QTest::qWait(20);
    EXPECT_EQ(popup->progress(), 0.5f);
}

} // namespace
} // namespace imageview_test
