#pragma once

#include "corrections/BlackAndWhite.h"
#include "corrections/ColorFilterStack.h"
#include "corrections/ColorRanges.h"
#include "corrections/Debanding.h"
#include "corrections/DisplayModes.h"
#include "corrections/Grain.h"
#include "corrections/HazeRemoval.h"
#include "corrections/LevelsAndCurves.h"
#include "corrections/LocalAdjustments.h"
#include "corrections/RasterMasks.h"
#include "corrections/Sharpening.h"
#include "corrections/Structure.h"
#include "corrections/ToneColor.h"
#include "corrections/Toning.h"
#include "corrections/Vignette.h"
#include "corrections/WhiteBalance.h"
#include "corrections/analog/AnalogSettings.h"
#include "render/FloatImage.h"
#include "render/NoiseReduction.h"
#include "render/SourceImage.h"
#include "render/ToneMap.h"

#include <functional>
#include <memory>
#include <vector>

namespace Orv::render {

// Everything one render applies: one member per correction group, in the
// order the pipeline runs them (correctionGroups(), Pipeline.cpp). Radii are
// in full-resolution pixels; each group scales its own to the level.
struct RenderSettings {
    int rotation = 0; // quarter turns clockwise
    ToneMapParams toneMap;
    ColorRangesParams colorRanges;
    NoiseParams noise;
    DebandingParams debanding;
    HazeParams haze;
    WhiteBalanceParams whiteBalance;
    ToneColor tone;
    StructureParams structure;
    std::vector<LocalAdjustment> locals;
    float localStructureSigma = 8.0f;
    ColorFilterStack colorFilters;
    MonoParams mono;
    CurvesParams curves;
    ToningParams toning;
    SharpenParams sharpen;
    VignetteParams vignette;
    GrainParams grain;
    GrainParams filmGrain; // a film's own grain: the black-and-white film types', the analog film type's
    bool luminosityMap = false; // output the luminance as gray
    analog::AnalogSettings analog; // the analog effects ("ZozuraLumoParams")
    DisplayModeParams display;
    RasterMaskParams rasterMasks;

    bool anyLocalStructure() const;
};

// Receives the finished pixels of a render row by row, possibly from several
// threads at once (each pixel exactly once): count pixels from (x, y), both
// relative to the rendered rectangle. A row may come in several pieces.
using RowSink = std::function<void(int x, int y, const float* r, const float* g, const float* b, int count)>;

// Size of the output at a level (rotation applied).
void outputLevelSize(const SourceImage& source, int rotation, int level, int& width, int& height);

// Told, from any thread, how many leading rows of the rendered rectangle
// the sink has all pixels of; the numbers only grow.
using RowsDone = std::function<void(int rows)>;

// Asked, from any thread, before a band that ends at row `end` of the
// rendered rectangle is rendered; it may wait (for a reader of the rows) for
// no more than `end - inFlight` rows to be done with: the bands rendered at
// once above it may not be finished before.
using RowsRoom = std::function<void(int end, int inFlight)>;

// Renders `area` (output pixels of `level`) with the settings. Calls poll
// with the share of the work done (0..1) between bands; a false answer stops
// the render, which then returns false.
bool renderArea(const SourceImage& source, const RenderSettings& settings, int level, const PixelRect& area,
                const RowSink& sink, const std::function<bool(double done)>& poll = {},
                const RowsDone& rowsDone = {}, const RowsRoom& room = {});

// A full-resolution render, on the calling thread, with settings under which
// no group acts and nothing turns: each output pixel is then a conversion of
// its input pixel alone, by the very steps renderArea takes, so that an area
// of any size gives the same pixels as a render of the whole would (the
// vector kernels take the last elements of a row piece, short of a whole
// vector, through the same instructions as the others). A caller that needs the
// pixels of a whole render bit for bit renders pieces whose left edges lie on
// multiples of kPixelwiseAlignment and whose right edges do too or end the row.
class PixelwiseRender {
public:
    PixelwiseRender(const SourceImage& source, const RenderSettings& settings);
    ~PixelwiseRender();
    PixelwiseRender(const PixelwiseRender&) = delete;
    PixelwiseRender& operator=(const PixelwiseRender&) = delete;

    // False for settings under which a group acts or the output turns: then
    // render does nothing.
    bool usable() const { return m_usable; }
    // Renders `area` row by row into the sink, relative to the area.
    void render(const PixelRect& area, const RowSink& sink) const;

private:
    struct State;
    const SourceImage& m_source;
    std::unique_ptr<State> m_state;
    bool m_usable = false;
};

// Every vector width of the kernels and every chunk of the color transforms
// divides it.
inline constexpr int kPixelwiseAlignment = 256;

} // namespace Orv::render
