/*
 * Binds mode numbers to block classes with a fixed sample width, so that code creating a block
 * does not pass a width that disagrees with the mode. The 8-bit RGB class and the 32-bit working
 * class override image operations inherited from the base block, while the other mode classes add
 * nothing but their numbers. A filter that reads or writes beyond the inner rectangle holds a
 * guard object that enlarges the rectangles of source and destination and puts them back at scope
 * exit.
 */
#pragma once

#include "PixelBlock.h"

namespace KERNEL {

// A block class that fixes its mode and sample width; the six constructors
// of every mode class.
template <class Self, int32_t Mode, int32_t BytesPerSample> class cModePixelBlock : public cPixelBlock {
public:
    // Sets the mode and sample width without allocating, so the block has no pixels until
    // something like MakeLike or SetHeader gives it geometry.
    cModePixelBlock() : cPixelBlock(Mode, BytesPerSample) {}
    // Allocates its own memory; a stride of 0 asks for tightly packed rows.
    cModePixelBlock(int32_t width, int32_t height, int32_t bpp, int32_t border, int32_t s, int32_t stride, int32_t x0,
                    int32_t y0)
        : cPixelBlock(width, height, BytesPerSample, bpp, border, s, Mode, stride, x0, y0)
    {
    }
    // Wraps the caller's pixels at d instead of allocating, so d must outlive the block and the
    // stride must be the real one, since 0 is not replaced here.
    cModePixelBlock(void* d, int32_t width, int32_t height, int32_t bpp, int32_t border, int32_t s, int32_t stride,
                    int32_t x0, int32_t y0)
        : cPixelBlock(d, width, height, BytesPerSample, bpp, border, s, Mode, stride, x0, y0)
    {
    }
    // Also wraps the caller's pixels, but takes both rectangles directly, so the border may differ
    // from side to side.
    cModePixelBlock(void* d, const cRect& o, const cRect& i, int32_t bpp, int32_t s, int32_t stride)
        : cPixelBlock(d, o, i, BytesPerSample, bpp, s, Mode, stride)
    {
    }
    // Allocates new memory with the source's rectangles and sampling, then copies the pixels, or
    // converts them when the source has another mode.
    explicit cModePixelBlock(cPixelBlock& source) : cPixelBlock(Mode, source) {}
    // Allocates like the size-based form, with the outer rectangle deciding how much memory is
    // needed.
    cModePixelBlock(const cRect& o, const cRect& i, int32_t bpp, int32_t s, int32_t stride)
        : cPixelBlock(o, i, BytesPerSample, bpp, s, Mode, stride)
    {
    }

    // Here *this has the type of the base template, so overload resolution takes the constructor
    // from cPixelBlock& and not Self's copy constructor. The clone therefore gets its own memory
    // instead of sharing a pointer that two destructors would delete.
    cPixelBlock* Clone() override { return new Self(*this); }
};

class cGRAYSCALEPixelBlock final : public cModePixelBlock<cGRAYSCALEPixelBlock, 1, 1> {
public:
    using cModePixelBlock::cModePixelBlock;
};

// 8-bit RGB, with the framework's 8-bit image operations. A destination of
// the working mode gets the results on its scale (times 256).
class cRGBPixelBlock final : public cModePixelBlock<cRGBPixelBlock, 3, 1> {
public:
    using cModePixelBlock::cModePixelBlock;
    using cPixelBlock::AddGrain;
    using cPixelBlock::AddNoise;
    using cPixelBlock::Blur;
    using cPixelBlock::BoxBlur;
    using cPixelBlock::Desaturate;
    using cPixelBlock::DirectionalDifference;
    using cPixelBlock::Emboss;
    using cPixelBlock::EmphasizeChannel;
    using cPixelBlock::FindEdges;
    using cPixelBlock::FindEdgesGray;
    using cPixelBlock::GaussianBlur;
    using cPixelBlock::HighPass;
    using cPixelBlock::Invert;
    using cPixelBlock::PyramidBlur;
    using cPixelBlock::Relief;
    using cPixelBlock::Reserved;
    using cPixelBlock::Scatter;
    using cPixelBlock::UnsharpMask;

    // An override hides the base overloads of the same name, so the using declarations above are
    // needed to keep the shorter forms callable on this class.
    void Invert(cPixelBlock* dst, Extension e) override;
    void Desaturate(cPixelBlock* dst, Extension e) override;
    void EmphasizeChannel(int32_t channel, int32_t strength, cPixelBlock* dst, Extension e) override;
    void AddNoise(int32_t amount, cPixelBlock* dst, Extension e) override;
    void AddGrain(int32_t amount, cPixelBlock* dst, Extension e) override;
    void Scatter(int32_t distance, cPixelBlock* dst, Extension e) override;
    // Does nothing and leaves dst as it was.
    void Reserved(cPixelBlock*, Extension) override {}
    void Fill(int32_t c0, int32_t c1, int32_t c2) override;
    void GaussianBlur(double radius, cPixelBlock* dst, Extension e) override;
    void PyramidBlur(float radius, cPixelBlock* dst, Extension e) override;
    void BoxBlur(float radius, cPixelBlock* dst, Extension e) override;
    void Blur(double radius, cPixelBlock* dst, Extension e) override;
    void UnsharpMask(float radius, int32_t amount, cPixelBlock* dst, Extension e) override;
    void HighPass(float radius, cPixelBlock* dst, Extension e) override;
    void FindEdges(cPixelBlock* dst, Extension e) override;
    void FindEdgesGray(cPixelBlock* dst, Extension e) override;
    void DirectionalDifference(float distance, float angle, int32_t strength, cPixelBlock* dst, Extension e) override;
    void Emboss(float distance, float angle, int32_t strength, cPixelBlock* dst, Extension e) override;
    void Relief(float distance, float angle, int32_t strength, cPixelBlock* dst, Extension e) override;
    // Channel 0 of dst := the value of rank 2 r^2 in the window of radius r.
    void RankFilter(int32_t radius, int32_t unused1, int32_t unused2, cPixelBlock* dst) { RankFilter(radius, unused1, unused2, dst, 0); }
    // The four-argument form above forwards here with extension 0.
    void RankFilter(int32_t radius, int32_t unused1, int32_t unused2, cPixelBlock* dst, Extension e);

    // The radius a blur of up to 2.5 hands to the Gaussian.
    static double GaussianRadiusFor(double radius);
};

class cCMYKPixelBlock final : public cModePixelBlock<cCMYKPixelBlock, 4, 1> {
public:
    using cModePixelBlock::cModePixelBlock;
};

class cLABPixelBlock final : public cModePixelBlock<cLABPixelBlock, 9, 1> {
public:
    using cModePixelBlock::cModePixelBlock;
};

// The working format: three signed 32-bit samples, 8-bit values scaled by
// 256 (white 65280).
class cRGB32PixelBlock final : public cModePixelBlock<cRGB32PixelBlock, 17, 4> {
public:
    // This is 255 * 256, not 65535. Inverting the 8-bit value 128, stored as 32768, gives 65280 -
    // 32768 = 32512, which is 127 * 256.
    static constexpr int32_t kWhite = 65280;
    using cModePixelBlock::cModePixelBlock;
    using cPixelBlock::Invert;
    using cPixelBlock::Median;
    using cPixelBlock::RankMedian;
    using cPixelBlock::GaussianBlur;
    using cPixelBlock::BoxBlur;
    using cPixelBlock::Blur;
    using cPixelBlock::BlurChannel;

    void Invert(cPixelBlock* dst, Extension extension) override;
    // The values are on the working scale, so full intensity in a channel is kWhite and not 255.
    void Fill(int32_t c0, int32_t c1, int32_t c2) override;
    void Median(int32_t radius, int32_t threshold, int32_t channel, int32_t precision, cPixelBlock* dst,
                Extension extension) override;
    void RankMedian(int32_t radius, int32_t threshold, int32_t rankA, int32_t rankB, int32_t channel,
                    int32_t precision, cPixelBlock* dst, Extension extension) override;
    void GaussianBlur(double radius, cPixelBlock* dst, Extension extension) override;
    void BoxBlur(float radius, cPixelBlock* dst, Extension extension) override;
    void Blur(double radius, cPixelBlock* dst, Extension extension) override;
    void BlurChannel(double radius, int32_t channel, cPixelBlock* dst, Extension extension) override;

    void MedianChannel(int32_t radius, int32_t threshold, int32_t channel, int32_t precision, cPixelBlock* dst,
                       Extension extension);
    void RankMedianChannel(int32_t radius, int32_t threshold, int32_t rankHigh, int32_t rankLow, int32_t channel,
                           int32_t precision, cPixelBlock* dst, Extension extension);
    void GaussianBlurChannel(double radius, int32_t channel, cPixelBlock* dst, Extension extension);
    void BoxBlurChannel(float radius, int32_t channel, cPixelBlock* dst, Extension extension);

    // The 8-bit weights of the sampled Gaussian, centre first, up to the last non-zero one.
    static int32_t GaussianWeights(double radius, uint8_t (&weights)[601]);

private:
    // channel < 0: all three channels.
    void Gaussian(double radius, int32_t channel, cPixelBlock* dst, Extension extension);
    void MovingAverage(int32_t window, int32_t half, float scale, int32_t horizontalPasses, int32_t verticalPasses,
                       int32_t channel, cPixelBlock* dst, Extension extension);
};

// Widens the inner rectangles of blocks for the life of the object.
class cWidened {
public:
    // The rectangle of a is saved and widened in the initializer list, because Widen returns the
    // previous rectangle.
    cWidened(cPixelBlock* a, cPixelBlock* b, int32_t dx, int32_t dy) : a_(a), b_(b), ra_(a->Widen(dx, dy))
    {
        // An in-place operation passes the same block twice; widening it again would grow it by 2
        // * dx, and rb_ would hold an already widened rectangle.
        if (b_ != a_)
            rb_ = b_->Widen(dx, dy);
    }
    // Splits the extension into its horizontal and vertical amounts.
    cWidened(cPixelBlock* a, cPixelBlock* b, Extension e) : cWidened(a, b, ExtensionX(e), ExtensionY(e)) {}
    ~cWidened()
    {
        // Writes the saved rectangles back rather than shrinking them, so other changes made to
        // inner in the meantime are undone as well.
        a_->inner = ra_;
        if (b_ != a_)
            b_->inner = rb_;
    }
    // A copy would restore the rectangles at its own destruction, possibly while the filter still
    // needs them widened.
    cWidened(const cWidened&) = delete;
    cWidened& operator=(const cWidened&) = delete;

private:
    // Both blocks are borrowed and must outlive this object, whose destructor writes to them.
    cPixelBlock* a_;
    cPixelBlock* b_;
    cRect ra_;
    // Filled in only when the two blocks differ.
    cRect rb_;
};

} // namespace KERNEL
