// One noise measurement per undo stack, handed over with the active image.
#include "MeasureFixture.h"

namespace quell_test {
namespace {

class QuellHistoryTest : public MeasureFixture {};

TEST_F(QuellHistoryTest, EachImageKeepsItsOwnMeasurement)
{
    showImage({1000, 800});
    history->createStacks(3);
    const auto first = measure->imageNoiseInfo();
    measure->addNoiseRectAt({0.2, 0.2});
    measure->setAutoMeasureMode(1);

    QSignalSpy model(measure.get(), &NoiseMeasureController::modelChanged);
    history->setActiveStack(2);
    EXPECT_EQ(model.count(), 1);
    EXPECT_NE(measure->imageNoiseInfo(), first);
    EXPECT_EQ(measure->promptState(), PromptState::EMPTY);
    EXPECT_EQ(measure->noiseRectanglesModel()->rowCount(), 0);
    EXPECT_EQ(measure->measureMethodModel().selectedIndex(), 0);

    history->setActiveStack(0);
    EXPECT_EQ(measure->imageNoiseInfo(), first);
    EXPECT_EQ(measure->promptState(), PromptState::EMPTY_MODIFIED);
    EXPECT_EQ(measure->noiseRectanglesModel()->rowCount(), 1);
    EXPECT_EQ(measure->measureMethodModel().selectedIndex(), 1);

    // Beyond the stacks: the active image stays and its record is handed again.
    history->setActiveStack(7);
    EXPECT_EQ(model.count(), 3);
    EXPECT_EQ(measure->imageNoiseInfo(), first);

    // The same count again still starts every measurement afresh.
    history->createStacks(3);
    EXPECT_NE(measure->imageNoiseInfo(), first);
    EXPECT_EQ(measure->promptState(), PromptState::EMPTY);
}

TEST_F(QuellHistoryTest, EitherMayEndFirst)
{
    // Before the measurement controller registers, only the undo stack switches.
    auto alone = std::make_shared<ui::history::QuellHistoryCommandController>(app.engine, QJsonDocument());
    alone->createStacks(2);
    alone->setActiveStack(1);
    EXPECT_EQ(alone->comparisonIndex(), 1u);

    // Held weakly: once the controller is gone, activation only switches stacks.
    history->createStacks(2);
    measure.reset();
    history->setActiveStack(1);
    history->setActiveStack(0);

    // A count of zero is refused and keeps the images' records.
    measure = std::make_shared<NoiseMeasureController>(app.engine, history, navigator.get(), *app.services->settings,
                                                       profiles);
    measure->attachToHistory();
    history->setActiveStack(0);
    const auto first = measure->imageNoiseInfo();
    ASSERT_NE(first, nullptr);
    history->setActiveStack(1);
    ASSERT_NE(measure->imageNoiseInfo(), first);
    history->createStacks(0);
    history->setActiveStack(0);
    EXPECT_EQ(measure->imageNoiseInfo(), first);
}

} // namespace
} // namespace quell_test
