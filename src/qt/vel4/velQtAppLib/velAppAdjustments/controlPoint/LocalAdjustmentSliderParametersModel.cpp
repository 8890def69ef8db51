/*
 * Turns the sliders of an adjustment into list rows for QML. The constructor fills a table of role
 * names, each with a function that reads its value from a slider, and setSliders hands a new list
 * to the base class. The equality operator decides which rows count as changed, so a field it
 * leaves out, such as the range, does not by itself mark a row as different.
 */
#include "controlPoint/LocalAdjustmentSliderParametersModel.h"

#include <algorithm>
#include <cmath>

namespace ui::controlPoint {

bool operator==(const LocalAdjustment::Slider& a, const LocalAdjustment::Slider& b)
{
    // A slider without a description compares as one with an empty name.
    const QString nameA = a.info ? a.info->name : QString();
    const QString nameB = b.info ? b.info->name : QString();
    return nameA == nameB && std::abs(a.value - b.value) < 1e-6 && a.valueDiverges == b.valueDiverges &&
           a.isEnabled == b.isEnabled;
}

std::vector<LocalAdjustment::Slider> adaptSliders(const LocalAdjustment& adjustment, const ParameterInfos& infos)
{
    std::vector<LocalAdjustment::Slider> sliders;
    sliders.reserve(infos.size());
    for (const auto& info : infos) {
        // Matching goes by name, not by position, so the two lists may differ in order and length.
        // Entries of infos must not be null. The flags start afresh: not diverging and enabled.
        const auto kept = std::find_if(adjustment.sliders.begin(), adjustment.sliders.end(),
                                       [&info](const auto& s) { return s.info && s.info->name == info->name; });
        sliders.push_back({info, kept != adjustment.sliders.end() ? kept->value : info->defaultValue, false, true});
    }
    return sliders;
}

LocalAdjustmentSliderParametersModel::LocalAdjustmentSliderParametersModel(QObject* parent)
    : AbstractListModel(parent)
{
    using Slider = LocalAdjustment::Slider;
    // Wraps a getter of the description, so that a slider without one yields an invalid QVariant
    // instead of a null dereference.
    const auto info = [](auto field) {
        return [field](const Slider& slider) { return slider.info ? QVariant(field(*slider.info)) : QVariant(); };
    };
    roles = {
        {"name", info([](const VelParameterInfo& i) { return i.name; })},
        {"UIname", info([](const VelParameterInfo& i) { return i.uiName; })},
        {"minValue", info([](const VelParameterInfo& i) { return i.uiValueRange.min; })},
        {"maxValue", info([](const VelParameterInfo& i) { return i.uiValueRange.max; })},
        {"defaultValue", info([](const VelParameterInfo& i) { return i.defaultValue; })},
        {"units", info([](const VelParameterInfo& i) { return i.units; })},
        {"currentValue", [](const Slider& s) { return QVariant(s.value); }},
        {"neutralPositionValue",
         [](const Slider& s) {
             // The neutral position is optional in the description as well, so both levels are
             // checked before it is read.
             return s.info && s.info->neutralPositionValue ? QVariant(*s.info->neutralPositionValue) : QVariant();
         }},
        {"valueDiverges", [](const Slider& s) { return QVariant(s.valueDiverges); }},
        {"separatorOnTop", info([](const VelParameterInfo& i) { return i.separatorOnTop; })},
        {"groupTitle", info([](const VelParameterInfo& i) { return i.groupTitle; })},
        {"backgroundImage", info([](const VelParameterInfo& i) { return i.backgroundImage; })},
        {"shortName", info([](const VelParameterInfo& i) { return i.shortName; })},
        {"antennaLabelBackgroundColor", info([](const VelParameterInfo& i) { return i.antennaLabelBackgroundColor; })},
        {"antennaLabelTextColor", info([](const VelParameterInfo& i) { return i.antennaLabelTextColor; })},
        {"antennaUseDarkHandle", info([](const VelParameterInfo& i) { return i.antennaUseDarkHandle; })},
        {"nameWithPrefix", info([](const VelParameterInfo& i) { return i.nameWithPrefix; })},
        {"isEnabled", [](const Slider& s) { return QVariant(s.isEnabled); }},
    };
}

int LocalAdjustmentSliderParametersModel::setSliders(const std::vector<LocalAdjustment::Slider>& sliders)
{
    assign(sliders);
    return static_cast<int>(elements.size());
}

} // namespace ui::controlPoint
