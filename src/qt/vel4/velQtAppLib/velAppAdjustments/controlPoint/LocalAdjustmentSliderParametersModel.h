#pragma once

#include "common/AbstractListModel.h"
#include "controlPoint/LocalAdjustment.h"

#include <vector>

namespace ui::controlPoint {

// Rows are equal when they show the same: the parameter's name, the value
// within 1e-6 and the same flags.
bool operator==(const LocalAdjustment::Slider& a, const LocalAdjustment::Slider& b);
// Sliders for other descriptions, in their order: a description of a name
// the adjustment had keeps that slider's value, any other its default.
std::vector<LocalAdjustment::Slider> adaptSliders(const LocalAdjustment& adjustment, const ParameterInfos& infos);

// The sliders of the selected local adjustment, one row each. Refills send
// only what changed, so that QML keeps its delegates.
class LocalAdjustmentSliderParametersModel : public common::AbstractListModel<std::vector<LocalAdjustment::Slider>> {
    Q_OBJECT

public:
    explicit LocalAdjustmentSliderParametersModel(QObject* parent = nullptr);

    // Changed rows are announced, the surplus inserted or removed; the new count.
    int setSliders(const std::vector<LocalAdjustment::Slider>& sliders);
    using AbstractListModel::removeElems;
    using AbstractListModel::updateElem;
};

} // namespace ui::controlPoint
