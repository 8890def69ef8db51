// What the opening of a photograph renders in quellapp's own main window,
// over the engine stand-in: the output with the automatic noise profile that
// the opening measures, and nothing before it; its "Loading..." stays until
// the photograph is prepared.
#include "QuellSceneFixture.h"

#include "IGeneralProcessingEngine.h"
#include "ProcessingResults.h"
#include "common/RelativeProgress.h"
#include "filter/CorrectionController.h"
#include "window/ProgressBarPopupController.h"

#include <orvengine/Testing.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>
#include <algorithm>
#include <boost/signals2/connection.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quellapp_test {
namespace {

using rightpanel_test::waitFor;
using vel::plugin::logic::ImageType;
using vel::plugin::logic::ProcessingResults;
using PromptState = ui::quell::NoiseMeasureController::PromptState;

class OpeningRenderTest : public QuellSceneFixture {
protected:
    // One output render that reached the user interface.
    struct Seen {
        ImageType type;
        // The profile was measured when its result came in.
        bool afterTheProfile;
    };

    // Counts the final renders of the output (the preview at the zoom's
    // scale and the full-scale one) from now on, until one of each has come
    // with the profile measured; the coarse previews before a final one are
    // left out.
    boost::signals2::scoped_connection countOutputs(std::vector<Seen>& seen)
    {
        auto* processing = this->processing();
        EXPECT_NE(processing, nullptr);
        if (!processing)
            return {};
        return processing->resultReady.connect([this, &seen](const ProcessingResults& result) {
            const bool finalPreview = result.type == ImageType::Output && result.lowScaleAddition == 0;
            if (!result.pixelData || (!finalPreview && result.type != ImageType::FullScaleOutput))
                return;
            const auto profiled = [&](ImageType type) {
                return std::any_of(seen.begin(), seen.end(),
                                   [type](const Seen& each) { return each.type == type && each.afterTheProfile; });
            };
            if (!profiled(result.type))
                seen.push_back({result.type, measure() && measure()->promptState() == PromptState::AUTOMATIC});
        });
    }

    vel::plugin::logic::IGeneralProcessingEngine* processing() const
    {
        return engine->rootContext()
            ->contextProperty(QStringLiteral("ProcessingEngine"))
            .value<vel::plugin::logic::IGeneralProcessingEngine*>();
    }

    static int count(const std::vector<Seen>& seen, ImageType type)
    {
        int found = 0;
        for (const Seen& each : seen)
            found += each.type == type ? 1 : 0;
        return found;
    }
};

TEST_F(OpeningRenderTest, APhotographWithoutStoredCorrectionsIsRenderedOnceWithItsAutomaticProfile)
{
    ASSERT_NE(preview(1240, 780), nullptr);
    ASSERT_TRUE(waitFor([&] { return panel() != nullptr && scrollView() != nullptr; }));
    std::vector<Seen> seen;
    const boost::signals2::scoped_connection counted = countOutputs(seen);

    photoFile = noisyPhoto();
    ASSERT_NO_FATAL_FAILURE(openPhoto(photoFile));
    ASSERT_TRUE(waitFor([&] { return prompt() == "Automatic denoising profile created"; }, 180000))
        << prompt().toStdString();
    // The full-scale output comes after the preview, at a lower priority.
    ASSERT_TRUE(waitFor(
        [&] {
            return std::any_of(seen.begin(), seen.end(), [](const Seen& each) {
                return each.type == ImageType::FullScaleOutput && each.afterTheProfile;
            });
        },
        120000));

    EXPECT_EQ(count(seen, ImageType::Output), 1) << "the preview at the zoom's scale";
    EXPECT_EQ(count(seen, ImageType::FullScaleOutput), 1) << "the full-scale output";
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i].afterTheProfile)
            << "render " << i << " (" << (seen[i].type == ImageType::Output ? "preview" : "full scale")
            << ") came before the profile was measured";
}

class RenderWithoutPictureTest : public OpeningRenderTest {
protected:
    ~RenderWithoutPictureTest() override { Orv::testing::engine::Reset(); }

    // A render of the photograph shown that the engine ends without a
    // picture; returns once its empty result is on its way to this thread.
    void failedRender()
    {
        auto* corrections = dynamic_cast<::CorrectionController*>(contextObject("FilterParametersControl"));
        ASSERT_NE(corrections, nullptr);
        // Every render of the output's target until this one has ended, a
        // loupe's among them.
        Orv::testing::engine::FailNext("Render DefaultTarget", 1000);
        auto rendered = std::make_shared<vel::plugin::logic::WaitingProgress>();
        corrections->updateEngineParameters(rendered);
        // Without the event loop: its result waits there until the test goes on.
        rendered->wait();
        Orv::testing::engine::Reset();
    }
};

// The render of the photograph that an opening replaces ends without a
// picture while the opening runs; the opening's modal "Loading..." stays until
// the photograph is prepared, as the window takes no edit until then. A render's
// own progress goes with such a result.
TEST_F(RenderWithoutPictureTest, LeavesAnOpeningsLoadingUpAndEndsARendersProgress)
{
    ASSERT_NO_FATAL_FAILURE(openNoisy());
    auto* progress = qobject_cast<ui::window::ProgressBarPopupController*>(contextObject("ProgressBarPopupController"));
    QObject* images = contextObject("ImageContainer");
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(images, nullptr);
    const auto shown = [&] { return progress->isVisible(); };
    // Whether the progress still showed once the result without a picture had been taken.
    std::optional<bool> shownAfterIt;
    const boost::signals2::scoped_connection watched =
        processing()->resultReady.connect([&](const ProcessingResults& result) {
            if (result.type == ImageType::Output && !result.pixelData && !shownAfterIt)
                shownAfterIt = shown();
        });

    ASSERT_NO_FATAL_FAILURE(failedRender());
    controller->openImages({QUrl::fromLocalFile(QString::fromStdString(noisyPhoto("900x600").string()))});
    ASSERT_TRUE(shown() && progress->isModal()) << "the opening shows no Loading...";
    ASSERT_TRUE(rightpanel_test::waitFor([&] { return shownAfterIt.has_value(); }));
    EXPECT_TRUE(*shownAfterIt) << "the opening's Loading... went with a render of the photograph it replaces";
    EXPECT_FALSE(images->property("imageReady").toBool());
    ASSERT_TRUE(rightpanel_test::waitFor([&] { return images->property("imageReady").toBool() && !shown(); }, 180000));

    shownAfterIt.reset();
    progress->showNonModal(false);
    ASSERT_TRUE(shown());
    ASSERT_NO_FATAL_FAILURE(failedRender());
    ASSERT_TRUE(rightpanel_test::waitFor([&] { return shownAfterIt.has_value() && !shown(); }))
        << "a render's progress stays after it ended without a picture";
}

} // namespace
} // namespace quellapp_test
