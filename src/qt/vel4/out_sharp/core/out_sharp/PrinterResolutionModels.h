#pragma once

#include "out_sharp/PrinterResolutionModel.h"

#include <memory>

namespace ui::out_sharp {

// The two printer tables of the output-sharpening application.
std::unique_ptr<PrinterResolutionModel> makeContinuousToneResolutionModel();
std::unique_ptr<PrinterResolutionModel> makeInkjetResolutionModel();

} // namespace ui::out_sharp
