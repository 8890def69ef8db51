/*
 * Reduces the print settings and the image size to one zoom factor, which CorrectionController
 * applies in the soft proof. Signals from the models, the ink setting and the zoom controller all
 * lead to calculate(), which combines the resolution, paper and viewing-distance lookups for the
 * selected device and emits valueChanged when the result differs. Infinity marks a missing value:
 * when a resolution or paper lookup returns it, calculate() stops and the last factor stays in
 * force. Models are looked up once at construction, so the controller must have them by then.
 */
#include "out_sharp/ImpressionScalingFactor.h"

#include "corrections/VelCorrectionController.h"
#include "filter/VelCorrectionModel.h"
#include "filter/VelCorrectionStringModel.h"
#include "image/ZoomUIController.h"
#include "out_sharp/PrinterResolutionModel.h"
#include "settings/PropertyControllers.h"

#include <vuz/PluginUtils.h>

#include <QDebug>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ui::out_sharp {

namespace {

// No real entry is infinite, so it can stand for "no value" without a separate flag.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kResolutionKnee = 1600.0f;
constexpr float kRatioCap = 1.8f;
constexpr float kSofteningThreshold = 0.7f;
constexpr float kLargestFactor = 3.0f;

// By the rows of the lists.
constexpr std::array<float, 6> kInkjetPaperFactors{1.2f, 1.5f, 2.0f, 1.1f, 1.0f, 0.9f};
constexpr std::array<float, 4> kHalftonePaperFactors{1.3f, 1.0f, 0.9f, 0.8f};
// Row 0 is automatic and is not read from here; getViewingDistance chooses one of the other five
// values by print size.
constexpr std::array<float, 6> kDistanceFactors{0.0f, 1.0f, 1.4f, 2.3f, 4.0f, 8.0f};
constexpr std::array<float, 3> kNeutralInkjetResolutions{1000.0f, 950.0f, 800.0f};

// A row outside the table, including -1 for no selection, gives infinity instead of reading past
// the array.
template <std::size_t N>
float lookup(const std::array<float, N>& table, int row)
{
    return row >= 0 && row < static_cast<int>(N) ? table[static_cast<std::size_t>(row)] : kInfinity;
}

int selectedRow(const VelCorrectionStringModel* model)
{
    return model ? model->selectedIndex() : -1;
}

float currentValue(const VelCorrectionModel* model, int row)
{
    return model ? model->data(model->index(row, 0), VelCorrectionModel::CurrentValue).toFloat() : kInfinity;
}

void deviceIsWrong(int device)
{
    qCritical().noquote() << QStringLiteral("device type is wrong: %1").arg(device);
}

} // namespace

// Resolution models, ink setting and zoom are held by reference and must outlive this object.
// CorrectionController declares its scaling factor after the models and inks it owns, so it is
// destroyed before them.
ImpressionScalingFactor::ImpressionScalingFactor(const VelCorrectionController& controller,
                                                 const PrinterResolutionModel& inkjet,
                                                 const PrinterResolutionModel& continuousTone,
                                                 const ui::settings::SettingsPropertyController& inks_,
                                                 const ui::image::ZoomUIController& zoom_, QObject* parent)
    : QObject(parent), device(controller.findStringModel(QStringLiteral("OutputRazodivazDevice"))),
      inkjetDistance(controller.findStringModel(QStringLiteral("OutputRazodivazInkjetViewingDistance"))),
      continuousToneDistance(controller.findStringModel(QStringLiteral("OutputRazodivazContinuousToneViewingDistance"))),
      halftoneDistance(controller.findStringModel(QStringLiteral("OutputRazodivazHalftoneViewingDistance"))),
      hybridDistance(controller.findStringModel(QStringLiteral("OutputRazodivazHybridDeviceViewingDistance"))),
      inkjetPaper(controller.findStringModel(QStringLiteral("OutputRazodivazInkjetPaperType"))),
      halftonePaper(controller.findStringModel(QStringLiteral("OutputRazodivazHalftonePaperType"))),
      inkjetResolution(inkjet), continuousToneResolution(continuousTone),
      halftoneResolution(controller.findCorrectionModel(QStringLiteral("HalftonePrinterResolution"))),
      printSize(controller.findCorrectionModel(QStringLiteral("SharpPrintingSize"))), inks(inks_), zoom(zoom_)
{
    // Gives value() a result at once, before any signal arrives.
    calculate();
    for (const VelCorrectionStringModel* model :
         {device, inkjetDistance, continuousToneDistance, halftoneDistance, hybridDistance, inkjetPaper, halftonePaper})
        if (model)
            connect(model, &VelCorrectionStringModel::selectedIndexChanged, this, &ImpressionScalingFactor::calculate);
    for (const PrinterResolutionModel* model : {&inkjetResolution, &continuousToneResolution}) {
        connect(model, &PrinterResolutionModel::selectedIndexChanged, this, &ImpressionScalingFactor::calculate);
        connect(model, &QAbstractItemModel::dataChanged, this, &ImpressionScalingFactor::calculate);
        // A model reset does not emit dataChanged, so it needs a connection of its own.
        connect(model, &QAbstractItemModel::modelReset, this, &ImpressionScalingFactor::calculate);
    }
    for (const VelCorrectionModel* model : {halftoneResolution, printSize}) {
        if (!model)
            continue;
        connect(model, &QAbstractItemModel::dataChanged, this, &ImpressionScalingFactor::calculate);
        connect(model, &QAbstractItemModel::modelReset, this, &ImpressionScalingFactor::calculate);
    }
    // The row the settings window shows counts before it is confirmed.
    connect(&inks, &ui::settings::SettingsPropertyController::currentIndexChanged, this,
            &ImpressionScalingFactor::calculate);
    connect(&zoom, &ui::image::ZoomUIController::originalImageSizeChanged, this, &ImpressionScalingFactor::calculate);
}

float ImpressionScalingFactor::printSide(int row) const
{
    // Whole millimetres, halves upward.
    return std::floor(currentValue(printSize, row) + 0.5f);
}

float ImpressionScalingFactor::getResolution(int d) const
{
    switch (d) {
    case Inkjet: {
        // The geometric mean of both directions. 2880 x 1440 gives about 2036; above the knee the
        // value is averaged with 1600 in the same way and becomes about 1805. At exactly 1600 both
        // forms agree, so there is no jump.
        const int product = inkjetResolution.selectedXValue() * inkjetResolution.selectedYValue();
        float r = static_cast<float>(std::sqrt(static_cast<double>(product)));
        if (r > kResolutionKnee)
            r = std::sqrt(r * kResolutionKnee);
        return r;
    }
    case ContinuousTone:
        return static_cast<float>(continuousToneResolution.selectedXValue());
    case Halftone:
        return currentValue(halftoneResolution, 0);
    case HybridDevice:
        return 1450.0f;
    default:
        qCritical().noquote() << QStringLiteral("OutputDevice value is wrong: %1").arg(d);
        return kInfinity;
    }
}

float ImpressionScalingFactor::getNeutralResolution(int d) const
{
    switch (d) {
    case Inkjet: {
        // The ink setting picks the reference here, so the same printer resolution can give
        // different factors for different ink rows.
        const int row = inks.currentIndex();
        const float neutral = lookup(kNeutralInkjetResolutions, row);
        if (std::isinf(neutral))
            qCritical().noquote() << QStringLiteral("ink count type is wrong: %1").arg(row);
        return neutral;
    }
    case ContinuousTone:
        return 270.0f;
    case Halftone:
        return 300.0f;
    case HybridDevice:
        return 1000.0f;
    default:
        deviceIsWrong(d);
        return kInfinity;
    }
}

float ImpressionScalingFactor::getPaperFactor(int d) const
{
    switch (d) {
    case Inkjet:
        return lookup(kInkjetPaperFactors, selectedRow(inkjetPaper));
    case ContinuousTone:
    case HybridDevice:
        return 1.0f;
    case Halftone:
        return lookup(kHalftonePaperFactors, selectedRow(halftonePaper));
    default:
        deviceIsWrong(d);
        return kInfinity;
    }
}

float ImpressionScalingFactor::getViewingDistance(int d) const
{
    const VelCorrectionStringModel* distance = nullptr;
    switch (d) {
    case Inkjet:
        distance = inkjetDistance;
        break;
    case ContinuousTone:
        distance = continuousToneDistance;
        break;
    case Halftone:
        distance = halftoneDistance;
        break;
    case HybridDevice:
        distance = hybridDistance;
        break;
    default:
        deviceIsWrong(d);
        break;
    }
    // A missing distance model is treated as automatic.
    const int row = distance ? distance->selectedIndex() : 0;
    if (row != 0)
        return lookup(kDistanceFactors, row);
    // Automatic: by the size of the print.
    const float s = 0.75f * (printSide(0) + printSide(1));
    if (s < 580.0f)
        return 1.0f;
    if (s < 1500.0f)
        return 1.4f;
    if (s < 2430.0f)
        return 2.3f;
    if (s < 3010.0f)
        return 4.0f;
    return 8.0f;
}

void ImpressionScalingFactor::calculate()
{
    // Without a device model this is -1, which getResolution reports and answers with infinity, so
    // the factor stays unchanged. The display device needs no scaling and gets 1.
    const int d = selectedRow(device);
    float result = 1.0f;
    if (d != Display) {
        const float r = getResolution(d);
        if (std::isinf(r))
            return;
        const float n = getNeutralResolution(d);
        if (std::isinf(n))
            return;
        // Resolution beyond 1.8 times the reference has no further effect: 1805 against 1000
        // counts as 1.8.
        const float q = std::min(r / n, kRatioCap);
        const float p = getPaperFactor(d);
        if (std::isinf(p))
            return;
        const QSize image = zoom.originalImageSize();
        const float W = static_cast<float>(image.width());
        const float H = static_cast<float>(image.height());
        const float w = printSide(0);
        // An image 6000 pixels wide printed at 600 x 400 mm on a continuous-tone device at 270 has
        // W / w = 10, p = 1, q = 1 and an automatic distance of 1.4. This gives f = 1.4 * 0.52 * 4
        // - 0.3 = 2.612 and g of about 0.383.
        const float f = getViewingDistance(d) * ((W / w) * 0.052f * p / q) * 4.0f - 0.3f;
        // The subtraction can make f zero or negative, where 1 / f would be infinite or negative;
        // such prints get the largest factor.
        if (f > 0.0f) {
            float g = 1.0f / f;
            // Dampens large factors without a jump at 0.7: a g of 1 becomes about 0.837.
            if (g > kSofteningThreshold)
                g = std::sqrt(g * kSofteningThreshold);
            const float side = static_cast<float>(vuz::minimumImageSize());
            // The zoom at which the shorter image side still measures the minimum size. A smaller
            // g is raised to it.
            const float m = std::max(side / H, side / W);
            result = g > kLargestFactor ? kLargestFactor : (g >= m ? g : m);
        } else {
            result = kLargestFactor;
        }
    }
    // No signal for an equal result, so repeated model signals do not set the zoom again.
    if (result == m_value)
        return;
    // Stored before the signal, because CorrectionController::updateSoftProofZoom reads value()
    // and not the argument.
    m_value = result;
    Q_EMIT valueChanged(m_value);
}

} // namespace ui::out_sharp
