// Compiled once per instruction set: this file includes itself through the
// vector library's per-target machinery; HWY_ONCE marks the single pass
// that defines the dispatching functions.
#undef HWY_TARGET_INCLUDE
// Has to be defined before foreach_target.h is included, because that header includes whatever
// file is named here once more for each further target. If the file moves, this path has to move
// with it, or those passes fail to find it.
#define HWY_TARGET_INCLUDE "render/VectorKernels.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

#include "render/ColorManagement.h"
#include "render/PixelMath.h"
#include "render/VectorKernels.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

// Processes rows of pixels in whole vectors for the colour, tone, detail and effect steps of a
// render. The kernels up to HWY_AFTER_NAMESPACE are built once per target; each works through as
// many full vectors as fit in n and returns how many elements it handled. The lower-case functions
// further down pick the target at run time, call the kernel on the caller's arrays, and call it
// again on a padded Tail for what is left, so they return n. No state is kept between calls, and a
// kernel that depends on pixel position gets it through RowPlace.
HWY_BEFORE_NAMESPACE();
namespace Orv::render::simd::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using VF = hn::Vec<DF>;

// clampIndex: v limited to [lo, hi], NaN giving lo.
HWY_INLINE VF ClampIndex(DF d, VF v, float lo, float hi)
{
    // The comparison is false for NaN, so NaN takes lo. That matters because most results go on to
    // index a table, where a NaN converted to an integer could read anywhere. Min is then only
    // decisive for numbers that are at least lo.
    return hn::IfThenElse(hn::Ge(v, hn::Set(d, lo)), hn::Min(v, hn::Set(d, hi)), hn::Set(d, lo));
}

// Signed square root, undone by FromP: 0.25 gives 0.5 and -0.25 gives -0.5. Negative channel
// values therefore survive the round trip instead of turning into NaN.
HWY_INLINE VF ToP(VF v)
{
    const VF s = hn::Sqrt(hn::Abs(v));
    return hn::IfThenElse(hn::Lt(v, hn::Zero(DF())), hn::Neg(s), s);
}

// Weights the values exactly as given and decodes nothing, so the result is in whatever encoding
// the three vectors hold.
HWY_INLINE VF Luma(DF d, VF r, VF g, VF b)
{
    return hn::Add(hn::Add(hn::Mul(hn::Set(d, kLumaR), r), hn::Mul(hn::Set(d, kLumaG), g)),
                   hn::Mul(hn::Set(d, kLumaB), b));
}

// 0 up to e0, 1 from e1 on, and 3t² - 2t³ between. From 0.5 to 0.85, x = 0.675 gives t = 0.5 and a
// result of 0.5. The edges must differ, since their distance is the divisor.
HWY_INLINE VF Smoothstep(DF d, float e0, float e1, VF x)
{
    const VF t = hn::Min(hn::Max(hn::Div(hn::Sub(x, hn::Set(d, e0)), hn::Set(d, e1 - e0)), hn::Zero(d)),
                         hn::Set(d, 1.0f));
    return hn::Mul(hn::Mul(t, t), hn::Sub(hn::Set(d, 3.0f), hn::Mul(hn::Set(d, 2.0f), t)));
}

// Floats in one vector.
int FloatLanes()
{
    // Tail takes its copy length from here through the same run-time dispatch as the kernels, so a
    // padded copy is exactly one round of a float kernel's loop.
    return int(hn::Lanes(DF()));
}

int SignedSqrt(float* v, int n)
{
    const DF d;
    const int lanes = int(hn::Lanes(d));
    int i = 0;
    // The loop shape shared by the kernels: with 8 lanes and n = 19 it runs at 0 and 8 and returns
    // 16, and with n = 5 it does nothing and returns 0. It never touches an element at or beyond
    // n.
    for (; i + lanes <= n; i += lanes)
        hn::StoreU(ToP(hn::LoadU(d, v + i)), d, v + i);
    return i;
}

// Multiplying by the magnitude keeps the sign, so -0.5 becomes -0.25; this undoes SignedSqrt.
int SignedSquare(const float* in, float* out, int n)
{
    const DF d;
    const int lanes = int(hn::Lanes(d));
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        const VF p = hn::LoadU(d, in + i);
        hn::StoreU(hn::Mul(p, hn::Abs(p)), d, out + i);
    }
    return i;
}

// Splits interleaved RGB samples and sends each channel through its own table. The raw sample is
// the index and is not limited, so a table needs an entry for every value that can occur: 256 for
// 8-bit samples, and up to 65536 for 16-bit ones.
template <typename Sample>
int LookUpRgb(const Sample* s, int n, const float* t0, const float* t1, const float* t2, float* r, float* g,
              float* b)
{
    const DF d;
    const DI di;
    // The small sample type with as many lanes as a float vector, so one load of three such
    // vectors yields exactly one float vector per channel.
    const hn::Rebind<Sample, DF> ds;
    const int lanes = int(hn::Lanes(d));
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        hn::Vec<decltype(ds)> s0, s1, s2;
        hn::LoadInterleaved3(ds, s + 3 * i, s0, s1, s2);
        // The gather takes signed 32-bit indices, one per float lane, hence the widening of the
        // samples first.
        hn::StoreU(hn::GatherIndex(d, t0, hn::PromoteTo(di, s0)), d, r + i);
        hn::StoreU(hn::GatherIndex(d, t1, hn::PromoteTo(di, s1)), d, g + i);
        hn::StoreU(hn::GatherIndex(d, t2, hn::PromoteTo(di, s2)), d, b + i);
    }
    return i;
}

// Gives one instance of the template a plain function name that HWY_EXPORT below can take.
int LookUpRgb8(const std::uint8_t* s, int n, const float* t0, const float* t1, const float* t2, float* r, float* g,
               float* b)
{
    return LookUpRgb(s, n, t0, t1, t2, r, g, b);
}

int LookUpRgb16(const std::uint16_t* s, int n, const float* t0, const float* t1, const float* t2, float* r,
                float* g, float* b)
{
    return LookUpRgb(s, n, t0, t1, t2, r, g, b);
}

// Applies the 3x3 matrix m, stored row by row: m[0..2] make outR, m[3..5] outG and m[6..8] outB.
int Multiply3(const float* m, const float* r, const float* g, const float* b, float* outR, float* outG, float* outB,
              int n)
{
    const DF d;
    const int lanes = int(hn::Lanes(d));
    VF k[9];
    for (int j = 0; j < 9; ++j)
        k[j] = hn::Set(d, m[j]);
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        // All three inputs are loaded before the first store, so an output plane may be the same
        // array as an input plane. Storing outR before loading g and b would break that.
        const VF x = hn::LoadU(d, r + i), y = hn::LoadU(d, g + i), z = hn::LoadU(d, b + i);
        hn::StoreU(hn::Add(hn::Add(hn::Mul(k[0], x), hn::Mul(k[1], y)), hn::Mul(k[2], z)), d, outR + i);
        hn::StoreU(hn::Add(hn::Add(hn::Mul(k[3], x), hn::Mul(k[4], y)), hn::Mul(k[5], z)), d, outG + i);
        hn::StoreU(hn::Add(hn::Add(hn::Mul(k[6], x), hn::Mul(k[7], y)), hn::Mul(k[8], z)), d, outB + i);
    }
    return i;
}

int Scale3(float* r, float* g, float* b, int n, float k0, float k1, float k2)
{
    const DF d;
    const int lanes = int(hn::Lanes(d));
    const VF a = hn::Set(d, k0), c = hn::Set(d, k1), e = hn::Set(d, k2);
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        hn::StoreU(hn::Mul(hn::LoadU(d, r + i), a), d, r + i);
        hn::StoreU(hn::Mul(hn::LoadU(d, g + i), c), d, g + i);
        hn::StoreU(hn::Mul(hn::LoadU(d, b + i), e), d, b + i);
    }
    return i;
}

// Interpolates in a table of size + 1 entries that spans inputs 0 to 2. With size 1024, an input
// of 0.3 gives f = 153.6, which is 0.6 of the way from entry 153 to entry 154.
int ToneCurve(float* v, int n, const float* table, int size)
{
    const DF d;
    const DI di;
    const int lanes = int(hn::Lanes(d));
    const VF scale = hn::Set(d, float(size) * 0.5f);
    const VF zero = hn::Zero(d), two = hn::Set(d, 2.0f);
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        const VF p = hn::LoadU(d, v + i);
        // Stops just short of size so that the truncated index is at most size - 1 and the read
        // through table + 1 ends on the last entry. With size 1024, f is at most 1023.999 and the
        // entries read are 1023 and 1024.
        const VF f = ClampIndex(d, hn::Mul(p, scale), 0.0f, float(size) - 0.001f);
        const auto j = hn::ConvertTo(di, f);
        const VF lo = hn::GatherIndex(d, table, j);
        const VF hi = hn::GatherIndex(d, table + 1, j);
        VF out = hn::Add(lo, hn::Mul(hn::Sub(hi, lo), hn::Sub(f, hn::ConvertTo(d, j))));
        // Outside the table the curve continues with slope 1.
        out = hn::Add(out, hn::Add(hn::Min(p, zero), hn::Max(hn::Sub(p, two), zero)));
        // At p = 2.3 this stores nearly the last entry plus 0.3, and at p = -0.1 the first entry
        // minus 0.1.
        hn::StoreU(out, d, v + i);
    }
    return i;
}

// The curve of ToneCurve at p.
HWY_INLINE VF CurveAt(const DF d, const DI di, VF p, const float* table, VF scale, float last)
{
    // The caller passes last a little below the table's size, so j + 1 is still an entry.
    const VF f = ClampIndex(d, hn::Mul(p, scale), 0.0f, last);
    const auto j = hn::ConvertTo(di, f);
    const VF lo = hn::GatherIndex(d, table, j);
    const VF hi = hn::GatherIndex(d, table + 1, j);
    const VF out = hn::Add(lo, hn::Mul(hn::Sub(hi, lo), hn::Sub(f, hn::ConvertTo(d, j))));
    const VF zero = hn::Zero(d);
    return hn::Add(out, hn::Add(hn::Min(p, zero), hn::Max(hn::Sub(p, hn::Set(d, 2.0f)), zero)));
}

// Sends only the brightest and the darkest channel through the curve and places all three linearly
// between the two results. With squares 0.64, 0.36 and 0.16, and curve results whose squares are
// 0.80 and 0.20, k is 0.60 / 0.48 = 1.25 and the middle channel becomes 0.20 * 1.25 + 0.20 = 0.45.
// Its relative position between the other two, and so the hue, is unchanged.
int ToneCurveKeepingHue(float* r, float* g, float* b, int n, const float* table, int size)
{
    const DF d;
    const DI di;
    const int lanes = int(hn::Lanes(d));
    const VF scale = hn::Set(d, float(size) * 0.5f);
    const float last = float(size) - 0.001f;
    const VF zero = hn::Zero(d);
    // The curve's table is indexed by the signed root values, while the proportions between
    // channels are kept on their squares; this converts from the one to the other.
    const auto square = [&](VF p) { return hn::Mul(p, hn::Abs(p)); };
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        const VF x = hn::LoadU(d, r + i), y = hn::LoadU(d, g + i), z = hn::LoadU(d, b + i);
        const VF top = hn::Max(hn::Max(x, y), z), bottom = hn::Min(hn::Min(x, y), z);
        const VF high = square(CurveAt(d, di, top, table, scale, last));
        const VF base = square(bottom), top2 = square(top);
        const VF span = hn::Sub(top2, base);
        // Near white the darkest channel keeps its share of the brightest.
        const VF floor = hn::Mul(hn::Mul(high, hn::Div(base, hn::IfThenElse(hn::Gt(top2, zero), top2, hn::Set(d, 1.0f)))),
                                 Smoothstep(d, kWhiteward, 1.0f, high));
        // The curve's own result for the darkest channel, which the floor may then raise but never
        // lower. With squares 0.64 and 0.16 and high = 1, the floor is 0.25. A base of zero or
        // less has no share of the brightest to keep, so there the curve's result stands.
        VF low = square(CurveAt(d, di, bottom, table, scale, last));
        low = hn::IfThenElse(hn::Gt(base, zero), hn::Max(low, floor), low);
        // A neutral pixel has no span to divide by. Both sides of a vector select are computed, so
        // the divisor is swapped for 1 before the division; k is then 0 and all three channels get
        // low.
        const auto colored = hn::Gt(span, zero);
        const VF k = hn::IfThenElseZero(colored, hn::Div(hn::Sub(high, low), hn::IfThenElse(colored, span, hn::Set(d, 1.0f))));
        hn::StoreU(ToP(hn::MulAdd(hn::Sub(square(x), base), k, low)), d, r + i);
        hn::StoreU(ToP(hn::MulAdd(hn::Sub(square(y), base), k, low)), d, g + i);
        hn::StoreU(ToP(hn::MulAdd(hn::Sub(square(z), base), k, low)), d, b + i);
    }
    return i;
}

// Works on each channel's distance from the pixel's luma: the matrix m mixes the three distances,
// the vibrance factor scales them, and the luma is added back. The channels themselves never go
// through the matrix.
int Chroma(float* r, float* g, float* b, int n, const float* m, float vibrance)
{
    const DF d;
    const int lanes = int(hn::Lanes(d));
    VF k[9];
    for (int j = 0; j < 9; ++j)
        k[j] = hn::Set(d, m[j]);
    const VF one = hn::Set(d, 1.0f), vib = hn::Set(d, vibrance), spreadGain = hn::Set(d, 2.5f);
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        const VF x = hn::LoadU(d, r + i), y = hn::LoadU(d, g + i), z = hn::LoadU(d, b + i);
        const VF l = Luma(d, x, y, z);
        const VF cr = hn::Sub(x, l), cg = hn::Sub(y, l), cb = hn::Sub(z, l);
        VF f = one;
        if (vibrance != 0.0f) {
            // Vibrance favours the colors that are not saturated yet.
            const VF spread = hn::Sub(hn::Max(hn::Max(cr, cg), cb), hn::Min(hn::Min(cr, cg), cb));
            // With vibrance 0.4, a spread of 0.2 gives 1 + 0.4 * 0.5 = 1.2. From a spread of 0.4
            // on, the inner Max yields 0 and the factor stays 1, so strong colours are not pushed
            // the opposite way.
            f = hn::Add(one, hn::Mul(vib, hn::Max(hn::Zero(d), hn::Sub(one, hn::Mul(spreadGain, spread)))));
        }
        // j is the start of a matrix row, hence the calls with 0, 3 and 6.
        const auto row = [&](int j) {
            return hn::Add(l, hn::Mul(f, hn::Add(hn::Add(hn::Mul(k[j], cr), hn::Mul(k[j + 1], cg)),
                                                 hn::Mul(k[j + 2], cb))));
        };
        hn::StoreU(row(0), d, r + i);
        hn::StoreU(row(3), d, g + i);
        hn::StoreU(row(6), d, b + i);
    }
    return i;
}

// Picks the nearest entry of a table of ready output codes, with no interpolation. Each table
// needs size + 1 entries, because an input of 1 reaches index size.
int EncodeRgb8(const float* r, const float* g, const float* b, int n, const std::int32_t* t0, const std::int32_t* t1,
               const std::int32_t* t2, int size, std::uint8_t* out)
{
    const DF d;
    const DI di;
    const hn::Rebind<std::uint8_t, DF> d8;
    const int lanes = int(hn::Lanes(d));
    const VF scale = hn::Set(d, float(size)), half = hn::Set(d, 0.5f);
    const auto code = [&](const float* p, const std::int32_t* t) {
        // Adding a half before the truncating conversion rounds to the nearest entry: with size
        // 1000, an input of 0.3007 gives 301.2 and so entry 301. NaN lands on entry 0.
        const VF f = hn::Add(hn::Mul(ClampIndex(d, hn::LoadU(d, p), 0.0f, 1.0f), scale), half);
        // The table holds 32-bit integers because the gather reads full lanes; DemoteTo then
        // saturates to 0..255.
        return hn::DemoteTo(d8, hn::GatherIndex(di, t, hn::ConvertTo(di, f)));
    };
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        hn::StoreInterleaved3(code(r + i, t0), code(g + i, t1), code(b + i, t2), d8, out + 3 * i);
    return i;
}

// Interpolates between float table entries, unlike the 8-bit version, and scales the result to 16
// bits. Each table has size + 1 entries, taken as values from 0 to 1.
int EncodeRgb16(const float* r, const float* g, const float* b, int n, const float* t0, const float* t1,
                const float* t2, int size, std::uint16_t* out)
{
    const DF d;
    const DI di;
    const hn::Rebind<std::uint16_t, DF> d16;
    const int lanes = int(hn::Lanes(d));
    const VF scale = hn::Set(d, float(size)), full = hn::Set(d, 65535.0f), half = hn::Set(d, 0.5f);
    const auto last = hn::Set(di, size - 1);
    const auto code = [&](const float* p, const float* t) {
        const VF f = hn::Mul(ClampIndex(d, hn::LoadU(d, p), 0.0f, 1.0f), scale);
        // An input of 1 gives f = size. Limiting k to size - 1 keeps the read through t + 1 inside
        // the table, and the fraction then becomes 1, which selects the last entry exactly.
        const auto k = hn::Min(hn::ConvertTo(di, f), last);
        const VF lo = hn::GatherIndex(d, t, k);
        const VF hi = hn::GatherIndex(d, t + 1, k);
        const VF e = hn::Add(lo, hn::Mul(hn::Sub(hi, lo), hn::Sub(f, hn::ConvertTo(d, k))));
        // The half turns truncation into rounding for the non-negative codes, so e = 0.5 gives
        // 32768. DemoteTo saturates whatever falls outside 16 bits.
        return hn::DemoteTo(d16, hn::ConvertTo(di, hn::Add(hn::Mul(e, full), half)));
    };
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        hn::StoreInterleaved3(code(r + i, t0), code(g + i, t1), code(b + i, t2), d16, out + 3 * i);
    return i;
}

int LumaPlane(const float* r, const float* g, const float* b, float* out, int n)
{
    const DF d;
    const int lanes = int(hn::Lanes(d));
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        hn::StoreU(Luma(d, hn::LoadU(d, r + i), hn::LoadU(d, g + i), hn::LoadU(d, b + i)), d, out + i);
    return i;
}

// Adds delta to the three planes at i.
HWY_INLINE void AddToAll(DF d, float* r, float* g, float* b, int i, VF delta)
{
    hn::StoreU(hn::Add(hn::LoadU(d, r + i), delta), d, r + i);
    hn::StoreU(hn::Add(hn::LoadU(d, g + i), delta), d, g + i);
    hn::StoreU(hn::Add(hn::LoadU(d, b + i), delta), d, b + i);
}

// Boosts the difference between l and its blurred version m, by a weight chosen from the blurred
// brightness. The same delta goes to all three planes, so the differences between a pixel's
// channels stay as they were.
int StructureDetail(float* r, float* g, float* b, const float* l, const float* m, int n, float amount,
                    float highlights, float midtones, float shadows)
{
    const DF d;
    const int lanes = int(hn::Lanes(d));
    const VF one = hn::Set(d, 1.0f);
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        const VF blur = hn::LoadU(d, m + i);
        const VF detail = hn::Sub(hn::LoadU(d, l + i), blur);
        // amount counts everywhere, while highlights fades in from 0.5 to 0.85. A blurred value of
        // 0.675 takes half of highlights. Using blur rather than l keeps the weight from following
        // the very detail it scales.
        VF weight = hn::Add(hn::Set(d, amount), hn::Mul(hn::Set(d, highlights), Smoothstep(d, 0.5f, 0.85f, blur)));
        if (midtones != 0.0f) {
            // A bell around 0.5 that is 1 there and about 0.37 at 0.28 and 0.72. It is skipped
            // when midtones is 0, as the exponential would then add nothing.
            const VF t = hn::Div(hn::Sub(blur, hn::Set(d, 0.5f)), hn::Set(d, 0.22f));
            weight = hn::Add(weight, hn::Mul(hn::Set(d, midtones), hn::Exp(d, hn::Neg(hn::Mul(t, t)))));
        }
        // The counterpart at the dark end: full up to 0.15, gone from 0.5 on, where highlights
        // starts. With weight 1, the limit below turns a detail of 0.1 into a delta of about 0.094
        // and one of 0.5 into 0.1875, and no detail gets beyond 0.25.
        weight = hn::Add(weight, hn::Mul(hn::Set(d, shadows), hn::Sub(one, Smoothstep(d, 0.15f, 0.5f, blur))));
        // Soft limit, so strong edges do not ring.
        const VF delta = hn::Div(hn::Mul(hn::Mul(hn::Set(d, 1.5f), weight), detail),
                                 hn::Add(one, hn::Mul(hn::Set(d, 6.0f), hn::Abs(detail))));
        AddToAll(d, r, g, b, i, delta);
    }
    return i;
}

// Adds the difference between l and m, times amount, to all three planes alike. A positive
// threshold holds back small differences such as noise.
int SharpenDetail(float* r, float* g, float* b, const float* l, const float* m, int n, float amount, float threshold)
{
    const DF d;
    const int lanes = int(hn::Lanes(d));
    const VF gain = hn::Set(d, amount), thr = hn::Set(d, threshold);
    // The ramp above the threshold is as wide as the threshold itself: at 0.02, a detail of 0.02
    // counts 0, one of 0.03 counts half and one of 0.04 or more counts fully. The lower bound of
    // 1e-4 avoids dividing by zero, since this is computed even when there is no threshold.
    const VF soft = hn::Set(d, 1.0f / (threshold > 1e-4f ? threshold : 1e-4f));
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        const VF detail = hn::Sub(hn::LoadU(d, l + i), hn::LoadU(d, m + i));
        VF delta = hn::Mul(gain, detail);
        if (threshold > 0.0f) {
            const VF weight = hn::Min(hn::Max(hn::Mul(hn::Sub(hn::Abs(detail), thr), soft), hn::Zero(d)),
                                      hn::Set(d, 1.0f));
            delta = hn::Mul(delta, weight);
        }
        AddToAll(d, r, g, b, i, delta);
    }
    return i;
}

using DD = hn::ScalableTag<double>;
using DFHalf = hn::Rebind<float, DD>;

// Adds a float row to sums held in double. The sums may be updated many times by Slide, and
// rounding errors of float sums would pile up there.
int Accumulate(double* a, const float* s, int n)
{
    // The lanes here are doubles, half as many as a float vector has; DFHalf loads just that many
    // floats to widen.
    const DD dd;
    const DFHalf dh;
    const int lanes = int(hn::Lanes(dd));
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        hn::StoreU(hn::Add(hn::LoadU(dd, a + i), hn::PromoteTo(dd, hn::LoadU(dh, s + i))), dd, a + i);
    return i;
}

// Moves a running sum by one step: add enters and sub leaves. Both are widened before the
// subtraction, so the change does not pick up float rounding.
int Slide(double* a, const float* add, const float* sub, int n)
{
    const DD dd;
    const DFHalf dh;
    const int lanes = int(hn::Lanes(dd));
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        const auto change = hn::Sub(hn::PromoteTo(dd, hn::LoadU(dh, add + i)), hn::PromoteTo(dd, hn::LoadU(dh, sub + i)));
        hn::StoreU(hn::Add(hn::LoadU(dd, a + i), change), dd, a + i);
    }
    return i;
}

// Turns double sums into floats times k; with k as one over the number of summed rows the result
// is their mean. The sum is narrowed first, so the multiplication is done in float.
int ScaleSums(const double* a, float* out, int n, float k)
{
    const DD dd;
    const DFHalf dh;
    const int lanes = int(hn::Lanes(dd));
    const auto factor = hn::Set(dh, k);
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        hn::StoreU(hn::Mul(hn::DemoteTo(dh, hn::LoadU(dd, a + i)), factor), dh, out + i);
    return i;
}

// Adds w times q onto t, so repeated calls with different weights build a weighted sum in t.
int AddScaled(float* t, const float* q, float w, int n)
{
    const DF d;
    const int lanes = int(hn::Lanes(d));
    const VF weight = hn::Set(d, w);
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        hn::StoreU(hn::Add(hn::LoadU(d, t + i), hn::Mul(weight, hn::LoadU(d, q + i))), d, t + i);
    return i;
}

// Undoes ToP: back from the signed root to the signed value.
HWY_INLINE VF FromP(VF p)
{
    return hn::Mul(p, hn::Abs(p));
}

// x^e for x >= 0 (0 stays 0).
HWY_INLINE VF Power(DF d, VF x, VF e)
{
    // Computed as exp(e * log x). The tiny floor keeps the logarithm finite at zero, and the
    // select below then puts an exact 0 wherever x is zero or negative.
    const VF tiny = hn::Set(d, 1e-30f);
    const VF p = hn::Exp(d, hn::Mul(e, hn::Log(d, hn::Max(x, tiny))));
    return hn::IfThenZeroElse(hn::Le(x, hn::Zero(d)), p);
}

// Mixes the squared channels by the three weights and norm, optionally scales the result by the
// pixel's hue, and writes its signed root to all three planes. A null sensitivity leaves the plain
// mix.
int BlackAndWhite(float* r, float* g, float* b, int n, float wr, float wg, float wb, float norm,
                  const float* sensitivity)
{
    const DF d;
    const DI di;
    const int lanes = int(hn::Lanes(d));
    const VF zero = hn::Zero(d), one = hn::Set(d, 1.0f);
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        const VF pr = hn::LoadU(d, r + i), pg = hn::LoadU(d, g + i), pb = hn::LoadU(d, b + i);
        VF mono = hn::Mul(hn::Add(hn::Add(hn::Mul(hn::Set(d, wr), FromP(pr)), hn::Mul(hn::Set(d, wg), FromP(pg))),
                                  hn::Mul(hn::Set(d, wb), FromP(pb))),
                          hn::Set(d, norm));
        if (sensitivity) {
            // Hue on the six-sector wheel and the saturation of the pixel.
            const VF mx = hn::Max(hn::Max(pr, pg), pb), mn = hn::Min(hn::Min(pr, pg), pb);
            // Hue and saturation are taken from the signed root values as stored, while the mix
            // above is made from their squares.
            const VF chroma = hn::Sub(mx, mn);
            const auto colored = hn::Gt(chroma, hn::Set(d, 1e-5f));
            // Near-gray lanes divide by 1 instead of a vanishing chroma. Their hue means nothing,
            // and the select on mono at the end leaves them as mixed.
            const VF safe = hn::IfThenElse(colored, chroma, one);
            // Adding 6 and taking it off again from 6 on wraps the reddish sector: -0.5 becomes
            // 5.5, while 0.25 goes to 6.25 and back to 0.25.
            VF fromRed = hn::Add(hn::Div(hn::Sub(pg, pb), safe), hn::Set(d, 6.0f));
            fromRed = hn::IfThenElse(hn::Ge(fromRed, hn::Set(d, 6.0f)), hn::Sub(fromRed, hn::Set(d, 6.0f)), fromRed);
            const VF fromGreen = hn::Add(hn::Div(hn::Sub(pb, pr), safe), hn::Set(d, 2.0f));
            const VF fromBlue = hn::Add(hn::Div(hn::Sub(pr, pg), safe), hn::Set(d, 4.0f));
            // mx is one of the three values, so the equality tests are exact. In a tie red wins
            // over green and green over blue.
            VF hue = hn::IfThenElse(hn::Eq(mx, pr), fromRed, hn::IfThenElse(hn::Eq(mx, pg), fromGreen, fromBlue));
            // Keeps k at 5 or below, so the sensitivity table is read up to entry 6. That seventh
            // entry meets entry 0 at red; the two have to be equal for the response to have no
            // step there.
            hue = ClampIndex(d, hue, 0.0f, 5.999f);
            const auto k = hn::ConvertTo(di, hue);
            const VF f = hn::Sub(hue, hn::ConvertTo(d, k));
            const VF s0 = hn::GatherIndex(d, sensitivity, k), s1 = hn::GatherIndex(d, sensitivity + 1, k);
            // For a hue of 1.25 this is 0.75 of entry 1 plus 0.25 of entry 2.
            const VF sens = hn::Add(hn::Mul(s0, hn::Sub(one, f)), hn::Mul(s1, f));
            // A negative darkest channel makes the chroma larger than the maximum, as with 0.5 and
            // -0.1, so the ratio is capped at 1.
            const VF sat = hn::Min(one, hn::Div(chroma, hn::Max(mx, hn::Set(d, 1e-5f))));
            // A strongly negative sensitivity darkens to black at most; without the floor the gray
            // would turn negative.
            const VF gain = hn::Max(zero, hn::Add(one, hn::Mul(sens, sat)));
            mono = hn::IfThenElse(colored, hn::Mul(mono, gain), mono);
        }
        const VF p = ToP(mono);
        hn::StoreU(p, d, r + i);
        hn::StoreU(p, d, g + i);
        hn::StoreU(p, d, b + i);
    }
    return i;
}

// Shifts the channels towards one colour in the shadows and another in the highlights. In low and
// high, three values each, 0.5 means no shift for that channel.
int Toning(float* r, float* g, float* b, int n, float split, float lowStrength, float highStrength, const float* low,
           const float* high)
{
    const DF d;
    const int lanes = int(hn::Lanes(d));
    const VF zero = hn::Zero(d), one = hn::Set(d, 1.0f);
    float* planes[3] = {r, g, b};
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        VF v[3] = {hn::LoadU(d, r + i), hn::LoadU(d, g + i), hn::LoadU(d, b + i)};
        const VF l = Luma(d, v[0], v[1], v[2]);
        // The two weights cross over a band 0.7 wide around split and add up to 1; a luma equal to
        // split gets half of each.
        const VF hw = Smoothstep(d, split - 0.35f, split + 0.35f, l);
        const VF lw = hn::Sub(one, hw);
        const VF c = hn::Min(hn::Max(l, zero), one);
        // 1 at a luma of 0.5 and 0 at 0 and 1, so black and white stay untinted. The clamp on c
        // keeps it from going negative outside that range, which would reverse the tint.
        const VF bell = hn::Mul(hn::Mul(hn::Set(d, 4.0f), c), hn::Sub(one, c));
        for (int ch = 0; ch < 3; ++ch) {
            // Where l and split are both 0.5, with highStrength 0.4, high[ch] = 0.75 and a neutral
            // low, the shift is 0.4 * 0.5 * 0.25 = 0.05, applied in full as the bell is 1.
            const VF shift = hn::Add(hn::Mul(hn::Mul(hn::Set(d, lowStrength), lw), hn::Set(d, low[ch] - 0.5f)),
                                     hn::Mul(hn::Mul(hn::Set(d, highStrength), hw), hn::Set(d, high[ch] - 0.5f)));
            hn::StoreU(hn::Add(v[ch], hn::Mul(bell, shift)), d, planes[ch] + i);
        }
    }
    return i;
}

// Normalised input positions of the pixels i.. of a row.
HWY_INLINE void InputPositions(DF d, const RowPlace& place, int i, VF& nx, VF& ny)
{
    // Positions are those of pixel centres, hence the half: with originX 10, i = 0 and scale 2, ox
    // is 21. Since originX counts in, a row cut into pieces gets the same positions as a whole
    // one.
    const VF ox = hn::Mul(hn::Add(hn::Iota(d, float(place.originX + i)), hn::Set(d, 0.5f)), hn::Set(d, place.scale));
    const VF oy = hn::Set(d, place.oy);
    const VF w = hn::Set(d, place.width), h = hn::Set(d, place.height);
    VF ix, iy;
    // Undoes the output's rotation in quarter turns; the mask brings any count into 0..3. In cases
    // 1 and 3 the row runs along the input's vertical axis, so ox feeds iy and the row's constant
    // oy feeds ix.
    switch (place.rotation & 3) {
    case 1: ix = oy; iy = hn::Sub(h, ox); break;
    case 2: ix = hn::Sub(w, ox); iy = hn::Sub(h, oy); break;
    case 3: ix = hn::Sub(w, oy); iy = ox; break;
    default: ix = ox; iy = oy; break;
    }
    nx = hn::Div(ix, w);
    ny = hn::Div(iy, h);
}

// Multiplies the three planes by one factor that depends on the distance from the shape's centre,
// so a pixel's channel ratios stay the same.
int Vignette(float* r, float* g, float* b, int n, const RowPlace& place, const VignetteShape& shape)
{
    const DF d;
    const int lanes = int(hn::Lanes(d));
    // The exponent shapes the outline: 2 gives an ellipse, larger values come closer to a
    // rectangle. It must not be 0, as its inverse is needed for the outer power.
    const VF e = hn::Set(d, shape.exponent), inverse = hn::Set(d, 1.0f / shape.exponent);
    const VF two = hn::Set(d, 2.0f), sqrtAspect = hn::Set(d, shape.sqrtAspect);
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        VF nx, ny;
        InputPositions(d, place, i, nx, ny);
        // Superellipse distance, 1 at the middle of the farthest edge.
        const VF dx = hn::Mul(hn::Mul(hn::Abs(hn::Sub(nx, hn::Set(d, shape.centerX))), two), sqrtAspect);
        const VF dy = hn::Div(hn::Mul(hn::Abs(hn::Sub(ny, hn::Set(d, shape.centerY))), two), sqrtAspect);
        const VF dist = hn::Div(Power(d, hn::Add(Power(d, dx, e), Power(d, dy, e)), inverse), hn::Set(d, shape.norm));
        const VF fall = Smoothstep(d, shape.inner, shape.outer, dist);
        // The root suits planes that hold signed roots: strength -0.75 at full fall-off leaves a
        // quarter of the linear value, which is a factor of 0.5 here. The Max keeps a strength
        // below -1 from giving the root of a negative number.
        const VF factor = hn::Sqrt(hn::Max(hn::Add(hn::Set(d, 1.0f), hn::Mul(hn::Set(d, shape.strength), fall)),
                                           hn::Zero(d)));
        hn::StoreU(hn::Mul(hn::LoadU(d, r + i), factor), d, r + i);
        hn::StoreU(hn::Mul(hn::LoadU(d, g + i), factor), d, g + i);
        hn::StoreU(hn::Mul(hn::LoadU(d, b + i), factor), d, b + i);
    }
    return i;
}

using DU = hn::RebindToUnsigned<DF>;

// Scrambles the bits so that neighbouring inputs give unrelated outputs. Each step can be
// reversed, the multipliers being odd, so different inputs never share a result. It needs unsigned
// lanes: the products wrap and the shifts bring in zeros.
HWY_INLINE hn::Vec<DU> Hash32(DU du, hn::Vec<DU> x)
{
    x = hn::Xor(x, hn::ShiftRight<16>(x));
    x = hn::Mul(x, hn::Set(du, 0x7feb352dU));
    x = hn::Xor(x, hn::ShiftRight<15>(x));
    x = hn::Mul(x, hn::Set(du, 0x846ca68bU));
    return hn::Xor(x, hn::ShiftRight<16>(x));
}

// Uniform in [-1, 1] for lattice columns ix of a row with hash rowHash.
HWY_INLINE VF Lattice(DF d, hn::Vec<DI> ix, std::uint32_t rowHash)
{
    const DU du;
    const DI di;
    // The signed column is reinterpreted as unsigned, so columns left of zero hash like the
    // others. The row enters only through rowHash, and the same column and hash always give the
    // same value.
    const auto h = Hash32(du, hn::Xor(hn::Mul(hn::BitCast(du, ix), hn::Set(du, 0x9E3779B1u)), hn::Set(du, rowHash)));
    // 24 bits convert to float exactly, and masking also clears the sign bit, so the signed
    // conversion cannot turn a large hash negative.
    const VF v = hn::ConvertTo(d, hn::BitCast(di, hn::And(h, hn::Set(du, 0xFFFFFFu))));
    return hn::Sub(hn::Div(v, hn::Set(d, float(0x7FFFFF))), hn::Set(d, 1.0f));
}

// Interpolates random values on a lattice of cells and adds the result to the image. The row's
// vertical place is already in GrainRow: two lattice row hashes and the fraction ty between them;
// only the horizontal part is worked out here.
int Grain(float* r, float* g, float* b, int n, const RowPlace& place, const GrainRow& row)
{
    const DF d;
    const DI di;
    const int lanes = int(hn::Lanes(d));
    const VF one = hn::Set(d, 1.0f), zero = hn::Zero(d);
    const VF ty = hn::Set(d, row.ty), uy = hn::Set(d, 1.0f - row.ty);
    const VF inverseHardness = hn::Set(d, 1.0f / row.hardness);
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        // Position in cells, from the pixel's place in the whole row rather than in these arrays,
        // so the pattern continues unbroken where one piece of a row ends and the next begins.
        const VF fx = hn::Div(hn::Mul(hn::Add(hn::Iota(d, float(place.originX + i)), hn::Set(d, 0.5f)),
                                      hn::Set(d, place.scale)),
                              hn::Set(d, row.cell));
        // The conversion to integer truncates towards zero, so the floor comes first; otherwise a
        // position of -0.3 would get column 0 and a negative fraction.
        const VF floorX = hn::Floor(fx);
        const auto ix = hn::ConvertTo(di, floorX);
        const VF tx = hn::Sub(fx, floorX), ux = hn::Sub(one, tx);
        // The right-hand neighbour of one cell is the left-hand column of the next and hashes to
        // the same value, so the noise has no jump at cell borders.
        const auto ix1 = hn::Add(ix, hn::Set(di, 1));
        const VF top = hn::Add(hn::Mul(Lattice(d, ix, row.hash0), ux), hn::Mul(Lattice(d, ix1, row.hash0), tx));
        const VF bottom = hn::Add(hn::Mul(Lattice(d, ix, row.hash1), ux), hn::Mul(Lattice(d, ix1, row.hash1), tx));
        // Blends the upper and lower lattice rows by ty, after each has been blended across by tx.
        VF noise = hn::Add(hn::Mul(top, uy), hn::Mul(bottom, ty));
        // Hardness above 1 pushes the noise towards its extremes: at 2, a magnitude of 0.25
        // becomes 0.5. Power gives 0 for negative input, so it works on the magnitude and the sign
        // is put back. Hardness 1 needs no change and saves the exponential and logarithm.
        if (row.hardness != 1.0f)
            noise = hn::CopySign(Power(d, hn::Abs(noise), inverseHardness), noise);
        const VF pr = hn::LoadU(d, r + i), pg = hn::LoadU(d, g + i), pb = hn::LoadU(d, b + i);
        const VF c = hn::Min(hn::Max(Luma(d, pr, pg, pb), zero), one);
        // Grain shows most in the midtones.
        const VF weight = hn::Add(hn::Set(d, 0.35f), hn::Mul(hn::Mul(hn::Set(d, 2.6f), c), hn::Sub(one, c)));
        // The weight is 0.35 at luma 0 and 1 and reaches 1 at 0.5. One delta for all three planes
        // keeps the grain colourless.
        const VF delta = hn::Mul(hn::Mul(hn::Set(d, row.amplitude), noise), weight);
        hn::StoreU(hn::Add(pr, delta), d, r + i);
        hn::StoreU(hn::Add(pg, delta), d, g + i);
        hn::StoreU(hn::Add(pb, delta), d, b + i);
    }
    return i;
}

// Does for a vector of pixels what ToneMapper::apply does for one, so a change to the curve has to
// be made in both. Lanes cannot return early, so every case is computed for all of them and the
// dark and white cases are put in at the end.
int ToneMap(float* r, float* g, float* b, int n, const ToneMapShape& t)
{
    const DF d;
    const int lanes = int(hn::Lanes(d));
    const VF zero = hn::Zero(d), one = hn::Set(d, 1.0f), gain = hn::Set(d, t.gain), knee = hn::Set(d, t.knee);
    const VF above = hn::Set(d, 1.0f - t.knee), white2 = hn::Set(d, t.white * t.white);
    const VF sat = hn::Set(d, t.saturation), anchor = hn::Set(d, t.anchor), exponent = hn::Set(d, t.exponent);
    const VF gk = hn::Set(d, t.gamutKnee), span = hn::Set(d, 1.0f - t.gamutKnee);
    const bool ranged = t.exponent != 1.0f, compress = t.knee < 1.0f;
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        const VF pr = hn::LoadU(d, r + i), pg = hn::LoadU(d, g + i), pb = hn::LoadU(d, b + i);
        const VF l = Luma(d, pr, pg, pb);
        // Written as not greater rather than less or equal, so a NaN luma counts as dark and does
        // not run through the curve into the output.
        const auto dark = hn::Not(hn::Gt(l, hn::Set(d, 1e-9f)));
        VF x = hn::Mul(l, gain);
        if (ranged)
            x = hn::Mul(anchor, Power(d, hn::Div(x, anchor), exponent));
        // The values for no compression: the luminance is kept as it is and so is the colour's
        // whole distance from gray.
        VF y = x, kept = one;
        // Dark lanes divide by a luma that may be 0 here and below; their results are replaced
        // before the store.
        const VF toBefore = hn::Div(x, l);
        if (compress) {
            // With knee 0.6 and white 2, v = 1.4 gives u = 2 and 0.6 + 0.4 * 2 * 1.5 / 3 = 1, so
            // the white point lands on 1. At or below the knee v comes back unchanged.
            const auto shoulder = [&](VF v) {
                const VF u = hn::Div(hn::Sub(v, knee), above);
                const VF s = hn::Add(knee, hn::Div(hn::Mul(hn::Mul(above, u), hn::Add(one, hn::Div(u, white2))),
                                                   hn::Add(one, u)));
                return hn::IfThenElse(hn::Gt(v, knee), s, v);
            };
            y = shoulder(x);
            const VF u = hn::Div(hn::Sub(x, knee), above), u1 = hn::Add(one, u);
            // The shoulder's derivative at x, needed where the brightest channel is too close to
            // the luminance to measure a slope between them.
            const VF slope = hn::IfThenElse(
                hn::Gt(x, knee),
                hn::Div(hn::Add(one, hn::Div(hn::Mul(u, hn::Add(u, hn::Set(d, 2.0f))), white2)), hn::Mul(u1, u1)), one);
            // The brightest channel after exposure and range compression, before the shoulder, so
            // that it is on the same scale as x.
            const VF top = hn::Mul(hn::Max(hn::Max(pr, pg), pb), toBefore);
            const VF apart = hn::Sub(top, x);
            const auto spread = hn::Gt(apart, hn::Mul(hn::Set(d, 1e-4f), x));
            // The share of the distance from gray that puts the brightest channel at
            // shoulder(top). As top approaches x both differences vanish and the quotient tends to
            // slope * x / y, which the select uses for near-neutral lanes; their divisor is
            // swapped for 1 beforehand.
            const VF bySpread = hn::Div(hn::Sub(shoulder(top), y),
                                        hn::Mul(hn::IfThenElse(spread, apart, one), hn::Div(y, x)));
            kept = hn::IfThenElse(spread, bySpread, hn::Div(hn::Mul(slope, x), y));
        }
        const VF f = hn::Div(y, l);
        VF c[3] = {hn::Mul(pr, f), hn::Mul(pg, f), hn::Mul(pb, f)};
        VF reach = zero;
        for (VF& v : c) {
            // Order matters: the roll-off towards gray first, then the user's saturation, and the
            // gamut reach is measured on the result of both.
            v = hn::MulAdd(kept, hn::Sub(v, y), y);
            v = hn::MulAdd(sat, hn::Sub(v, y), y);
            const VF dv = hn::Sub(v, y);
            // The share of the room used in each direction: up to 1 for a channel above y, down to
            // 0 for one below. Lanes with y at 1 or more make the first divisor useless, and are
            // overwritten as white.
            reach = hn::Max(reach, hn::IfThenElse(hn::Gt(dv, zero), hn::Div(dv, hn::Sub(one, y)), hn::Div(hn::Neg(dv), y)));
        }
        // With gamutKnee 0.85, a reach of 1 gives 0.85 + 0.15 * tanh(1), about 0.964. All three
        // channels are pulled towards y by the same factor, which keeps the hue.
        const VF to = hn::MulAdd(span, hn::Tanh(d, hn::Div(hn::Sub(reach, gk), span)), gk);
        const VF k = hn::IfThenElse(hn::Gt(reach, gk), hn::Div(to, reach), one);
        const VF darkValue = hn::Mul(hn::Max(l, zero), gain);
        const auto white = hn::Ge(y, one);
        for (int ch = 0; ch < 3; ++ch) {
            VF v = hn::MulAdd(hn::Sub(c[ch], y), k, y);
            v = hn::IfThenElse(white, y, v);
            // Comes last because a dark lane's y, colour and white test may all stem from a
            // division by zero; darkValue uses none of them.
            v = hn::IfThenElse(dark, darkValue, v);
            hn::StoreU(v, d, (ch == 0 ? r : ch == 1 ? g : b) + i);
        }
    }
    return i;
}

// Adjusts hue, saturation and lightness per pixel, from master values and from tables with 360
// entries, one per degree of the pixel's hue. It turns and scales the distances from the luma
// rather than converting to another colour space and back.
int Hsl(float* r, float* g, float* b, int n, const HslShape& p)
{
    const DF d;
    const DI di;
    const int lanes = int(hn::Lanes(d));
    const VF zero = hn::Zero(d), one = hn::Set(d, 1.0f), full = hn::Set(d, 360.0f);
    const VF masterSaturation = hn::Set(d, p.masterSaturation), masterLightness = hn::Set(d, p.masterLightness);
    const VF vibrance = hn::Set(d, p.vibrance), rootThird = hn::Set(d, 1.0f / std::sqrt(3.0f));
    const VF third = hn::Set(d, 1.0f / 3.0f);
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
        const VF pr = hn::LoadU(d, r + i), pg = hn::LoadU(d, g + i), pb = hn::LoadU(d, b + i);
        const VF mx = hn::Max(hn::Max(pr, pg), pb), mn = hn::Min(hn::Min(pr, pg), pb);
        const VF chroma = hn::Sub(mx, mn);
        // Grays get 0 instead of a division by a vanishing chroma, so their hue comes out as a
        // harmless constant that the fade below gives no weight.
        const VF inv = hn::IfThenElse(hn::Gt(chroma, hn::Set(d, 1e-6f)), hn::Div(one, chroma), zero);
        const VF fromRed = hn::Mul(hn::Sub(pg, pb), inv);
        const VF fromGreen = hn::Add(hn::Mul(hn::Sub(pb, pr), inv), hn::Set(d, 2.0f));
        const VF fromBlue = hn::Add(hn::Mul(hn::Sub(pr, pg), inv), hn::Set(d, 4.0f));
        VF h = hn::IfThenElse(hn::Eq(mx, pr), fromRed, hn::IfThenElse(hn::Eq(mx, pg), fromGreen, fromBlue));
        h = hn::Mul(h, hn::Set(d, 60.0f));
        // Reds leaning to blue come out negative: -30 degrees becomes 330.
        h = hn::IfThenElse(hn::Lt(h, zero), hn::Add(h, full), h);
        // The hue of a nearly gray pixel is mostly noise, so the table values fade in between a
        // chroma of 0.02 and 0.12. The master settings are not faded.
        const VF a = Smoothstep(d, 0.02f, 0.12f, chroma);
        const VF f = ClampIndex(d, h, 0.0f, 359.999f);
        const auto i0 = hn::ConvertTo(di, f);
        const VF t = hn::Sub(f, hn::ConvertTo(d, i0));
        auto i1 = hn::Add(i0, hn::Set(di, 1));
        // Hues wrap round, so 359.5 lies halfway between entry 359 and entry 0, and the tables
        // need no extra entry at the end.
        i1 = hn::IfThenElse(hn::Eq(i1, hn::Set(di, 360)), hn::Zero(di), i1);
        auto at = [&](const float* table) {
            const VF v0 = hn::GatherIndex(d, table, i0), v1 = hn::GatherIndex(d, table, i1);
            return hn::Mul(a, hn::Add(v0, hn::Mul(hn::Sub(v1, v0), t)));
        };
        // Without turning, the master angle's cosine and sine serve all lanes and the tables are
        // not read.
        VF c = hn::Set(d, p.masterCos), s = hn::Set(d, p.masterSin);
        if (p.turning) {
            VF angle = hn::Add(hn::Set(d, p.masterHue), at(p.hue));
            // A NaN or infinite angle would pass through the reduction below; treating it as 0
            // leaves the hue alone.
            angle = hn::IfThenElse(hn::IsFinite(angle), angle, zero);
            // Brings the angle into one turn, also from below: -30 gives 330.
            angle = hn::Sub(angle, hn::Mul(full, hn::Floor(hn::Div(angle, full))));
            // The cosine and sine tables go in quarter degrees, so 90.1 degrees gives q = 360.4.
            // The limit keeps j at 1439 or below, and j1 then needs a closing entry at 1440.
            const VF q = ClampIndex(d, hn::Mul(angle, hn::Set(d, 4.0f)), 0.0f, 1439.999f);
            const auto j = hn::ConvertTo(di, q);
            const VF u = hn::Sub(q, hn::ConvertTo(d, j));
            const auto j1 = hn::Add(j, hn::Set(di, 1));
            const VF c0 = hn::GatherIndex(d, p.cosTable, j), s0 = hn::GatherIndex(d, p.sinTable, j);
            c = hn::Add(c0, hn::Mul(hn::Sub(hn::GatherIndex(d, p.cosTable, j1), c0), u));
            s = hn::Add(s0, hn::Mul(hn::Sub(hn::GatherIndex(d, p.sinTable, j1), s0), u));
        }
        // A table value of -1 takes all colour away; lower ones do the same, as a negative factor
        // would flip the colour to its opposite.
        VF saturation = hn::Mul(masterSaturation, hn::Max(zero, hn::Add(one, at(p.saturation))));
        // Table values count by half here: 0.4 gives a factor of 1.2, and -1 still leaves 0.5.
        const VF lightness = hn::Mul(masterLightness, hn::Max(zero, hn::Add(one, hn::Mul(hn::Set(d, 0.5f), at(p.lightness)))));
        if (p.vibrance != 0.0f)
            saturation = hn::Mul(saturation, hn::Add(one, hn::Mul(vibrance, hn::Max(zero, hn::Sub(one, hn::Mul(hn::Set(d, 2.5f), chroma))))));
        // Lanes with nothing to change keep their input bit for bit; subtracting the luma and
        // adding it back would already alter the last digits.
        const auto untouched = hn::And(hn::And(hn::Eq(c, one), hn::Eq(s, zero)),
                                       hn::And(hn::Eq(saturation, one), hn::Eq(lightness, one)));
        const VF l = Luma(d, pr, pg, pb);
        const VF cr = hn::Sub(pr, l), cg = hn::Sub(pg, l), cb = hn::Sub(pb, l);
        // A rotation about the gray axis, whose three components are each one over the root of 3.
        // At 120 degrees c is -0.5 and s about 0.866, so ck and kMinus become 0 and kPlus 1: red's
        // distance moves to green, green's to blue and blue's to red.
        const VF k = hn::Mul(hn::Sub(one, c), third), qq = hn::Mul(s, rootThird);
        const VF ck = hn::Add(c, k), kMinus = hn::Sub(k, qq), kPlus = hn::Add(k, qq);
        const VF nr = hn::Add(hn::Add(hn::Mul(ck, cr), hn::Mul(kMinus, cg)), hn::Mul(kPlus, cb));
        const VF ng = hn::Add(hn::Add(hn::Mul(kPlus, cr), hn::Mul(ck, cg)), hn::Mul(kMinus, cb));
        const VF nb = hn::Add(hn::Add(hn::Mul(kMinus, cr), hn::Mul(kPlus, cg)), hn::Mul(ck, cb));
        hn::StoreU(hn::IfThenElse(untouched, pr, hn::Mul(lightness, hn::Add(l, hn::Mul(saturation, nr)))), d, r + i);
        hn::StoreU(hn::IfThenElse(untouched, pg, hn::Mul(lightness, hn::Add(l, hn::Mul(saturation, ng)))), d, g + i);
        hn::StoreU(hn::IfThenElse(untouched, pb, hn::Mul(lightness, hn::Add(l, hn::Mul(saturation, nb)))), d, b + i);
    }
    return i;
}

} // namespace Orv::render::simd::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Orv::render::simd {

// Builds the table of per-target versions that HWY_DYNAMIC_DISPATCH picks from. A kernel called
// that way needs its line here, within the single HWY_ONCE pass.
HWY_EXPORT(FloatLanes);
HWY_EXPORT(SignedSqrt);
HWY_EXPORT(SignedSquare);
HWY_EXPORT(LookUpRgb8);
HWY_EXPORT(LookUpRgb16);
HWY_EXPORT(Multiply3);
HWY_EXPORT(Scale3);
HWY_EXPORT(ToneCurve);
HWY_EXPORT(ToneCurveKeepingHue);
HWY_EXPORT(Chroma);
HWY_EXPORT(EncodeRgb8);
HWY_EXPORT(EncodeRgb16);
HWY_EXPORT(LumaPlane);
HWY_EXPORT(StructureDetail);
HWY_EXPORT(SharpenDetail);
HWY_EXPORT(Accumulate);
HWY_EXPORT(Slide);
HWY_EXPORT(ScaleSums);
HWY_EXPORT(AddScaled);
HWY_EXPORT(BlackAndWhite);
HWY_EXPORT(Toning);
HWY_EXPORT(Vignette);
HWY_EXPORT(Grain);
HWY_EXPORT(ToneMap);
HWY_EXPORT(Hsl);

namespace {

// The elements a kernel leaves, short of a whole vector, in copies padded to
// one vector (the last element repeated), for the same kernel to compute
// them as it computes the others. Each array is named once, before the
// kernel runs: in (read), inOut (read and written back) or out (written
// back); an array named again (an output that is an input too) is the same
// copy. The copies go back when the tail is done with.
class Tail {
public:
    // With 8 lanes, n = 19 and done = 16, the count is 3 and the length 8. Made only when done <
    // n, so there is at least one element to repeat as padding.
    Tail(int done, int n) : m_done(done), m_count(n - done), m_length(HWY_DYNAMIC_DISPATCH(FloatLanes)()) {}
    ~Tail()
    {
        // Only the real elements go back, as bytes leaves out the padding, so nothing beyond n is
        // written. Results reach the caller's arrays only here, which is why the wrappers keep a
        // Tail in a block of its own that ends before they return.
        for (int i = 0; i < m_used; ++i)
            if (m_copies[i].back)
                std::memcpy(m_copies[i].back, m_store[i], m_copies[i].bytes);
    }
    Tail(const Tail&) = delete;
    Tail& operator=(const Tail&) = delete;

    // Elements in each copy: one vector of floats, whole vectors of doubles.
    int length() const { return m_length; }

    // per is the number of samples in one element: 3 for interleaved RGB, where the copy must
    // start and end on whole pixels.
    template <typename T>
    T* in(const T* array, int per = 1)
    {
        return static_cast<T*>(copy(array, sizeof(T) * std::size_t(per), nullptr));
    }
    template <typename T>
    T* inOut(T* array, int per = 1)
    {
        return static_cast<T*>(copy(array, sizeof(T) * std::size_t(per), array));
    }
    // A fresh output copy is not filled, since the kernel overwrites its whole length. If the
    // array has been named as an input, its filled copy is used and only gains a place to go back
    // to.
    template <typename T>
    T* out(T* array, int per = 1)
    {
        const std::size_t element = sizeof(T) * std::size_t(per);
        for (int i = 0; i < m_used; ++i)
            if (m_copies[i].array == array) {
                m_copies[i].back = reinterpret_cast<unsigned char*>(array) + element * std::size_t(m_done);
                return reinterpret_cast<T*>(m_store[i]);
            }
        return static_cast<T*>(take(array, element, array));
    }

private:
    // Eight bytes for each of three samples an element, for the 16 floats of
    // the widest vectors of the instruction sets the kernels are built for.
    static constexpr std::size_t kBytes = 3 * 8 * 16;
    // Enough for multiplyings with three inputs and three outputs, the wrapper here that names the
    // most arrays.
    static constexpr int kCopies = 8;
    struct Copy {
        const void* array = nullptr;
        unsigned char* back = nullptr; // where it goes back to, or null
        std::size_t bytes = 0;         // of the elements it holds for the array
    };

    void* take(const void* array, std::size_t element, void* back)
    {
        // Checked before anything is copied, so a kernel that leaves a whole vector or more, or
        // names too many arrays, throws instead of writing past the store.
        if (m_used == kCopies || m_count > m_length || element * std::size_t(m_length) > kBytes)
            throw std::logic_error("a kernel's tail needs more room than its copies have");
        Copy& c = m_copies[m_used];
        c.array = array;
        c.bytes = element * std::size_t(m_count);
        c.back = back ? static_cast<unsigned char*>(back) + element * std::size_t(m_done) : nullptr;
        return m_store[m_used++];
    }

    // Arrays are recognised by their start address alone. A copy found again is returned as it
    // stands and ignores back, so an array that must be written back has to be named with inOut
    // before any in.
    void* copy(const void* array, std::size_t element, void* back)
    {
        for (int i = 0; i < m_used; ++i)
            if (m_copies[i].array == array)
                return m_store[i];
        unsigned char* to = static_cast<unsigned char*>(take(array, element, back));
        const unsigned char* from = static_cast<const unsigned char*>(array) + element * std::size_t(m_done);
        std::memcpy(to, from, element * std::size_t(m_count));
        // Repeating a real element gives the spare lanes values the kernel can handle like any
        // other; leftover bytes could, for example, be used as table indices.
        for (int i = m_count; i < m_length; ++i)
            std::memcpy(to + element * std::size_t(i), from + element * std::size_t(m_count - 1), element);
        return to;
    }

    const int m_done, m_count, m_length;
    int m_used = 0;
    Copy m_copies[kCopies];
    alignas(64) unsigned char m_store[kCopies][kBytes];
};

// A kernel over three planes that it changes in place: kernel(r, g, b,
// count, first) with `first` the element the planes start at.
template <typename Kernel>
int onPlanes(float* r, float* g, float* b, int n, const Kernel& kernel)
{
    // The first call covers the whole vectors from element 0. The second passes done as first,
    // which a kernel that depends on position adds to its origin.
    const int done = kernel(r, g, b, n, 0);
    if (done < n) {
        Tail t(done, n);
        kernel(t.inOut(r), t.inOut(g), t.inOut(b), t.length(), done);
    }
    // The whole row is finished by now, so in ToneMapper::apply the per-pixel loop that starts at
    // this result has nothing left to do.
    return n;
}

} // namespace

int signedSqrt(float* v, int n)
{
    const int done = HWY_DYNAMIC_DISPATCH(SignedSqrt)(v, n);
    if (done < n) {
        Tail t(done, n);
        HWY_DYNAMIC_DISPATCH(SignedSqrt)(t.inOut(v), t.length());
    }
    return n;
}

int signedSquare(const float* in, float* out, int n)
{
    const int done = HWY_DYNAMIC_DISPATCH(SignedSquare)(in, out, n);
    if (done < n) {
        Tail t(done, n);
        HWY_DYNAMIC_DISPATCH(SignedSquare)(t.in(in), t.out(out), t.length());
    }
    return n;
}

int lookUpRgb8(const std::uint8_t* s, int n, const float* t0, const float* t1, const float* t2, float* r, float* g,
               float* b)
{
    const int done = HWY_DYNAMIC_DISPATCH(LookUpRgb8)(s, n, t0, t1, t2, r, g, b);
    if (done < n) {
        Tail t(done, n);
        // The samples are copied three to an element, while the tables are passed as they are:
        // they are indexed by value, not by position in the row.
        HWY_DYNAMIC_DISPATCH(LookUpRgb8)(t.in(s, 3), t.length(), t0, t1, t2, t.out(r), t.out(g), t.out(b));
    }
    return n;
}

int lookUpRgb16(const std::uint16_t* s, int n, const float* t0, const float* t1, const float* t2, float* r,
                float* g, float* b)
{
    const int done = HWY_DYNAMIC_DISPATCH(LookUpRgb16)(s, n, t0, t1, t2, r, g, b);
    if (done < n) {
        Tail t(done, n);
        HWY_DYNAMIC_DISPATCH(LookUpRgb16)(t.in(s, 3), t.length(), t0, t1, t2, t.out(r), t.out(g), t.out(b));
    }
    return n;
}

int multiply3(const float* m, const float* r, const float* g, const float* b, float* outR, float* outG, float* outB,
              int n)
{
    const int done = HWY_DYNAMIC_DISPATCH(Multiply3)(m, r, g, b, outR, outG, outB, n);
    if (done < n) {
        Tail t(done, n);
        // The inputs are named in statements of their own because the order in which arguments are
        // evaluated is not fixed. When an output is the same array as an input, naming the output
        // first would leave its copy unfilled.
        float* x = t.in(r);
        float* y = t.in(g);
        float* z = t.in(b);
        HWY_DYNAMIC_DISPATCH(Multiply3)(m, x, y, z, t.out(outR), t.out(outG), t.out(outB), t.length());
    }
    return n;
}

int scale3(float* r, float* g, float* b, int n, float k0, float k1, float k2)
{
    return onPlanes(r, g, b, n, [&](float* x, float* y, float* z, int count, int) {
        return HWY_DYNAMIC_DISPATCH(Scale3)(x, y, z, count, k0, k1, k2);
    });
}

int toneCurve(float* v, int n, const float* table, int size)
{
    const int done = HWY_DYNAMIC_DISPATCH(ToneCurve)(v, n, table, size);
    if (done < n) {
        Tail t(done, n);
        HWY_DYNAMIC_DISPATCH(ToneCurve)(t.inOut(v), t.length(), table, size);
    }
    return n;
}

int toneCurveKeepingHue(float* r, float* g, float* b, int n, const float* table, int size)
{
    return onPlanes(r, g, b, n, [&](float* x, float* y, float* z, int count, int) {
        return HWY_DYNAMIC_DISPATCH(ToneCurveKeepingHue)(x, y, z, count, table, size);
    });
}

int chroma(float* r, float* g, float* b, int n, const float* m, float vibrance)
{
    return onPlanes(r, g, b, n, [&](float* x, float* y, float* z, int count, int) {
        return HWY_DYNAMIC_DISPATCH(Chroma)(x, y, z, count, m, vibrance);
    });
}

int encodeRgb8(const float* r, const float* g, const float* b, int n, const std::int32_t* t0, const std::int32_t* t1,
               const std::int32_t* t2, int size, std::uint8_t* out)
{
    const int done = HWY_DYNAMIC_DISPATCH(EncodeRgb8)(r, g, b, n, t0, t1, t2, size, out);
    if (done < n) {
        Tail t(done, n);
        HWY_DYNAMIC_DISPATCH(EncodeRgb8)(t.in(r), t.in(g), t.in(b), t.length(), t0, t1, t2, size, t.out(out, 3));
    }
    return n;
}

int encodeRgb16(const float* r, const float* g, const float* b, int n, const float* t0, const float* t1,
                const float* t2, int size, std::uint16_t* out)
{
    const int done = HWY_DYNAMIC_DISPATCH(EncodeRgb16)(r, g, b, n, t0, t1, t2, size, out);
    if (done < n) {
        Tail t(done, n);
        HWY_DYNAMIC_DISPATCH(EncodeRgb16)(t.in(r), t.in(g), t.in(b), t.length(), t0, t1, t2, size, t.out(out, 3));
    }
    return n;
}

int luma(const float* r, const float* g, const float* b, float* out, int n)
{
    const int done = HWY_DYNAMIC_DISPATCH(LumaPlane)(r, g, b, out, n);
    if (done < n) {
        Tail t(done, n);
        // As in multiply3, the inputs come first so that out may be one of the three planes.
        float* x = t.in(r);
        float* y = t.in(g);
        float* z = t.in(b);
        HWY_DYNAMIC_DISPATCH(LumaPlane)(x, y, z, t.out(out), t.length());
    }
    return n;
}

int structureDetail(float* r, float* g, float* b, const float* l, const float* m, int n, float amount,
                    float highlights, float midtones, float shadows)
{
    const int done = HWY_DYNAMIC_DISPATCH(StructureDetail)(r, g, b, l, m, n, amount, highlights, midtones, shadows);
    if (done < n) {
        Tail t(done, n);
        // The planes are named with inOut before l and m, so they are marked for writing back even
        // if one of those is the same array.
        float* x = t.inOut(r);
        float* y = t.inOut(g);
        float* z = t.inOut(b);
        const float* luma = t.in(l);
        const float* blur = t.in(m);
        HWY_DYNAMIC_DISPATCH(StructureDetail)(x, y, z, luma, blur, t.length(), amount, highlights, midtones, shadows);
    }
    return n;
}

int sharpenDetail(float* r, float* g, float* b, const float* l, const float* m, int n, float amount, float threshold)
{
    const int done = HWY_DYNAMIC_DISPATCH(SharpenDetail)(r, g, b, l, m, n, amount, threshold);
    if (done < n) {
        Tail t(done, n);
        float* x = t.inOut(r);
        float* y = t.inOut(g);
        float* z = t.inOut(b);
        HWY_DYNAMIC_DISPATCH(SharpenDetail)(x, y, z, t.in(l), t.in(m), t.length(), amount, threshold);
    }
    return n;
}

int accumulate(double* a, const float* s, int n)
{
    const int done = HWY_DYNAMIC_DISPATCH(Accumulate)(a, s, n);
    if (done < n) {
        Tail t(done, n);
        // The length is counted in floats, so with 8 float lanes the kernel makes two rounds of 4
        // doubles over the copies.
        double* sums = t.inOut(a);
        HWY_DYNAMIC_DISPATCH(Accumulate)(sums, t.in(s), t.length());
    }
    return n;
}

int slide(double* a, const float* add, const float* sub, int n)
{
    const int done = HWY_DYNAMIC_DISPATCH(Slide)(a, add, sub, n);
    if (done < n) {
        Tail t(done, n);
        double* sums = t.inOut(a);
        const float* in = t.in(add);
        HWY_DYNAMIC_DISPATCH(Slide)(sums, in, t.in(sub), t.length());
    }
    return n;
}

int scaleSums(const double* a, float* out, int n, float k)
{
    const int done = HWY_DYNAMIC_DISPATCH(ScaleSums)(a, out, n, k);
    if (done < n) {
        Tail t(done, n);
        // The copies hold doubles on one side and floats on the other; each keeps its own byte
        // count, so the same done and count fit both.
        const double* sums = t.in(a);
        HWY_DYNAMIC_DISPATCH(ScaleSums)(sums, t.out(out), t.length(), k);
    }
    return n;
}

int addScaled(float* sum, const float* q, float w, int n)
{
    const int done = HWY_DYNAMIC_DISPATCH(AddScaled)(sum, q, w, n);
    if (done < n) {
        Tail t(done, n);
        float* to = t.inOut(sum);
        HWY_DYNAMIC_DISPATCH(AddScaled)(to, t.in(q), w, t.length());
    }
    return n;
}

int blackAndWhite(float* r, float* g, float* b, int n, float wr, float wg, float wb, float norm,
                  const float* sensitivity)
{
    return onPlanes(r, g, b, n, [&](float* x, float* y, float* z, int count, int) {
        return HWY_DYNAMIC_DISPATCH(BlackAndWhite)(x, y, z, count, wr, wg, wb, norm, sensitivity);
    });
}

int toning(float* r, float* g, float* b, int n, float split, float lowStrength, float highStrength,
           const float* low, const float* high)
{
    return onPlanes(r, g, b, n, [&](float* x, float* y, float* z, int count, int) {
        return HWY_DYNAMIC_DISPATCH(Toning)(x, y, z, count, split, lowStrength, highStrength, low, high);
    });
}

int vignette(float* r, float* g, float* b, int n, const RowPlace& place, const VignetteShape& shape)
{
    return onPlanes(r, g, b, n, [&](float* x, float* y, float* z, int count, int first) {
        RowPlace at = place;
        // The tail's planes start at element first, so the origin moves along with them; otherwise
        // the last pixels of a row would be shaded like its first ones.
        at.originX += first;
        return HWY_DYNAMIC_DISPATCH(Vignette)(x, y, z, count, at, shape);
    });
}

int grain(float* r, float* g, float* b, int n, const RowPlace& place, const GrainRow& row)
{
    return onPlanes(r, g, b, n, [&](float* x, float* y, float* z, int count, int first) {
        RowPlace at = place;
        // Without the shift the tail would repeat the grain of the row's start. The caller's place
        // is copied first and stays unchanged.
        at.originX += first;
        return HWY_DYNAMIC_DISPATCH(Grain)(x, y, z, count, at, row);
    });
}

int toneMap(float* r, float* g, float* b, int n, const ToneMapShape& shape)
{
    return onPlanes(r, g, b, n, [&](float* x, float* y, float* z, int count, int) {
        return HWY_DYNAMIC_DISPATCH(ToneMap)(x, y, z, count, shape);
    });
}

int hsl(float* r, float* g, float* b, int n, const HslShape& shape)
{
    return onPlanes(r, g, b, n, [&](float* x, float* y, float* z, int count, int) {
        return HWY_DYNAMIC_DISPATCH(Hsl)(x, y, z, count, shape);
    });
}

} // namespace Orv::render::simd
#endif
