/*
 * Turns the JSON description of the HSL editor into slider lists and channels. Both slider lists
 * are parsed first, because each channel then copies one of them: the coloured sliders, with bar
 * images made for its colour, or the main sliders.
 */
#include "filter/hsl/HslDescription.h"

#include <QDebug>
#include <QJsonArray>

namespace ui {

namespace {

const QString kEnablePalleteKey = QStringLiteral("EnablePallete");
const QString kColorKey = QStringLiteral("color");
const QString kFadeKey = QStringLiteral("Fade");

} // namespace

QStringList hslSliderImages(const QColor& colour)
{
    // The name has the form #rrggbb and brings its own "#", which is why only the hue URL spells
    // one out.
    const QString name = colour.name();
    return {kHueSliderImageUrl.arg(colour.hslHue()), kSaturationSliderImageUrl.arg(name),
            kLuminanceSliderImageUrl.arg(name)};
}

QStringList hslSliderImages(int hue)
{
    // Full saturation at middle lightness, so that the hue alone decides the colour.
    const QString name = QColor::fromHsl(hue, 255, 127).name();
    return {kHueSliderImageUrl.arg(hue), kSaturationSliderImageUrl.arg(name), kLuminanceSliderImageUrl.arg(name)};
}

std::optional<HslDescription> HslDescription::read(const QJsonObject& description)
{
    // Only the presence of the keys is checked. A part of the wrong JSON type reads as an empty
    // object or array and does not fail.
    if (!description.contains(kHslChannelsKey) || !description.contains(kHslColoredSlidersKey) ||
        !description.contains(kHslMainSlidersKey)) {
        qCritical() << "Cannot parse HSL params fron JSON";
        return std::nullopt;
    }
    HslDescription hsl;
    const QJsonObject main = description.value(kHslMainSlidersKey).toObject();
    hsl.coloredSliders = VelParameterInfo::fromJson(description.value(kHslColoredSlidersKey).toObject());
    hsl.mainSliders = VelParameterInfo::fromJson(main);
    if (main.contains(kEnablePalleteKey))
        hsl.enablePallete = main.value(kEnablePalleteKey).toString();
    for (const QJsonValue element : description.value(kHslChannelsKey).toObject().value(kHslParametersKey).toArray()) {
        const QJsonObject channel = element.toObject();
        Channel made{QColor(channel.value(kColorKey).toString()), std::nullopt, hsl.mainSliders};
        // The fade range, not the colour, decides whether a channel counts as coloured.
        if (channel.contains(kFadeKey)) {
            made.fade = channel.value(kFadeKey).toObject();
            made.sliders = hsl.coloredSliders;
            // Each channel changes its own copy of the sliders; hsl.coloredSliders keeps the
            // images it was parsed with.
            const QStringList images = hslSliderImages(made.color);
            // The first three coloured sliders are hue, saturation and luminance.
            for (std::size_t i = 0; i < made.sliders.size() && i < 3; ++i)
                made.sliders[i].backgroundImage = images.at(static_cast<int>(i));
        }
        hsl.channels.push_back(std::move(made));
    }
    return hsl;
}

} // namespace ui
