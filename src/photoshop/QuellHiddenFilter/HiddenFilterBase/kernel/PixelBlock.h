#pragma once

#include <cstdint>
#include <memory>

#include "FilterComponent.h"
#include "MEM.h"
#include "Rect.h"

namespace KERNEL {

// Widening of the processed inner rectangles: dx in the low, dy in the high 32 bits.
using Extension = uint64_t;
constexpr Extension MakeExtension(int32_t dx, int32_t dy)
{
    return uint64_t(uint32_t(dx)) | (uint64_t(uint32_t(dy)) << 32);
}
constexpr int32_t ExtensionX(Extension e) { return int32_t(uint32_t(e)); }
constexpr int32_t ExtensionY(Extension e) { return int32_t(uint32_t(e >> 32)); }

// Pixel cursor. Positions before the first or past the last stored pixel
// repeat the edge pixel.
class cPixel {
public:
    virtual ~cPixel() = default;

    void StepRight()
    {
        if (colsLeft == 1)
            return;
        if (padLeft > 0) {
            --padLeft;
            return;
        }
        ch[0] += colStride, ch[1] += colStride, ch[2] += colStride;
        ++column, --colsLeft;
    }
    void StepDown()
    {
        if (rowsLeft == 1)
            return;
        if (padTop > 0) {
            --padTop;
            return;
        }
        ch[0] += rowStride, ch[1] += rowStride, ch[2] += rowStride;
        ++row, --rowsLeft;
    }
    int32_t Sample(int c) const { return *reinterpret_cast<const int32_t*>(ch[c]); }
    void SetSample(int c, int32_t v) const { *reinterpret_cast<int32_t*>(ch[c]) = v; }

    uint8_t* ch[3] = {nullptr, nullptr, nullptr};
    int32_t colStride = 0;
    int32_t rowStride = 0;
    int32_t column = 0;
    int32_t colsLeft = 0;
    int32_t row = 0;
    int32_t rowsLeft = 0;
    int32_t padTop = 0;
    int32_t padBottom = 0;
    int32_t padLeft = 0;
    int32_t padRight = 0;
};

class cComposite;

// An image buffer: interleaved samples of one mode with an outer and an
// inner rectangle, a subsampling factor and, when it allocated its pixels,
// a memory handle. As a source component its geometry is observed.
class cPixelBlock : public cInput {
public:
    // Empty block of the given mode and sample width.
    cPixelBlock(int32_t mode, int32_t bytesPerSample);
    // Allocate by size (width, height in image units; rowStride 0 = packed rows).
    cPixelBlock(int32_t width, int32_t height, int32_t bytesPerSample, int32_t bytesPerPixel, int32_t border,
                int32_t sampling, int32_t mode, int32_t rowStride, int32_t x0, int32_t y0);
    // Allocate by rectangles.
    cPixelBlock(const cRect& outer, const cRect& inner, int32_t bytesPerSample, int32_t bytesPerPixel,
                int32_t sampling, int32_t mode, int32_t rowStride);
    // Wrap by size: pixels owned elsewhere.
    cPixelBlock(void* data, int32_t width, int32_t height, int32_t bytesPerSample, int32_t bytesPerPixel,
                int32_t border, int32_t sampling, int32_t mode, int32_t rowStride, int32_t x0, int32_t y0);
    // Wrap by rectangles.
    cPixelBlock(void* data, const cRect& outer, const cRect& inner, int32_t bytesPerSample, int32_t bytesPerPixel,
                int32_t sampling, int32_t mode, int32_t rowStride);
    // Like a block, in a mode (pixels copied or converted).
    cPixelBlock(int32_t mode, cPixelBlock& source);
    ~cPixelBlock() override;

    void DeclareParameters(__cFilterComponent__* node) override;
    cPixelBlock* GetOutputBlock() override { return this; }

    virtual void CopyTo(cPixelBlock* target);
    virtual cPixelBlock* ConvertedCopy(int32_t mode);
    virtual cPixelBlock* Clone();
    virtual cPixelBlock* NewLike(int32_t mode);
    virtual cPixelBlock* NewLike() { return NewLike(mode); }
    virtual void ConvertInto(cPixelBlock* target);
    virtual cPixelBlock* SubView(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual cPixel& GetCursor(cPixel& cursor, int32_t x, int32_t y) const;

    // The 8-bit image operations: the RGB block runs them; every other mode
    // runs them on an RGB copy of itself, writing the same destination.
    void Invert(cPixelBlock* dst) { Invert(dst, 0); }
    virtual void Invert(cPixelBlock* dst, Extension e) { OnRGBCopy([&](cPixelBlock& b) { b.Invert(dst, e); }); }
    void Desaturate(cPixelBlock* dst) { Desaturate(dst, 0); }
    virtual void Desaturate(cPixelBlock* dst, Extension e) { OnRGBCopy([&](cPixelBlock& b) { b.Desaturate(dst, e); }); }
    void EmphasizeChannel(int32_t channel, int32_t strength, cPixelBlock* dst)
    {
        EmphasizeChannel(channel, strength, dst, 0);
    }
    virtual void EmphasizeChannel(int32_t channel, int32_t strength, cPixelBlock* dst, Extension e)
    {
        OnRGBCopy([&](cPixelBlock& b) { b.EmphasizeChannel(channel, strength, dst, e); });
    }
    void AddNoise(int32_t amount, cPixelBlock* dst) { AddNoise(amount, dst, 0); }
    virtual void AddNoise(int32_t amount, cPixelBlock* dst, Extension e)
    {
        OnRGBCopy([&](cPixelBlock& b) { b.AddNoise(amount, dst, e); });
    }
    void AddGrain(int32_t amount, cPixelBlock* dst) { AddGrain(amount, dst, 0); }
    virtual void AddGrain(int32_t amount, cPixelBlock* dst, Extension e)
    {
        OnRGBCopy([&](cPixelBlock& b) { b.AddGrain(amount, dst, e); });
    }
    void Scatter(int32_t distance, cPixelBlock* dst) { Scatter(distance, dst, 0); }
    virtual void Scatter(int32_t distance, cPixelBlock* dst, Extension e)
    {
        OnRGBCopy([&](cPixelBlock& b) { b.Scatter(distance, dst, e); });
    }
    void Reserved(cPixelBlock* dst) { Reserved(dst, 0); }
    virtual void Reserved(cPixelBlock*, Extension) {}
    void PyramidBlur(float radius, cPixelBlock* dst) { PyramidBlur(radius, dst, 0); }
    virtual void PyramidBlur(float radius, cPixelBlock* dst, Extension e)
    {
        OnRGBCopy([&](cPixelBlock& b) { b.PyramidBlur(radius, dst, e); });
    }
    void UnsharpMask(float radius, int32_t amount, cPixelBlock* dst) { UnsharpMask(radius, amount, dst, 0); }
    virtual void UnsharpMask(float radius, int32_t amount, cPixelBlock* dst, Extension e)
    {
        OnRGBCopy([&](cPixelBlock& b) { b.UnsharpMask(radius, amount, dst, e); });
    }
    void HighPass(float radius, cPixelBlock* dst) { HighPass(radius, dst, 0); }
    virtual void HighPass(float radius, cPixelBlock* dst, Extension e)
    {
        OnRGBCopy([&](cPixelBlock& b) { b.HighPass(radius, dst, e); });
    }
    void FindEdges(cPixelBlock* dst) { FindEdges(dst, 0); }
    virtual void FindEdges(cPixelBlock* dst, Extension e) { OnRGBCopy([&](cPixelBlock& b) { b.FindEdges(dst, e); }); }
    void FindEdgesGray(cPixelBlock* dst) { FindEdgesGray(dst, 0); }
    virtual void FindEdgesGray(cPixelBlock* dst, Extension e)
    {
        OnRGBCopy([&](cPixelBlock& b) { b.FindEdgesGray(dst, e); });
    }
    void DirectionalDifference(float distance, float angle, int32_t strength, cPixelBlock* dst)
    {
        DirectionalDifference(distance, angle, strength, dst, 0);
    }
    virtual void DirectionalDifference(float distance, float angle, int32_t strength, cPixelBlock* dst, Extension e)
    {
        OnRGBCopy([&](cPixelBlock& b) { b.DirectionalDifference(distance, angle, strength, dst, e); });
    }
    void Emboss(float distance, float angle, int32_t strength, cPixelBlock* dst) { Emboss(distance, angle, strength, dst, 0); }
    virtual void Emboss(float distance, float angle, int32_t strength, cPixelBlock* dst, Extension e)
    {
        OnRGBCopy([&](cPixelBlock& b) { b.Emboss(distance, angle, strength, dst, e); });
    }
    void Relief(float distance, float angle, int32_t strength, cPixelBlock* dst) { Relief(distance, angle, strength, dst, 0); }
    virtual void Relief(float distance, float angle, int32_t strength, cPixelBlock* dst, Extension e)
    {
        OnRGBCopy([&](cPixelBlock& b) { b.Relief(distance, angle, strength, dst, e); });
    }

    // Image operations of the working mode; other modes refuse them (no effect).
    void Median(int32_t radius, int32_t threshold, int32_t channel, int32_t precision, cPixelBlock* dst)
    {
        Median(radius, threshold, channel, precision, dst, 0);
    }
    virtual void Median(int32_t, int32_t, int32_t, int32_t, cPixelBlock*, Extension) {}
    void RankMedian(int32_t radius, int32_t threshold, int32_t rankA, int32_t rankB, int32_t channel,
                    int32_t precision, cPixelBlock* dst)
    {
        RankMedian(radius, threshold, rankA, rankB, channel, precision, dst, 0);
    }
    virtual void RankMedian(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, cPixelBlock*, Extension) {}
    void GaussianBlur(double radius, cPixelBlock* dst) { GaussianBlur(radius, dst, 0); }
    virtual void GaussianBlur(double radius, cPixelBlock* dst, Extension e)
    {
        OnRGBCopy([&](cPixelBlock& b) { b.GaussianBlur(radius, dst, e); });
    }
    void BoxBlur(float radius, cPixelBlock* dst) { BoxBlur(radius, dst, 0); }
    virtual void BoxBlur(float radius, cPixelBlock* dst, Extension e)
    {
        OnRGBCopy([&](cPixelBlock& b) { b.BoxBlur(radius, dst, e); });
    }
    void Blur(double radius, cPixelBlock* dst) { Blur(radius, dst, 0); }
    virtual void Blur(double radius, cPixelBlock* dst, Extension e)
    {
        OnRGBCopy([&](cPixelBlock& b) { b.Blur(radius, dst, e); });
    }
    void BlurChannel(double radius, int32_t channel, cPixelBlock* dst) { BlurChannel(radius, channel, dst, 0); }
    virtual void BlurChannel(double, int32_t, cPixelBlock*, Extension) {}
    virtual void Fill(int32_t, int32_t, int32_t) {}

    void Lock();
    void Unlock();
    bool IsLocked() const;
    cRect Widen(int32_t bx, int32_t by);
    cRect Narrow(int32_t bx, int32_t by) { return Widen(-bx, -by); }
    cPixelBlock* MakeView() const;
    void CopyRegion(cPixelBlock* target, int32_t tx, int32_t ty, int32_t sx, int32_t sy, const cRect& size);
    void RenderFrom(cInput* component);
    void RenderFrom(__cFilterComponent__* node);
    void Reset();
    void MoveTo(int32_t x, int32_t y);
    void Enlarge(int32_t factor, cPixelBlock* target);
    // Re-points a block without memory handle at pixels owned elsewhere.
    void SetHeader(void* data, const cRect& outer, const cRect& inner, int32_t bytesPerPixel, int32_t sampling,
                   int32_t rowStride);
    void SetHeader(void* data, int32_t width, int32_t height, int32_t bytesPerPixel, int32_t border, int32_t sampling,
                   int32_t rowStride, int32_t x0, int32_t y0);
    // Takes the whole descriptor of another block except its memory handle.
    void ViewOf(const cPixelBlock& other);

    // Stored address of image point (x, y).
    uint8_t* PixelAt(int32_t x, int32_t y) const
    {
        return data + ((x - outer.x0) / sampling) * bytesPerPixel + ((y - outer.y0) / sampling) * rowStride;
    }
    int32_t StoredWidth() const { return sampling ? (int32_t(outer.x1) - outer.x0) / sampling : 0; }
    int32_t StoredHeight() const { return sampling ? (int32_t(outer.y1) - outer.y0) / sampling : 0; }

    cRect outer;
    cRect inner;
    int32_t sampling = 0;
    int16_t mode = 0;
    uint8_t* data = nullptr;
    int32_t bytesPerSample = 0;
    int32_t bytesPerPixel = 0;
    int32_t rowStride = 0;
    cMEM* memory = nullptr;

protected:
    // Runs an 8-bit operation on a locked RGB copy of this block.
    template <class Op> void OnRGBCopy(Op op)
    {
        if (!data || mode == 3)
            return;
        std::unique_ptr<cPixelBlock> copy(ConvertedCopy(3));
        copy->Lock();
        op(*copy);
    }

    void AllocateBySize(int32_t width, int32_t height, int32_t bytesPerSample, int32_t bytesPerPixel, int32_t border,
                        int32_t sampling, int32_t mode, int32_t rowStride, int32_t x0, int32_t y0);
    void AllocateByRects(const cRect& outer, const cRect& inner, int32_t bytesPerSample, int32_t bytesPerPixel,
                         int32_t sampling, int32_t mode, int32_t rowStride);
    // This block becomes a new block of the mode like source; pixels copied when asked.
    void MakeLike(int32_t mode, cPixelBlock& source, bool copy);

private:
    void Allocate(int32_t bytes);
};

// Factories that pick the block class by mode (1, 3, 4, 9, 17; a plain block otherwise).
cPixelBlock* NewPixelBlock(int32_t mode, int32_t bytesPerSample);
cPixelBlock* NewPixelBlock(int32_t width, int32_t height, int32_t bytesPerSample, int32_t bytesPerPixel,
                           int32_t border, int32_t sampling, int32_t mode, int32_t rowStride, int32_t x0, int32_t y0);
cPixelBlock* NewPixelBlock(void* data, int32_t width, int32_t height, int32_t bytesPerSample, int32_t bytesPerPixel,
                           int32_t border, int32_t sampling, int32_t mode, int32_t rowStride, int32_t x0, int32_t y0);
cPixelBlock* NewPixelBlock(void* data, const cRect& outer, const cRect& inner, int32_t bytesPerSample,
                           int32_t bytesPerPixel, int32_t sampling, int32_t mode, int32_t rowStride);
cPixelBlock* NewPixelBlock(const cRect& outer, const cRect& inner, int32_t bytesPerSample, int32_t bytesPerPixel,
                           int32_t sampling, int32_t mode, int32_t rowStride);

// Whether ConvertInto converts between the modes by itself, not through the
// host's colour services (which it calls on the calling thread only).
bool ConvertsWithoutHost(int32_t sourceMode, int32_t targetMode);

// One pixel through the pixel converter host, without shortcuts.
void ConvertPixel(const void* sourcePixel, void* targetPixel, int32_t sourceMode, int32_t targetMode);

} // namespace KERNEL
