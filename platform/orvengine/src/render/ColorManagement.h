#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Orv::render {

// The renderer works in linear light with the sRGB (Rec. 709) primaries and
// D65 white, in single precision and without clipping, so wide-gamut inputs
// keep their colors as components outside 0..1. Corrections work on the
// "p-domain": the signed square root of the linear value (a gamma of 2 that
// keeps negative values), which is close to perceptual spacing and turns an
// exposure change into a plain factor.
using Matrix3 = std::array<float, 9>; // row-major

// Rec. 709 luminance weights in linear light.
inline constexpr float kLumaR = 0.2126f;
inline constexpr float kLumaG = 0.7152f;
inline constexpr float kLumaB = 0.0722f;

// An ICC profile opened with lcms2. Matrix-shaper profiles (most RGB and
// every gray profile) are converted with our own tables; any other profile
// goes through lcms2 transforms.
class Profile {
public:
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Null when the bytes are no usable RGB or gray profile.
    static std::shared_ptr<const Profile> fromBytes(const void* bytes, std::size_t count);
    static std::shared_ptr<const Profile> sRGB();
    // Linear light with the ProPhoto (ROMM) primaries: the space of 32-bit
    // float results.
    static std::shared_ptr<const Profile> linearProPhoto();
    // The working space itself (linear sRGB primaries).
    static std::shared_ptr<const Profile> linearWorking();

    bool isGray() const { return m_gray; }
    bool isMatrixShaper() const { return m_matrixShaper; }
    const std::vector<std::uint8_t>& iccBytes() const { return m_bytes; }
    void* handle() const { return m_handle; }

    // Matrix-shaper profiles only: device linear RGB -> working linear RGB.
    const Matrix3& toWorking() const { return m_toWorking; }
    const Matrix3& fromWorking() const { return m_fromWorking; }
    // Device value (0..1) -> linear, per channel (gray uses channel 0).
    float decode(int channel, float v) const;
    // Linear -> device value, per channel; values beyond 0..1 are extended
    // along the curve's end slopes.
    float encode(int channel, float linear) const;
    // True when the curves are the identity (a linear profile).
    bool linearCurves() const { return m_linearCurves; }

private:
    Profile() = default;
    static std::shared_ptr<const Profile> adopt(void* handle, std::vector<std::uint8_t> bytes);

    void* m_handle = nullptr;
    std::vector<std::uint8_t> m_bytes;
    bool m_gray = false;
    bool m_matrixShaper = false;
    bool m_linearCurves = false;
    Matrix3 m_toWorking{};
    Matrix3 m_fromWorking{};
    std::array<void*, 3> m_curves{};    // cmsToneCurve*, owned by the profile
    std::array<void*, 3> m_reversed{};  // cmsToneCurve*, ours
};

enum class SampleKind { UInt8, UInt16, Float32 };

// Converts rows of stored samples (interleaved, 1 or 3 channels) into
// linear working RGB planes.
class InputDecoder {
public:
    InputDecoder(std::shared_ptr<const Profile> profile, SampleKind kind, int channels);
    ~InputDecoder();
    InputDecoder(const InputDecoder&) = delete;
    InputDecoder& operator=(const InputDecoder&) = delete;

    // count pixels from src to r, g, b (linear).
    void decodeLinear(const void* src, int count, float* r, float* g, float* b) const;

    // Whether each linear channel is a table lookup of its own 8-bit sample
    // (8-bit RGB, a profile of curves and no matrix), and that table: then
    // any function of the linear value of one channel can be one table too.
    bool decodesChannelsByTable8() const;
    const std::vector<float>& table(int channel) const { return m_table[channel]; }

private:
    std::shared_ptr<const Profile> m_profile;
    SampleKind m_kind;
    int m_channels;
    bool m_identity = false;
    Matrix3 m_matrix{};
    std::vector<float> m_table[3]; // per channel, indexed by the stored value (8/16 bit)
    void* m_fallback = nullptr;     // cmsHTRANSFORM for profiles without matrix and curves
};

// Converts p-domain working planes into stored samples of an output space.
class OutputEncoder {
public:
    OutputEncoder(std::shared_ptr<const Profile> profile, SampleKind kind, int channels);
    ~OutputEncoder();
    OutputEncoder(const OutputEncoder&) = delete;
    OutputEncoder& operator=(const OutputEncoder&) = delete;

    // An encoder of the profile's bytes, kind and channels, made once and
    // kept among the few used last: its tables take longer to fill than a
    // small preview takes to encode, and every render needs one.
    static std::shared_ptr<const OutputEncoder> shared(const std::shared_ptr<const Profile>& profile, SampleKind kind,
                                                       int channels);

    // count pixels; dst receives interleaved samples. scratch must hold
    // 3 * count floats.
    void encode(const float* pr, const float* pg, const float* pb, int count, void* dst, float* scratch) const;

    int channels() const { return m_channels; }

private:
    std::shared_ptr<const Profile> m_profile;
    SampleKind m_kind;
    int m_channels;
    bool m_identity = false;
    Matrix3 m_matrix{};
    // Encoded value as a function of the p-domain value in [0, 1]: 8-bit
    // codes directly, or floats interpolated for 16-bit and float output.
    static constexpr int kTableSize = 4096;
    std::vector<std::uint8_t> m_table8[3];
    std::vector<std::int32_t> m_codes8[3]; // m_table8 widened, for the vector kernels' gathers
    std::vector<float> m_tableF[3];
    void* m_fallback = nullptr; // cmsHTRANSFORM from linear working float
};

// Interleaved 8-bit RGB through one table per channel into three planes:
// the vector part; returns how many pixels it did.
int lookUpVector(const std::uint8_t* s, int count, const float* t0, const float* t1, const float* t2, float* r,
                 float* g, float* b);

// Signed square root and its inverse: the p-domain mapping.
inline float toP(float linear)
{
    const float a = linear < 0.0f ? -linear : linear;
    const float s = __builtin_sqrtf(a);
    return linear < 0.0f ? -s : s;
}
inline float fromP(float p) { return p * (p < 0.0f ? -p : p); }

class FloatImage;
// The three channels of an image from linear light to the p-domain, in place.
void toPDomain(FloatImage& image);

// v limited to [lo, hi], NaN giving lo. Every table position is computed
// through it: samples may hold any float, and int() of NaN or of a value
// beyond the int range would index far outside a table.
inline float clampIndex(float v, float lo, float hi) { return v >= lo ? (v <= hi ? v : hi) : lo; }

// A stored float sample as the renderer reads it: NaN as 0, infinities as
// the largest finite values of their sign.
float finiteSample(float v);

void multiply(const Matrix3& m, const float* r, const float* g, const float* b, float* outR, float* outG,
              float* outB, int count);
bool isIdentity(const Matrix3& m, float tolerance = 1e-4f);

} // namespace Orv::render
