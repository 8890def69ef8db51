#pragma once

#include "orvengine/CoordConverter.h"
#include "orvengine/Filter.h"

#include <orv/ColorSpace.h>
#include <orv/Geometry.h>
#include <orv/Image.h>
#include <orv/PixelData.h>
#include <orv/Progress.h>
#include <orv/Status.h>
#include <orv/Value.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Orv {

// 1: a final render (result, luminosity map): the output profile, no
// warnings. 2: a preview: the display profile when one is set, and the
// clipping warnings.
enum CorrectionMode : std::int32_t {
    kCorrectionModeFinal = 1,
    kCorrectionModePreview = 2,
};

enum EngineStatusCode : std::int32_t {
    kEngineStatusOk = 0,
    kEngineStatusFailed = 1,           // an injected or otherwise unexplained failure
    kEngineStatusInvalidArgument = 2,  // a buffer of an unsupported type, a level or area outside the image
    kEngineStatusCancelled = 3,
    kEngineStatusNoImage = 4,          // the agent's image has no pixels
    kEngineStatusOutOfMemory = 5,
    kEngineStatusICCFormatError = 6,   // a custom output or display profile cannot be used
};
using EngineStatus = StatusTemplate<EngineStatusCode>;

namespace engine {
struct TargetState;
struct AgentState;
} // namespace engine

// One rendering of an agent's image with its own parameters. Renders run on
// the calling thread and all cores; one thread at a time may render or set
// parameters, while any thread may read the parameters and the name. Every
// computation leaves its out-parameters unchanged when it fails (a pixel
// buffer may hold a partial render after a cancellation). Sizes and areas are
// in output pixels; level n is 2^-n of full size, each side ceil(side / 2^n).
class Target {
public:
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    const std::string& GetName() const;
    CorrectionMode GetCorrectionMode() const;

    // Takes a copy; false (nothing changed) only for a failure the test
    // surface injects. Values of a wrong kind or out of range are read as
    // ValidateParameters describes (neutral value or clamped, with a warning).
    bool SetParameters(const IReadableDictionary& parameters);
    // The parameters last set (at creation: the creation parameters).
    Dictionary GetParameters() const;

    // Builds what renders at this level and coarser ones need (the scale
    // pyramid); later renders only reuse it.
    bool EnsurePrepared(unsigned level);

    bool ComputeOutputSize(Orv::Size& size) const;
    bool ComputeScaledOutputSize(unsigned level, Orv::Size& size) const;
    bool ComputeScaledOutputSize(unsigned level, Orv::Size& size, Progress* progress) const;
    // The pixels of the level that cover a full-resolution area, clipped to
    // the output; false when nothing of the area lies inside it.
    bool ComputeScaledDownOutputRect(unsigned level, const Rect& fullResolution, Rect& scaled) const;

    // Renders into the buffer, which decides the sample type (8-bit, 16-bit or
    // float) and layout (RGB or gray) of the result. A buffer of another size
    // than the render receives the overlapping part only.
    bool ComputeScaledOutputImage(PixelData& pixels, unsigned level, Progress* progress);
    bool ComputeScaledOutputSubImage(PixelData& pixels, unsigned level, const Rect& fullResolutionArea,
                                     Progress* progress);
    bool ComputeOutputImage(PixelData& pixels, Progress* progress);

    // Facts about the output at a level: "OutputWidth", "OutputHeight",
    // "OutputRotation", "CoordConverter" (an ICoordConverter object), and
    // after a render with "HistogramActive" the "HistogramData" of that
    // render, with "QuellActive" the "QuellEstimation" of it and the image's
    // noise data ("QuellEstimationProfile", "QuellMeasureRectangles"). See docs/keys.md.
    Dictionary GetOutputParams(unsigned level, bool final) const;
    // The color space the output pixels are in (borrowed; valid while the
    // target lives). Throws std::runtime_error when the output profile
    // cannot be used.
    ColorSpace* GetOutputImageColorSpace_throws(unsigned level) const;
    // The status of the last computation.
    EngineStatus GetError(unsigned level, Progress* progress) const;

    // The converter in output parameters (borrowed from them; retain it to
    // keep it), or null.
    static const ICoordConverter* GetCoordConverterFromOutputParams(const IReadableDictionary& outputParameters);

private:
    friend class Agent;
    Target(std::shared_ptr<engine::AgentState> agent, const std::string& name, CorrectionMode mode,
           const IReadableDictionary& parameters, std::shared_ptr<const Filter> filter);

    std::unique_ptr<engine::TargetState> m_state;
};

// The engine's handle on one image: it holds the image (retained) and the
// targets made on it, which die with it.
class Agent {
public:
    explicit Agent(const Image& image);
    ~Agent();
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    // Null when the name is taken, the image has no pixels, or a test injects
    // a failure. The target belongs to the agent.
    Target* AddTarget(const std::string& name, CorrectionMode mode, const IReadableDictionary& parameters,
                      std::shared_ptr<const Filter> filter = Filter::IdentityFilter());
    bool RemoveTarget(const std::string& name);
    Target* GetTarget(const std::string& name) const;
    const Image& GetImage() const;

private:
    std::shared_ptr<engine::AgentState> m_state;
    std::map<std::string, std::unique_ptr<Target>> m_targets;
};

} // namespace Orv
