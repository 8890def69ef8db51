#pragma once

#include "FilterComponent.h"
#include "ModePixelBlocks.h"
#include "OpponentTransform.h"

namespace hiddenkernel_test {

// Blur of all three channels, with the margin its reach needs.
class BlurPipe : public KERNEL::cPipe {
public:
    explicit BlurPipe(double radius) : radius_(radius) {}
    void DeclareParameters(KERNEL::__cFilterComponent__*) override {}
    void GetMargin(int32_t& x, int32_t& y) override { x = y = 12; }
    void Process(KERNEL::cPixelBlock* input, KERNEL::cPixelBlock* output) override { input->Blur(radius_, output); }

private:
    double radius_;
};

// Thresholded median of each channel.
class MedianPipe : public KERNEL::cPipe {
public:
    explicit MedianPipe(int32_t radius) : radius_(radius) {}
    void DeclareParameters(KERNEL::__cFilterComponent__*) override {}
    void GetMargin(int32_t& x, int32_t& y) override { x = y = radius_; }
    void Process(KERNEL::cPixelBlock* input, KERNEL::cPixelBlock* output) override
    {
        for (int32_t c = 0; c < 3; ++c)
            input->Median(radius_, 40, c, 8, output);
    }

private:
    int32_t radius_;
};

enum class PipelineKind { Opponent, BlurMedian };

// The pipeline of a kind over a source, written last step first.
inline KERNEL::__cFilterComponent__* MakePipeline(PipelineKind kind, KERNEL::cInput* source)
{
    if (kind == PipelineKind::Opponent)
        return (new KERNEL::cLAB2RGB())->Chain(new KERNEL::cRGB2LAB())->ResolveWith(source);
    return (new MedianPipe(2))->Chain(new BlurPipe(3.5))->ResolveWith(source);
}

} // namespace hiddenkernel_test
