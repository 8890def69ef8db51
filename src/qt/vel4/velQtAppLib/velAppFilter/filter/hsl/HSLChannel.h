#pragma once

#include "filter/VelParameterInfo.h"
#include "filter/hsl/HSLHueRange.h"

#include <QJsonObject>
#include <memory>
#include <vector>

class VelCorrectionModel;

namespace ui {

// One channel of the HSL editor: its hue range as described and as the user
// moved it, the hue its slider is centred on, and its own sliders. Movable,
// never copied: the sliders go with it.
class HSLChannel {
public:
    // The master: the whole circle.
    explicit HSLChannel(const std::vector<VelParameterInfo>& parameters);
    // A hue channel with the range of its "Fade" object; missing bounds are the full circle's.
    HSLChannel(const std::vector<VelParameterInfo>& parameters, const QJsonObject& fade);
    HSLChannel(HSLChannel&&) noexcept;
    HSLChannel& operator=(HSLChannel&&) noexcept;
    ~HSLChannel();

    // Whether a's described range is strictly nearer to the hue than b's.
    static bool nearerToHue(int hue, const HSLChannel& a, const HSLChannel& b);

    HSLHueRange defaultRange;
    HSLHueRange currentRange;
    int middleHue = 0;
    std::unique_ptr<VelCorrectionModel> sliderModel;

private:
    HSLChannel(const std::vector<VelParameterInfo>& parameters, const HSLHueRange& range);
};

} // namespace ui
