#pragma once

#include "history/HistoryCommandController.h"
#include "quell/NoiseMeasureController.h"

#include <memory>
#include <vector>

namespace ui::history {

// The noise-reduction application's history: with each image's undo stack
// goes that image's noise measurement, handed to the measurement controller
// whenever the image becomes the active one.
class QuellHistoryCommandController : public HistoryCommandController {
public:
    QuellHistoryCommandController(std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
                                  QJsonDocument categories);
    ~QuellHistoryCommandController() override;

    void createStacks(std::size_t count) override;
    void setActiveStack(unsigned index) override;
    // Held weakly: either may end first.
    void setNoiseMeasureController(const std::weak_ptr<ui::quell::NoiseMeasureController>& controller);

private:
    std::vector<std::shared_ptr<ui::quell::NoiseMeasureController::ImageNoiseInfo>> noiseInfos;
    std::weak_ptr<ui::quell::NoiseMeasureController> noiseMeasureController;
};

} // namespace ui::history
