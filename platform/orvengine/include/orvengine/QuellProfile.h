#pragma once

#include <orv/Value.h>

#include <cstdint>
#include <optional>
#include <string>

// Noise profiles: the noise data of a measurement (how strong the noise of
// an image is at each brightness), kept in a ".quell" file with the camera
// and ISO speed it was measured at. The file format and the noise data are
// the engine's own and described in the folder's docs/noise-profiles.md. Files come from
// outside: anything but a whole, unchanged profile is refused with a status.
// Every call is thread-safe; paths are UTF-8.
namespace Orv {

enum QuellProfileStatus : std::int32_t {
    kQuellProfileOk = 0,
    kQuellProfileUnreadable = 1,         // missing, not a regular file, unreadable or larger than a profile can be
    kQuellProfileForeign = 2,            // not a noise profile
    kQuellProfileUnsupportedVersion = 3, // a profile of a later format
    kQuellProfileDamaged = 4,            // cut short, too long or changed since it was written
    kQuellProfileInvalid = 5,            // whole, but its content is not usable (or, saving, not the noise data)
    kQuellProfileWriteFailed = 6,
};

struct QuellProfile {
    ByteArray noiseData;
    std::string camera; // the camera model, empty when unknown
    std::string iso;    // the ISO speed as a decimal number, empty when unknown
};

// Reads a profile file; the profile is set only when the status is ok, and
// reason (when given) tells what was wrong otherwise.
QuellProfileStatus ReadQuellProfile(const std::string& path, QuellProfile& profile, std::string* reason = nullptr);
// Writes a profile file, replacing the file at the path only once the new
// one is complete.
QuellProfileStatus WriteQuellProfile(const std::string& path, const QuellProfile& profile,
                                     std::string* reason = nullptr);

// Whether the bytes are noise data the engine measured (the layout of a
// profile's noise data, with finite sigmas within 0..1).
bool IsQuellNoiseData(const ByteArray& bytes);

// The noise data of a profile file; none when the file cannot be used.
std::optional<ByteArray> LoadQuellProfile(const std::string& utf8Path);
// Writes "QuellEstimationProfile" (the noise data, a byte array) with the
// optional "QuellEstimationCamera" and "QuellEstimationISO" (strings) as a
// profile file; false when the values are not usable or the file cannot be
// written.
bool SaveQuellProfile(const IReadableDictionary& profile, const std::string& utf8Path);
// How well a profile file suits a camera model and ISO speed (a decimal
// number; empty when unknown): higher is better; none when the profile does
// not apply (another camera, or the file cannot be used).
std::optional<double> EvaluateQuellProfile(const std::string& utf8Path, const std::string& cameraModel,
                                           const std::string& isoSpeed);

} // namespace Orv
