#include "FilterAction.h"

#include <memory>

namespace {
// The running key number of the parameter text.
int32_t parameterCounter = 0;
} // namespace

void cFilterAction::ReadParameters(const char* text, const char*& cursor, bool reset)
{
    if (reset)
        parameterCounter = 0;
    ReadParameters(text, cursor, parameterCounter);
}

void cFilterAction::WriteParameters(char* buffer, char*& cursor, bool reset)
{
    if (reset)
        parameterCounter = 0;
    WriteParameters(buffer, cursor, parameterCounter);
}

void cFilterAction::ReadParameters(const char* text, const char*& cursor, int32_t& counter)
{
    cursor = text;
    if (KERNEL::__cFilterComponent__* root = composite_.GetPipeline())
        root->ReadParameters(text, cursor, counter);
}

void cFilterAction::WriteParameters(char* buffer, char*& cursor, int32_t& counter)
{
    cursor = buffer;
    if (KERNEL::__cFilterComponent__* root = composite_.GetPipeline())
        root->WriteParameters(buffer, cursor, counter);
}

cRGB32FilterAction::cRGB32FilterAction() : source_(new KERNEL::cRGB32PixelBlock())
{
    source_->Retain();
}

cRGB32FilterAction::~cRGB32FilterAction()
{
    // The pipeline's source node holds a reference too: drop it first.
    composite_.SetPipeline(nullptr);
    source_->Release();
}

namespace {

// Detaches the action's source block from a tile's pixels however Perform ends.
struct sDetach {
    KERNEL::cPixelBlock* block;
    ~sDetach() { block->Reset(); }
};

} // namespace

void cRGB32FilterAction::Perform(KERNEL::cPixelBlock* source, KERNEL::cPixelBlock* destination)
{
    if (!IsEnabled())
        return;
    std::unique_ptr<KERNEL::cPixelBlock> work(source->ConvertedCopy(KERNEL::kModeRGB32));
    work->Lock();
    sDetach detach{source_};
    source_->ViewOf(*work);
    KERNEL::cPixelBlock* result = composite_.GetOutputBlock();
    const KERNEL::cRect& r = work->inner;
    // The usual result has the geometry of the working copy: its inner area
    // goes straight into the destination. Any other is first laid over a copy
    // of the working block, whose inner area then goes.
    if (!result || SameGeometry(*result, *work)) {
        (result ? result : work.get())->CopyRegion(destination, r.x0, r.y0, r.x0, r.y0, r);
        return;
    }
    std::unique_ptr<KERNEL::cPixelBlock> second(work->Clone());
    second->Lock();
    const KERNEL::cRect& from = result->inner;
    std::unique_ptr<KERNEL::cPixelBlock> at(result->SubView(from.x0, from.y0, from.Width(), from.Height()));
    std::unique_ptr<KERNEL::cPixelBlock> to(second->SubView(from.x0, from.y0, from.Width(), from.Height()));
    if (at->mode == to->mode)
        at->CopyTo(to.get());
    else
        at->ConvertInto(to.get());
    second->CopyRegion(destination, r.x0, r.y0, r.x0, r.y0, r);
}

bool cRGB32FilterAction::SameGeometry(const KERNEL::cPixelBlock& a, const KERNEL::cPixelBlock& b)
{
    return a.outer == b.outer && a.inner == b.inner && a.mode == b.mode && a.sampling == b.sampling &&
           a.bytesPerSample == b.bytesPerSample && a.bytesPerPixel == b.bytesPerPixel;
}
