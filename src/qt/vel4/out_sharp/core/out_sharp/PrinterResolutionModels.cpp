/*
 * Fills in the constructor arguments of one shared model class to make two lists: one with a
 * single value per row, the other with x and y. The lists differ in nothing but these arguments,
 * and the caller owns the result.
 */
#include "out_sharp/PrinterResolutionModels.h"

namespace ui::out_sharp {

std::unique_ptr<PrinterResolutionModel> makeContinuousToneResolutionModel()
{
    // With one value per row (the last argument) there is one engine key, and the zeros only fill
    // the pairs. The bounds clamp what the user types: 600 is stored as 500.
    return std::make_unique<PrinterResolutionModel>(
        QStringLiteral("ContinuousPrinterResolution"),
        std::vector<std::pair<int, int>>{{150, 0}, {200, 0}, {300, 0}, {400, 0}, {500, 0}}, 1,
        QStringList{QStringLiteral("OutputRazodivazContinuousTonePrinterResolution")}, std::pair{1, 500},
        QT_TRANSLATE_NOOP("ui::out_sharp::PrinterResolutionModel", "%1 dpi"), true);
}

std::unique_ptr<PrinterResolutionModel> makeInkjetResolutionModel()
{
    // The engine keys stand in the order of the pairs, x before y. The name also forms the key of
    // the UI parameter, here "InkjetPrinterResolutionDropDownIndex".
    return std::make_unique<PrinterResolutionModel>(
        QStringLiteral("InkjetPrinterResolution"),
        std::vector<std::pair<int, int>>{{1200, 600},
                                         {1200, 1200},
                                         {1440, 720},
                                         {1440, 1440},
                                         {2400, 600},
                                         {2400, 1200},
                                         {2400, 2400},
                                         {2880, 720},
                                         {2880, 1440},
                                         {4800, 600},
                                         {4800, 1200},
                                         {4800, 2400},
                                         {5760, 1440}},
        1,
        QStringList{QStringLiteral("OutputRazodivazInkjetPrinterResolutionX"),
                    QStringLiteral("OutputRazodivazInkjetPrinterResolutionY")},
        std::pair{1, 10000}, QT_TRANSLATE_NOOP("ui::out_sharp::PrinterResolutionModel", "%1"), false);
}

} // namespace ui::out_sharp
