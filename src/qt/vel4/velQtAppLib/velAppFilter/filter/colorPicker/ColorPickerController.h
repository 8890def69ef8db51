#pragma once

#include "filter/colorPicker/ColorPickerControllerBase.h"

#include <orv/ColorSpace.h>
#include <orv/Value.h>

#include <QColor>
#include <functional>
#include <memory>

namespace vel::plugin::logic {
class IGeneralProcessingEngine;
class IImageContainer;
} // namespace vel::plugin::logic

namespace ui::colorPicker {

// The plain picker of the colour dialogs: reports the corrected image's
// colour at the clicked pixel and switches itself off.
class ColorPickerController : public ColorPickerControllerBase {
    Q_OBJECT

public:
    ColorPickerController(const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
                          const std::shared_ptr<vel::plugin::logic::IImageContainer>& imageContainer,
                          QPointer<ui::image::NavigatorUIController> navigator, QObject* parent);

    bool hideLA() const override { return true; }
    void applyColor(const QPointF& imagePoint) override;
    // The same request; the colour goes to the callback, and the picker stays as it is.
    void getPixelColorByCoordinate(const QPointF& imagePoint, const std::function<void(const QColor&)>& callback) const;

Q_SIGNALS:
    void colorSelected(QColor color);

private:
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    std::shared_ptr<vel::plugin::logic::IImageContainer> imageContainer;
};

// The components as they are, whatever their colour space.
QColor toQColor(const Orv::Color& color);
Orv::Color fromQColor(const QColor& color);
// The local-adjustment corrections that turn the input image's colour at
// the reference point (normalized) into the target colour. The container
// is not const: sampling it is not a const operation of its interface.
Orv::Dictionary getCorrectionsToConvertColor(vel::plugin::logic::IImageContainer& container,
                                             const QPointF& referencePoint, const QColor& targetColor);

} // namespace ui::colorPicker
