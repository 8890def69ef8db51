// Loading, saving and scoring noise profiles.
#include <orvengine/QuellProfile.h>

#include "engine/EngineLog.h"
#include "quell/NoiseData.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace Orv {

namespace {

// The score of a profile: its camera first, then how close its ISO speed is.
constexpr double kSameCamera = 1000.0;
// This falls to nothing at four stops apart, since 4 x 25 = 100, and stays well below kSameCamera,
// so a near ISO speed cannot outweigh a camera match.
constexpr double kSameIso = 100.0;
constexpr double kPerIsoStop = 25.0; // lost per doubling or halving of the ISO speed

std::string trimmed(const std::string& text)
{
    // Text of nothing but spaces and tabs has no first character to keep and comes back empty.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<double> isoValue(const std::string& text)
{
    const std::string t = trimmed(text);
    // Plain digits alone pass, without sign, point or exponent, so strtod reads the whole text.
    // Zero is refused below because the score divides by this value.
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const double v = std::strtod(t.c_str(), nullptr);
    return v > 0 ? std::optional<double>(v) : std::nullopt;
}

// Bytes of a byte array, or of an array of integers 0..255.
std::optional<ByteArray> noiseBytes(const Value& value)
{
    bool ok = false;
    if (value.GetType() == Value::kByteArray)
        return value.AsByteArray();
    const ValueArray array = value.AsValueArray(&ok);
    if (!ok)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (const Value& v : array) {
        // One element that is no integer, or lies outside 0..255, rejects the whole array rather
        // than being cut to a byte.
        const std::int32_t b = v.AsInt(&ok);
        if (!ok || b < 0 || b > 255)
            return std::nullopt;
        bytes.push_back(std::uint8_t(b));
    }
    return ByteArray(std::move(bytes));
}

// A string entry, or empty; false when the entry is there but no string.
bool optionalText(const IReadableDictionary& d, const char* key, std::string& text)
{
    // A missing key leaves the text as the caller set it, which is empty for a new profile.
    const Value v = d.GetValueForKey(key);
    if (!v.IsValid())
        return true;
    bool ok = false;
    text = v.AsString(&ok);
    return ok && v.GetType() == Value::kString;
}

} // namespace

bool IsQuellNoiseData(const ByteArray& bytes)
{
    return quell::decodeNoiseData(bytes).has_value();
}

std::optional<ByteArray> LoadQuellProfile(const std::string& utf8Path)
{
    QuellProfile profile;
    if (ReadQuellProfile(utf8Path, profile) != kQuellProfileOk)
        return std::nullopt;
    return profile.noiseData;
}

bool SaveQuellProfile(const IReadableDictionary& values, const std::string& utf8Path)
{
    QuellProfile profile;
    const std::optional<ByteArray> bytes = noiseBytes(values.GetValueForKey("QuellEstimationProfile"));
    // Camera and ISO speed may be missing, but an entry of the wrong type stops the save before
    // anything is written.
    if (!bytes || !optionalText(values, "QuellEstimationCamera", profile.camera) ||
        !optionalText(values, "QuellEstimationISO", profile.iso)) {
        ORVENGINE_LOG(engine::kLogWarning, "No noise profile to save to %s", utf8Path.c_str());
        return false;
    }
    profile.noiseData = *bytes;
    profile.camera = trimmed(profile.camera);
    profile.iso = trimmed(profile.iso);
    return WriteQuellProfile(utf8Path, profile) == kQuellProfileOk;
}

std::optional<double> EvaluateQuellProfile(const std::string& utf8Path, const std::string& cameraModel,
                                           const std::string& isoSpeed)
{
    QuellProfile profile;
    if (ReadQuellProfile(utf8Path, profile) != kQuellProfileOk)
        return std::nullopt;
    double score = 0.0;
    if (!profile.camera.empty()) {
        // A profile of another camera is ruled out, not merely scored lower. The names must match
        // exactly, capitals included, apart from blanks around the wanted one.
        if (profile.camera != trimmed(cameraModel))
            return std::nullopt;
        score += kSameCamera;
    }
    const std::optional<double> measured = isoValue(profile.iso), wanted = isoValue(isoSpeed);
    // Measured at 400 and wanted at 1600, the speeds are two stops apart and add 100 - 2 x 25 =
    // 50, or 1050 in all with the camera. An unreadable speed on either side adds nothing.
    if (measured && wanted)
        score += std::max(0.0, kSameIso - kPerIsoStop * std::abs(std::log2(*wanted / *measured)));
    return score;
}

} // namespace Orv
