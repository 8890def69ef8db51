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
    std::unique_ptr<KERNEL::cPixelBlock> second(work->Clone());
    second->Lock();
    sDetach detach{source_};
    source_->ViewOf(*work);
    second->RenderFrom(&composite_);
    const KERNEL::cRect& r = second->inner;
    second->CopyRegion(destination, r.x0, r.y0, r.x0, r.y0, r);
}
