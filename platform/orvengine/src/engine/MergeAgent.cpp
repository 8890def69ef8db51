#include "orvengine/MergeAgent.h"

#include "engine/EngineLog.h"
#include "engine/Parameters.h"
#include "engine/Renderer.h"
#include "engine/TestControl.h"
#include "render/HdrMerge.h"

#include <orv/Scale.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>
#include <utility>

namespace Orv {

namespace {

using engine::TargetSettings;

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
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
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
    if (!okT || t <= 0.0)
        return std::nullopt;
    const Value isoValue = exif.GetValue(Exif::kMetaDataIsoSpeedRatingKey);
    double iso = isoValue.AsDouble();
    if (iso <= 0.0 && isoValue.GetType() == Value::kValueArray)
        iso = isoValue.AsValueArray().GetValueAtIndex(0).AsDouble();
    if (iso <= 0.0)
        iso = 100.0;
    const double f = okN && n > 0.0 ? n : 1.0;
    return t * iso / (f * f);
}

class MergeAgent final : public IMergeAgent {
public:
    bool build(std::vector<ImageRef> images, const std::vector<std::string>& paths, bool singleShot, Progress* progress)
    {
        m_images = std::move(images);
        m_singleShot = singleShot;
        for (const ImageRef& ref : m_images) {
            render::SourcePixels pixels;
            if (!engine::sourcePixels(*ref.image, pixels))
                return false;
            m_sources.push_back(std::make_unique<render::SourceImage>(pixels, engine::imageProfile(*ref.image)));
        }
        const int n = int(m_sources.size());
        m_brightness.resize(std::size_t(n));
        for (int i = 0; i < n; ++i)
            m_brightness[std::size_t(i)] = render::averageBrightness(*m_sources[std::size_t(i)]);
        // The reference: the input of median brightness (stable order).
        std::vector<int> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return m_brightness[std::size_t(a)] < m_brightness[std::size_t(b)]; });
        m_reference = order[std::size_t(n / 2)];
        analyse(paths, order);
        if (progress) {
            progress->AddCurrentProgress(0.3);
            if (progress->TestCancel())
                return false;
        }
        return merge(progress);
    }

    bool SetParameters(const IReadableDictionary& parameters) override
    {
        engine::recordCall("SetParameters", "MergeAgent");
        if (engine::injectedFailure("SetParameters"))
            return false;
        std::lock_guard lock(m_mutex);
        m_parameters = Dictionary(parameters, true);
        const Value align = parameters.GetValueForKey("HDRLumoAlignment");
        const Value ghost = parameters.GetValueForKey("HDRLumoGhostReduction");
        const bool wantAlign = align.IsValid() ? align.AsBool() : true;
        const float wantGhost = ghost.IsValid() ? float(std::clamp(ghost.AsDouble(), 0.0, 100.0) / 100.0) : 0.5f;
        if (wantAlign != m_align || wantGhost != m_ghost) {
            m_align = wantAlign;
            m_ghost = wantGhost;
            m_mergeStale = true;
        }
        return true;
    }

    bool IsNonDestructiveImage() const override { return m_nonDestructive; }

    Orv::Size ComputeScaledOutputSize(bool, unsigned level, Progress*) override
    {
        return ScaledSize({m_sources[std::size_t(m_reference)]->width(), m_sources[std::size_t(m_reference)]->height()}, level);
    }

    Dictionary GetOutputParams(unsigned level, bool) const override
    {
        Dictionary out;
        const Orv::Size size = ScaledSize({width(), height()}, level);
        out.SetValueForKey("OutputWidth", Value(size.width));
        out.SetValueForKey("OutputHeight", Value(size.height));
        ValueArray evs, brightness;
        for (std::size_t i = 0; i < m_sources.size(); ++i) {
            Dictionary e;
            e.SetValueForKey("ExposureValue", Value(m_evs[i]));
            evs.Append(Value(e));
            Dictionary b;
            b.SetValueForKey("AverageBrightnessValue", Value(double(m_brightness[i])));
            brightness.Append(Value(b));
        }
        ValueArray shifts;
        for (const auto& shift : m_shifts) {
            Dictionary d;
            d.SetValueForKey("X", Value(shift[0]));
            d.SetValueForKey("Y", Value(shift[1]));
            shifts.Append(Value(d));
        }
        Dictionary merge;
        merge.SetValueForKey("InputShifts", Value(shifts));
        merge.SetValueForKey("ExposureValues", Value(evs));
        merge.SetValueForKey("AverageBrightnessValues", Value(brightness));
        out.SetValueForKey("HDRLumoMergeParams", Value(merge));
        return out;
    }

    const std::vector<std::vector<std::string>>& GetInputWarnings() const override { return m_warnings; }

    Image* GetInputImage(int index) const override
    {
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
        std::lock_guard lock(m_mutex);
        if (m_mergeStale && !merge(progress))
            return fail(kEngineStatusCancelled, "cancelled");
        TargetSettings settings = engine::readSettings(m_parameters, *m_merged, !result);
        if (result) {
            // The merge itself: linear, unclipped, nothing applied.
            settings = TargetSettings{};
            settings.outputProfile = settings.encodeProfile = render::Profile::linearProPhoto();
        } else if (!settings.render.toneMap.active) {
            settings.render.toneMap.active = true; // a display rendering of the merge
        }
        return renderArea(*m_merged, settings, level, fullResolution, pixels, progress, "MergedImage");
    }

    std::shared_ptr<const Exif> GetOutputExif(bool result, unsigned, Progress*) const override
    {
        auto exif = std::make_shared<Exif>(*m_images[std::size_t(m_reference)].image->GetExif());
        const auto& profile = result ? render::Profile::linearProPhoto() : render::Profile::sRGB();
        exif->SetICCProfileData(ByteArray(profile->iccBytes().data(), profile->iccBytes().size()));
        return exif;
    }

    EngineStatus GetError(bool, unsigned, Progress*) const override
    {
        std::lock_guard lock(m_mutex);
        return m_status;
    }

    SampleType GetOutputSampleType(bool result, unsigned, Progress*) const override
    {
        return result ? kSampleTypeFloat32 : kSampleTypeUInt8;
    }

    Orv::Size ComputeScaledPreProcessedSize(unsigned level, int index, bool) override
    {
        return ComputeScaledInputSize(level, index, false);
    }

    bool ComputeScaledDownPreProcessedRect(unsigned level, int index, const Rect& fullResolution, bool,
                                           Rect& scaled) override
    {
        if (!validIndex(index))
            return false;
        return scaledRect(inputSize(index), level, fullResolution, scaled);
    }

    bool ComputeScaledPreProcessedSubImage(PixelData& pixels, unsigned level, int index, const Rect& fullResolution,
                                           bool, Progress* progress) override
    {
        return renderInput(pixels, level, index, fullResolution, progress, true);
    }

    Orv::Size ComputeScaledInputSize(unsigned level, int index, bool) override
    {
        return validIndex(index) ? ScaledSize(inputSize(index), level) : Orv::Size();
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
    int width() const { return m_sources[std::size_t(m_reference)]->width(); }
    int height() const { return m_sources[std::size_t(m_reference)]->height(); }
    bool validIndex(int i) const { return i >= 0 && i < GetInputCount(); }
    Orv::Size inputSize(int i) const { return {m_sources[std::size_t(i)]->width(), m_sources[std::size_t(i)]->height()}; }

    static bool scaledRect(Orv::Size full, unsigned level, const Rect& area, Rect& scaled)
    {
        if (level > kMaxScaleLevel || area.Empty())
            return false;
        Rect r = ScaledDownRect(area, level);
        r.Intersect(Rect::FromSize(ScaledSize(full, level)));
        if (r.Empty())
            return false;
        scaled = r;
        return true;
    }

    bool fail(EngineStatusCode code, const std::string& text)
    {
        m_status = engine::makeStatus(code, text);
        return false;
    }

    bool renderArea(const render::SourceImage& source, const TargetSettings& settings, unsigned level,
                    const Rect& fullResolution, PixelData& pixels, Progress* progress, const std::string& what)
    {
        const Orv::Size size = ScaledSize({source.width(), source.height()}, level);
        render::PixelRect area{0, 0, size.width, size.height};
        const Rect scaled = ScaledDownRect(fullResolution, level);
        area = render::PixelRect{scaled.x, scaled.y, scaled.width, scaled.height}.intersected(area);
        if (area.empty())
            return fail(kEngineStatusInvalidArgument, "the area lies outside the image");
        m_status = engine::renderInto(source, settings, level, area, pixels, progress, what, nullptr);
        return m_status.IsOk();
    }

    bool renderInput(PixelData& pixels, unsigned level, int index, const Rect& area, Progress* progress, bool preProcessed)
    {
        std::lock_guard lock(m_mutex);
        if (!validIndex(index))
            return fail(kEngineStatusInvalidArgument, "no such input");
        TargetSettings settings = engine::readSettings(Dictionary(), *m_sources[std::size_t(index)], true);
        if (preProcessed) {
            // Display keys of the agent's parameters apply; corrections do not.
            Dictionary display;
            for (const char* key : {"DisplayICCProfile", "DisplayICCProfilePath"})
                if (m_parameters.GetValueForKey(key).IsValid())
                    display.SetValueForKey(key, m_parameters.GetValueForKey(key));
            settings = engine::readSettings(display, *m_sources[std::size_t(index)], true);
        }
        return renderArea(*m_sources[std::size_t(index)], settings, level, area, pixels, progress, "Input");
    }

    void analyse(const std::vector<std::string>& paths, const std::vector<int>& order)
    {
        const int n = int(m_sources.size());
        m_warnings.assign(std::size_t(n), {});
        m_shifts.assign(std::size_t(n), {0, 0});
        m_evs.assign(std::size_t(n), 0.0);
        m_exposure.assign(std::size_t(n), 1.0);
        const Image& first = *m_images[0].image;
        const auto refLight = exifLight(*m_images[std::size_t(m_reference)].image->GetExif());
        for (int i = 0; i < n; ++i) {
            const Image& img = *m_images[std::size_t(i)].image;
            auto& w = m_warnings[std::size_t(i)];
            if (img.GetSampleLayout() != first.GetSampleLayout())
                w.push_back("InconsistentLayout");
            if (img.GetSampleType() != first.GetSampleType())
                w.push_back("InconsistentBitDepth");
            if (!(img.Size() == first.Size()))
                w.push_back("DifferentSize");
            if (!img.HasEmbeddedColorSpace())
                w.push_back("NoColorProfile");
            else if (!first.HasEmbeddedColorSpace() || !img.GetColorSpace()->Equals(*first.GetColorSpace()))
                w.push_back("DifferentColorProfiles");
            if (i < int(paths.size()) && extension(paths[std::size_t(i)]) != extension(paths[0]))
                w.push_back("InconsistentFileExtension");
            if (img.GetExif()->GetValue("Exif.Photo.Flash").AsUnsignedInt() & 1u)
                w.push_back("FlashUsed");
            if (m_brightness[std::size_t(i)] < 0.03f || m_brightness[std::size_t(i)] > 0.95f)
                w.push_back("ExtremeDarkBrightImages");
            if (i != m_reference && !m_singleShot) {
                int dx = 0, dy = 0;
                if (m_align && img.Size() == m_images[std::size_t(m_reference)].image->Size())
                    render::alignTranslation(*m_sources[std::size_t(m_reference)], *m_sources[std::size_t(i)],
                                             kMaxShift, dx, dy);
                m_shifts[std::size_t(i)] = {dx, dy};
            }
            const auto light = exifLight(*img.GetExif());
            if (light && refLight) {
                m_exposure[std::size_t(i)] = *light / *refLight;
            } else {
                if (i != m_reference)
                    m_exposure[std::size_t(i)] = render::relativeExposure(*m_sources[std::size_t(m_reference)],
                                                                          *m_sources[std::size_t(i)],
                                                                          m_shifts[std::size_t(i)][0],
                                                                          m_shifts[std::size_t(i)][1]);
                w.push_back("EvMissing");
            }
            m_evs[std::size_t(i)] = std::log2(std::max(m_exposure[std::size_t(i)], 1e-9));
        }
        // EV checks over the whole series.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (i != j && std::abs(m_evs[std::size_t(i)] - m_evs[std::size_t(j)]) < 0.1) {
                    m_warnings[std::size_t(i)].push_back("EvDuplication");
                    break;
                }
        for (int k = 1; k < n; ++k) {
            const int a = order[std::size_t(k - 1)], b = order[std::size_t(k)];
            if (m_evs[std::size_t(b)] < m_evs[std::size_t(a)] - 0.1)
                for (int i : {a, b})
                    if (std::find(m_warnings[std::size_t(i)].begin(), m_warnings[std::size_t(i)].end(),
                                  "EvOrderNotEqualToBrightness") == m_warnings[std::size_t(i)].end())
                        m_warnings[std::size_t(i)].push_back("EvOrderNotEqualToBrightness");
            if (std::abs(m_evs[std::size_t(b)] - m_evs[std::size_t(a)]) > 3.01)
                m_warnings[std::size_t(b)].push_back("LargeEvDistance");
        }
    }

    bool merge(Progress* progress)
    {
        const int n = int(m_sources.size());
        std::vector<render::MergeInput> inputs;
        std::vector<int> used;
        for (int i = 0; i < n; ++i) {
            // Inputs of another size cannot be laid onto the reference.
            if (i != m_reference && !(inputSize(i) == inputSize(m_reference)))
                continue;
            render::MergeInput in;
            in.image = m_sources[std::size_t(i)].get();
            in.exposure = m_exposure[std::size_t(i)];
            in.dx = m_align ? m_shifts[std::size_t(i)][0] : 0;
            in.dy = m_align ? m_shifts[std::size_t(i)][1] : 0;
            if (i == m_reference)
                m_referenceSlot = int(inputs.size());
            inputs.push_back(in);
        }
        double reported = 0.0;
        auto poll = [&](double done) {
            if (!progress)
                return true;
            const double share = 0.7 * done;
            if (share > reported) {
                progress->AddCurrentProgress(share - reported);
                reported = share;
            }
            return !progress->TestCancel();
        };
        std::vector<float> merged;
        if (!render::mergeExposures(inputs, m_referenceSlot, m_ghost, merged, poll))
            return false;
        m_mergedPixels = std::move(merged);
        render::SourcePixels p;
        p.data = m_mergedPixels.data();
        p.width = width();
        p.height = height();
        p.rowBytes = std::size_t(width()) * 3 * sizeof(float);
        p.kind = render::SampleKind::Float32;
        p.channels = 3;
        m_merged = std::make_unique<render::SourceImage>(p, render::Profile::linearWorking());
        m_mergeStale = false;
        return true;
    }

    static constexpr int kMaxShift = 64;

    mutable std::mutex m_mutex;
    std::vector<ImageRef> m_images;
    std::vector<std::unique_ptr<render::SourceImage>> m_sources;
    std::vector<float> m_brightness;
    std::vector<double> m_evs, m_exposure;
    std::vector<std::array<int, 2>> m_shifts;
    std::vector<std::vector<std::string>> m_warnings;
    int m_reference = 0;
    int m_referenceSlot = 0;
    bool m_singleShot = false;
    bool m_nonDestructive = false;
    bool m_align = true;
    float m_ghost = 0.5f;
    bool m_mergeStale = true;
    std::vector<float> m_mergedPixels;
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
    std::vector<ImageRef> images;
    for (const std::string& path : paths) {
        ImageStatus status;
        Image* image = LoadFullImage(path, loadOptions(), status, nullptr);
        if (!image) {
            ORVENGINE_LOG(engine::kLogError, "Merge input %s cannot be loaded: %s", path.c_str(), status.message.c_str());
            return nullptr;
        }
        images.emplace_back(image);
        if (progress && progress->TestCancel())
            return nullptr;
    }
    auto agent = std::make_unique<MergeAgent>();
    if (!agent->build(std::move(images), paths, false, progress))
        return nullptr;
    return agent.release();
}

IMergeAgent* IMergeAgent::CreateSingleShotAgent(const Image& image)
{
    engine::recordCall("CreateSingleShotAgent", "image");
    if (engine::injectedFailure("CreateSingleShotAgent"))
        return nullptr;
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
        const bool ours = std::any_of(sourceNames.begin(), sourceNames.end(),
                                      [&](const std::string& name) { return !name.empty() && stored.find(name) != std::string::npos; });
        if (source && ours) {
            image = source;
            nonDestructive = true;
        } else if (source) {
            source->Release();
        }
    }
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
    agent->setNonDestructive(nonDestructive);
    return agent.release();
}

} // namespace Orv
