// The filters of the color-filter stack that hold a whole editor of their
// own: hue, saturation and lightness, levels and curves, white balance. Their
// keys are those the editors' groups declare, at the filter's place.
#include "corrections/Hsl.h"
#include "corrections/LevelsAndCurves.h"
#include "corrections/WhiteBalance.h"
#include "corrections/colorfilters/Effects.h"

namespace Orv::render::colorfilters {

namespace {

EffectPtr hueSaturationLightness(const KeyReader& v)
{
    const HslParams hsl = readHsl(v);
    if (!hsl.active)
        return nullptr;
    auto params = std::make_shared<const HslParams>(hsl);
    return effectOf([params](FloatImage& image, const BandGeometry&) { applyHsl(image, *params); });
}

EffectPtr levelsAndCurves(const KeyReader& v)
{
    CurvesParams curves;
    readCurves(v, filterCurveChannels(), curves);
    if (!curves.active())
        return nullptr;
    auto params = std::make_shared<const CurvesParams>(std::move(curves));
    return effectOf([params](FloatImage& image, const BandGeometry&) { applyCurves(image, *params); });
}

EffectPtr whiteBalance(const KeyReader& v)
{
    const WhiteBalanceParams balance = readWhiteBalance(v);
    if (!balance.active())
        return nullptr;
    return effectOf([balance](FloatImage& image, const BandGeometry&) { applyWhiteBalance(image, balance); });
}

} // namespace

std::vector<ColorFilter> editorFilters()
{
    return {
        {"HueSaturation", "hue, saturation and lightness of the whole picture and of ranges of hues", hslKeysAt(""),
         hueSaturationLightness},
        {"LevelsCurves", "levels and curves of the red, green, blue and all channels and of the luminosity",
         curveKeysAt("", filterCurveChannels()), levelsAndCurves},
        {"WhiteBalance", "white balance by color temperature or a picked gray", whiteBalanceKeys(), whiteBalance},
    };
}

} // namespace Orv::render::colorfilters
