/*
 * Clears the ranges before stored ones are read if their slider count does not fit the image, such
 * as two sliders where a grey image expects one.
 */
#include "quell/ColorRangesModel.h"

namespace ui::quell {

ColorRangesModel::~ColorRangesModel() = default;

void ColorRangesModel::prepareForDictionary()
{
    if (rowCount() == 0)
        return;
    const int expected = isGrayscale() ? 1 : 2;
    if (firstRowSliderCount() != expected)
        removeAllRanges();
}

} // namespace ui::quell
