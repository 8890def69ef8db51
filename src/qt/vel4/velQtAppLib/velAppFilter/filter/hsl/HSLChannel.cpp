/*
 * Builds hue channels from a slider list and a hue range, with the public constructors delegating
 * to the private one, and ranks two channels by their distance to a hue.
 */
#include "filter/hsl/HSLChannel.h"

#include "filter/VelCorrectionModel.h"

namespace ui {

HSLChannel::HSLChannel(const std::vector<VelParameterInfo>& parameters, const HSLHueRange& range)
    : defaultRange(range), currentRange(range), middleHue(range.center()),
      // No switch, no nesting key and no linked rows: the HSL model writes the values itself.
      sliderModel(std::make_unique<VelCorrectionModel>(parameters, QString(), QString(), true, false, nullptr,
                                                       QString(), QString()))
{
}

HSLChannel::HSLChannel(const std::vector<VelParameterInfo>& parameters) : HSLChannel(parameters, HSLHueRange{})
{
}

HSLChannel::HSLChannel(const std::vector<VelParameterInfo>& parameters, const QJsonObject& fade)
    : HSLChannel(parameters, HSLHueRange::fromJson(fade))
{
}

// Defaulted here rather than in the header, because destroying or replacing the unique_ptr needs
// VelCorrectionModel as a complete type.
HSLChannel::HSLChannel(HSLChannel&&) noexcept = default;
HSLChannel& HSLChannel::operator=(HSLChannel&&) noexcept = default;
HSLChannel::~HSLChannel() = default;

bool HSLChannel::nearerToHue(int hue, const HSLChannel& a, const HSLChannel& b)
{
    // Compares the described ranges, so dragging a range doesn't change the ranking. The strict
    // less-than is what std::min_element requires.
    return a.defaultRange.distanceOutsideInner(hue) < b.defaultRange.distanceOutsideInner(hue);
}

} // namespace ui
