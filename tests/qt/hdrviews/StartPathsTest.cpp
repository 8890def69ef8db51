// The two ways the HDR main window opens: brackets on the merge page, with
// their filmstrip and merge options; one photograph on the tone-mapping
// page, with its panels and no way back to a merge.
#include "HdrViewsFixture.h"

#include "hdrMerge/MergeCorrectionController.h"
#include "hdrMerge/MergeInputImagesModel.h"

#include "window/ProgressBarPopupController.h"

#include "IGeneralProcessingEngine.h"
#include "ProcessingResults.h"

#include <orvengine/Testing.h>
#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <chrono>

namespace hdrviews_test {
namespace {

using ui::HdrUiController;
using ui::hdr::MergeInputImagesModel;

// The lists and grids shown at or below the item whose highlight is on its
// way to their current item, drawn or not: each step of that slide is one
// more frame of the window.
QStringList slidingHighlights(QQuickItem* item)
{
    QStringList sliding;
    if (!item->isVisible())
        return sliding;
    if (item->inherits("QQuickItemView") && item->property("highlightFollowsCurrentItem").toBool()) {
        const auto* highlight = item->property("highlightItem").value<QQuickItem*>();
        const auto* current = item->property("currentItem").value<QQuickItem*>();
        if (highlight && current
            && QRectF(highlight->position(), highlight->size()) != QRectF(current->position(), current->size()))
            sliding << QString::fromLatin1(item->metaObject()->className()) + " " + item->objectName();
    }
    for (QQuickItem* child : item->childItems())
        sliding << slidingHighlights(child);
    return sliding;
}

// The engine the application controller renders the tone-mapping page with.
struct EngineOf : ui::UiController {
    static std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> general(const ui::UiController& application)
    {
        return (application.*&EngineOf::services)().engine;
    }
};

// Renders slowed down, as on a busy machine, for as long as it lives.
struct SlowRenders {
    explicit SlowRenders(std::chrono::milliseconds delay) { Orv::testing::engine::SetRenderDelay(delay); }
    ~SlowRenders() { Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(0)); }
};

class StartPathsTest : public HdrViewsFixture {
protected:
    // The window's next frame has been shown.
    bool nextFrame()
    {
        QSignalSpy frames(window(), &QQuickWindow::frameSwapped);
        window()->update();
        return frames.wait(kWaitMs);
    }

    // The swipe view shows the page of that object name.
    bool pageShown(const char* name)
    {
        return QTest::qWaitFor(
            [&] {
                QObject* pages = find("hdrPages");
                auto* current = pages ? pages->property("currentItem").value<QQuickItem*>() : nullptr;
                return current && current->objectName() == QLatin1String(name);
            },
            kWaitMs);
    }
};

TEST_F(StartPathsTest, BracketsOpenOnTheMergePageWithTheirFilmstripAndOptions)
{
    const auto files = brackets("-2,0,2", "3");
    ASSERT_EQ(files.size(), 3u);
    testsupport::QtMessageCapture messages;
    start();
    ASSERT_TRUE(open(files));
    EXPECT_EQ(controller->getMode(), HdrUiController::Merging);
    ASSERT_TRUE(pageShown("mergeUI"));

    const auto& model = controller->mergeCorrectionController->inputImagesModel();
    for (int row = 0; row < 3; ++row) {
        QQuickItem* cell = waitForItem(QStringLiteral("thumbnail%1").arg(row));
        ASSERT_NE(cell, nullptr) << row;
        // The label under the cell's picture is the row's value with its unit.
        QQuickItem* frame = cell->parentItem();
        QObject* label = findIn(frame, "evLabel");
        ASSERT_NE(label, nullptr) << row;
        EXPECT_EQ(label->property("text").toString(),
                  model.index(row).data(MergeInputImagesModel::ExposureValueRole).toString() + " Ev");
    }
    EXPECT_EQ(findIn(item("thumbnail0")->parentItem(), "evLabel")->property("text").toString(), "-2 Ev");
    EXPECT_EQ(findIn(item("thumbnail2")->parentItem(), "evLabel")->property("text").toString(), "2 Ev");

    QQuickItem* warnings = item("warningsList");
    ASSERT_NE(warnings, nullptr);
    EXPECT_EQ(warnings->isVisible(), !model.warnings().isEmpty());
    const struct {
        const char* section;
        const char* label;
    } sections[] = {{"alignmentButton", "Alignment Correction"},
                    {"ghostReduction", "Ghost Reduction"},
                    {"chromaticAberration", "Chromatic Aberration"}};
    for (const auto& s : sections) {
        QQuickItem* section = waitForItem(s.section);
        ASSERT_NE(section, nullptr) << s.section;
        EXPECT_EQ(section->property("sectionSwitch").value<QObject*>()->property("labelText").toString(), s.label);
    }
    EXPECT_NE(waitForItem("createHdrBtn"), nullptr) << "a standalone run merges from the panel";
    EXPECT_EQ(findIn(item("filmstripBottomLine"), "countLabel")->property("text").toString(), "3");

    // The merge sliders' tool tips are whole texts, not patterns of their names.
    const struct {
        const char* section;
        const char* slider;
        const char* tooltip;
    } tooltips[] = {{"exposureSlider", "Exposure_Slider", "Adjust the exposure of the preview"},
                    {"ghostReduction", "Strength_Slider", "Ghost Reduction Strength"}};
    for (const auto& t : tooltips) {
        QQuickItem* slider = waitForItem(t.slider, item(t.section));
        ASSERT_NE(slider, nullptr) << t.slider;
        EXPECT_EQ(slider->property("sliderTooltip").toString(), t.tooltip);
    }
    for (const auto& [type, text] : messages.messages())
        EXPECT_FALSE(text.contains("QString::arg")) << text.toStdString();
}

TEST_F(StartPathsTest, OnePhotographOpensOnTheToneMappingPage)
{
    start();
    ASSERT_TRUE(open({photograph()}));
    EXPECT_EQ(controller->getMode(), HdrUiController::Toning);
    EXPECT_FALSE(controller->isMergeAvailable());
    ASSERT_TRUE(pageShown("toneMappingUI"));

    QQuickItem* page = item("toneMappingUI");
    QObject* leftLoader = findIn(page, "obj-leftPanel-loader");
    ASSERT_NE(leftLoader, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return leftLoader->property("item").value<QObject*>() != nullptr; }, kWaitMs))
        << "the HDR left panel loads";
    EXPECT_NE(findIn(page, "ToolBarLayout"), nullptr);
    QQuickItem* mergeSettings = qobject_cast<QQuickItem*>(findIn(page, "mergeSettingsButton"));
    ASSERT_NE(mergeSettings, nullptr);
    EXPECT_FALSE(mergeSettings->isVisible()) << "no merge to return to";
    for (const char* section : {"toneCompressionAccordion", "tonalityAccordion", "colorAccordion",
                                "controlPointsAccordion", "finishingAccordion"})
        EXPECT_NE(waitForItem(section, page), nullptr) << section;
    EXPECT_EQ(findIn(item("mergeUI"), "mergePreview"), nullptr) << "the merge page is made for a series only";
}

// Nobody presses anything while the window opens on a photograph: no list
// slides by itself on the way, nor in the frames after the window says it is
// finished. (Those frames are not compared with the finished one: on a busy
// machine the loupe's first crops can still arrive after it.)
TEST_F(StartPathsTest, NothingSlidesByItselfWhileOnePhotographOpensNorOnceTheWindowIsFinished)
{
    start();
    QStringList firstSliding;
    QObject frames;
    QObject::connect(window(), &QQuickWindow::afterAnimating, &frames, [&] {
        if (firstSliding.isEmpty())
            firstSliding = slidingHighlights(window()->contentItem());
    });
    controller->openImages({photograph()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window()->property("finished").toBool(); }, kWaitMs))
        << "the window never said it was finished";
    for (int next = 0; next < 5; ++next) {
        ASSERT_TRUE(nextFrame());
        EXPECT_EQ(slidingHighlights(window()->contentItem()).join("\n").toStdString(), "") << "frame " << next;
    }
    EXPECT_EQ(firstSliding.join("\n").toStdString(), "");
}

// The loupe's crops are rendered last of all, after the previews, the full
// scale renders and the histogram; with slow renders they come well after
// everything else is in place. The window is finished only once the loupe
// in sight shows them.
TEST_F(StartPathsTest, TheFinishedWindowShowsTheLoupesCropsThoughTheyComeLast)
{
    using vel::plugin::logic::ImageType;
    using vel::plugin::logic::ProcessingResults;
    const SlowRenders slow(std::chrono::milliseconds(200));
    start();
    // Which crops have come, with pixels, since the latest preview: each
    // preview asks the loupe for its crops again.
    enum : unsigned { kOutputCrop = 1, kInputCrop = 2 };
    unsigned cropsSincePreview = 0;
    boost::signals2::scoped_connection results =
        EngineOf::general(*controller)->resultReady.connect([&](const ProcessingResults& result) {
            if (!result.pixelData)
                return;
            if (result.type == ImageType::Output)
                cropsSincePreview = 0;
            else if (result.type == ImageType::LoupeOutput)
                cropsSincePreview |= kOutputCrop;
            else if (result.type == ImageType::LoupeInput)
                cropsSincePreview |= kInputCrop;
        });
    unsigned cropsWhenFinished = 0;
    controller->openImages({photograph()});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            cropsWhenFinished = cropsSincePreview;
            return window()->property("finished").toBool();
        },
        kWaitMs))
        << "the window never said it was finished";
    auto* loupe = qobject_cast<QQuickItem*>(findIn(item("toneMappingUI"), "loupeWidget"));
    ASSERT_NE(loupe, nullptr);
    const QObject* loupeController = loupe->property("subImageController").value<QObject*>();
    ASSERT_NE(loupeController, nullptr);
    ASSERT_TRUE(loupeController->property("loupeShown").toBool()) << "the loupe is in sight";
    EXPECT_EQ(cropsWhenFinished, unsigned(kOutputCrop | kInputCrop)) << "the crops of the latest preview";
}

// A person clicks "Create HDR" the moment it shows as ready. While the series
// is still opening, its modal progress takes every click: the button must not
// look ready under it.
TEST_F(StartPathsTest, CreateHdrClickedAsSoonAsItShowsReadyGoesOnToToneMapping)
{
    const auto files = brackets("-2,0,2");
    ASSERT_EQ(files.size(), 3u);
    // Slow renders hold the opening's progress up long after the panel is built.
    const SlowRenders slow(std::chrono::milliseconds(400));
    start();
    const ui::window::ProgressBarPopupController& progress = *controller->services().progressBar;

    QPointer<QQuickItem> button;
    // Drawn, enabled and in its ready look, on the merge page at rest.
    const auto showsReady = [&] {
        if (!button)
            button = item("createHdrBtn");
        QObject* pages = find("hdrPages");
        if (!button || !pages || !pages->property("atRest").toBool() || !button->isVisible() || !button->isEnabled()
            || button->property("state").toString() != "main")
            return false;
        for (QQuickItem* up = button; up; up = up->parentItem())
            if (up->opacity() == 0)
                return false;
        return true;
    };
    bool readyUnderModalProgress = false;
    QObject frames;
    QObject::connect(window(), &QQuickWindow::afterAnimating, &frames, [&] {
        if (progress.isVisible() && progress.isModal() && showsReady())
            readyUnderModalProgress = true;
    });

    controller->openImages(QList<QUrl>(files.begin(), files.end()));
    // The notices of a first start are answered as they come, as a person does.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            testsupport::closeAllPopups();
            return QGuiApplication::modalWindow() == nullptr && showsReady();
        },
        kWaitMs));
    // As a hand does: pressed until the button knows it (the panel's
    // flickable holds a press back for a moment), then released. A popup
    // that takes the press leaves the button unpressed.
    const QPoint centre = button->mapToScene({button->width() / 2, button->height() / 2}).toPoint();
    QTest::mouseMove(window(), centre);
    QTest::mousePress(window(), Qt::LeftButton, {}, centre);
    (void)QTest::qWaitFor([&] { return button && button->property("pressed").toBool(); }, 5000);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(pageShown("toneMappingUI")) << "the click was lost";
    EXPECT_FALSE(readyUnderModalProgress) << "the button looked ready under the modal progress";
    EXPECT_TRUE(waitUntilIdle());
}

} // namespace
} // namespace hdrviews_test
