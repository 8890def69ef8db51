/*
 * Prepares an image's history with three starting rows and keeps the toning engine's choice of
 * input in step with the row used for comparison.
 */
#include "history/HdrHistoryCommandController.h"

#include "corrections/VelCorrectionController.h"
#include "history/HistoryCommands.h"

#include "IToningProcessingEngine.h"

#include <QDebug>

namespace ui::history {

namespace {

// These numbers are positions in the push order of pushOriginalImageCommand; reordering the pushes
// means changing them too.
constexpr unsigned kMiddleExposureRow = 1;
constexpr unsigned kDefaultStateRow = 2;

} // namespace

HdrHistoryCommandController::HdrHistoryCommandController(
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine, QJsonDocument categories)
    : HistoryCommandController(std::move(engine), std::move(categories))
{
}

HdrHistoryCommandController::~HdrHistoryCommandController() = default;

// If the engine has no toning interface, or there is no engine, the error is logged and the base
// class still receives the index.
void HdrHistoryCommandController::setComparisonIndex(unsigned index)
{
    // Every call, also for the index already set.
    if (auto* toning = dynamic_cast<vel::plugin::logic::IToningProcessingEngine*>(processingEngine().get()))
        toning->setUseMergedInput(index == kMiddleExposureRow);
    else
        qCritical() << "Expected instance of IToningProcessingEngine";
    HistoryCommandController::setComparisonIndex(index);
}

void HdrHistoryCommandController::pushOriginalImageCommand(std::shared_ptr<IVelCorrectionController> provider)
{
    pushCommand(new InitialHDRStateCommand(provider, currentCorrections(provider.get()), this, ORIGINAL_IMAGE));
    pushCommand(new InitialHDRStateCommand(provider, currentCorrections(provider.get()), this, MIDDLE_EXPOSURE));
    // Without a correction controller: its undo and redo change nothing.
    pushCommand(new InitialStateCommand({}, currentCorrections(provider.get()), this));
    // Selects the third row, which also switches the engine away from the merged input. Marking
    // the stack saved comes last, so that the mark covers the starting rows.
    setComparisonIndex(kDefaultStateRow);
    markActiveStackSaved();
}

} // namespace ui::history
