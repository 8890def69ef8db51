/*
 * Builds a new adjustment from a classic one and leaves the classic one as it was. Geometry and id
 * are settled before the sliders are copied, so a conversion that cannot be done throws before any
 * result exists.
 */
#include "controlPoint/ClassicConversion.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace ui::controlPoint {

namespace {

constexpr LocalAdjustmentID kAdvancedIdOffset = 1000;

Geometry convertedGeometry(const LocalAdjustment& classic)
{
    if (const auto* line = classic.geometry.as<LineGeometry>())
        return Geometry(std::make_unique<LineGeometry>(line->fullCorrectionPoint, line->noCorrectionPoint,
                                                       line->referenceColorPoint(), true));
    // A point holds a diameter and the ellipse takes a radius: 0.4 becomes 0.2 on both axes, which
    // makes a circle.
    if (const auto* point = classic.geometry.as<PointGeometry>())
        return Geometry(std::make_unique<EllipsePointGeometry>(point->center(), point->diameter / 2));
    throw std::logic_error("Conversion from Classic to Advanced LA failed for " + std::to_string(classic.id) +
                           classic.name.toStdString());
}

bool named(const LocalAdjustment::Slider& slider, const char* name)
{
    // A slider without info matches no name, and the test for it must come first.
    return slider.info && slider.info->name == QLatin1String(name);
}

} // namespace

LocalAdjustment convertClassicToAdvanced(const LocalAdjustment& classic, const QString& newName)
{
    const Geometry geometry = convertedGeometry(classic);
    // Stored ids are read from files: one this close to the end has no new id.
    if (classic.id > std::numeric_limits<LocalAdjustmentID>::max() - kAdvancedIdOffset)
        throw std::logic_error("Conversion from Classic to Advanced LA failed for " + std::to_string(classic.id) +
                               classic.name.toStdString());
    std::vector<LocalAdjustment::Slider> sliders = classic.sliders;
    // The mask value starts from the classic opacity, and the opacity slider keeps its own value.
    // If either slider is missing, the copied sliders stay as they are.
    const auto opacity = std::find_if(sliders.begin(), sliders.end(), [](const auto& s) { return named(s, "Opacity"); });
    if (opacity != sliders.end()) {
        const auto mask = std::find_if(sliders.begin(), sliders.end(), [](const auto& s) { return named(s, "MaskValue"); });
        if (mask != sliders.end())
            mask->value = opacity->value;
    }
    // An empty new name means that the classic one is kept.
    return LocalAdjustment(classic.id + kAdvancedIdOffset, newName.isEmpty() ? classic.name : newName, classic.active,
                           classic.inking, classic.inverted, geometry, std::move(sliders), false,
                           classic.colorPickerSelected, classic.filterId);
}

} // namespace ui::controlPoint
