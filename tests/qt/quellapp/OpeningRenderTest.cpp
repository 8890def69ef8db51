// What the opening of a photograph renders in quellapp's own main window,
// over the engine stand-in: the output with the automatic noise profile that
// the opening measures, and nothing before it.
#include "QuellSceneFixture.h"

#include "IGeneralProcessingEngine.h"
#include "ProcessingResults.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>
#include <boost/signals2/connection.hpp>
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
        auto* processing = engine->rootContext()
                               ->contextProperty(QStringLiteral("ProcessingEngine"))
                               .value<vel::plugin::logic::IGeneralProcessingEngine*>();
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

} // namespace
} // namespace quellapp_test
