#pragma once

#include "history/HistoryCommandController.h"

namespace ui::history {

// The HDR application's history: an image's history starts with two
// tone-mapping starting points and the default state, and choosing the
// "Middle Exposure" row as comparison switches the toning engine to its
// merged input. QML sees the base's interface.
class HdrHistoryCommandController : public HistoryCommandController {
public:
    HdrHistoryCommandController(std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
                                QJsonDocument categories);
    ~HdrHistoryCommandController() override;

    void setComparisonIndex(unsigned index) override;
    void pushOriginalImageCommand(std::shared_ptr<IVelCorrectionController> provider) override;
};

} // namespace ui::history
