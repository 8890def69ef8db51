/*
 * Merges a series of exposures into one linear float image and renders that merge or the single
 * inputs at a requested scale. The factory functions load the images and call build, which
 * analyses them once: reference, alignment, exposures and warnings. The merge itself is put off:
 * m_mergeStale marks it as due, and the next output render, or a size query with a progress, runs
 * it under m_mutex. A changed merge option makes it due again, and so does handing out the whole
 * result, which gives up the merge's memory. A single image skips alignment and merging and stands
 * in as its own merge.
 */
#include "orvengine/MergeAgent.h"

#include "engine/EngineLog.h"
#include "engine/Parameters.h"
#include "engine/Renderer.h"
#include "engine/TestControl.h"
#include "merge/Alignment.h"
#include "merge/AnalysisPlanes.h"
#include "merge/ExposureMerge.h"
#include "merge/GhostWeights.h"
#include "render/Pipeline.h"
#include "render/ThreadPool.h"

#include <orv/Scale.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>
#include <utility>

namespace Orv {

namespace {

using engine::TargetSettings;

// Owns one reference to an image. The constructor takes over a reference that exists already and
// does not retain, so a caller who wants to keep its own must retain first. Moving empties the
// source, so the reference is released once.
struct ImageRef {
    Image* image = nullptr;
    explicit ImageRef(Image* i) : image(i) {}
    ImageRef(ImageRef&& o) noexcept : image(std::exchange(o.image, nullptr)) {}
    ImageRef& operator=(ImageRef&&) = delete;
    ~ImageRef()
    {
        if (image)
            image->Release();
    }
};

std::string extension(const std::string& path)
{
    const auto dot = path.find_last_of('.');
    std::string e = dot == std::string::npos ? "" : path.substr(dot + 1);
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which a byte of a non-ASCII name can have.
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Spellings of one format are made equal, so "a.JPEG" and "b.jpg" do not raise a warning about
    // differing extensions.
    if (e == "jpeg" || e == "jpe")
        e = "jpg";
    if (e == "tiff")
        e = "tif";
    return e;
}

// Light an exposure gathers, from EXIF: time x ISO / f-number^2.
std::optional<double> exifLight(const Exif& exif)
{
    bool okT = false, okN = false;
    const double t = exif.GetValue(Exif::kMetaDataExposureTimeKey).AsDouble(&okT);
    const double n = exif.GetValue(Exif::kMetaDataFNumberKey).AsDouble(&okN);
    // The exposure time is the one value that cannot be replaced. A missing ISO counts as 100 and
    // a missing f-number as 1.
    if (!okT || t <= 0.0)
        return std::nullopt;
    const Value isoValue = exif.GetValue(Exif::kMetaDataIsoSpeedRatingKey);
    double iso = isoValue.AsDouble();
    // The ISO value may also be stored as an array, of which the first element counts.
    if (iso <= 0.0 && isoValue.GetType() == Value::kValueArray)
        iso = isoValue.AsValueArray().GetValueAtIndex(0).AsDouble();
    if (iso <= 0.0)
        iso = 100.0;
    const double f = okN && n > 0.0 ? n : 1.0;
    // 1/100 s at ISO 200 and f/2 gives 0.01 * 200 / 4 = 0.5. The number has a meaning only in
    // proportion to that of another frame.
    return t * iso / (f * f);
}

// One phase of a long operation: reports the share of it that is done as
// its weight's part of the progress, and whether to go on.
class Phase {
public:
    Phase(Progress* progress, double weight, const char* step) : m_progress(progress), m_weight(weight)
    {
        if (m_progress)
            m_progress->SetCurrentStep(step);
    }
    bool operator()(double done)
    {
        if (!m_progress)
            return true;
        const double value = m_weight * std::clamp(done, 0.0, 1.0);
        // Progress is added in increments, so only growth is passed on. With a weight of 0.4, done
        // values of 0.5 and 0.75 add 0.2 and then 0.1; a value that falls back adds nothing.
        if (value > m_reported) {
            m_progress->AddCurrentProgress(value - m_reported);
            m_reported = value;
        }
        return !m_progress->TestCancel();
    }
    std::function<bool(double)> poll()
    {
        // The function refers to this phase, which therefore has to outlive the work that polls
        // it.
        return [this](double done) { return (*this)(done); };
    }

private:
    Progress* m_progress;
    double m_weight;
    double m_reported = 0.0;
};

// A part of another progress for a callee that reports its own 0..1.
class ProgressShare final : public Progress {
public:
    ProgressShare(Progress* parent, double weight) : m_parent(parent), m_weight(weight) {}
    void AddCurrentProgress(double amount) override
    {
        // The sum is kept here in the callee's own scale of 0 to 1, while the parent receives the
        // weighted part: 0.5 at a weight of 0.3 adds 0.15.
        Progress::AddCurrentProgress(amount);
        m_parent->AddCurrentProgress(amount * m_weight);
    }
    bool TestCancel() const override { return Progress::TestCancel() || m_parent->TestCancel(); }

private:
    Progress* m_parent;
    double m_weight;
};

// What the whole result of a single image holds: the input as it is, in
// linear ProPhoto RGB floats, unclipped, nothing applied.
TargetSettings resultSettings()
{
    TargetSettings settings;
    settings.outputProfile = settings.encodeProfile = render::Profile::linearProPhoto();
    return settings;
}

// A single image's merged output read on demand: each piece of rows is
// rendered from the input as a render of the whole image renders it, with
// the pieces widened to the alignment at which their vector kernels split
// their rows alike, so that they read the samples of a stored result.
class SingleShotResultRows final : public PixelRows {
public:
    // Null when the input has no pixels the renderer reads or its result is
    // no pixel-by-pixel conversion.
    static std::shared_ptr<const SingleShotResultRows> create(const Image& image)
    {
        render::SourcePixels pixels;
        if (!engine::sourcePixels(image, pixels))
            return nullptr;
        // The constructor is private, which rules out make_shared. It retains the image and the
        // destructor releases it, so the count also balances when the object is dropped two lines
        // below.
        auto rows = std::shared_ptr<SingleShotResultRows>(new SingleShotResultRows(image, pixels));
        if (!rows->m_render.usable())
            return nullptr;
        return rows;
    }

    ~SingleShotResultRows() override { m_image->Release(); }

    Orv::Size GetSize() const override { return {m_source.width(), m_source.height()}; }
    SampleType GetSampleType() const override { return kSampleTypeFloat32; }
    SampleLayout GetSampleLayout() const override { return kSampleLayoutRGB; }

    void ReadRows(const Rect& area, void* out, std::size_t rowBytes) const override
    {
        constexpr int kAlign = render::kPixelwiseAlignment;
        // The left edge is rounded down and the right edge up to the alignment, but not past the
        // image. If the alignment were 8, an area of 10 pixels from x = 5 would be rendered from 0
        // to 16.
        const int x0 = area.x / kAlign * kAlign;
        const int x1 = std::min(m_source.width(), (area.x + area.width + kAlign - 1) / kAlign * kAlign);
        const std::size_t count = std::size_t(x1 - x0);
        std::vector<float> row(3 * count), scratch(3 * count);
        // The floats to leave out at the start of the widened row, three for each pixel. In the
        // example above that is 15.
        const std::size_t skip = 3 * std::size_t(area.x - x0);
        const std::size_t bytes = 3 * sizeof(float) * std::size_t(area.width);
        m_render.render({x0, area.y, x1 - x0, area.height},
                        [&](int, int y, const float* r, const float* g, const float* b, int n) {
                            // The widened row is encoded in full and just the requested part is
                            // copied. This counts on each call delivering a complete row from x0
                            // on, with y counted from the top of the area.
                            m_encoder.encode(r, g, b, n, row.data(), scratch.data());
                            std::memcpy(static_cast<std::uint8_t*>(out) + std::size_t(y) * rowBytes,
                                        row.data() + skip, bytes);
                        });
    }

private:
    SingleShotResultRows(const Image& image, const render::SourcePixels& pixels)
        : m_image(&image), m_source(pixels, engine::imageProfile(image)), m_settings(resultSettings()),
          m_render(m_source, m_settings.render),
          m_encoder(m_settings.encodeProfile, render::SampleKind::Float32, 3)
    {
        // Retained last: if a member's constructor throws, the destructor does not run, and no
        // reference is left over.
        m_image->Retain();
    }

    const Image* m_image; // one reference held: its pixels are read
    // The order of these members matters: m_render is constructed from m_source and m_settings, so
    // both must be declared before it.
    render::SourceImage m_source;
    TargetSettings m_settings;
    render::PixelwiseRender m_render;
    render::OutputEncoder m_encoder;
};

// Merge options, from the merge panel's keys or the short ones.
struct MergeOptions {
    bool align = true;
    float ghost = 0.5f; // 0 off .. 1 strongest
    // SetParameters compares the options to learn whether a new merge is due.
    bool operator==(const MergeOptions&) const = default;
};

MergeOptions readMergeOptions(const IReadableDictionary& parameters)
{
    MergeOptions o;
    const Value active = parameters.GetValueForKey("HDRLumoAlignmentActive");
    // HDRLumoAlignmentActive wins over the short key when both are present; with neither,
    // alignment stays on.
    const Value align = active.IsValid() ? active : parameters.GetValueForKey("HDRLumoAlignment");
    if (align.IsValid())
        o.align = align.AsBool();
    const Dictionary merge = parameters.GetValueForKey("HDRLumoMergeParams").AsDictionary();
    const Value enabled = merge.GetValueForKey("antiGhostingEnabled");
    const Value ghost = parameters.GetValueForKey("HDRLumoGhostReduction");
    // The panel's keys win over the short one. Enabled without a strength means full strength, and
    // disabled means 0. The short key runs from 0 to 100, so 30 becomes 0.3; with no key at all
    // the default of 0.5 stays.
    if (enabled.IsValid()) {
        const Value strength = merge.GetValueForKey("antiGhostingStrength");
        o.ghost = enabled.AsBool() ? float(std::clamp(strength.IsValid() ? strength.AsDouble() : 1.0, 0.0, 1.0)) : 0.0f;
    } else if (ghost.IsValid()) {
        o.ghost = float(std::clamp(ghost.AsDouble(), 0.0, 100.0) / 100.0);
    }
    return o;
}

// How far a hand-held frame may lie off the reference.
double maxShift(int width, int height) { return std::max(64.0, 0.025 * std::max(width, height)); }

// Shares of the agent's creation in its progress.
constexpr double kLoadShare = 0.4;
// Together with the share for loading these add up to 1, so a change to one share needs a
// counterpart in another.
constexpr double kPlanesShare = 0.15;
constexpr double kAlignShare = 0.4;
constexpr double kExposureShare = 0.05;
// Shares of a render that has to merge first.
constexpr double kMergeShare = 0.7;

// The inputs' analysis is fixed once build has returned, so the getters that report it take no
// lock. Options, merge, preview data and status change later and are guarded by m_mutex.
class MergeAgent final : public IMergeAgent {
public:
    // Analyses the inputs in phases, each reporting its share of the
    // progress: what the analysis needs of each frame, the reference, the
    // alignment of every other frame onto it, the exposures and the
    // warnings. The merge itself waits for the first render that needs it.
    bool build(std::vector<ImageRef> images, const std::vector<std::string>& paths, bool singleShot, Progress* progress)
    {
        m_images = std::move(images);
        m_singleShot = singleShot;
        const int n = int(m_images.size());
        for (const ImageRef& ref : m_images) {
            render::SourcePixels pixels;
            // One unreadable input fails the whole agent; the factory then drops it, which
            // releases the images.
            if (!engine::sourcePixels(*ref.image, pixels))
                return false;
            Input in;
            in.source = std::make_unique<render::SourceImage>(pixels, engine::imageProfile(*ref.image));
            m_inputs.push_back(std::move(in));
        }

        engine::recordCall("Analyse", std::to_string(n) + " inputs");
        Phase planes(progress, kPlanesShare, "Analysing brightness");
        for (int i = 0; i < n; ++i) {
            Input& in = m_inputs[std::size_t(i)];
            // Each input covers an equal part of the phase: the second of three, half done,
            // reports (1 + 0.5) / 3 = 0.5.
            auto poll = [&](double done) { return planes((i + done) / n); };
            if (!merge::makeAnalysisPlanes(*in.source, in.planes, poll))
                return false;
            in.brightness = merge::averageBrightness(in.planes);
        }
        // The reference: of the inputs of the common size, the one of median
        // brightness (stable order). A frame of another size is left out of
        // the merge and must not decide what the merge shows.
        std::vector<int> order(static_cast<std::size_t>(n));
        // Input indices from dark to bright. analyse uses the same order to check the exposure
        // values against the brightness.
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return m_inputs[std::size_t(a)].brightness < m_inputs[std::size_t(b)].brightness;
        });
        const Orv::Size common = commonSize();
        std::vector<int> candidates;
        std::copy_if(order.begin(), order.end(), std::back_inserter(candidates),
                     [&](int i) { return inputSize(m_inputs[std::size_t(i)]) == common; });
        // Of three candidates this takes the middle one, of four the brighter of the two in the
        // middle. The list has at least one entry, because the common size is the size of some
        // input.
        m_reference = candidates[candidates.size() / 2];
        for (Input& in : m_inputs) {
            // This has to come after the choice of the reference, which inputSize is compared with
            // and which width() and height() read.
            in.sameSize = inputSize(in) == inputSize(m_inputs[std::size_t(m_reference)]);
            in.alignment.transform = merge::Similarity::identity(width(), height());
            in.alignment.confidence = 1.0;
        }

        Phase align(progress, kAlignShare, "Aligning");
        if (!singleShot && n > 1) {
            // The aligner is set up once from the reference's planes and used for all other frames
            // of the same size.
            const merge::Aligner aligner(m_inputs[std::size_t(m_reference)].planes, width(), height());
            int done = 0;
            const int others = std::max(1, n - 1);
            for (int i = 0; i < n; ++i) {
                Input& in = m_inputs[std::size_t(i)];
                if (i == m_reference || !in.sameSize)
                    continue;
                // The search reaches 2.5 percent of the longer side, but at least 64 pixels: 150
                // for a frame of 6000 x 4000, 64 for one of 2000 x 1500.
                in.alignment = aligner.align(in.planes, maxShift(width(), height()));
                if (!align(double(++done) / others))
                    return false;
            }
        }
        // The luminance served the alignment only.
        for (Input& in : m_inputs)
            in.planes.luma = render::FloatImage();
        // Brings the phase to its full share, which frames of another size and a series of one
        // image leave short.
        align(1.0);

        Phase exposures(progress, kExposureShare, "Measuring exposures");
        // This needs the finished alignment: measured exposures compare the frames through their
        // transforms, and the confidence decides on a warning.
        analyse(paths, order);
        exposures(1.0);
        return !progress || !progress->TestCancel();
    }

    bool SetParameters(const IReadableDictionary& parameters) override
    {
        engine::recordCall("SetParameters", "MergeAgent");
        if (engine::injectedFailure("SetParameters"))
            return false;
        std::lock_guard lock(m_mutex);
        // Kept whole, because later renders read their settings from these parameters.
        m_parameters = Dictionary(parameters, true);
        const MergeOptions options = readMergeOptions(parameters);
        if (!(options == m_options)) {
            m_options = options;
            m_mergeStale = true; // the analysis stands; only the merge runs again
        }
        return true;
    }

    bool IsNonDestructiveImage() const override { return m_nonDestructive; }

    Orv::Size ComputeScaledOutputSize(bool, unsigned level, Progress* progress) override
    {
        // A caller that gives a progress to the size lets the merge that is
        // due run here, ahead of the render.
        if (progress) {
            std::lock_guard lock(m_mutex);
            // The outcome is not looked at, since the size does not depend on it. A cancelled
            // merge stays due and runs with the next render.
            if (m_mergeStale)
                merge(progress);
        }
        return ScaledSize({width(), height()}, level);
    }

    Dictionary GetOutputParams(unsigned level, bool) const override
    {
        Dictionary out;
        const Orv::Size size = ScaledSize({width(), height()}, level);
        out.SetValueForKey("OutputWidth", Value(size.width));
        out.SetValueForKey("OutputHeight", Value(size.height));
        ValueArray evs, brightness, transforms;
        // The three arrays run in parallel and in input order, with an entry for frames that are
        // left out of the merge too.
        for (const Input& in : m_inputs) {
            Dictionary e;
            e.SetValueForKey("ExposureValue", Value(in.ev));
            evs.Append(Value(e));
            Dictionary b;
            b.SetValueForKey("AverageBrightnessValue", Value(double(in.brightness)));
            brightness.Append(Value(b));
            const merge::Similarity& s = in.alignment.transform;
            Dictionary t;
            t.SetValueForKey("X", Value(s.tx));
            t.SetValueForKey("Y", Value(s.ty));
            t.SetValueForKey("Rotation", Value(s.rotationDegrees()));
            t.SetValueForKey("Scale", Value(s.scale()));
            t.SetValueForKey("Confidence", Value(in.alignment.confidence));
            transforms.Append(Value(t));
        }
        Dictionary merge;
        merge.SetValueForKey("InputShifts", Value(transforms));
        merge.SetValueForKey("ExposureValues", Value(evs));
        merge.SetValueForKey("AverageBrightnessValues", Value(brightness));
        out.SetValueForKey("HDRLumoMergeParams", Value(merge));
        return out;
    }

    const std::vector<std::vector<std::string>>& GetInputWarnings() const override { return m_warnings; }

    Image* GetInputImage(int index) const override
    {
        // The pointer carries no reference of its own; the image belongs to the agent. An index
        // out of range gives null.
        return index >= 0 && index < GetInputCount() ? m_images[std::size_t(index)].image : nullptr;
    }

    int GetInputCount() const override { return int(m_images.size()); }

    bool ComputeScaledDownOutputRect(unsigned level, bool, const Rect& fullResolution, Rect& scaled, Progress*) override
    {
        return scaledRect({width(), height()}, level, fullResolution, scaled);
    }

    bool ComputeScaledOutputSubImage(PixelData& pixels, unsigned level, const Rect& fullResolution, bool result,
                                     Progress* progress) override
    {
        // The lock is held through the merge and the render, so a second render and GetError wait
        // until this one has finished.
        std::lock_guard lock(m_mutex);
        std::optional<ProgressShare> rest;
        // With a merge due, the progress is split into 0.7 for the merge and 0.3 for the render.
        // Otherwise rest stays empty and the render gets the whole of it.
        if (m_mergeStale) {
            if (progress) {
                ProgressShare mergeShare(progress, kMergeShare);
                if (!merge(&mergeShare))
                    return fail(kEngineStatusCancelled, "cancelled");
                rest.emplace(progress, 1.0 - kMergeShare);
            } else if (!merge(nullptr)) {
                return fail(kEngineStatusCancelled, "cancelled");
            }
        }
        const render::SourceImage& merged = mergedImage();
        TargetSettings settings = engine::readSettings(m_parameters, merged, !result);
        if (result) {
            // The result leaves for tone mapping, which has pyramids of its
            // own: the previews' ones go until a preview needs them again.
            releasePreviewData();
            // The merge itself: linear, unclipped, nothing applied.
            settings = resultSettings();
        } else if (!settings.render.toneMap.active) {
            settings.render.toneMap.active = true; // a display rendering of the merge
        }
        const Rect whole(0, 0, width(), height());
        // True when the area covers the full picture at full size. The rectangle is copied because
        // the caller's must not be cut. A single image has no merge buffer to give away and is
        // left out.
        const bool wholeResult = result && !m_singleShot && level == 0 && Rect(fullResolution).Intersect(whole) == whole;
        // The takeover needs a caller's buffer of the very type, layout and size of the merge; any
        // mismatch leads to the ordinary render below.
        if (wholeResult && m_mergedData && !pixels.GetRowsReady() && pixels.GetSampleType() == kSampleTypeFloat32 &&
            pixels.GetSampleLayout() == kSampleLayoutRGB && pixels.Size() == m_mergedData->Size()) {
            // The merge becomes the result in its own buffer, which the
            // caller's (not yet written) takes the place of: the two never
            // fill the memory side by side. Each band reads its rows before
            // it writes them, and no band reaches beyond its rows.
            const bool converted = renderArea(merged, settings, level, fullResolution, *m_mergedData,
                                              rest ? &*rest : progress, "MergedImage");
            if (converted)
                pixels = std::move(*m_mergedData);
            // The merge is dropped after a failure as well, since some bands may already have been
            // converted in place. The source image goes before the buffer it reads.
            m_merged.reset();
            m_mergedData.reset();
            m_mergeStale = true;
            return converted;
        }
        if (!renderArea(merged, settings, level, fullResolution, pixels, rest ? &*rest : progress, "MergedImage"))
            return false;
        if (wholeResult) {
            // The whole result holds the merge from here on; a preview after
            // it merges again, to the same pixels.
            m_merged.reset();
            m_mergedPixels.reset();
            m_mergedData.reset();
            m_mergeStale = true;
        }
        return true;
    }

    std::shared_ptr<const PixelRows> GetResultRows() override
    {
        std::lock_guard lock(m_mutex);
        // A merged series has no rows on demand; the caller gets null and has to render the
        // result.
        if (!m_singleShot)
            return nullptr;
        // The result leaves for tone mapping, as in a stored result.
        releasePreviewData();
        engine::recordCall("ResultRows", "single image");
        // The rows hold their own reference to the image, so they can outlive the agent.
        return SingleShotResultRows::create(*m_images[0].image);
    }

    std::shared_ptr<const Exif> GetOutputExif(bool result, unsigned, Progress*) const override
    {
        // A copy of the reference's metadata, so that the profile set below does not reach the
        // input's own. The profile is the linear one for the result and sRGB for a preview.
        auto exif = std::make_shared<Exif>(*m_images[std::size_t(m_reference)].image->GetExif());
        const auto& profile = result ? render::Profile::linearProPhoto() : render::Profile::sRGB();
        exif->SetICCProfileData(ByteArray(profile->iccBytes().data(), profile->iccBytes().size()));
        return exif;
    }

    EngineStatus GetError(bool, unsigned, Progress*) const override
    {
        std::lock_guard lock(m_mutex);
        // The outcome of the latest render. The functions that just compute a rectangle do not
        // touch it.
        return m_status;
    }

    SampleType GetOutputSampleType(bool result, unsigned, Progress*) const override
    {
        return result ? kSampleTypeFloat32 : kSampleTypeUInt8;
    }

    Orv::Size ComputeScaledPreProcessedSize(unsigned level, int index, bool) override
    {
        // Laying a frame onto the reference does not change its size, so both forms of an input
        // share one answer.
        return ComputeScaledInputSize(level, index, false);
    }

    bool ComputeScaledDownPreProcessedRect(unsigned level, int index, const Rect& fullResolution, bool,
                                           Rect& scaled) override
    {
        if (!validIndex(index))
            return false;
        return scaledRect(inputSize(m_inputs[std::size_t(index)]), level, fullResolution, scaled);
    }

    bool ComputeScaledPreProcessedSubImage(PixelData& pixels, unsigned level, int index, const Rect& fullResolution,
                                           bool, Progress* progress) override
    {
        return renderInput(pixels, level, index, fullResolution, progress, true);
    }

    Orv::Size ComputeScaledInputSize(unsigned level, int index, bool) override
    {
        return validIndex(index) ? ScaledSize(inputSize(m_inputs[std::size_t(index)]), level) : Orv::Size();
    }

    bool ComputeScaledInputSubImage(PixelData& pixels, unsigned level, int index, const Rect& fullResolution, bool,
                                    Progress* progress) override
    {
        return renderInput(pixels, level, index, fullResolution, progress, false);
    }

    SampleLayout GetInputSampleLayout(unsigned, int index, bool) const override
    {
        return validIndex(index) ? GetInterlacedSampleLayout(m_images[std::size_t(index)].image->GetSampleLayout())
                                 : kSampleLayoutNone;
    }

    SampleType GetInputSampleType(unsigned, int index, bool) const override
    {
        return validIndex(index) ? m_images[std::size_t(index)].image->GetSampleType() : kSampleTypeNone;
    }

    void setNonDestructive(bool on) { m_nonDestructive = on; }

private:
    struct Input {
        // Reads the pixels of the image at the same index in m_images and does not own them.
        std::unique_ptr<render::SourceImage> source;
        merge::AnalysisPlanes planes;
        float brightness = 0.0f;
        bool sameSize = true;
        merge::Alignment alignment;
        double exposure = 1.0; // linear, relative to the reference
        // The base-2 logarithm of the exposure: 0 for the reference, 1 for a frame with twice its
        // light.
        double ev = 0.0;
        // The input laid onto the reference, made when it is first shown.
        std::vector<std::uint8_t> alignedPixels;
        // Reads alignedPixels, so it is declared after them and is released first.
        std::unique_ptr<render::SourceImage> aligned;
    };

    // The size most inputs share; of sizes shared alike, the larger picture.
    Orv::Size commonSize() const
    {
        std::map<std::pair<int, int>, int> counts;
        for (const Input& in : m_inputs)
            ++counts[{in.source->width(), in.source->height()}];
        auto best = counts.begin();
        for (auto it = counts.begin(); it != counts.end(); ++it) {
            const auto area = [](const auto& entry) {
                // The area is computed in 64 bits so that large dimensions cannot overflow an int.
                return std::int64_t(entry.first.first) * std::int64_t(entry.first.second);
            };
            // If both the share and the area are equal, the first in map order stays, which is the
            // narrower one: 4000 x 6000 before 6000 x 4000.
            if (it->second > best->second || (it->second == best->second && area(*it) > area(*best)))
                best = it;
        }
        return {best->first.first, best->first.second};
    }
    int width() const { return m_inputs[std::size_t(m_reference)].source->width(); }
    int height() const { return m_inputs[std::size_t(m_reference)].source->height(); }
    bool validIndex(int i) const { return i >= 0 && i < GetInputCount(); }
    static Orv::Size inputSize(const Input& in) { return {in.source->width(), in.source->height()}; }
    bool aligned(const Input& in) const
    {
        // An identity transform counts as not aligned, which spares the frame a resampling that
        // would change nothing.
        return m_options.align && !m_singleShot && in.sameSize && !in.alignment.transform.isIdentity();
    }
    // A single image is its own merge.
    const render::SourceImage& mergedImage() const
    {
        // For a series the merge must exist by now; the render runs it before it asks.
        return m_singleShot ? *m_inputs[0].source : *m_merged;
    }

    static bool scaledRect(Orv::Size full, unsigned level, const Rect& area, Rect& scaled)
    {
        if (level > kMaxScaleLevel || area.Empty())
            return false;
        Rect r = ScaledDownRect(area, level);
        r.Intersect(Rect::FromSize(ScaledSize(full, level)));
        // On failure the caller's rectangle keeps its old value.
        if (r.Empty())
            return false;
        scaled = r;
        return true;
    }

    bool fail(EngineStatusCode code, const std::string& text)
    {
        // Callers hold m_mutex, which guards the status.
        m_status = engine::makeStatus(code, text);
        return false;
    }

    bool renderArea(const render::SourceImage& source, const TargetSettings& settings, unsigned level,
                    const Rect& fullResolution, PixelData& pixels, Progress* progress, const std::string& what)
    {
        const Orv::Size size = ScaledSize({source.width(), source.height()}, level);
        render::PixelRect area{0, 0, size.width, size.height};
        // The area comes in full-resolution coordinates. It is scaled to the level first and then
        // cut to the scaled picture; if nothing remains, the render fails with a status instead of
        // writing nothing in silence.
        const Rect scaled = ScaledDownRect(fullResolution, level);
        area = render::PixelRect{scaled.x, scaled.y, scaled.width, scaled.height}.intersected(area);
        if (area.empty())
            return fail(kEngineStatusInvalidArgument, "the area lies outside the image");
        m_status = engine::renderInto(source, settings, level, area, pixels, progress, what, nullptr);
        return m_status.IsOk();
    }

    // The input as loaded, or laid onto the reference (pre-processed).
    const render::SourceImage& inputImage(int index, bool preProcessed)
    {
        Input& in = m_inputs[std::size_t(index)];
        if (!preProcessed || index == m_reference || !aligned(in))
            return *in.source;
        // The warped pixels are made on first use and kept until releasePreviewData drops them, so
        // scrolling through a preview does not warp the frame again.
        if (!in.aligned) {
            render::SourcePixels pixels = in.source->pixels();
            // The description still points at the input's own pixels here, which the warp reads.
            // Afterwards it is pointed at the new buffer, whose row length follows from its size.
            merge::warpStoredPixels(pixels, in.alignment.transform, in.alignedPixels);
            pixels.data = in.alignedPixels.data();
            pixels.rowBytes = in.alignedPixels.size() / std::size_t(pixels.height);
            in.aligned = std::make_unique<render::SourceImage>(pixels, in.source->profile());
        }
        return *in.aligned;
    }

    // What only the previews read and a render makes again alike: the
    // pyramids of the inputs and the merge, and the inputs laid onto the
    // reference.
    void releasePreviewData()
    {
        for (Input& in : m_inputs) {
            in.source->releaseLevels();
            // The image is dropped before the pixels it reads. Both are made again by inputImage
            // when a pre-processed preview is next shown.
            in.aligned.reset();
            in.alignedPixels = {};
        }
        if (m_merged)
            m_merged->releaseLevels();
    }

    bool renderInput(PixelData& pixels, unsigned level, int index, const Rect& area, Progress* progress, bool preProcessed)
    {
        std::lock_guard lock(m_mutex);
        if (!validIndex(index))
            return fail(kEngineStatusInvalidArgument, "no such input");
        const render::SourceImage& source = inputImage(index, preProcessed);
        // Empty parameters show the input as loaded, without the corrections set on the agent.
        TargetSettings settings = engine::readSettings(Dictionary(), source, true);
        if (preProcessed) {
            // Display keys of the agent's parameters apply; corrections do not.
            Dictionary display;
            for (const char* key : {"DisplayICCProfile", "DisplayICCProfilePath"})
                if (m_parameters.GetValueForKey(key).IsValid())
                    display.SetValueForKey(key, m_parameters.GetValueForKey(key));
            settings = engine::readSettings(display, source, true);
        }
        // Comparing the count before and after tells whether this render built the pyramid or
        // found it there.
        const int levelsBefore = source.builtLevels();
        const bool rendered = renderArea(source, settings, level, area, pixels, progress, "Input");
        if (source.builtLevels() > levelsBefore) {
            engine::recordCall("InputLevels", "built for input " + std::to_string(index));
            // The input as loaded shows only in its thumbnail, rendered once:
            // the pyramid made for it would lie unused beside the merge (a
            // 16-bit 24 MP input's is larger than its pixels). A pyramid that
            // the pre-processed previews keep using stays.
            if (!preProcessed && levelsBefore == 0)
                source.releaseLevels();
        }
        return rendered;
    }

    void analyse(const std::vector<std::string>& paths, const std::vector<int>& order)
    {
        const int n = int(m_inputs.size());
        m_warnings.assign(std::size_t(n), {});
        // Layout, sample type, profile and extension are compared with the first input, not with
        // the reference; size, alignment and exposure refer to the reference.
        const Image& first = *m_images[0].image;
        const auto refLight = exifLight(*m_images[std::size_t(m_reference)].image->GetExif());
        for (int i = 0; i < n; ++i) {
            const Image& img = *m_images[std::size_t(i)].image;
            Input& in = m_inputs[std::size_t(i)];
            auto& w = m_warnings[std::size_t(i)];
            if (img.GetSampleLayout() != first.GetSampleLayout())
                w.push_back("InconsistentLayout");
            if (img.GetSampleType() != first.GetSampleType())
                w.push_back("InconsistentBitDepth");
            // Left out of the merge: not of the reference's size.
            if (!in.sameSize)
                w.push_back("DifferentSize");
            // An input gets one of the two profile warnings, not both: a missing profile is
            // reported as missing and not as different.
            if (!img.HasEmbeddedColorSpace())
                w.push_back("NoColorProfile");
            else if (!first.HasEmbeddedColorSpace() || !img.GetColorSpace()->Equals(*first.GetColorSpace()))
                w.push_back("DifferentColorProfiles");
            // A single image handed over in memory comes without paths, so this check is skipped
            // for it.
            if (i < int(paths.size()) && extension(paths[std::size_t(i)]) != extension(paths[0]))
                w.push_back("InconsistentFileExtension");
            // In EXIF the lowest bit of this value says that the flash fired; the others describe
            // its mode.
            if (img.GetExif()->GetValue("Exif.Photo.Flash").AsUnsignedInt() & 1u)
                w.push_back("FlashUsed");
            if (in.brightness < 0.03f || in.brightness > 0.95f)
                w.push_back("ExtremeDarkBrightImages");
            if (i != m_reference && !m_singleShot && in.sameSize && in.alignment.confidence < merge::kLowAlignmentConfidence)
                w.push_back("LowAlignmentConfidence");
            const auto light = exifLight(*img.GetExif());
            // Both frames need usable EXIF. 1/50 s against a reference of 1/100 s, all else equal,
            // gives an exposure of 2 and an EV of 1. If the reference itself has none, every input
            // is handled by the branch below.
            if (light && refLight) {
                in.exposure = *light / *refLight;
            } else {
                // Without EXIF the ratio is measured from the overlapping pictures. The reference
                // keeps 1, and so does a frame of another size, which cannot be compared.
                if (i != m_reference && in.sameSize)
                    in.exposure = merge::relativeExposure(m_inputs[std::size_t(m_reference)].planes, in.planes,
                                                          in.alignment.transform);
                w.push_back("EvMissing");
            }
            // The lower limit keeps the logarithm finite when the exposure is 0.
            in.ev = std::log2(std::max(in.exposure, 1e-9));
        }
        // EV checks over the whole series.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (i != j && std::abs(m_inputs[std::size_t(i)].ev - m_inputs[std::size_t(j)].ev) < 0.1) {
                    m_warnings[std::size_t(i)].push_back("EvDuplication");
                    // One warning is enough, however many other frames share the EV.
                    break;
                }
        for (int k = 1; k < n; ++k) {
            // Neighbors in the order of brightness, the darker one first.
            const int a = order[std::size_t(k - 1)], b = order[std::size_t(k)];
            const double ea = m_inputs[std::size_t(a)].ev, eb = m_inputs[std::size_t(b)].ev;
            // The brighter frame claims clearly less light than the darker one, so both are
            // marked. An inner frame belongs to two pairs; the search keeps it from getting the
            // warning twice.
            if (eb < ea - 0.1)
                for (int i : {a, b})
                    if (std::find(m_warnings[std::size_t(i)].begin(), m_warnings[std::size_t(i)].end(),
                                  "EvOrderNotEqualToBrightness") == m_warnings[std::size_t(i)].end())
                        m_warnings[std::size_t(i)].push_back("EvOrderNotEqualToBrightness");
            // The limit lies a little above 3 so that steps of exactly three stops pass in spite
            // of rounding. With EVs of -4, 0 and 3, the frame at 0 is marked and the one at 3 is
            // not.
            if (std::abs(eb - ea) > 3.01)
                m_warnings[std::size_t(b)].push_back("LargeEvDistance");
        }
    }

    // The ghost weights and the merge itself, with the options now set.
    bool merge(Progress* progress)
    {
        if (m_singleShot) {
            // Nothing to merge; mergedImage returns the input itself.
            m_mergeStale = false;
            return true;
        }
        std::vector<merge::GhostFrame> ghostFrames;
        std::vector<merge::MergeFrame> frames;
        int referenceSlot = 0;
        for (int i = 0; i < int(m_inputs.size()); ++i) {
            const Input& in = m_inputs[std::size_t(i)];
            // Inputs of another size cannot be laid onto the reference.
            if (!in.sameSize)
                continue;
            // The reference's place among the frames that take part, which differs from its input
            // index when an earlier input was left out: with input 0 skipped, reference 2 is in
            // slot 1.
            if (i == m_reference)
                referenceSlot = int(frames.size());
            const bool warp = aligned(in);
            merge::MergeFrame f;
            f.image = in.source.get();
            // With alignment switched off in the options the frame is used unmoved, even though a
            // transform was found for it.
            f.toFrame = warp ? in.alignment.transform : merge::Similarity::identity(width(), height());
            f.warp = warp;
            f.exposure = in.exposure;
            frames.push_back(f);
            // The ghost weights see the same transform and exposure as the merge, so both speak of
            // the same pixels.
            ghostFrames.push_back({&in.planes, f.toFrame, in.exposure});
        }
        engine::recordCall("Merge", std::to_string(frames.size()) + " inputs");
        Phase phase(progress, 1.0, "Merging");
        const merge::GhostWeights ghosts = merge::ghostWeights(ghostFrames, referenceSlot, m_options.ghost);
        // Into a buffer that the whole result can take over; a merge beyond
        // the size of one buffer still serves the previews.
        auto data = std::make_unique<PixelData>(kSampleTypeFloat32, kSampleLayoutRGB, width(), height(), "");
        std::unique_ptr<float[]> merged;
        float* into = nullptr;
        // mergeExposures gets a bare pointer and no row length, so the buffer can serve only if
        // its rows follow one another without padding.
        if (data->IsValid() && std::size_t(data->RowBytes()) == std::size_t(width()) * 3 * sizeof(float)) {
            into = reinterpret_cast<float*>(data->Buffer());
        } else {
            data.reset();
            merged.reset(new float[std::size_t(width()) * std::size_t(height()) * 3]);
            into = merged.get();
        }
        // On cancellation the former merge and the stale mark are left as they are, and the new
        // buffer is freed on return.
        if (!merge::mergeExposures(frames, referenceSlot, ghosts, into, phase.poll()))
            return false;
        // The old image goes first, because the assignments below free the pixels it reads. Of the
        // two owners one is null afterwards, and the other holds the memory that the pointer
        // refers to.
        m_merged.reset();
        m_mergedPixels = std::move(merged);
        m_mergedData = std::move(data);
        render::SourcePixels p;
        p.data = into;
        p.width = width();
        p.height = height();
        p.rowBytes = std::size_t(width()) * 3 * sizeof(float);
        p.kind = render::SampleKind::Float32;
        p.channels = 3;
        // The merge is kept in the linear working profile; conversion to the output profile
        // happens when it is rendered.
        m_merged = std::make_unique<render::SourceImage>(p, render::Profile::linearWorking());
        m_mergeStale = false;
        return true;
    }

    // Mutable so that GetError, which is const, can lock it.
    mutable std::mutex m_mutex;
    // Declared before m_inputs, so the images are released after the sources that read their
    // pixels.
    std::vector<ImageRef> m_images;
    std::vector<Input> m_inputs;
    std::vector<std::vector<std::string>> m_warnings;
    int m_reference = 0;
    bool m_singleShot = false;
    bool m_nonDestructive = false;
    MergeOptions m_options;
    bool m_mergeStale = true;
    std::unique_ptr<float[]> m_mergedPixels; // or, as a buffer to hand over:
    std::unique_ptr<PixelData> m_mergedData;
    // Reads one of the two buffers above and is declared after them, so that it is destroyed
    // first.
    std::unique_ptr<render::SourceImage> m_merged;
    Dictionary m_parameters;
    EngineStatus m_status;
};

Dictionary loadOptions()
{
    Dictionary options;
    options.SetValueForKey(kImageLoadOptionXMPSidecar, Value(true));
    return options;
}

} // namespace

IMergeAgent* IMergeAgent::CreateMergeAgent(const std::vector<std::string>& paths, Progress* progress)
{
    engine::recordCall("CreateMergeAgent", std::to_string(paths.size()) + " files");
    if (engine::injectedFailure("CreateMergeAgent") || paths.empty())
        return nullptr;
    // The files load side by side.
    std::vector<Image*> loaded(paths.size(), nullptr);
    std::vector<ImageStatus> statuses(paths.size());
    Phase loading(progress, kLoadShare, "Loading");
    // Each job writes the two slots of its own index and nothing else, so the vectors need no
    // lock. Their size is fixed beforehand.
    const bool finished = render::ThreadPool::instance().parallelFor(
        int(paths.size()),
        [&](int i) { loaded[std::size_t(i)] = LoadFullImage(paths[std::size_t(i)], loadOptions(), statuses[std::size_t(i)], nullptr); },
        [&](int done) { return loading(double(done) / double(paths.size())); });
    std::vector<ImageRef> images;
    bool usable = finished;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Every loaded image gets an owner here, also after a cancelled run, so that returning
        // early releases them.
        images.emplace_back(loaded[i]);
        // After a cancelled run an empty slot may be a file that was not reached, so it is no
        // error. The loop goes on past a failure and names each file that could not be loaded.
        if (finished && !loaded[i]) {
            ORVENGINE_LOG(engine::kLogError, "Merge input %s cannot be loaded: %s", paths[i].c_str(),
                          statuses[i].message.c_str());
            usable = false;
        }
    }
    if (!usable)
        return nullptr;
    auto agent = std::make_unique<MergeAgent>();
    if (!agent->build(std::move(images), paths, false, progress))
        return nullptr;
    // The caller takes over the agent.
    return agent.release();
}

IMergeAgent* IMergeAgent::CreateSingleShotAgent(const Image& image)
{
    engine::recordCall("CreateSingleShotAgent", "image");
    if (engine::injectedFailure("CreateSingleShotAgent"))
        return nullptr;
    // The list takes over a reference, so one is added for it and the caller's own stays valid. It
    // is given back with the agent, or at once if build fails.
    image.Retain();
    std::vector<ImageRef> images;
    images.emplace_back(const_cast<Image*>(&image));
    auto agent = std::make_unique<MergeAgent>();
    if (!agent->build(std::move(images), {}, true, nullptr))
        return nullptr;
    return agent.release();
}

IMergeAgent* IMergeAgent::CreateSingleShotAgent(const std::string& path, const std::vector<std::string>& sourceNames,
                                                Progress* progress)
{
    engine::recordCall("CreateSingleShotAgent", path);
    if (engine::injectedFailure("CreateSingleShotAgent"))
        return nullptr;
    ImageStatus status;
    Image* image = nullptr;
    bool nonDestructive = false;
    if (IsNondestructiveTiffImage(path, "")) {
        std::string stored;
        Image* source = LoadNondestructiveTiffImage(path, loadOptions(), "", stored, status, progress);
        // The stored text has to mention one of the given names. Empty names are skipped, because
        // a search for an empty string succeeds in any text.
        const bool ours = std::any_of(sourceNames.begin(), sourceNames.end(),
                                      [&](const std::string& name) { return !name.empty() && stored.find(name) != std::string::npos; });
        if (source && ours) {
            image = source;
            nonDestructive = true;
        } else if (source) {
            // The file was written by another program, so its unedited source is let go and the
            // finished image is loaded below instead.
            source->Release();
        }
    }
    // Reached for ordinary files, for foreign names and when the source could not be read.
    if (!image)
        image = LoadFullImage(path, loadOptions(), status, progress);
    if (!image) {
        ORVENGINE_LOG(engine::kLogError, "Image %s cannot be loaded: %s", path.c_str(), status.message.c_str());
        return nullptr;
    }
    std::vector<ImageRef> images;
    images.emplace_back(image);
    auto agent = std::make_unique<MergeAgent>();
    if (!agent->build(std::move(images), {path}, true, progress))
        return nullptr;
    // Tells the caller that the pixels are the stored source and not the finished picture.
    agent->setNonDestructive(nonDestructive);
    return agent.release();
}

} // namespace Orv
