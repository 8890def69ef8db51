#pragma once

#include "filter/VelParameterInfo.h"

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ui {

inline const QString kHslChannelsKey = QStringLiteral("HSLChannels");
inline const QString kHslColoredSlidersKey = QStringLiteral("HSLColoredSliders");
inline const QString kHslMainSlidersKey = QStringLiteral("HSLMainSliders");
inline const QString kHslParametersKey = QStringLiteral("parameters");
inline const QString kHueSliderImageUrl = QStringLiteral("image://hslSliderImageProvider/Hue#%1");
inline const QString kSaturationSliderImageUrl = QStringLiteral("image://hslSliderImageProvider/Saturation%1");
inline const QString kLuminanceSliderImageUrl = QStringLiteral("image://hslSliderImageProvider/Luminance%1");

// The bar images of a coloured channel's hue, saturation and luminance
// sliders, in that order, for the channel's colour.
QStringList hslSliderImages(const QColor& colour);
// The same for a hue (0..359): the centre of a channel's hue range.
QStringList hslSliderImages(int hue);

// What the description of a filter's hue/saturation/lightness editor holds.
struct HslDescription {
    struct Channel {
        QColor color;
        // The hue range of a coloured channel; none for a channel without colour.
        std::optional<QJsonObject> fade;
        // The coloured sliders, their bars those of the channel's colour, or
        // the main sliders.
        std::vector<VelParameterInfo> sliders;
    };

    // None, with a critical line, when one of the three parts is missing.
    static std::optional<HslDescription> read(const QJsonObject& description);

    std::vector<VelParameterInfo> coloredSliders;
    std::vector<VelParameterInfo> mainSliders;
    // The corrections key of the editor's switch.
    std::optional<QString> enablePallete;
    std::vector<Channel> channels;
};

} // namespace ui
