/*
 * Turns ICC profile bytes into color spaces, finds out through lcms2 what each profile can be used
 * for, and ties color components to such a space. Every ColorSpace constructor shown ends in
 * Adopt, which takes the answers from CachedAnalysis; only profiles not seen lately go on to
 * Analyse. Bytes that cannot be opened are logged and leave the object without a profile, so
 * callers must check for that rather than expect an exception. The lcms2 context, the built-in
 * sRGB bytes and the list of recent answers are shared by all threads. Colors hold a counted
 * reference to their space.
 */
#include "orv/ColorSpace.h"

#include "FrameworkLog.h"
#include "Lcms.h"
#include "TestControl.h"
#include "orv/Testing.h"

#include <os/Files.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <optional>
#include <mutex>
#include <vector>

namespace Orv {
namespace detail {

namespace {

// lcms2 calls this for errors in the shared context, so they reach the framework's log.
void LcmsError(cmsContext, cmsUInt32Number code, const char* text)
{
    ORV_LOG(kLogWarning, "lcms2 error %u: %s", code, text ? text : "");
}

} // namespace

cmsContext LcmsContext()
{
    // A static local is initialised once even when threads race for it, and the handler is
    // attached before anyone receives the context.
    static const cmsContext context = [] {
        cmsContext created = cmsCreateContext(nullptr, nullptr);
        cmsSetLogErrorHandlerTHR(created, LcmsError);
        return created;
    }();
    return context;
}

ProfileHandle OpenProfile(const void* bytes, std::size_t count)
{
    // lcms2 takes a 32-bit size; without this bound the cast below would cut a larger count short.
    if (!bytes || count == 0 || count > 0xFFFFFFFFu)
        return nullptr;
    return ProfileHandle(cmsOpenProfileFromMemTHR(LcmsContext(), bytes, static_cast<cmsUInt32Number>(count)));
}

} // namespace detail

namespace {

const std::vector<std::uint8_t>& DefaultSRGBBytes()
{
    // Built once, so every default ColorSpace has identical bytes and finds the same remembered
    // analysis. If a step fails the vector stays empty, and Adopt then rejects it like any other
    // unusable profile.
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out;
        cmsHPROFILE profile = cmsCreate_sRGBProfileTHR(detail::LcmsContext());
        cmsUInt32Number size = 0;
        // The first call, without a buffer, only asks for the size; the second one writes the
        // bytes.
        if (profile && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
            out.resize(size);
            if (!cmsSaveProfileToMem(profile, out.data(), &size))
                out.clear();
        }
        if (profile)
            cmsCloseProfile(profile);
        return out;
    }();
    return bytes;
}

ColorSpace::ProfileType TypeOf(cmsColorSpaceSignature signature)
{
    switch (signature) {
    case cmsSigRgbData: return ColorSpace::kProfileTypeRGB;
    case cmsSigGrayData: return ColorSpace::kProfileTypeGray;
    case cmsSigCmykData: return ColorSpace::kProfileTypeCMYK;
    case cmsSigLabData: return ColorSpace::kProfileTypeLab;
    default: return ColorSpace::kProfileTypeOther;
    }
}

// Whether a transform in the given direction can be built between the
// profile and sRGB: the real test that the profile can be used for it.
// Building it unoptimised answers the same (an optimisation that fails
// leaves the plain pipeline) without sampling a lookup table.
bool CanTransform(cmsHPROFILE profile, ColorSpace::ProfileType type, bool asInput)
{
    detail::ProfileHandle srgb(cmsCreate_sRGBProfileTHR(detail::LcmsContext()));
    if (!srgb)
        return false;
    // Analyse asks only about RGB and gray profiles, so whatever is not gray has three channels.
    // The format must match the profile's color space or lcms2 refuses the transform.
    const cmsUInt32Number own = type == ColorSpace::kProfileTypeGray ? TYPE_GRAY_16 : TYPE_RGB_16;
    cmsHTRANSFORM transform =
        asInput ? cmsCreateTransformTHR(detail::LcmsContext(), profile, own, srgb.get(), TYPE_RGB_16,
                                        INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE)
                : cmsCreateTransformTHR(detail::LcmsContext(), srgb.get(), TYPE_RGB_16, profile, own,
                                        INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
    if (!transform)
        return false;
    cmsDeleteTransform(transform);
    return true;
}

} // namespace

ColorSpace::ColorSpace()
{
    const auto& bytes = DefaultSRGBBytes();
    Adopt(bytes.data(), bytes.size(), "the built-in sRGB profile");
}

ColorSpace::ColorSpace(const std::string& iccPath)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    // On failure nothing is adopted, and the error text goes to the log only.
    if (!os::files::readRegularFile(iccPath, kMaxICCProfileFileBytes, bytes, error)) {
        ORV_LOG(detail::kLogError, "Cannot read ICC profile %s: %s", iccPath.c_str(), error.c_str());
        return;
    }
    Adopt(bytes.data(), bytes.size(), iccPath);
}

ColorSpace::ColorSpace(const void* bytes, std::size_t count)
{
    Adopt(bytes, count, "profile bytes");
}

ColorSpace::ColorSpace(const ByteArray& bytes) : ColorSpace(bytes.Bytes(), bytes.Count()) {}

namespace {

// What a profile is good for. Finding out builds two transforms, which costs
// milliseconds; images of one camera or one document share their profile,
// so the answers are kept for the profiles seen last.
struct ProfileFacts {
    ColorSpace::ProfileType type = ColorSpace::kProfileTypeNone;
    // The profile can be the source of a transform to sRGB.
    bool readable = false;
    // The profile can be the target of a transform from sRGB.
    bool exportable = false;
    std::string description;
};

// No result means only that the bytes could not be opened. A profile that opens but is of no use
// here, such as a CMYK one, still gives facts, with both flags false.
std::optional<ProfileFacts> Analyse(const void* bytes, std::size_t count)
{
    detail::ProfileHandle profile = detail::OpenProfile(bytes, count);
    if (!profile)
        return std::nullopt;
    ProfileFacts facts;
    facts.type = TypeOf(cmsGetColorSpace(profile.get()));
    const cmsProfileClassSignature deviceClass = cmsGetDeviceClass(profile.get());
    const bool rgbOrGray = facts.type == ColorSpace::kProfileTypeRGB || facts.type == ColorSpace::kProfileTypeGray;
    const bool inputClass = deviceClass == cmsSigInputClass || deviceClass == cmsSigDisplayClass ||
                            deviceClass == cmsSigOutputClass || deviceClass == cmsSigColorSpaceClass;
    // The input class is left out here, so a profile of that class can be readable but is not
    // exportable.
    const bool outputClass = deviceClass == cmsSigDisplayClass || deviceClass == cmsSigOutputClass ||
                             deviceClass == cmsSigColorSpaceClass;
    // The cheap tests come first: they spare the transform for profiles that are ruled out anyway
    // and keep other channel counts away from CanTransform.
    facts.readable = rgbOrGray && inputClass && CanTransform(profile.get(), facts.type, true);
    facts.exportable =
        facts.type == ColorSpace::kProfileTypeRGB && outputClass && CanTransform(profile.get(), facts.type, false);
    // Zero-filled, so the description is empty when lcms2 supplies none.
    char description[256] = {};
    cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", description, sizeof description);
    facts.description = description;
    return facts;
}

// Looks profiles up by their complete bytes, most recently used first. Failures are remembered
// too, so a broken profile met again is not parsed again.
std::optional<ProfileFacts> CachedAnalysis(const void* bytes, std::size_t count)
{
    constexpr std::size_t kRemembered = 16;
    static std::mutex mutex;
    static std::list<std::pair<std::vector<std::uint8_t>, std::optional<ProfileFacts>>> recent;
    if (!bytes || count == 0)
        return std::nullopt;
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    {
        std::lock_guard lock(mutex);
        for (auto it = recent.begin(); it != recent.end(); ++it) {
            // The sizes are compared first because std::equal reads count bytes from the
            // remembered entry.
            if (it->first.size() == count && std::equal(begin, begin + count, it->first.begin())) {
                // Splicing moves the entry to the front without copying it or invalidating the
                // iterator, so the next line may still use it.
                recent.splice(recent.begin(), recent, it);
                return it->second;
            }
        }
    }
    // Runs without the lock, so a slow analysis does not hold up lookups by other threads. Two
    // threads may then analyse the same new profile and both insert it; a lookup stops at the
    // first match, and the answers agree.
    std::optional<ProfileFacts> facts = Analyse(bytes, count);
    std::lock_guard lock(mutex);
    recent.emplace_front(std::vector<std::uint8_t>(begin, begin + count), facts);
    // Each call adds at most one entry, so dropping one is enough: the 17th pushes out the one
    // unused for longest.
    if (recent.size() > kRemembered)
        recent.pop_back();
    return facts;
}

} // namespace

void ColorSpace::Adopt(const void* bytes, std::size_t count, const std::string& origin)
{
    const std::optional<ProfileFacts> facts = CachedAnalysis(bytes, count);
    if (!facts) {
        ORV_LOG(detail::kLogError, "Unusable ICC profile (%s, %zu bytes)", origin.c_str(), count);
        return;
    }
    // Members are set only after the analysis succeeded, so bytes and facts belong together. The
    // bytes are copied; the caller may free its buffer.
    m_bytes = ByteArray(bytes, count);
    m_type = facts->type;
    m_readable = facts->readable;
    m_exportable = facts->exportable;
    m_description = facts->description;
}

ColorSpace* ColorSpace::sRGBColorSpace()
{
    // Never released: colors and images built during static initialisation
    // and destruction may still refer to it.
    static ColorSpace* const shared = new ColorSpace();
    return shared;
}

bool ColorSpace::Dump(const std::string& utf8Path) const
{
    // Recorded before the check, so a refused dump is listed as well.
    testing::RecordCall("ColorSpace::Dump", utf8Path);
    if (!IsProfileCreated()) {
        ORV_LOG(detail::kLogError, "Cannot write %s: no profile was created", utf8Path.c_str());
        return false;
    }
    std::string error;
    if (!os::files::writeNewFile(utf8Path, m_bytes.Bytes(), m_bytes.Count(), error)) {
        ORV_LOG(detail::kLogError, "Cannot write ICC profile %s: %s", utf8Path.c_str(), error.c_str());
        return false;
    }
    return true;
}

Color::Color() : Color(nullptr, 0.0f, 0.0f, 0.0f) {}

// A null space stands for the shared sRGB one, so m_space is never null and the other members use
// it unchecked. The cast drops const because the color keeps a counted reference.
Color::Color(const ColorSpace* space, float c0, float c1, float c2)
    : m_space(const_cast<ColorSpace*>(space ? space : ColorSpace::sRGBColorSpace())), m_components{c0, c1, c2}
{
    m_space->Retain();
}

Color::Color(const Color& other) : m_space(other.m_space), m_components(other.m_components)
{
    m_space->Retain();
}

Color& Color::operator=(const Color& other)
{
    if (this != &other) {
        // Retaining before releasing keeps the count from dipping when both colors share one
        // space.
        other.m_space->Retain();
        m_space->Release();
        m_space = other.m_space;
        m_components = other.m_components;
    }
    return *this;
}

Color::~Color()
{
    m_space->Release();
}

// Expects components from 0 to 1 and returns hue as a fraction of a full turn. For (1, 0.5, 0)
// lightness is 0.5, saturation 1 and hue 0.5 / 6, about 0.083 or 30 degrees.
std::array<float, 3> Color::RGBToHSL(float red, float green, float blue)
{
    const float maximum = std::max({red, green, blue});
    const float minimum = std::min({red, green, blue});
    const float lightness = (maximum + minimum) / 2.0f;
    const float delta = maximum - minimum;
    // Grays have no hue. Leaving here also avoids dividing by zero, both by delta and, for black
    // or white, in the saturation.
    if (delta <= 0.0f)
        return {0.0f, 0.0f, lightness};
    const float saturation = lightness > 0.5f ? delta / (2.0f - maximum - minimum) : delta / (maximum + minimum);
    float hue;
    // The maximum is a copy of one component, so exact comparison works. In the red sector the
    // added 6 keeps hue from going negative: (1, 0, 0.5) gives -0.5 + 6 = 5.5, or 330 degrees.
    if (maximum == red)
        hue = (green - blue) / delta + (green < blue ? 6.0f : 0.0f);
    else if (maximum == green)
        hue = (blue - red) / delta + 2.0f;
    else
        hue = (red - green) / delta + 4.0f;
    // A red just short of a full turn rounds up to 6: that is hue 0 again.
    return {hue < 6.0f ? hue / 6.0f : 0.0f, saturation, lightness};
}

} // namespace Orv
