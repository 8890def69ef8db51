// The HDR application's history: its three first rows and the toning
// engine's merged input for the "Middle Exposure" comparison.
#include "HistoryFixture.h"

#include "history/HdrHistoryCommandController.h"

#include <QSignalSpy>

namespace history_test {
namespace {

using ui::history::HdrHistoryCommandController;

class HdrHistory : public HistoryTest {
protected:
    HdrHistory()
    {
        start<HdrHistoryCommandController>(ApplicationConfiguration::HDRLumo, toning);
        corrections->setStep("tone");
        history->pushOriginalImageCommand(corrections);
    }
    std::shared_ptr<NotingToningEngine> toning = std::make_shared<NotingToningEngine>(parts);
};

TEST_F(HdrHistory, HistoryStartsAtTheDefaultStateOverTwoStartingPoints)
{
    EXPECT_EQ(rows(), (QStringList{"Default Tone Mapping", "Middle Exposure", "01 Default"}));
    EXPECT_EQ(rowIds(), (std::vector<unsigned>{18, 121, 15}));
    EXPECT_EQ(rowData(1, 257).toString(), "ORIGINAL_IMAGE_CATEGORY");
    EXPECT_EQ(rowData(2, 257).toString(), "INITIAL STATE");
    EXPECT_EQ(history->currentIndex(), 2u);
    EXPECT_EQ(history->comparisonIndex(), 2u);
    EXPECT_EQ(corrections->requests, (std::vector<std::pair<int, int>>(3, {2, 1})));
    // The two starting points re-apply the corrections; the default state applies nothing.
    EXPECT_EQ(corrections->appliedSteps(), (QStringList{"tone", "tone"}));
    for (int row : {0, 1, 2})
        EXPECT_EQ(history->getCommandStateDictionary(row).GetValueForKey("Step").AsString(), "tone") << row;
    EXPECT_EQ(toning->mergedInputSwitches, std::vector<bool>{false});
    ASSERT_EQ(toning->inputRenders.size(), 1u);
    EXPECT_FALSE(history->hasUnsavedChanges());

    // Undo stops at the default state; the starting points are comparison rows only.
    EXPECT_FALSE(history->isUndoPossible());
    history->undoGroup(0);
    EXPECT_EQ(history->currentIndex(), 2u);
    edit("e1");
    history->undo();
    history->undo();
    EXPECT_EQ(history->currentIndex(), 2u);
    EXPECT_FALSE(messages.contains(QtWarningMsg, "correction controller is gone"));
}

TEST_F(HdrHistory, MiddleExposureComparisonUsesTheMergedInput)
{
    struct Step {
        unsigned index;
        bool merged;
        std::size_t renders;
    };
    QSignalSpy changes(history.get(), &HistoryCommandController::comparisonIndexChanged);
    std::size_t signals = 0;
    unsigned previous = history->comparisonIndex();
    // The flag is set on every call; a render and a signal only on a change.
    for (const Step& s :
         {Step{1, true, 2}, Step{1, true, 2}, Step{0, false, 3}, Step{2, false, 4}, Step{2, false, 4}}) {
        SCOPED_TRACE(s.index);
        history->setComparisonIndex(s.index);
        EXPECT_EQ(toning->mergedInputSwitches.back(), s.merged);
        EXPECT_EQ(toning->inputRenders.size(), s.renders);
        signals += s.index != previous;
        previous = s.index;
        EXPECT_EQ(changes.count(), static_cast<int>(signals));
    }
    EXPECT_EQ(toning->mergedInputSwitches.size(), 6u);
}

TEST_F(HistoryTest, HdrHistoryOverAnotherEngineSaysSo)
{
    start<HdrHistoryCommandController>(ApplicationConfiguration::HDRLumo, engine);
    history->setComparisonIndex(5);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Expected instance of IToningProcessingEngine"));
    EXPECT_EQ(history->comparisonIndex(), 5u);
    EXPECT_EQ(engine->inputRenders.size(), 1u);
}

} // namespace
} // namespace history_test
