/*
 * Converts pixels between ICC profiles and a linear working space with sRGB primaries. Profile
 * derives matrices and curves from an lcms2 handle once, when it is adopted. InputDecoder and
 * OutputEncoder turn these into tables when constructed, and use an lcms2 transform for profiles
 * that are not made of a matrix and curves. Decoding yields linear planes; encoding expects planes
 * in the P domain, the signed square root of linear light, so toPDomain or an equal step must come
 * between.
 */
#include "render/ColorManagement.h"

#include "render/FloatImage.h"
#include "render/Kernels.h"
#include "render/PastWhite.h"
#include "render/VectorKernels.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

namespace Orv::render {

namespace {

// Row-major with one colorant per column, so that the matrix times a linear RGB column gives XYZ.
Matrix3 colorantMatrix(cmsHPROFILE h)
{
    const auto* r = static_cast<const cmsCIEXYZ*>(cmsReadTag(h, cmsSigRedColorantTag));
    const auto* g = static_cast<const cmsCIEXYZ*>(cmsReadTag(h, cmsSigGreenColorantTag));
    const auto* b = static_cast<const cmsCIEXYZ*>(cmsReadTag(h, cmsSigBlueColorantTag));
    if (!r || !g || !b)
        return {};
    return {float(r->X), float(g->X), float(b->X), float(r->Y), float(g->Y), float(b->Y),
            float(r->Z), float(g->Z), float(b->Z)};
}

// The product a b applies b first and then a. Sums run in double, so that rounding to float
// happens once per element.
Matrix3 mul(const Matrix3& a, const Matrix3& b)
{
    Matrix3 m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k)
                s += double(a[i * 3 + k]) * b[k * 3 + j];
            m[i * 3 + j] = float(s);
        }
    return m;
}

// The adjugate divided by the determinant. A matrix that is singular, or nearly so, answers the
// identity instead of dividing by almost zero.
Matrix3 inverse(const Matrix3& m)
{
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (std::abs(det) < 1e-12)
        return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double k = 1.0 / det;
    return {float((e * i - f * h) * k), float((c * h - b * i) * k), float((b * f - c * e) * k),
            float((f * g - d * i) * k), float((a * i - c * g) * k), float((c * d - a * f) * k),
            float((d * h - e * g) * k), float((b * g - a * h) * k), float((a * e - b * d) * k)};
}

std::vector<std::uint8_t> saveToMemory(cmsHPROFILE h)
{
    cmsUInt32Number size = 0;
    // With no buffer the call just reports the size needed; the second call writes the bytes.
    // Either failure answers an empty vector.
    if (!cmsSaveProfileToMem(h, nullptr, &size) || size == 0)
        return {};
    std::vector<std::uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(h, bytes.data(), &size))
        return {};
    return bytes;
}

cmsHPROFILE createLinear(const cmsCIExyY& white, const cmsCIExyYTRIPLE& primaries)
{
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    // The three slots share one curve, so it is freed once. The profile keeps its own copy, which
    // allows freeing it before the profile is used.
    cmsToneCurve* curves[3] = {linear, linear, linear};
    cmsHPROFILE h = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(linear);
    return h;
}

const Matrix3& workingColorants()
{
    // ICC colorants are stored adapted to D50, so taking these from an sRGB profile instead of the
    // D65 primaries makes them directly comparable with those of any other profile.
    static const Matrix3 m = [] {
        cmsHPROFILE h = cmsCreate_sRGBProfile();
        Matrix3 r = colorantMatrix(h);
        cmsCloseProfile(h);
        return r;
    }();
    return m;
}

cmsUInt32Number lcmsFormat(SampleKind kind, int channels)
{
    // One channel means gray; any other number is described to lcms2 as interleaved RGB.
    if (channels == 1) {
        switch (kind) {
        case SampleKind::UInt8: return TYPE_GRAY_8;
        case SampleKind::UInt16: return TYPE_GRAY_16;
        case SampleKind::Float32: return TYPE_GRAY_FLT;
        }
    }
    switch (kind) {
    case SampleKind::UInt8: return TYPE_RGB_8;
    case SampleKind::UInt16: return TYPE_RGB_16;
    case SampleKind::Float32: return TYPE_RGB_FLT;
    }
    return TYPE_RGB_8;
}

const std::shared_ptr<const Profile>& workingProfile()
{
    static const std::shared_ptr<const Profile> p = Profile::linearWorking();
    return p;
}

} // namespace

float finiteSample(float v)
{
    // NaN becomes black and infinities the largest finite float. Table lookups turn samples into
    // an index, and a NaN has no valid integer to become.
    if (std::isnan(v))
        return 0.0f;
    constexpr float kMax = std::numeric_limits<float>::max();
    return v > kMax ? kMax : v < -kMax ? -kMax : v;
}

void multiply(const Matrix3& m, const float* r, const float* g, const float* b, float* outR, float* outG,
              float* outB, int count)
{
    const float m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], m4 = m[4], m5 = m[5], m6 = m[6], m7 = m[7],
                m8 = m[8];
    // The vector kernel answers how many pixels it has done, and the plain loop goes on from
    // there; without vector kernels it starts at 0.
    for (int i = vectorKernels() ? simd::multiply3(m.data(), r, g, b, outR, outG, outB, count) : 0; i < count; ++i) {
        // All three inputs are read before an output is written, because callers pass the same
        // planes for both.
        const float x = r[i], y = g[i], z = b[i];
        outR[i] = m0 * x + m1 * y + m2 * z;
        outG[i] = m3 * x + m4 * y + m5 * z;
        outB[i] = m6 * x + m7 * y + m8 * z;
    }
}

bool isIdentity(const Matrix3& m, float tolerance)
{
    static const Matrix3 id{1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        if (std::abs(m[i] - id[i]) > tolerance)
            return false;
    return true;
}

Profile::~Profile()
{
    // The reversed curves were made for this object and must be freed here. Those in m_curves
    // belong to the profile handle and go when it is closed.
    for (void* c : m_reversed)
        if (c)
            cmsFreeToneCurve(static_cast<cmsToneCurve*>(c));
    if (m_handle)
        cmsCloseProfile(m_handle);
}

std::shared_ptr<const Profile> Profile::adopt(void* handle, std::vector<std::uint8_t> bytes)
{
    if (!handle)
        return nullptr;
    auto h = static_cast<cmsHPROFILE>(handle);
    std::shared_ptr<Profile> p(new Profile);
    // From here on the object owns the handle, so the early return for an unsupported color space
    // closes it as well. Callers must not close a handle they have passed in.
    p->m_handle = handle;
    p->m_bytes = bytes.empty() ? saveToMemory(h) : std::move(bytes);
    const cmsColorSpaceSignature space = cmsGetColorSpace(h);
    if (space != cmsSigRgbData && space != cmsSigGrayData)
        return nullptr;
    p->m_gray = space == cmsSigGrayData;
    p->m_matrixShaper = cmsIsMatrixShaper(h);
    if (p->m_matrixShaper) {
        if (p->m_gray) {
            p->m_curves = {cmsReadTag(h, cmsSigGrayTRCTag), nullptr, nullptr};
            // Gray uses its one curve for all three channels. The loop below still reverses it
            // three times, so each entry of m_reversed can be freed on its own.
            p->m_curves[1] = p->m_curves[2] = p->m_curves[0];
            p->m_toWorking = p->m_fromWorking = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        } else {
            p->m_curves = {cmsReadTag(h, cmsSigRedTRCTag), cmsReadTag(h, cmsSigGreenTRCTag),
                           cmsReadTag(h, cmsSigBlueTRCTag)};
            const Matrix3 colorants = colorantMatrix(h);
            // Read from right to left: linear device RGB to XYZ by the profile's colorants, then
            // XYZ to the working space.
            p->m_toWorking = mul(inverse(workingColorants()), colorants);
            // Profiles with sRGB primaries differ from the working space by rounding alone.
            // Snapping these to the exact identity lets decoder and encoder skip the matrix.
            if (isIdentity(p->m_toWorking, 2e-3f))
                p->m_toWorking = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            p->m_fromWorking = inverse(p->m_toWorking);
        }
        bool linear = true;
        for (int c = 0; c < 3; ++c) {
            auto* curve = static_cast<cmsToneCurve*>(p->m_curves[c]);
            // A profile lacking a curve is no longer treated as matrix and curves, which sends
            // decoder and encoder to the lcms2 transform. Curves reversed before the break are
            // still freed by the destructor.
            if (!curve) {
                p->m_matrixShaper = false;
                break;
            }
            linear = linear && cmsIsToneCurveLinear(curve);
            p->m_reversed[c] = cmsReverseToneCurve(curve);
        }
        p->m_linearCurves = p->m_matrixShaper && linear;
    }
    return p;
}

std::shared_ptr<const Profile> Profile::fromBytes(const void* bytes, std::size_t count)
{
    // An ICC header alone takes 128 bytes, so anything shorter cannot be a profile.
    if (!bytes || count < 128)
        return nullptr;
    cmsHPROFILE h = cmsOpenProfileFromMem(bytes, static_cast<cmsUInt32Number>(count));
    if (!h)
        return nullptr;
    // Keeps the bytes as they came, where saving the profile again could yield different ones. The
    // handle passes to adopt, which closes it if it refuses the profile.
    auto p = adopt(h, std::vector<std::uint8_t>(static_cast<const std::uint8_t*>(bytes),
                                                 static_cast<const std::uint8_t*>(bytes) + count));
    return p;
}

std::shared_ptr<const Profile> Profile::sRGB()
{
    static const std::shared_ptr<const Profile> p = adopt(cmsCreate_sRGBProfile(), {});
    return p;
}

std::shared_ptr<const Profile> Profile::linearProPhoto()
{
    static const std::shared_ptr<const Profile> p = [] {
        const cmsCIExyY d50{0.3457, 0.3585, 1.0};
        const cmsCIExyYTRIPLE primaries{{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
        // ProPhoto primaries with their D50 white, but with straight curves in place of the usual
        // gamma.
        cmsHPROFILE h = createLinear(d50, primaries);
        cmsMLU* text = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(text, "en", "US", "Linear ProPhoto RGB");
        cmsWriteTag(h, cmsSigProfileDescriptionTag, text);
        // Writing the tag copies the text, so it is released here.
        cmsMLUfree(text);
        return adopt(h, {});
    }();
    return p;
}

std::shared_ptr<const Profile> Profile::linearWorking()
{
    static const std::shared_ptr<const Profile> p = [] {
        // The same primaries and white as sRGB with straight curves, which is why sRGB input needs
        // tables but no matrix.
        const cmsCIExyY d65{0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
        return adopt(createLinear(d65, primaries), {});
    }();
    return p;
}

float Profile::decode(int channel, float v) const
{
    auto* curve = static_cast<cmsToneCurve*>(m_curves[channel]);
    if (!curve || m_linearCurves)
        return v;
    // The curve is mirrored about zero, so negative values of colors outside the gamut keep their
    // sign and size instead of being cut off.
    if (v < 0.0f)
        return -decode(channel, -v);
    if (v <= 1.0f)
        return cmsEvalToneCurveFloat(curve, v);
    // Above 1 the curve goes on as a straight line with the slope of its last thousandth. For sRGB
    // that slope is about 2.27, so 1.1 decodes to about 1.227.
    const float top = cmsEvalToneCurveFloat(curve, 1.0f);
    const float slope = (top - cmsEvalToneCurveFloat(curve, 0.999f)) / 0.001f;
    return top + (v - 1.0f) * slope;
}

float Profile::encode(int channel, float linear) const
{
    auto* curve = static_cast<cmsToneCurve*>(m_reversed[channel]);
    if (!curve || m_linearCurves)
        return linear;
    if (linear < 0.0f)
        return -encode(channel, -linear);
    if (linear <= 1.0f)
        return cmsEvalToneCurveFloat(curve, linear);
    // The same straight extension for the reversed curve. With sRGB the slope is about 0.44, so a
    // linear 2.0 encodes to about 1.44.
    const float top = cmsEvalToneCurveFloat(curve, 1.0f);
    const float slope = (top - cmsEvalToneCurveFloat(curve, 0.999f)) / 0.001f;
    return top + (linear - 1.0f) * slope;
}

// ---------------------------------------------------------------------------

InputDecoder::InputDecoder(std::shared_ptr<const Profile> profile, SampleKind kind, int channels)
    : m_profile(std::move(profile)), m_kind(kind), m_channels(channels)
{
    // Gray input without a profile also gets sRGB here, but the next test finds that it is not
    // gray and sets the profile to null again, the mark for sRGB-encoded gray.
    if (!m_profile)
        m_profile = Profile::sRGB();
    if (m_profile->isGray() != (channels == 1)) {
        // A profile that does not fit the pixels is ignored, as a missing one.
        m_profile = channels == 1 ? nullptr : Profile::sRGB();
    }
    if (m_profile && !m_profile->isMatrixShaper()) {
        m_fallback = cmsCreateTransform(m_profile->handle(), lcmsFormat(kind, channels),
                                        workingProfile()->handle(), TYPE_RGB_FLT, INTENT_RELATIVE_COLORIMETRIC,
                                        cmsFLAGS_NOCACHE | cmsFLAGS_BLACKPOINTCOMPENSATION);
        // The tables stay empty in this case, so decodeLinear has to test m_fallback before it
        // touches them.
        if (m_fallback)
            return;
        m_profile = channels == 1 ? nullptr : Profile::sRGB();
    }
    m_matrix = m_profile ? m_profile->toWorking() : Matrix3{1, 0, 0, 0, 1, 0, 0, 0, 1};
    m_identity = isIdentity(m_matrix);
    // Integer samples get one entry per code, so decoding them is a plain index. Floats get 4096
    // steps between 4097 points and are interpolated.
    const int entries = kind == SampleKind::UInt8 ? 256 : kind == SampleKind::UInt16 ? 65536 : 4097;
    const float scale = 1.0f / float(entries - 1);
    for (int c = 0; c < 3; ++c) {
        m_table[c].resize(entries);
        for (int i = 0; i < entries; ++i) {
            const float v = float(i) * scale;
            // A gray image without profile is taken as sRGB-encoded gray.
            m_table[c][i] = m_profile ? m_profile->decode(c, v) : Profile::sRGB()->decode(0, v);
        }
    }
}

namespace {

// Integer samples decode through one table per channel. Answers true for gray
// input, which fills all three planes and needs nothing further.
} // namespace

// The two overloads differ in the sample type, which lets the template below pick the kernel. Each
// answers the number of pixels done, leaving the rest to the plain loop.
int lookUpVector(const std::uint8_t* s, int count, const float* t0, const float* t1, const float* t2, float* r,
                 float* g, float* b)
{
    return simd::lookUpRgb8(s, count, t0, t1, t2, r, g, b);
}

static int lookUpVector(const std::uint16_t* s, int count, const float* t0, const float* t1, const float* t2,
                        float* r, float* g, float* b)
{
    return simd::lookUpRgb16(s, count, t0, t1, t2, r, g, b);
}

namespace {

template <typename Sample>
bool lookUpSamples(const Sample* s, int channels, int count, const float* t0, const float* t1, const float* t2,
                   float* r, float* g, float* b)
{
    if (channels == 1) {
        for (int i = 0; i < count; ++i)
            r[i] = g[i] = b[i] = t0[s[i]];
        return true;
    }
    for (int i = vectorKernels() ? lookUpVector(s, count, t0, t1, t2, r, g, b) : 0; i < count; ++i) {
        r[i] = t0[s[3 * i]];
        g[i] = t1[s[3 * i + 1]];
        b[i] = t2[s[3 * i + 2]];
    }
    return false;
}

} // namespace

bool InputDecoder::decodesChannelsByTable8() const
{
    // True when each 8-bit channel decodes by its own table and nothing else. A matrix would mix
    // the channels, and a transform has no tables.
    return !m_fallback && m_kind == SampleKind::UInt8 && m_channels == 3 && m_identity;
}

InputDecoder::~InputDecoder()
{
    if (m_fallback)
        cmsDeleteTransform(m_fallback);
}

void InputDecoder::decodeLinear(const void* src, int count, float* r, float* g, float* b) const
{
    if (m_fallback) {
        // lcms2 writes interleaved floats; spread them into the planes.
        constexpr int kChunk = 256;
        // Working in pieces of 256 pixels keeps both buffers on the stack, whatever the length of
        // the row.
        float buffer[kChunk * 3];
        float samples[kChunk * 3];
        const int bytesPerPixel = m_channels * (m_kind == SampleKind::UInt8 ? 1 : m_kind == SampleKind::UInt16 ? 2 : 4);
        for (int start = 0; start < count; start += kChunk) {
            const int n = std::min(kChunk, count - start);
            const void* in = static_cast<const std::uint8_t*>(src) + std::size_t(start) * bytesPerPixel;
            if (m_kind == SampleKind::Float32) {
                const auto* s = static_cast<const float*>(in);
                // The source is const, so float samples are cleaned in a copy, which then takes
                // its place as the input of the transform.
                for (int i = 0; i < n * m_channels; ++i)
                    samples[i] = finiteSample(s[i]);
                in = samples;
            }
            cmsDoTransform(m_fallback, in, buffer, static_cast<cmsUInt32Number>(n));
            for (int i = 0; i < n; ++i) {
                r[start + i] = buffer[3 * i];
                g[start + i] = buffer[3 * i + 1];
                b[start + i] = buffer[3 * i + 2];
            }
        }
        return;
    }
    const float* t0 = m_table[0].data();
    const float* t1 = m_table[1].data();
    const float* t2 = m_table[2].data();
    switch (m_kind) {
    case SampleKind::UInt8:
        if (lookUpSamples(static_cast<const std::uint8_t*>(src), m_channels, count, t0, t1, t2, r, g, b))
            return;
        break;
    case SampleKind::UInt16:
        if (lookUpSamples(static_cast<const std::uint16_t*>(src), m_channels, count, t0, t1, t2, r, g, b))
            return;
        break;
    case SampleKind::Float32: {
        const auto* s = static_cast<const float*>(src);
        const bool linear = m_profile && m_profile->linearCurves();
        auto lookup = [&](const float* table, float stored) {
            const float v = finiteSample(stored);
            if (linear)
                return v;
            // The table covers 0 to 1, so the lookup works on the magnitude and puts the sign back
            // at the end, mirroring the curve as Profile::decode does.
            const float a = std::abs(v);
            float out;
            if (a >= 1.0f) {
                // The last step of the table spans 1/4096, so its rise times 4096 is the slope per
                // unit, with which values of 1 and more go on in a straight line.
                const float slope = (table[4096] - table[4095]) * 4096.0f;
                out = table[4096] + (a - 1.0f) * slope;
            } else {
                const float f = clampIndex(a * 4096.0f, 0.0f, 4095.0f);
                const int i = int(f);
                out = table[i] + (table[i + 1] - table[i]) * (f - float(i));
            }
            return v < 0.0f ? -out : out;
        };
        for (int i = 0; i < count; ++i) {
            if (m_channels == 1) {
                r[i] = g[i] = b[i] = lookup(t0, s[i]);
            } else {
                r[i] = lookup(t0, s[3 * i]);
                g[i] = lookup(t1, s[3 * i + 1]);
                b[i] = lookup(t2, s[3 * i + 2]);
            }
        }
        break;
    }
    }
    // Float gray gets here with three equal planes and skips the matrix, as integer gray did by
    // returning early.
    if (!m_identity && m_channels == 3)
        multiply(m_matrix, r, g, b, r, g, b, count);
}

// ---------------------------------------------------------------------------

OutputEncoder::OutputEncoder(std::shared_ptr<const Profile> profile, SampleKind kind, int channels)
    : m_profile(std::move(profile)), m_kind(kind), m_channels(channels)
{
    // A gray profile cannot describe RGB output, so sRGB stands in. The reverse is allowed: gray
    // output with an RGB profile uses that profile's first curve.
    if (!m_profile || (m_profile->isGray() && channels == 3))
        m_profile = Profile::sRGB();
    if (!m_profile->isMatrixShaper()) {
        m_fallback = cmsCreateTransform(workingProfile()->handle(), TYPE_RGB_FLT, m_profile->handle(),
                                        lcmsFormat(kind, channels == 1 ? 3 : channels),
                                        INTENT_RELATIVE_COLORIMETRIC,
                                        cmsFLAGS_NOCACHE | cmsFLAGS_BLACKPOINTCOMPENSATION);
        if (m_fallback && channels == 3)
            return;
        // The transform writes three channels and so does not serve one-channel output. That case,
        // like a transform that could not be made, goes on with sRGB and tables.
        if (m_fallback) {
            cmsDeleteTransform(m_fallback);
            m_fallback = nullptr;
        }
        m_profile = Profile::sRGB();
    }
    // Gray output reduces the pixel to luminance in the working space first, so no matrix applies.
    m_matrix = m_profile->isGray() ? Matrix3{1, 0, 0, 0, 1, 0, 0, 0, 1} : m_profile->fromWorking();
    m_identity = isIdentity(m_matrix);
    for (int c = 0; c < 3; ++c) {
        m_table8[c].resize(kTableSize + 1);
        m_codes8[c].resize(kTableSize + 1);
        m_tableF[c].resize(kTableSize + 1);
        for (int i = 0; i <= kTableSize; ++i) {
            // The index runs evenly over P, not over linear light, so p * p recovers the linear
            // value to encode. This places more entries in the shadows: the first tenth of the
            // table covers linear 0 to 0.01.
            const float p = float(i) / float(kTableSize);
            const float e = std::clamp(m_profile->encode(c, p * p), 0.0f, 1.0f);
            m_tableF[c][i] = e;
            m_table8[c][i] = static_cast<std::uint8_t>(std::lround(e * 255.0f));
            // The same codes again, in the table that the 8-bit vector kernel reads.
            m_codes8[c][i] = m_table8[c][i];
        }
    }
}

std::shared_ptr<const OutputEncoder> OutputEncoder::shared(const std::shared_ptr<const Profile>& profile,
                                                           SampleKind kind, int channels)
{
    struct Entry {
        std::vector<std::uint8_t> bytes; // empty for no profile
        SampleKind kind;
        int channels;
        std::shared_ptr<const OutputEncoder> encoder;
    };
    // A target's output and display profiles, in the kinds its buffers take.
    constexpr std::size_t kKept = 8;
    static std::mutex mutex;
    static std::vector<Entry> entries; // the one used last first
    static const std::vector<std::uint8_t> none;
    const std::vector<std::uint8_t>& bytes = profile ? profile->iccBytes() : none;
    {
        const std::lock_guard lock(mutex);
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            // Profiles are compared by their bytes, so two objects loaded from the same profile
            // share one encoder.
            if (it->kind == kind && it->channels == channels && it->bytes == bytes) {
                // Moves the entry found to the front and shifts those before it back by one: a, b,
                // c becomes c, a, b when c is hit. The end of the list thus holds the entry unused
                // for longest.
                std::rotate(entries.begin(), it, it + 1);
                return entries.front().encoder;
            }
        }
    }
    // Made outside the lock: two first users may both make one, and the
    // second one kept is as good as the first.
    auto encoder = std::make_shared<const OutputEncoder>(profile, kind, channels);
    const std::lock_guard lock(mutex);
    entries.insert(entries.begin(), Entry{bytes, kind, channels, encoder});
    // Dropping an entry gives up the list's reference alone; an encoder still held by a caller
    // lives on.
    if (entries.size() > kKept)
        entries.pop_back();
    return encoder;
}

OutputEncoder::~OutputEncoder()
{
    if (m_fallback)
        cmsDeleteTransform(m_fallback);
}

void OutputEncoder::encode(const float* pr, const float* pg, const float* pb, int count, void* dst,
                           float* scratch) const
{
    // The scratch space must hold 3 x count floats. Changed planes are written there, so the
    // caller's planes stay as they are.
    float* r = scratch;
    float* g = scratch + count;
    float* b = scratch + 2 * count;
    // Bounded samples: a color beyond white goes towards white as itself,
    // where clipping each channel would change its hue.
    if (m_channels == 3 && m_kind != SampleKind::Float32 && anyBeyondWhite(pr, pg, pb, count)) {
        // From here on the pointers refer to scratch, so the steps below may read and write the
        // same plane.
        bringTowardsWhite(pr, pg, pb, r, g, b, count);
        pr = r;
        pg = g;
        pb = b;
    }
    if (m_channels == 1) {
        // Gray output: luminance, encoded with the first curve.
        for (int i = 0; i < count; ++i) {
            // Luminance is a sum of light, so the samples leave the P domain for it and the result
            // returns to it. The tables below are indexed by P.
            const float y = kLumaR * fromP(pr[i]) + kLumaG * fromP(pg[i]) + kLumaB * fromP(pb[i]);
            r[i] = toP(y);
        }
        pr = r;
    } else if (m_fallback) {
        float buffer[256 * 3];
        const int bytesPerPixel = 3 * (m_kind == SampleKind::UInt8 ? 1 : m_kind == SampleKind::UInt16 ? 2 : 4);
        for (int start = 0; start < count; start += 256) {
            const int n = std::min(256, count - start);
            for (int i = 0; i < n; ++i) {
                // lcms2 wants interleaved linear floats, so each piece is converted from P, and
                // cleaned of NaN and infinities on the way.
                buffer[3 * i] = finiteSample(fromP(pr[start + i]));
                buffer[3 * i + 1] = finiteSample(fromP(pg[start + i]));
                buffer[3 * i + 2] = finiteSample(fromP(pb[start + i]));
            }
            cmsDoTransform(m_fallback, buffer, static_cast<std::uint8_t*>(dst) + std::size_t(start) * bytesPerPixel,
                           static_cast<cmsUInt32Number>(n));
        }
        return;
    } else if (!m_identity) {
        // The matrix holds for linear light alone, hence three steps: square into scratch,
        // multiply in place, take the root again. Signed versions carry negative values through.
        const bool vector = vectorKernels();
        for (auto [in, out] : {std::pair{pr, r}, std::pair{pg, g}, std::pair{pb, b}})
            for (int i = vector ? simd::signedSquare(in, out, count) : 0; i < count; ++i)
                out[i] = fromP(in[i]);
        multiply(m_matrix, r, g, b, r, g, b, count);
        for (float* plane : {r, g, b})
            for (int i = vector ? simd::signedSqrt(plane, count) : 0; i < count; ++i)
                plane[i] = toP(plane[i]);
        pr = r;
        pg = g;
        pb = b;
    }

    const float* planes[3] = {pr, pg, pb};
    const int channels = m_channels;
    const float scale = float(kTableSize);
    // The vector kernels take whole vectors of RGB pixels; the loops below the rest.
    int start = 0;
    // Float output has no kernel here, so start stays 0 and its loops below cover all pixels.
    if (channels == 3 && vectorKernels()) {
        if (m_kind == SampleKind::UInt8)
            start = simd::encodeRgb8(pr, pg, pb, count, m_codes8[0].data(), m_codes8[1].data(), m_codes8[2].data(),
                                     kTableSize, static_cast<std::uint8_t*>(dst));
        else if (m_kind == SampleKind::UInt16)
            start = simd::encodeRgb16(pr, pg, pb, count, m_tableF[0].data(), m_tableF[1].data(), m_tableF[2].data(),
                                      kTableSize, static_cast<std::uint16_t*>(dst));
    }
    if (m_kind == SampleKind::UInt8) {
        auto* out = static_cast<std::uint8_t*>(dst);
        for (int c = 0; c < channels; ++c) {
            const float* p = planes[c];
            const std::uint8_t* t = m_table8[c].data();
            // Takes the nearest entry without interpolating. The clamp keeps the index within 0 to
            // kTableSize, both of which exist in the table.
            for (int i = start; i < count; ++i)
                out[i * channels + c] = t[int(clampIndex(p[i], 0.0f, 1.0f) * scale + 0.5f)];
        }
        return;
    }
    // Linear float output keeps values below 0 and above 1, since it bypasses the table; other
    // float output is limited to 0..1 by it.
    const bool linearFloat = m_kind == SampleKind::Float32 && m_profile->linearCurves();
    for (int c = 0; c < channels; ++c) {
        const float* p = planes[c];
        const float* t = m_tableF[c].data();
        if (m_kind == SampleKind::UInt16) {
            auto* out = static_cast<std::uint16_t*>(dst);
            for (int i = start; i < count; ++i) {
                const float f = clampIndex(p[i], 0.0f, 1.0f) * scale;
                // At p = 1 this picks the last segment with a fraction of 1, which gives the last
                // entry exactly and keeps t[k + 1] inside the table.
                const int k = std::min(int(f), kTableSize - 1);
                const float e = t[k] + (t[k + 1] - t[k]) * (f - float(k));
                // Adding a half rounds to nearest. The largest case is 65535.5, which truncates to
                // 65535 and so does not wrap to 0.
                out[i * channels + c] = static_cast<std::uint16_t>(e * 65535.0f + 0.5f);
            }
        } else {
            auto* out = static_cast<float*>(dst);
            if (linearFloat) {
                for (int i = 0; i < count; ++i)
                    out[i * channels + c] = fromP(p[i]);
            } else {
                for (int i = 0; i < count; ++i) {
                    const float f = clampIndex(p[i], 0.0f, 1.0f) * scale;
                    const int k = std::min(int(f), kTableSize - 1);
                    out[i * channels + c] = t[k] + (t[k + 1] - t[k]) * (f - float(k));
                }
            }
        }
    }
}

void toPDomain(FloatImage& image)
{
    const int w = image.width();
    const bool vector = vectorKernels();
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < image.height(); ++y) {
            // Works in place, and nothing in the image records that it was done. It must run once
            // per image, as a second pass would take the root of roots.
            float* d = image.row(c, y);
            for (int x = vector ? simd::signedSqrt(d, w) : 0; x < w; ++x)
                d[x] = toP(d[x]);
        }
}

} // namespace Orv::render
