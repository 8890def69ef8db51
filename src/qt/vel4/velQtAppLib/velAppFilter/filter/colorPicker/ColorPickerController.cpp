/*
 * Reads the colour under a picked point from the processing engine's output and passes it on,
 * either as a signal that also ends picking or through a caller's callback. Both routes truncate
 * the point to a whole pixel and convert the engine's colour to a QColor. The free functions at
 * the end convert colours both ways and work out the corrections that lead from a sampled input
 * colour to a target colour.
 */
#include "filter/colorPicker/ColorPickerController.h"

#include "IGeneralProcessingEngine.h"
#include "IImageContainer.h"

#include <orvengine/ColorPicker.h>

#include <QDebug>

namespace ui::colorPicker {

namespace {

// The casts drop the fraction instead of rounding, so (12.9, 7.2) names pixel (12, 7).
Orv::VecBase2D_T<std::int32_t> pixelOf(const QPointF& point)
{
    return {static_cast<std::int32_t>(point.x()), static_cast<std::int32_t>(point.y())};
}

} // namespace

ColorPickerController::ColorPickerController(
    const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine_,
    const std::shared_ptr<vel::plugin::logic::IImageContainer>& imageContainer_,
    QPointer<ui::image::NavigatorUIController> navigator, QObject* parent)
    : ColorPickerControllerBase(std::move(navigator), parent), engine(engine_), imageContainer(imageContainer_)
{
}

void ColorPickerController::applyColor(const QPointF& imagePoint)
{
    // The lambda is handed to the engine, so it holds a guarded pointer: an answer that arrives
    // once this controller is destroyed finds null and is dropped.
    const QPointer<ColorPickerController> self(this);
    engine->requestColorAtPoint(pixelOf(imagePoint), 0.0f, vel::plugin::logic::ProcessingTarget::Output,
                                [self](Orv::Color color) {
                                    if (!self)
                                        return;
                                    Q_EMIT self->colorSelected(toQColor(color));
                                    self->setActive(false);
                                });
}

void ColorPickerController::getPixelColorByCoordinate(const QPointF& imagePoint,
                                                      const std::function<void(const QColor&)>& callback) const
{
    // The lambda keeps its own copy of the callback and nothing of this object, so neither the
    // caller's reference nor the picker has to last until the answer.
    engine->requestColorAtPoint(pixelOf(imagePoint), 0.0f, vel::plugin::logic::ProcessingTarget::Output,
                                [callback](Orv::Color color) { callback(toQColor(color)); });
}

QColor toQColor(const Orv::Color& color)
{
    const auto rgb = color.GetRGB();
    return QColor::fromRgbF(rgb[0], rgb[1], rgb[2], 1.0f);
}

Orv::Color fromQColor(const QColor& color)
{
    // The components are labelled as sRGB, and the alpha of the QColor is dropped.
    return Orv::Color(Orv::ColorSpace::sRGBColorSpace(), static_cast<float>(color.redF()),
                      static_cast<float>(color.greenF()), static_cast<float>(color.blueF()));
}

Orv::Dictionary getCorrectionsToConvertColor(vel::plugin::logic::IImageContainer& container,
                                             const QPointF& referencePoint, const QColor& targetColor)
{
    int pixelCount = 0;
    // Samples the input image, while the picker's own requests read the processed output. The call
    // fills pixelCount.
    const Orv::Color source = container.getInputColorAtPoint(
        static_cast<float>(referencePoint.x()), static_cast<float>(referencePoint.y()), 0.0f, pixelCount);
    if (pixelCount == 0)
        qWarning() << "Point position is outside the image!";
    return Orv::ConvertTamberColorPickerParameter(source, fromQColor(targetColor));
}

} // namespace ui::colorPicker
