#pragma once

#include "corrections/CorrectionGroup.h"
#include "render/SourceImage.h"
#include "corrections/analog/Spiral.h"

#include <array>

// The effects that change where light comes from, before anything else is
// done to it: they decide what a band reads from the source.
namespace Orv::render::analog {

// "Multilens": the output divided into the cells of one of five layouts,
// each showing the whole image, scaled to cover its cell at scale 1, about
// a centre of its own, scaled and turned. Layouts: 0 three side by side,
// 1 three stacked, 2 four side by side, 3 four stacked, 4 two by two; the
// cells of all layouts numbered 0..17 in that order, within a layout row by
// row from the top. A cell's point (posX, posY) places the sub-image's
// centre in the cell: (0.5, 0.5) its middle, (1, 1) its top-left corner,
// (0, 0) its bottom-right corner.
struct MultilensParams {
    struct Cell {
        float x = 0.5f, y = 0.5f;
        float scale = 1.0f; // 0.5..4
        float angle = 0.0f; // degrees; the sub-image turns counter-clockwise on the screen
    };
    bool enabled = false;
    int layout = 0;
    std::array<Cell, 18> cells{};
    bool active() const { return enabled; }
};

// Rows and columns of a layout, and the number of its first cell.
struct LensLayout {
    int rows, columns, first;
};
LensLayout lensLayout(int layout);

struct OpticsParams {
    MultilensParams multilens;
    SpiralParams zoomRotate; // "FerrikMotionBlurZoomRotate"
    bool active() const { return multilens.active() || zoomRotate.active(); }
};

// The deepest level of the source the optics may read in a render of the
// level; the pipeline builds the pyramid down to it before the bands run.
int opticsLevels(const SourceImage& source, int level);

// The linear working RGB of the output rectangle `rect` of the level (the
// rotation applied), as the optics show the source, into band's planes.
// Reads the source's coarser levels where a pixel gathers light from far
// apart (building them when missing).
void fetchThroughOptics(const SourceImage& source, int level, int rotation, const PixelRect& rect, FloatImage& band,
                        const OpticsParams& params);

// The multilens and the zoom-and-rotate blur ("FerrikMotionBlurZoomRotate"):
// the first group; it reads its band afresh from the source.
const CorrectionGroup& opticsGroup();

} // namespace Orv::render::analog
