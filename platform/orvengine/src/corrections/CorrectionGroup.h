#pragma once

#include "corrections/BandPlanes.h"
#include "corrections/Keys.h"
#include "render/BandGeometry.h"
#include "render/FloatImage.h"

#include <orv/Value.h>

#include <string>
#include <vector>

namespace Orv::render {

class SourceImage;
struct RenderSettings;
class CorrectionGroup;

// What a group's band function works on: the band's pixels with their
// margins (p-domain working RGB; linear light for the groups before the
// p-domain), where they lie and the planes several groups share.
struct Band {
    FloatImage& image;
    BandGeometry geometry;
    BandPlanes& planes;
    const SourceImage* source = nullptr;
    // The fetch already ran tone and color's per-channel part (ToneColor.h).
    bool channelPartDone = false;
    // The generation of the planes each group of the pipeline saw at its
    // start, in pipeline order.
    const std::vector<int>* inputGenerations = nullptr;
    // The pixels of the image (band coordinates) whose values after the
    // running group are used: those the band delivers and what the later
    // groups read around them. A group may leave the others as they are
    // (or fill them with anything finite); by default, the whole band.
    PixelRect needed;

    // The generation of the band when `group` started (the current one when
    // it has not run in this band).
    int generationBefore(const CorrectionGroup& group) const;
};

// Where a group reads its parameters from.
struct ParameterInput {
    const IReadableDictionary& parameters;
    const SourceImage& source;
    bool preview; // correction mode 2
};

// One correction group: the keys it reads, how far it reaches, its band
// function. Its settings are one member of RenderSettings (Pipeline.h); the
// pipeline runs the groups in the order of correctionGroups().
class CorrectionGroup {
public:
    virtual ~CorrectionGroup() = default;

    // A few words for the key tables, the logs and the benchmarks.
    virtual const char* name() const = 0;
    // Every key it reads, with its kind, range, default and effect.
    virtual const std::vector<Key>& keys() const = 0;
    // What validation checks beyond the declared kinds and ranges (which
    // every group gets checked); false with the reason.
    virtual bool validate(const IReadableDictionary& parameters, std::string& reason) const;
    // Reads its settings (leniently, through a KeyReader over its keys).
    virtual void read(const ParameterInput& in, RenderSettings& out) const = 0;
    // Its settings at a scale level: full-resolution radii become pixels of
    // the level.
    virtual void toLevel(RenderSettings& settings, int level, const SourceImage& source) const;
    virtual bool active(const RenderSettings& settings) const = 0;
    // How far a pixel's result reads around it, in pixels of the level.
    virtual int reach(const RenderSettings& settings) const;
    // A group that reads the planes of the band as an earlier group saw it
    // names that group, and how far it reads there: its margin then counts
    // from that group's input, where the earlier group's own reach counts
    // too, instead of adding to it.
    virtual const CorrectionGroup* readsBandOf(const RenderSettings& settings) const;
    virtual int earlierReach(const RenderSettings& settings) const;
    // Runs on linear light, before the band turns into the p-domain.
    virtual bool linear() const;
    virtual void apply(Band& band, const RenderSettings& settings) const = 0;
};

// The groups in the order the pipeline runs them (Pipeline.cpp).
const std::vector<const CorrectionGroup*>& correctionGroups();

} // namespace Orv::render
