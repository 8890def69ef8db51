/*
 * Gathers the parameters of the analog effects in one struct that travels with the render
 * settings; a group such as bokeh fills its own member in read() and uses it again in apply().
 */
#pragma once

#include "corrections/Grain.h"
#include "corrections/ToneColor.h"
#include "corrections/analog/Bokeh.h"
#include "corrections/analog/BurnEdges.h"
#include "corrections/analog/DirtAndScratches.h"
#include "corrections/analog/DoubleExposure.h"
#include "corrections/analog/Frames.h"
#include "corrections/analog/GlobalAdjustments.h"
#include "corrections/analog/LensVignette.h"
#include "corrections/analog/LightLeaks.h"
#include "corrections/analog/MotionBlur.h"
#include "corrections/analog/Optics.h"
#include "corrections/analog/Surfaces.h"

namespace Orv::render::analog {

// The settings of the analog effects' groups, one member each.
struct AnalogSettings {
    OpticsParams optics;
    DoubleExposureParams doubleExposure;
    MotionBlurParams motionBlur;
    // Its levelRadius is derived from radius in toLevel(), so read() has to come before that, and
    // both before apply().
    BokehParams bokeh;
    LensVignetteParams lensVignette;
    ToneColor tone; // global adjustments and film look
    LightLeakParams lightLeak;
    DirtParams dirt;
    SurfaceParams surface;
    BurnEdgesParams burnEdges;
    FramesParams frames;
};

} // namespace Orv::render::analog
