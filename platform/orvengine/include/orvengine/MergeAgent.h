#pragma once

#include "orvengine/Target.h"

#include <orv/Exif.h>
#include <orv/Image.h>

#include <memory>
#include <string>
#include <vector>

namespace Orv {

// A bracketed series merged into one high-dynamic-range image, or a single
// image to tone-map. The "result" flag chooses the merged output itself
// (32-bit float, linear ProPhoto RGB) instead of its preview rendering (the
// merge tone-mapped for display). Inputs are numbered in the order given.
// One thread at a time uses an agent; the caller owns it.
class IMergeAgent {
public:
    virtual ~IMergeAgent() = default;

    // Loads and analyses the files, reporting each phase to the progress:
    // exposure values from the EXIF exposure time, aperture and ISO (else
    // from the brightness against the reference) and the alignment of every
    // frame onto the reference by shift, rotation and scale. The merge waits
    // for the first render of the merged output. Null when a file cannot be
    // loaded or the progress was cancelled.
    static IMergeAgent* CreateMergeAgent(const std::vector<std::string>& paths, Progress* progress);
    // An agent whose merged image is the given one.
    static IMergeAgent* CreateSingleShotAgent(const Image& image);
    // The same from a file; a non-destructive TIFF whose stored corrections
    // name one of the source names gives its unprocessed source image.
    static IMergeAgent* CreateSingleShotAgent(const std::string& path, const std::vector<std::string>& sourceNames,
                                              Progress* progress);

    // Parameters persist until the next call. Merge options (a change merges
    // again at the next render): "HDRLumoAlignmentActive" or
    // "HDRLumoAlignment" (bool, default true) and "HDRLumoMergeParams"
    // {"antiGhostingEnabled", "antiGhostingStrength" 0..1} or
    // "HDRLumoGhostReduction" (0..100, default 50); display and tone-mapping
    // keys as for targets.
    virtual bool SetParameters(const IReadableDictionary& parameters) = 0;
    virtual bool IsNonDestructiveImage() const = 0;

    // With a progress, a merge that is due runs here and reports to it.
    virtual Orv::Size ComputeScaledOutputSize(bool result, unsigned level, Progress* progress) = 0;
    // "HDRLumoMergeParams": {"ExposureValues": [{"ExposureValue"}...],
    // "AverageBrightnessValues": [{"AverageBrightnessValue"}...],
    // "InputShifts": [{"X", "Y", "Rotation", "Scale", "Confidence"}...]},
    // plus the output size entries of a target.
    virtual Dictionary GetOutputParams(unsigned level, bool final) const = 0;
    // Per input, the names of its warnings (see docs/merge-agents.md).
    virtual const std::vector<std::vector<std::string>>& GetInputWarnings() const = 0;
    // Borrowed; valid while the agent lives. Null for an index out of range.
    virtual Image* GetInputImage(int index) const = 0;
    virtual int GetInputCount() const = 0;

    virtual bool ComputeScaledDownOutputRect(unsigned level, bool result, const Rect& fullResolution, Rect& scaled,
                                             Progress* progress) = 0;
    virtual bool ComputeScaledOutputSubImage(PixelData& pixels, unsigned level, const Rect& fullResolution,
                                             bool result, Progress* progress) = 0;
    // The merged output at full resolution (the result) as rows that make
    // their pixels as they are read, with no buffer: for a single image,
    // whose merged output is a conversion of each input pixel on its own, the
    // samples that ComputeScaledOutputSubImage would store, bit for bit. The
    // rows keep what they read alive, whatever becomes of the agent. Null
    // where the output has to be stored (a series, whose merge is made once).
    virtual std::shared_ptr<const PixelRows> GetResultRows() = 0;
    // EXIF of the reference input carrying the output's ICC profile.
    virtual std::shared_ptr<const Exif> GetOutputExif(bool result, unsigned level, Progress* progress) const = 0;
    virtual EngineStatus GetError(bool result, unsigned level, Progress* progress) const = 0;
    virtual SampleType GetOutputSampleType(bool result, unsigned level, Progress* progress) const = 0;

    // The pre-processed input (aligned onto the reference) at a level.
    virtual Orv::Size ComputeScaledPreProcessedSize(unsigned level, int index, bool final) = 0;
    virtual bool ComputeScaledDownPreProcessedRect(unsigned level, int index, const Rect& fullResolution, bool final,
                                                   Rect& scaled) = 0;
    virtual bool ComputeScaledPreProcessedSubImage(PixelData& pixels, unsigned level, int index,
                                                   const Rect& fullResolution, bool final, Progress* progress) = 0;

    // The input as loaded.
    virtual Orv::Size ComputeScaledInputSize(unsigned level, int index, bool result) = 0;
    virtual bool ComputeScaledInputSubImage(PixelData& pixels, unsigned level, int index, const Rect& fullResolution,
                                            bool result, Progress* progress) = 0;
    virtual SampleLayout GetInputSampleLayout(unsigned level, int index, bool result) const = 0;
    virtual SampleType GetInputSampleType(unsigned level, int index, bool result) const = 0;
};

} // namespace Orv
