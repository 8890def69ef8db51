/*
 * Implements the image-editing API on top of the renderer: an agent wraps one image, and each of
 * its named targets renders that image with its own parameters. Setting parameters filters them
 * and turns them into settings, which later size queries and renders read; a render leaves behind
 * a status and measured facts that the query methods report. Targets share the agent's state, so
 * the image and its source outlive the last of them. Each target has one lock for its parameters
 * and another for settings, status, facts and the cached color space, the latter held for the
 * whole of a render.
 */
#include "orvengine/Target.h"

#include "engine/EngineLog.h"
#include "engine/Parameters.h"
#include "engine/Renderer.h"
#include "engine/TestControl.h"
#include "quell/NoiseMeasurement.h"
#include "render/SourceImage.h"

#include <orv/Scale.h>

#include <mutex>
#include <optional>
#include <stdexcept>

namespace Orv {

namespace engine {

struct AgentState {
    const Image* image = nullptr; // retained
    std::unique_ptr<render::SourceImage> source; // null: the image has no pixels the engine reads

    // An image without readable pixels still gives a valid state with a null source. The failure
    // is only logged here; Agent::AddTarget checks the source and refuses targets later.
    explicit AgentState(const Image& img) : image(&img)
    {
        // The state keeps a plain pointer, so it holds its own reference until the destructor
        // gives it back.
        image->Retain();
        render::SourcePixels pixels;
        if (sourcePixels(img, pixels))
            source = std::make_unique<render::SourceImage>(pixels, imageProfile(img));
        else
            ORVENGINE_LOG(kLogError, "The agent's image has no pixels the engine can read");
    }
    ~AgentState() { image->Release(); }
};

struct TargetState {
    std::shared_ptr<AgentState> agent;
    std::string name;
    CorrectionMode mode = kCorrectionModePreview;
    std::shared_ptr<const Filter> filter;

    // Separate from renderMutex so that reading the parameters does not wait for a render in
    // progress.
    mutable std::mutex parametersMutex; // the parameters are read from any thread
    Dictionary parameters;

    // Not recursive: a method that holds it must not call sizeAt, which locks it again. That is
    // why render and GetOutputParams call outputSize directly.
    mutable std::mutex renderMutex;     // settings, status and facts
    TargetSettings settings;
    EngineStatus status;
    RenderFacts facts;
    mutable ColorSpace* outputSpace = nullptr; // cached, one reference held
    mutable std::shared_ptr<const render::Profile> outputSpaceProfile;

    // Needs a non-null agent source, which Agent::AddTarget checks before it creates a target.
    const render::SourceImage& source() const { return *agent->source; }

    // Filters and reads the settings before taking the lock, so the lock covers only the exchange.
    // A running render finishes with its old settings first, since it holds the same lock. The
    // facts are dropped because they were measured under the previous settings; the status of the
    // last render stays.
    void apply(const IReadableDictionary& p)
    {
        const Dictionary filtered = filter ? filter->Apply(p) : Dictionary(p, false);
        TargetSettings s = readSettings(filtered, source(), mode == kCorrectionModePreview);
        std::lock_guard lock(renderMutex);
        settings = std::move(s);
        facts = {};
    }

    Orv::Size sizeAt(unsigned level) const
    {
        std::lock_guard lock(renderMutex);
        return outputSize(source(), settings.render.rotation, level);
    }

    // A null fullResolution renders the whole level. The lock is held to the end, so renders of
    // one target run one after another and new settings cannot arrive halfway through.
    bool render(PixelData& pixels, unsigned level, const Rect* fullResolution, Progress* progress)
    {
        std::lock_guard lock(renderMutex);
        const Orv::Size size = outputSize(source(), settings.render.rotation, level);
        render::PixelRect area{0, 0, size.width, size.height};
        if (fullResolution) {
            const Rect scaled = ScaledDownRect(*fullResolution, level);
            // Only the part inside the level is rendered: an area at x 300 and 700 wide on a level
            // 800 wide keeps 500 columns. One that lies wholly outside is an error, not an empty
            // success.
            area = render::PixelRect{scaled.x, scaled.y, scaled.width, scaled.height}.intersected(area);
            if (area.empty()) {
                status = makeStatus(kEngineStatusInvalidArgument, "the area lies outside the image");
                return false;
            }
        }
        status = renderInto(source(), settings, level, area, pixels, progress, name, &facts);
        if (status.code == kEngineStatusCancelled)
            ORVENGINE_LOG(kLogDebug, "Render of %s cancelled", name.c_str());
        else if (!status.IsOk())
            ORVENGINE_LOG(kLogError, "Render of %s failed: %s", name.c_str(), status.message.c_str());
        return status.IsOk();
    }
};

} // namespace engine

// ---------------------------------------------------------------------------

Target::Target(std::shared_ptr<engine::AgentState> agent, const std::string& name, CorrectionMode mode,
               const IReadableDictionary& parameters, std::shared_ptr<const Filter> filter)
    : m_state(std::make_unique<engine::TargetState>())
{
    m_state->agent = std::move(agent);
    m_state->name = name;
    m_state->mode = mode;
    // With the identity filter in place of null, the stored filter is set whatever the caller
    // passed.
    m_state->filter = filter ? std::move(filter) : Filter::IdentityFilter();
    m_state->parameters = Dictionary(parameters, true);
    // Comes last because apply reads the agent's source, the mode and the filter set above.
    m_state->apply(m_state->parameters);
}

// Gives back the reference of the cached color space, which a plain pointer would not do by
// itself.
Target::~Target()
{
    if (m_state->outputSpace)
        m_state->outputSpace->Release();
}

const std::string& Target::GetName() const
{
    return m_state->name;
}

CorrectionMode Target::GetCorrectionMode() const
{
    return m_state->mode;
}

bool Target::SetParameters(const IReadableDictionary& parameters)
{
    engine::recordCall("SetParameters", m_state->name);
    engine::recordParameters(m_state->name, parameters);
    if (engine::injectedFailure("SetParameters"))
        return false;
    Dictionary copy(parameters, true);
    // apply takes and releases renderMutex before parametersMutex is locked below, so the two are
    // never held together here. The call waits for a running render of this target.
    m_state->apply(copy);
    std::lock_guard lock(m_state->parametersMutex);
    m_state->parameters = std::move(copy);
    return true;
}

Dictionary Target::GetParameters() const
{
    std::lock_guard lock(m_state->parametersMutex);
    return Dictionary(m_state->parameters, true);
}

bool Target::EnsurePrepared(unsigned level)
{
    engine::recordCall("EnsurePrepared", m_state->name + " level " + std::to_string(level));
    if (engine::injectedFailure("EnsurePrepared"))
        return false;
    // A full-resolution render reads the stored pixels and needs no pyramid
    // (the first coarser render builds it). For a coarser level: every level
    // down to the coarsest one the previews use.
    if (level == 0)
        return true;
    const unsigned coarsest = unsigned(FullScaleForImageSize({m_state->source().width(), m_state->source().height()}));
    // Builds to the coarser of the two levels: with a coarsest preview level of 4, a request for
    // level 2 prepares down to 4. The source is shared, so the agent's other targets profit too.
    m_state->source().ensureLevel(int(std::max(std::min(level, kMaxScaleLevel), coarsest)));
    return true;
}

bool Target::ComputeOutputSize(Orv::Size& size) const
{
    if (engine::injectedFailure("ComputeOutputSize"))
        return false;
    return ComputeScaledOutputSize(0, size, nullptr);
}

bool Target::ComputeScaledOutputSize(unsigned level, Orv::Size& size) const
{
    return ComputeScaledOutputSize(level, size, nullptr);
}

bool Target::ComputeScaledOutputSize(unsigned level, Orv::Size& size, Progress*) const
{
    // outputSize would clamp a level that is too high and give the size of another level, so it is
    // refused here and size stays untouched.
    if (level > kMaxScaleLevel)
        return false;
    size = m_state->sizeAt(level);
    return true;
}

// Scales and clips as render does, so the result has the size of the area that
// ComputeScaledOutputSubImage will fill. On false, scaled is left unchanged.
bool Target::ComputeScaledDownOutputRect(unsigned level, const Rect& fullResolution, Rect& scaled) const
{
    if (level > kMaxScaleLevel || fullResolution.Empty())
        return false;
    const Orv::Size size = m_state->sizeAt(level);
    Rect r = ScaledDownRect(fullResolution, level);
    r.Intersect(Rect::FromSize(size));
    if (r.Empty())
        return false;
    scaled = r;
    return true;
}

bool Target::ComputeScaledOutputImage(PixelData& pixels, unsigned level, Progress* progress)
{
    return m_state->render(pixels, level, nullptr, progress);
}

bool Target::ComputeScaledOutputSubImage(PixelData& pixels, unsigned level, const Rect& fullResolutionArea,
                                         Progress* progress)
{
    return m_state->render(pixels, level, &fullResolutionArea, progress);
}

bool Target::ComputeOutputImage(PixelData& pixels, Progress* progress)
{
    return m_state->render(pixels, 0, nullptr, progress);
}

Dictionary Target::GetOutputParams(unsigned level, bool) const
{
    Dictionary out;
    const auto& source = m_state->source();
    const Dictionary parameters = GetParameters(); // before the render lock, as SetParameters takes them
    std::lock_guard lock(m_state->renderMutex);
    const int rotation = m_state->settings.render.rotation;
    const Orv::Size size = engine::outputSize(source, rotation, level);
    // The output size is that of the requested level, while the input size below is always the
    // full source before rotation.
    out.SetValueForKey("OutputWidth", Value(size.width));
    out.SetValueForKey("OutputHeight", Value(size.height));
    out.SetValueForKey("InputWidth", Value(source.width()));
    out.SetValueForKey("InputHeight", Value(source.height()));
    out.SetValueForKey("OutputRotation", Value(rotation));
    // Works in full-resolution pixels whatever the level. For a 6000 by 4000 input with rotation
    // 1, the input point (0, 0) maps to the output point (4000, 0).
    ICoordConverter* converter = engine::makeRotationConverter({source.width(), source.height()}, rotation);
    out.SetValueForKey("CoordConverter", Value(static_cast<Object*>(converter)));
    converter->Release(); // the dictionary holds it now
    const engine::RenderFacts& facts = m_state->facts;
    // Present only if the last successful render since the settings changed measured it. The
    // channels are handed over as the raw bytes of their counters, in the machine's byte order.
    if (facts.histogram) {
        const render::Histogram& h = *facts.histogram;
        Dictionary data;
        data.SetValueForKey("Peak", Value(std::int32_t(h.peak())));
        data.SetValueForKey("Red", Value(ByteArray(h.red.data(), sizeof h.red)));
        data.SetValueForKey("Green", Value(ByteArray(h.green.data(), sizeof h.green)));
        data.SetValueForKey("Blue", Value(ByteArray(h.blue.data(), sizeof h.blue)));
        data.SetValueForKey("Luminance", Value(ByteArray(h.luminance.data(), sizeof h.luminance)));
        out.SetValueForKey("HistogramData", Value(data));
    }
    if (facts.noise) {
        Dictionary q;
        q.SetValueForKey("LuminanceNoise", Value(facts.noise->luminance));
        q.SetValueForKey("ChrominanceNoise", Value(facts.noise->chrominance));
        // Level and area are those of the render that measured the noise, which may differ from
        // the level asked for in this call.
        q.SetValueForKey("Level", Value(std::int32_t(facts.noise->level)));
        q.SetValueForKey("X", Value(facts.noise->area.x));
        q.SetValueForKey("Y", Value(facts.noise->area.y));
        q.SetValueForKey("Width", Value(facts.noise->area.width));
        q.SetValueForKey("Height", Value(facts.noise->area.height));
        out.SetValueForKey("QuellEstimation", Value(q));
        quell::addNoiseMeasurement(source, parameters, out);
    }
    return out;
}

// Returns the cached object without adding a reference for the caller. It is released when a call
// finds a different output profile or when the target is destroyed, so a caller that needs it
// longer must retain it.
ColorSpace* Target::GetOutputImageColorSpace_throws(unsigned) const
{
    std::lock_guard lock(m_state->renderMutex);
    const auto& settings = m_state->settings;
    if (settings.iccError)
        throw std::runtime_error("output color profile cannot be used: " + settings.iccErrorText);
    const auto& profile = settings.outputProfile;
    // Comparing pointers is enough: the cache shares ownership of its profile, so a new profile
    // cannot turn up at the same address.
    if (m_state->outputSpace && m_state->outputSpaceProfile == profile)
        return m_state->outputSpace;
    const auto& bytes = profile->iccBytes();
    auto* space = new ColorSpace(bytes.data(), bytes.size());
    if (!space->IsProfileCreated()) {
        space->Release();
        throw std::runtime_error("output color profile cannot be made");
    }
    // The old space is released only once the new one is known to be good, so a failure above
    // leaves the cache intact.
    if (m_state->outputSpace)
        m_state->outputSpace->Release();
    m_state->outputSpace = space;
    m_state->outputSpaceProfile = profile;
    return space;
}

// Reports the last render's outcome, and waits if one is running. Other calls that return false,
// such as a size query with a bad level, do not change it.
EngineStatus Target::GetError(unsigned, Progress*) const
{
    std::lock_guard lock(m_state->renderMutex);
    return m_state->status;
}

// The converter is borrowed from the dictionary's object, with no reference added. An object of
// another type gives null.
const ICoordConverter* Target::GetCoordConverterFromOutputParams(const IReadableDictionary& outputParameters)
{
    Object* object = outputParameters.GetValueForKey("CoordConverter").AsObject();
    return dynamic_cast<const ICoordConverter*>(object);
}

// ---------------------------------------------------------------------------

Agent::Agent(const Image& image) : m_state(std::make_shared<engine::AgentState>(image)) {}

Agent::~Agent()
{
    // Each target holds a share of the agent's state; destroying them first lets the image go with
    // the agent's own share.
    m_targets.clear();
}

// The agent owns the target; the returned pointer is valid until RemoveTarget is called with its
// name or the agent is destroyed. A taken name is refused, so an existing target is never
// replaced.
Target* Agent::AddTarget(const std::string& name, CorrectionMode mode, const IReadableDictionary& parameters,
                         std::shared_ptr<const Filter> filter)
{
    engine::recordCall("AddTarget", name);
    engine::recordParameters(name, parameters);
    if (engine::injectedFailure("AddTarget"))
        return nullptr;
    if (!m_state->source) {
        ORVENGINE_LOG(engine::kLogError, "Cannot add target %s: the image has no pixels", name.c_str());
        return nullptr;
    }
    if (m_targets.count(name)) {
        ORVENGINE_LOG(engine::kLogError, "Cannot add target %s: the name is taken", name.c_str());
        return nullptr;
    }
    auto target = std::unique_ptr<Target>(new Target(m_state, name, mode, parameters, std::move(filter)));
    Target* raw = target.get();
    m_targets.emplace(name, std::move(target));
    return raw;
}

// Destroys the target, so pointers obtained from AddTarget or GetTarget become invalid. An unknown
// name returns false.
bool Agent::RemoveTarget(const std::string& name)
{
    engine::recordCall("RemoveTarget", name);
    return m_targets.erase(name) > 0;
}

Target* Agent::GetTarget(const std::string& name) const
{
    auto it = m_targets.find(name);
    return it == m_targets.end() ? nullptr : it->second.get();
}

const Image& Agent::GetImage() const
{
    return *m_state->image;
}

} // namespace Orv
