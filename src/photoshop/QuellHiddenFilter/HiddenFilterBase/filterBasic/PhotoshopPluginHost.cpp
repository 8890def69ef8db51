/*
 * Answers the kernel's requests from one filter record that all host objects share through a
 * file-wide pointer. The record must be set before the queries and tile requests, which use it
 * unchecked; the buffer calls and the colour conversion test the pointer first. A tile runs in two
 * steps: RequestTile stores the rectangle and sampling and lets the host advance, then the Make
 * methods wrap the record's data pointers in pixel blocks of that stored size. Colours go through
 * a single converter that is pointed at another pair of modes on each request.
 */
#include "PhotoshopPluginHost.h"

#include "PixelBlock.h"
#include "Rect.h"

namespace {
FilterRecord* currentRecord = nullptr;

// The buffer id lives in a small cell that the memory handle keeps.
struct sBufferCell {
    HostBufferID id = nullptr;
};
} // namespace

cPhotoshopColorConversion::cPhotoshopColorConversion(cPhotoshopPluginHost* host, KERNEL::cColorTableFactory* factory)
    : host_(host), factory_(factory)
{
}

void cPhotoshopColorConversion::Retarget(int32_t source, int32_t target)
{
    sourceMode = source, targetMode = target;
    // Clears the components too, so a caller fills them after this call. The table is given the
    // address of the array inside info_, which stays the same from one retarget to the next.
    info_ = ColorServicesInfo{};
    info_.infoSize = sizeof(ColorServicesInfo);
    info_.selector = hostColorServicesConvertColor;
    info_.sourceSpace = int16_t(KERNEL::ModeValue(KERNEL::ModeColorSpace, source));
    info_.resultSpace = int16_t(KERNEL::ModeValue(KERNEL::ModeColorSpace, target));
    table_ = factory_ ? factory_->GetTable(source, target, info_.colorComponents) : nullptr;
}

bool cPhotoshopColorConversion::Convert()
{
    // A miss also makes the table remember the key, which Insert needs below: by then the host's
    // result has replaced the source colour in the same components.
    if (table_ && table_->Lookup())
        return true;
    // The host's result is not checked: the components are read as it leaves them.
    if (FilterRecord* record = cPhotoshopPluginHost::GetFilterRecord(); record && record->colorServices)
        record->colorServices(&info_);
    if (table_)
        table_->Insert();
    return true;
}

void cPhotoshopPluginHost::SetFilterRecord(FilterRecord* record) { currentRecord = record; }
FilterRecord* cPhotoshopPluginHost::GetFilterRecord() { return currentRecord; }

cPhotoshopPluginHost::~cPhotoshopPluginHost() { delete converter_; }

KERNEL::cHost::tBuffer cPhotoshopPluginHost::AllocateBuffer(int32_t size)
{
    if (!currentRecord || !currentRecord->bufferProcs)
        return nullptr;
    auto* cell = new sBufferCell;
    // A success code without an id counts as a failure too, so a returned cell has an id to lock
    // and free.
    if (currentRecord->bufferProcs->allocateProc(size, &cell->id) != hostNoErr || !cell->id) {
        delete cell;
        return nullptr;
    }
    return cell;
}

void cPhotoshopPluginHost::FreeBuffer(tBuffer buffer)
{
    auto* cell = static_cast<sBufferCell*>(buffer);
    if (currentRecord && currentRecord->bufferProcs)
        currentRecord->bufferProcs->freeProc(cell->id);
    delete cell;
}

void* cPhotoshopPluginHost::LockBuffer(tBuffer buffer)
{
    return currentRecord ? currentRecord->bufferProcs->lockProc(static_cast<sBufferCell*>(buffer)->id, true)
                         : nullptr;
}

void cPhotoshopPluginHost::UnlockBuffer(tBuffer buffer)
{
    if (currentRecord)
        currentRecord->bufferProcs->unlockProc(static_cast<sBufferCell*>(buffer)->id);
}

KERNEL::cColorConversion* cPhotoshopPluginHost::GetColorConverter(int32_t sourceMode, int32_t targetMode)
{
    // Made on first use and then reused: a converter obtained earlier follows the new modes as
    // well, so finish with one pair before asking for the next.
    if (!converter_)
        converter_ = new cPhotoshopColorConversion(this, factory_);
    converter_->Retarget(sourceMode, targetMode);
    return converter_;
}

void cPhotoshopPluginHost::GetFilterRect(KERNEL::cRect& rect)
{
    const HostRect& r = currentRecord->filterRect;
    // The kernel's rectangle takes both x values before both y values, unlike the host's top,
    // left, bottom, right.
    rect = KERNEL::cRect(r.left, r.right, r.top, r.bottom);
}

int32_t cPhotoshopPluginHost::GetImageMode() { return currentRecord->imageMode; }

void cPhotoshopPluginHost::GetImageSize(int32_t& width, int32_t& height)
{
    width = currentRecord->imageSize.h;
    height = currentRecord->imageSize.v;
}

void cPhotoshopPluginHost::GetResolution(float& x, float& y)
{
    // The host's resolution is 16.16 fixed point: 4718592 / 65536 = 72.
    x = float(currentRecord->imageHRes) / 65536.0f;
    y = float(currentRecord->imageVRes) / 65536.0f;
}

bool cPhotoshopPluginHost::HasMask() { return currentRecord->haveMask != 0; }

KERNEL::cPixelBlock* cPhotoshopPluginHost::WrapBuffer(void* data, int32_t planeBytes, int32_t hiPlane, int32_t rowBytes,
                                                      int32_t mode)
{
    const int32_t bps = planeBytes ? planeBytes : KERNEL::ModeValue(KERNEL::ModeBytesPerSample, mode);
    // Planes are interleaved and hiPlane is the last one, counted from 0: one byte per sample with
    // hiPlane 2 gives 3 bytes per pixel. A product of 0 falls back to the mode's own pixel size.
    int32_t bpp = bps * (hiPlane + 1);
    if (bpp == 0)
        bpp = KERNEL::ModeValue(KERNEL::ModeBytesPerPixel, mode);
    // The requested rectangle is in sampled pixels, the block's size in full ones: 100 columns at
    // sampling 2 make a width of 200.
    const int32_t width = sampling_ * (requested_.right - requested_.left);
    const int32_t height = sampling_ * (requested_.bottom - requested_.top);
    return KERNEL::NewPixelBlock(data, width, height, bps, bpp, 0, sampling_, mode, rowBytes, 0, 0);
}

void cPhotoshopPluginHost::MakeInputBlock(KERNEL::cPixelBlock*& block)
{
    FilterRecord& r = *currentRecord;
    block = WrapBuffer(r.inData, r.inPlaneBytes, r.inHiPlane, r.inRowBytes, r.imageMode);
}

void cPhotoshopPluginHost::MakeOutputBlock(KERNEL::cPixelBlock*& block)
{
    FilterRecord& r = *currentRecord;
    block = WrapBuffer(r.outData, r.outPlaneBytes, r.outHiPlane, r.outRowBytes, r.imageMode);
}

void cPhotoshopPluginHost::MakeMaskBlock(KERNEL::cPixelBlock*& block)
{
    FilterRecord& r = *currentRecord;
    const int32_t width = sampling_ * (requested_.right - requested_.left);
    const int32_t height = sampling_ * (requested_.bottom - requested_.top);
    // The mask has one byte per sample and uses mode 0, whatever the image's mode is.
    block = KERNEL::NewPixelBlock(r.maskData, width, height, 1, KERNEL::ModeValue(KERNEL::ModeBytesPerPixel, 0), 0,
                                  sampling_, 0, r.maskRowBytes, 0, 0);
}

int32_t cPhotoshopPluginHost::RequestTile(const KERNEL::cRect& rect, int32_t sampling)
{
    sampling_ = sampling;
    // Kept for the Make methods, which size their blocks from it; without a request they would see
    // an empty rectangle and a sampling of 0.
    requested_ = HostRect{rect.y0, rect.x0, rect.y1, rect.x1};
    FilterRecord& r = *currentRecord;
    r.inRect = r.outRect = r.maskRect = requested_;
    // The rates are 16.16 fixed point as well: sampling 2 becomes 131072.
    r.inputRate = r.maskRate = sampling * 65536;
    r.inLoPlane = r.outLoPlane = 0;
    // The plane range includes its end, so three planes are 0 to 2.
    r.inHiPlane = r.outHiPlane = int16_t(r.planes - 1);
    r.inputPadding = r.outputPadding = 0;
    r.maskPadding = r.inputPadding;
    return r.advanceState();
}
