// The ".quell" file: a tag, a version, the records of the profile and a
// checksum over everything before it (layout in the folder's docs/noise-profiles.md).
#include <orvengine/QuellProfile.h>

#include "engine/EngineLog.h"
#include "quell/NoiseData.h"

#include <os/Files.h>

#include <zlib.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace Orv {

namespace {

constexpr char kTag[8] = {'O', 'R', 'V', 'Q', 'U', 'E', 'L', 'L'};
constexpr std::uint16_t kVersion = 1;
// Tag 8, version 2, record count 2, payload length 4; the records start right behind, at offset
// 16.
constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kChecksumBytes = 4;
// Far above what a profile holds; larger files are not read.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxCameraBytes = 255;
constexpr std::size_t kMaxIsoDigits = 9;

// The values are stored in the file as record tags and also index the reader's table of seen
// records, which has to grow with them.
enum Record : std::uint8_t { kRecordNoiseData = 1, kRecordCamera = 2, kRecordIso = 3 };

// Reads a little-endian number of up to four bytes, from the highest byte down: the bytes 34 12
// give 0x12, then 0x1234.
std::uint32_t get(const std::uint8_t* p, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// Counterpart of get: lowest byte first. Bits above the given width are dropped, so callers must
// keep values in range.
void put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// zlib's CRC-32, started from the value its null-buffer call returns. The count fits uInt: the
// reader caps files at 64 KiB, and the writer's checked fields add up to a few hundred bytes.
std::uint32_t checksum(const std::uint8_t* bytes, std::size_t count)
{
    return std::uint32_t(crc32(crc32(0L, Z_NULL, 0), bytes, uInt(count)));
}

// The camera model as EXIF gives it: bytes kept as they are, but no
// control characters.
bool isCameraText(std::string_view text)
{
    // Empty text is refused; a missing camera is expressed by leaving its record out.
    if (text.empty() || text.size() > kMaxCameraBytes)
        return false;
    // Compared as unsigned: where char is signed, bytes from 0x80 up, as in UTF-8, would otherwise
    // be negative and taken for control characters.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

// A positive decimal number without leading zeros.
bool isIsoText(std::string_view text)
{
    if (text.empty() || text.size() > kMaxIsoDigits || text[0] == '0')
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Common exit for failures: returns the status it was given so that callers can log, explain and
// return in one statement. Logging comes first because the text is moved into the reason
// afterwards.
QuellProfileStatus refuse(QuellProfileStatus status, std::string text, std::string* reason, const std::string& path)
{
    ORVENGINE_LOG(engine::kLogWarning, "Noise profile %s refused: %s", path.c_str(), text.c_str());
    if (reason)
        *reason = std::move(text);
    return status;
}

// Walks the records, each a tag byte, a two-byte length and the value. They may come in any order,
// but a tag at most once, and noise data must be among them. On failure out may be partly filled,
// so the caller passes a scratch profile.
QuellProfileStatus readRecords(const std::uint8_t* p, std::size_t count, std::size_t records, QuellProfile& out,
                               std::string& problem)
{
    bool seen[4] = {};
    std::size_t i = 0;
    for (std::size_t n = 0; n < records; ++n) {
        // i never passes count, so the unsigned difference cannot wrap.
        if (count - i < 3) {
            problem = "a record runs past the records";
            return kQuellProfileInvalid;
        }
        const std::uint8_t tag = p[i];
        const std::size_t length = get(p + i + 1, 2);
        i += 3;
        if (length > count - i) {
            problem = "a record runs past the records";
            return kQuellProfileInvalid;
        }
        // The range test must precede seen[tag], which has no slot beyond 3.
        if (tag < kRecordNoiseData || tag > kRecordIso || seen[tag]) {
            problem = "an unknown or repeated record";
            return kQuellProfileInvalid;
        }
        seen[tag] = true;
        const std::string_view value(reinterpret_cast<const char*>(p + i), length);
        if (tag == kRecordNoiseData) {
            out.noiseData = ByteArray(p + i, length);
            if (!quell::decodeNoiseData(out.noiseData)) {
                problem = "its noise data are not usable";
                return kQuellProfileInvalid;
            }
        } else if (tag == kRecordCamera) {
            if (!isCameraText(value)) {
                problem = "its camera model is no text";
                return kQuellProfileInvalid;
            }
            out.camera = std::string(value);
        } else {
            if (!isIsoText(value)) {
                problem = "its ISO speed is no number";
                return kQuellProfileInvalid;
            }
            out.iso = std::string(value);
        }
        i += length;
    }
    if (i != count) {
        problem = "bytes after the last record";
        return kQuellProfileInvalid;
    }
    if (!seen[kRecordNoiseData]) {
        problem = "it holds no noise data";
        return kQuellProfileInvalid;
    }
    return kQuellProfileOk;
}

} // namespace

QuellProfileStatus ReadQuellProfile(const std::string& path, QuellProfile& profile, std::string* reason)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!os::files::readRegularFile(path, kMaxFileBytes, bytes, error))
        return refuse(kQuellProfileUnreadable, error, reason, path);
    const std::size_t size = bytes.size();
    // Compares just the bytes present: a file cut after "ORVQ" counts as a damaged profile, not a
    // foreign one.
    if (size == 0 || std::memcmp(bytes.data(), kTag, std::min(size, sizeof kTag)) != 0)
        return refuse(kQuellProfileForeign, "not a noise profile", reason, path);
    // Keeps the header reads in bounds and the size subtraction below from wrapping.
    if (size < kHeaderBytes + kChecksumBytes)
        return refuse(kQuellProfileDamaged, "cut short", reason, path);
    const std::size_t payload = get(bytes.data() + 12, 4);
    if (payload != size - kHeaderBytes - kChecksumBytes)
        return refuse(kQuellProfileDamaged, payload > size ? "cut short" : "its length does not match", reason, path);
    if (checksum(bytes.data(), size - kChecksumBytes) != get(bytes.data() + size - kChecksumBytes, 4))
        return refuse(kQuellProfileDamaged, "changed since it was written", reason, path);
    // Looked at after the checksum, so a corrupted version field is reported as damage and not as
    // an unsupported version.
    if (get(bytes.data() + 8, 2) != kVersion)
        return refuse(kQuellProfileUnsupportedVersion, "format version " + std::to_string(get(bytes.data() + 8, 2)),
                      reason, path);
    // Filled locally first, so a refused file leaves the caller's profile as it was.
    QuellProfile read;
    std::string problem;
    const QuellProfileStatus status =
        readRecords(bytes.data() + kHeaderBytes, payload, get(bytes.data() + 10, 2), read, problem);
    if (status != kQuellProfileOk)
        return refuse(status, problem, reason, path);
    profile = std::move(read);
    return kQuellProfileOk;
}

QuellProfileStatus WriteQuellProfile(const std::string& path, const QuellProfile& profile, std::string* reason)
{
    // The same checks as on reading, so that no record is written which the reader would refuse.
    // They also bound the lengths that add stores in two bytes: 104 for the noise data, at most
    // 255 and at most 9 for the texts.
    if (!quell::decodeNoiseData(profile.noiseData))
        return refuse(kQuellProfileInvalid, "the noise data are not usable", reason, path);
    if (!profile.camera.empty() && !isCameraText(profile.camera))
        return refuse(kQuellProfileInvalid, "the camera model is no text", reason, path);
    if (!profile.iso.empty() && !isIsoText(profile.iso))
        return refuse(kQuellProfileInvalid, "the ISO speed is no number", reason, path);
    std::vector<std::uint8_t> records;
    std::uint32_t count = 0;
    auto add = [&](Record tag, const std::uint8_t* value, std::size_t length) {
        records.push_back(tag);
        put(records, std::uint32_t(length), 2);
        records.insert(records.end(), value, value + length);
        ++count;
    };
    add(kRecordNoiseData, profile.noiseData.Bytes(), profile.noiseData.Count());
    if (!profile.camera.empty())
        add(kRecordCamera, reinterpret_cast<const std::uint8_t*>(profile.camera.data()), profile.camera.size());
    if (!profile.iso.empty())
        add(kRecordIso, reinterpret_cast<const std::uint8_t*>(profile.iso.data()), profile.iso.size());
    std::vector<std::uint8_t> file(kTag, kTag + sizeof kTag);
    put(file, kVersion, 2);
    put(file, count, 2);
    put(file, std::uint32_t(records.size()), 4);
    file.insert(file.end(), records.begin(), records.end());
    // The checksum is computed before put appends it, so it covers exactly the bytes in front of
    // it, the range the reader checks.
    put(file, checksum(file.data(), file.size()), 4);
    std::string error;
    if (!os::files::replaceFile(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), error))
        return refuse(kQuellProfileWriteFailed, error, reason, path);
    return kQuellProfileOk;
}

} // namespace Orv
