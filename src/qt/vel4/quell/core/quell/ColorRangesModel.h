#pragma once

#include "filter/colorRanges/ColorRangesModel.h"

namespace ui::quell {

// The noise-reduction colour ranges: a colour image has two sliders per
// range, a grey one only contrast noise. Stored ranges made for the other
// kind of image are read into rows built anew for this kind.
class ColorRangesModel : public ui::colorRanges::ColorRangesModel {
    Q_OBJECT

public:
    using ui::colorRanges::ColorRangesModel::ColorRangesModel;
    ~ColorRangesModel() override;

protected:
    void prepareForDictionary() override;
};

} // namespace ui::quell
