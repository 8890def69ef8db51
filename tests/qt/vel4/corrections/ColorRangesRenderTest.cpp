// The colour ranges of the noise-reduction application rendered: a drag of
// the ranges' sliders changes the preview of a generated photograph, and its
// one undo step brings the same pixels back.
#include "ApplicationFixture.h"
#include "EditorOwner.h"

#include "filter/VelCorrectionStringModel.h"
#include "filter/colorRanges/ColorRangesController.h"

#include <QUndoStack>
#include <gtest/gtest.h>

namespace corrections_test {
namespace {

TEST(ColorRangesRender, ADragChangesThePreviewAndItsUndoRestoresIt)
{
    ApplicationFixture fixture(applicationOf(ApplicationType::Quell));
    ASSERT_TRUE(fixture.openPhoto());
    const QJsonObject configuration =
        shippedCorrectionModel(fixture.application).object().value("ColorRangesParams").toObject();
    ui::colorRanges::ColorRangesController ranges(configuration, fixture.services->history,
                                                  std::make_unique<ui::colorRanges::ColorRangesModel>(configuration));
    const auto owner = std::make_shared<editors_test::EditorOwner>(shippedCorrectionModel(fixture.application),
                                                                   *fixture.services);
    owner->editorValues = [&] { return ranges.getData(); };
    owner->applyEditorValues = [&](const Orv::Dictionary& c) { ranges.setValuesFromDictionary(c); };
    owner->initSubControllers();
    ranges.setCorrectionController(owner);
    fixture.services->history->pushOriginalImageCommand(owner);
    // The ranges take the place of the whole image's strengths.
    VelCorrectionStringModel* method = owner->findStringModel("QuellNoiseReduceMethod");
    ASSERT_NE(method, nullptr);
    method->setCurrentIndex(1);

    const std::vector<std::uint8_t> before = fixture.renderPreview(*owner);
    ASSERT_FALSE(before.empty());
    const QUndoStack& stack = *fixture.services->history->getCurrentStackInfo().stack;
    const int steps = stack.count();
    // Every range's noise reduction of the luminance and of the colour off.
    for (int range = 0; range < ranges.getModel()->rowCount(); ++range)
        for (int slider : {0, 1})
            ranges.setSliderValue(slider, 0, range);
    ranges.storeHistoryCommand();
    EXPECT_EQ(stack.count(), steps + 1);
    const std::vector<std::uint8_t> after = fixture.renderPreview(*owner);
    ASSERT_EQ(after.size(), before.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
        differing += after[i] != before[i] ? 1 : 0;
    EXPECT_GT(differing, before.size() / 20) << "of " << before.size();

    fixture.services->history->undo();
    EXPECT_EQ(fixture.renderPreview(*owner), before);
}

} // namespace
} // namespace corrections_test
