/*
 * Carries a filter run through the host's selector calls. Prepare builds the pixel blocks and
 * reads recorded parameters, start requests the first tile, each continue processes the delivered
 * pixels and requests more, and finish records the parameters and destroys the object. The object
 * lives in a host handle that is unlocked between calls, and it reaches the current call's record
 * through sHostCall. The first tile runs alone, and its memory peak decides whether later ones run
 * side by side. cHiddenFilter supplies the pipeline of four steps, built on first use.
 */
#include "Filter.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "ColorTable.h"
#include "FilterAction.h"
#include "Host.h"
#include "MEM.h"
#include "OpponentTransform.h"
#include "ParameterText.h"
#include "PhotoshopPluginHost.h"
#include "PixelBlock.h"
#include "RowPool.h"
#include "Steps.h"

// The entry point sets these three before it hands a selector to the filter; they describe the
// current call, so nothing may rely on their values from an earlier one.
FilterRecord* sHostCall::record = nullptr;
intptr_t* sHostCall::data = nullptr;
int16_t* sHostCall::result = nullptr;

namespace {

constexpr HostKey kParameterKey = HOST_FOURCC('p', 'a', 'r', '1');

// The host's rectangle lists top, left, bottom, right, hence y before x.
HostRect hostRect(const KERNEL::cRect& r) { return HostRect{r.y0, r.x0, r.y1, r.x1}; }

// Points a block at one of the host's buffers (the pixels stay the host's).
void prepareBlock(KERNEL::cPixelBlock& block, void* data, int32_t planeBytes, int32_t hiPlane, int32_t rowBytes)
{
    const int32_t mode = sHostCall::record->imageMode;
    block.mode = int16_t(mode);
    block.data = static_cast<uint8_t*>(data);
    // A plane size of zero in the record falls back to the mode's own sample size.
    block.bytesPerSample = planeBytes ? planeBytes : KERNEL::ModeValue(KERNEL::ModeBytesPerSample, mode);
    // hiPlane is the index of the last plane, counted from 0: samples of 2 bytes with hiPlane 2
    // give 2 * 3 = 6 bytes per pixel.
    block.bytesPerPixel = block.bytesPerSample * (hiPlane + 1);
    if (block.bytesPerPixel == 0)
        block.bytesPerPixel = KERNEL::ModeValue(KERNEL::ModeBytesPerPixel, mode);
    block.rowStride = rowBytes;
    block.sampling = 1;
    block.memory = nullptr;
}

// The workers of the image operations' row loops: one per core, unless the
// environment asks for a number of them (0: one per core), which is taken as
// it is up to kMostWorkers, more than the cores included, so that a run with
// a given number of workers goes the same way on every machine. The results
// do not depend on it.
constexpr long kMostWorkers = 64;

void setRowWorkers()
{
    // hardware_concurrency may return 0 when the number is unknown; at least one worker remains.
    const long cores = long(std::max(1u, std::thread::hardware_concurrency()));
    const char* value = std::getenv("VZ_HIDDEN_FILTER_WORKERS");
    // Text that is no number parses as 0 and so means one worker per core, as a negative number
    // does. "100" is cut to 64, while the core count itself is not capped.
    const long n = value && *value ? std::strtol(value, nullptr, 10) : 0;
    KERNEL::cRowPool::SetWorkers(int32_t(n <= 0 ? cores : std::min(n, kMostWorkers)));
}

} // namespace

// The derived destructor has already deleted the main action. The tile runner goes with the
// blocks, and host_ comes last because the steps were created with it.
cFilter::~cFilter()
{
    DeleteBlocks();
    delete factory_;
    delete host_;
}

// The object was built by placement new inside the host's handle, so its destructor is called by
// hand and the memory goes back through disposeProc, in that order. Zeroing the data makes the
// entry point create a new object at the next call. The caller must not touch the filter
// afterwards.
void cFilter::DeleteInHandle(cFilter* filter)
{
    FilterRecord* record = sHostCall::record;
    filter->~cFilter();
    if (*sHostCall::data)
        record->handleProcs->disposeProc(reinterpret_cast<HostHandle>(*sHostCall::data));
    *sHostCall::data = 0;
}

void cFilter::HandleSelector(int16_t selector, FilterRecord* record, intptr_t* data, int16_t*)
{
    cPhotoshopPluginHost::SetFilterRecord(record);
    if (!host_)
        host_ = new cPhotoshopPluginHost();
    // Repeated in every call because host_ belongs to this object and is deleted with it; a later
    // object brings another one.
    KERNEL::SetMemoryHost(host_);
    KERNEL::SetPixelConverterHost(host_);
    KERNEL::KernelInit(host_);
    KERNEL::InitModeTables();
    if (selector == filterSelectorPrepare) {
        // The mode is tested first and one reason is reported, before Prepare allocates anything.
        const int16_t refusal = !ModeTaken() ? int16_t(hostErrBadMode)
                              : !ImageFits() ? int16_t(hostErrBadParameters)
                                             : int16_t(hostNoErr);
        if (refusal != hostNoErr) {
            // The host asks for no tile after an error; the object goes with the run.
            *sHostCall::result = refusal;
            // This object no longer exists after the call: return at once, without reading a
            // member or unlocking the handle.
            DeleteInHandle(this);
            return;
        }
    }
    switch (selector) {
    case filterSelectorParameters: Parameters(); break;
    case filterSelectorPrepare: Prepare(); break;
    case filterSelectorStart: Start(); break;
    case filterSelectorContinue: Continue(); break;
    case filterSelectorFinish:
        Finish();
        DeleteInHandle(this);
        return;
    default: break;
    }
    // Pairs with the lock taken when the entry point created or fetched the filter. The finish and
    // refusal paths skip it, since their handle is already disposed.
    if (*data)
        record->handleProcs->unlockProc(reinterpret_cast<HostHandle>(*data));
}

bool cFilter::ImageFits() const
{
    const FilterRecord& r = *sHostCall::record;
    // The 16-bit fields stop at 32767; the 32-bit ones tell the true size.
    int32_t width = r.imageSize.h, height = r.imageSize.v;
    int32_t right = r.filterRect.right, bottom = r.filterRect.bottom;
    if (const BigDocumentData* big = r.bigDocumentData) {
        width = big->imageSize32.h, height = big->imageSize32.v;
        right = big->filterRect32.right, bottom = big->filterRect32.bottom;
    }
    // The filter rectangle's far corner counts as well as the image size, and a side of exactly
    // kLargestSide still passes.
    if (std::max({width, height, right, bottom}) <= kLargestSide)
        return true;
    spdlog::error("The image of {} x {} pixels is larger than the {} pixels a side that the filter takes", width,
                  height, kLargestSide);
    return false;
}

bool cFilter::ModeTaken() const
{
    // The kernel converts the host's modes that have a converter of their
    // samples; the others (indexed colour, HSL, HSB, multichannel, duotone,
    // the 32-bit modes) it would hand back untouched.
    const int32_t mode = sHostCall::record->imageMode;
    // The range test comes first, so that ModeValue is not asked about a mode outside 0 to
    // kLastHostMode.
    if (mode >= 0 && mode <= kLastHostMode && KERNEL::ModeValue(KERNEL::ModeBytesPerSample, mode) != 0)
        return true;
    spdlog::error("The image mode {} is none that the filter takes", mode);
    return false;
}

// host_ may still hold the deleted factory after this, so the caller has to hand it the new one,
// as Prepare does next.
void cFilter::CreateColorTableFactory()
{
    delete factory_;
    factory_ = new KERNEL::cColorTableFactory();
}

// May run repeatedly, as it does when the destructor follows Finish: the pointers are cleared, and
// deleting null does nothing.
void cFilter::DeleteBlocks()
{
    delete input_;
    delete output_;
    input_ = output_ = nullptr;
    runner_.reset();
}

void cFilter::RebuildTiler()
{
    // From the rectangle of this call: a run that ended without finish may
    // have left the geometry of another image.
    KERNEL::cRect bounds;
    host_->GetFilterRect(bounds);
    tiler_ = cSegmentation(bounds, kTileWidth, kTileHeight, kOverlap);
}

// Takes the buffers from the record of the current call, so Start and Continue both repeat it.
// Both blocks must exist, which means Prepare has run.
void cFilter::PrepareBlocks()
{
    const FilterRecord& r = *sHostCall::record;
    prepareBlock(*input_, r.inData, r.inPlaneBytes, r.inHiPlane, r.inRowBytes);
    prepareBlock(*output_, r.outData, r.outPlaneBytes, r.outHiPlane, r.outRowBytes);
}

// The number of tiles taken here decides the path in Continue: a single tile goes to the main
// action, several go to the runner.
void cFilter::TakeBatch()
{
    batch_ = sideBySide_ ? tiler_.TakeRows(kTilesPerWorker * KERNEL::cRowPool::Workers(), kBatchPixels)
                         : tiler_.Tile();
}

int64_t cFilter::TileBytes(int64_t firstTileBytes) const
{
    // The first tile has the overlap on two sides at most, the tiles inside on all four.
    const KERNEL::cRect& first = batch_.outer;
    const int64_t inside = int64_t(kTileWidth + 2 * kOverlap) * (kTileHeight + 2 * kOverlap);
    // Scales by area and never downwards. Multiplying first keeps the fraction: with 50 MB
    // measured and an inside tile 1.2 times as large, the estimate is 60 MB, where dividing the
    // areas first would give a factor of 1. An empty first tile returns the measurement unscaled.
    return first.Area() > 0 ? firstTileBytes * std::max<int64_t>(inside, first.Area()) / first.Area() : firstTileBytes;
}

// Requests the outer rectangle for input and output and gives the blocks the same geometry, so
// that buffers and blocks agree. It must follow TakeBatch.
void cFilter::SetTile()
{
    FilterRecord& r = *sHostCall::record;
    r.inRect = r.outRect = hostRect(batch_.outer);
    for (KERNEL::cPixelBlock* block : {input_, output_}) {
        block->outer = batch_.outer;
        block->inner = batch_.inner;
    }
}

void cFilter::SetPlanes()
{
    FilterRecord& r = *sHostCall::record;
    r.inLoPlane = r.outLoPlane = 0;
    // Plane indices start at 0, so an image of 3 planes asks for 0 to 2.
    r.inHiPlane = r.outHiPlane = int16_t(r.planes - 1);
    r.inputPadding = r.outputPadding = 255;
    r.maskPadding = r.inputPadding;
}

void cFilter::ReportProgress()
{
    const FilterRecord& r = *sHostCall::record;
    const KERNEL::cRect& in = input_->inner;
    const int32_t bottom = r.filterRect.bottom, right = r.filterRect.right;
    // Counts the full rows above the tile plus its own rows up to its right edge. With a right of
    // 1000 and a bottom of 800, a tile at rows 200 to 400 ending at column 500 reports 100000 +
    // 200000 of 800000. The last tile reaches the total exactly.
    r.progressProc((int32_t(in.y1) - in.y0) * in.x1 + in.y0 * right, bottom * right);
}

// The old blocks go before new ones are allocated, and PrepareBlocks needs the new ones. Reading
// the parameters comes last because it builds the action, whose steps are created with host_.
void cFilter::Prepare()
{
    CreateColorTableFactory();
    host_->SetColorTableFactory(factory_);
    DeleteBlocks();
    const int32_t mode = sHostCall::record->imageMode;
    input_ = KERNEL::NewPixelBlock(mode, KERNEL::ModeValue(KERNEL::ModeBytesPerSample, mode));
    output_ = KERNEL::NewPixelBlock(mode, KERNEL::ModeValue(KERNEL::ModeBytesPerSample, mode));
    PrepareBlocks();
    RebuildTiler();
    ReadScriptingParameters();
}

// Without a descriptor, a reader or a text under the key, the action simply keeps the parameters
// it has.
void cFilter::ReadScriptingParameters()
{
    const FilterRecord& r = *sHostCall::record;
    DescriptorParameters* parameters = r.descriptorParameters;
    if (!parameters || !parameters->readDescriptorProcs)
        return;
    // The list of wanted keys ends with a zero.
    const HostKey keys[] = {kParameterKey, 0};
    ReadDescriptorProcs& procs = *parameters->readDescriptorProcs;
    HostReadDescriptor reader = procs.openReadDescriptorProc(parameters->descriptor, keys);
    if (!reader)
        return;
    HostKey key = 0, type = 0;
    int32_t flags = 0;
    while (procs.getKeyProc(reader, &key, &type, &flags)) {
        if (key != kParameterKey)
            continue;
        HostHandle text = nullptr;
        if (procs.getTextProc(reader, &text) != hostNoErr || !text)
            continue;
        // A negative size is clamped below, since it would turn into a huge size_t.
        const int32_t size = r.handleProcs->getSizeProc(text);
        if (auto* p = static_cast<char*>(r.handleProcs->lockProc(text, 1))) {
            ReadParameterText(p, size_t(std::max(size, 0)));
            r.handleProcs->unlockProc(text);
        }
        // Each text handle received is disposed here, even when it could not be locked.
        r.handleProcs->disposeProc(text);
    }
    procs.closeReadDescriptorProc(reader);
}

// The worker count is set before anything reads it: the side-by-side test here, and later the
// batch size and the tile limit. The host is given the first tile's rectangle on return, and the
// pixels are processed in Continue.
void cFilter::Start()
{
    // The tiles' actions carry a run's parameters: those of an earlier run go.
    runner_.reset();
    setRowWorkers();
    RebuildTiler();
    ProcessWholeImage();
    GetAction()->BeginRun();
    sHostCall::record->progressProc(1, 100);
    SetPlanes();
    tiler_.First();
    // The first tile runs alone.
    mayGoSideBySide_ = KERNEL::cRowPool::Workers() >= kSideBySideWorkers && TilesRunSideBySide();
    sideBySide_ = false;
    TakeBatch();
    SetTile();
    PrepareBlocks();
    FilterRecord& r = *sHostCall::record;
    r.maskRect = HostRect{};
    // Replaces the 1 << 16 that ProcessWholeImage put into both rates.
    r.inputRate = r.maskRate = 0;
    ReportProgress();
    *sHostCall::result = hostNoErr;
}

// Works on the pixels requested by the previous call, then leaves the next request in the record.
void cFilter::Continue()
{
    PrepareBlocks();
    if (batch_.tiles.size() > 1) {
        // Made with the first batch of several tiles. Start drops it, so its actions are created
        // with the parameters of the current run.
        if (!runner_)
            runner_ = std::make_unique<cTileRunner>([this] { return NewAction(); });
        runner_->Run(batch_, *input_, *output_, tilesAtOnce_);
    } else {
        // Reset right before the tile, so that the peak read afterwards belongs to this tile's
        // work.
        KERNEL::cMEM::ResetPeak();
        GetAction()->Perform(input_, output_);
        // The exchange clears the flag, so only the run's first tile is measured. TileBytes relies
        // on that, because batch_ still describes this tile.
        if (std::exchange(mayGoSideBySide_, false)) {
            const int64_t tileBytes = std::max<int64_t>(TileBytes(KERNEL::cMEM::PeakBytes()), 1);
            // Memory and workers both limit the number: with 8 workers and room for 5 tiles it is
            // min(7, 5) = 5. The lower bound of 1 above prevents a division by zero, and the cast
            // follows the minimum, so a large quotient cannot overflow.
            tilesAtOnce_ = int32_t(std::min<int64_t>(KERNEL::cRowPool::Workers() - 1, kSideBySideBytes / tileBytes));
            sideBySide_ = tilesAtOnce_ >= kSideBySideWorkers - 1;
        }
    }
    const bool more = tiler_.Next();
    if (more)
        TakeBatch();
    // After the last tile this sets the old rectangles once more; the branch below then empties
    // them, which ends the host's requests. The blocks keep their geometry for the progress
    // report.
    SetTile();
    SetPlanes();
    FilterRecord& r = *sHostCall::record;
    if (!more) {
        r.inRect = r.outRect = r.maskRect = HostRect{};
        r.inLoPlane = r.inHiPlane = r.outLoPlane = r.outHiPlane = 0;
    }
    ReportProgress();
    *sHostCall::result = hostNoErr;
}

void cFilter::Finish()
{
    // Parameters are recorded only if the call's result still reads as no error; the blocks go in
    // either case.
    if (*sHostCall::result == hostNoErr)
        WriteScriptingParameters();
    DeleteBlocks();
}

void cFilter::ProcessWholeImage()
{
    SetPlanes();
    FilterRecord& r = *sHostCall::record;
    r.maskRect = HostRect{};
    r.inputRate = r.maskRate = 1 << 16;
    tiler_.First();
    if (!GetWholeImageAction())
        return;
}

// The qualifier is needed: inside the class, the bare name would find this member instead of the
// free function.
void cFilter::WriteParameterText(char* buffer) { VEL_STD::WriteParameterText(GetAction(), buffer); }

void cFilter::ReadParameterText(char* text, size_t size) { VEL_STD::ReadParameterText(GetAction(), text, size); }

void cFilter::WriteScriptingParameters()
{
    std::vector<char> buffer(kParameterTextSize, 0);
    // This is the text that gets recorded if the action writes none of its own.
    std::strcpy(buffer.data(), "empty");
    WriteParameterText(buffer.data());
    FilterRecord& r = *sHostCall::record;
    DescriptorParameters* parameters = r.descriptorParameters;
    if (!parameters || !parameters->writeDescriptorProcs)
        return;
    WriteDescriptorProcs& procs = *parameters->writeDescriptorProcs;
    HostWriteDescriptor writer = procs.openWriteDescriptorProc();
    if (!writer)
        return;
    const size_t length = std::strlen(buffer.data());
    // The terminating zero is stored too: "empty" takes 6 bytes.
    HostHandle text = r.handleProcs->newProc(int32_t(length + 1));
    if (text) {
        if (void* p = r.handleProcs->lockProc(text, 1)) {
            std::memcpy(p, buffer.data(), length + 1);
            r.handleProcs->unlockProc(text);
            procs.putTextProc(writer, kParameterKey, text);
        }
    }
    HostDescriptorHandle descriptor = nullptr;
    // The writer is closed even when no text could be allocated or locked; the descriptor then
    // lacks the parameter key.
    procs.closeWriteDescriptorProc(writer, &descriptor);
    parameters->descriptor = descriptor;
    // The host keeps a copy of the text.
    if (text)
        r.handleProcs->disposeProc(text);
    spdlog::info("RESULT SET");
}

// Runs before the base destructor, so the steps are deleted while host_ still exists.
cHiddenFilter::~cHiddenFilter()
{
    // The pipeline holds the steps: they go with the action.
    delete action_;
    action_ = nullptr;
    for (cStepComponent*& step : steps_)
        step = nullptr;
}

cStepComponent* cHiddenFilter::CreateStep3() { return new cStep3(host_, 0); }

cStepComponent* cHiddenFilter::CreateStep4() { return new cStep4(host_, 0); }

// The chain is written from the output back to the input. Pixels pass through cRGB2LAB, steps[0],
// steps[1], cLAB2RGB, steps[2] and steps[3], so the first two steps work on Lab values and the
// last two on RGB.
cRGB32FilterAction* cHiddenFilter::NewPipeline(cStepComponent* const (&steps)[4])
{
    auto* action = new cRGB32FilterAction();
    action->SetPipeline(steps[3]
                            ->Chain(steps[2])
                            ->Chain(new KERNEL::cLAB2RGB())
                            ->Chain(steps[1])
                            ->Chain(steps[0])
                            ->Chain(new KERNEL::cRGB2LAB())
                            ->ResolveWith(action->GetInputBlock()));
    return action;
}

// Built once and then reused. steps_ keeps plain pointers for later queries, while the action owns
// the steps.
cFilterAction* cHiddenFilter::GetAction()
{
    if (action_)
        return action_;
    if (!steps_[0])
        steps_[0] = CreateStep1();
    if (!steps_[1])
        steps_[1] = CreateStep2();
    if (!steps_[2])
        steps_[2] = CreateStep3();
    if (!steps_[3])
        steps_[3] = CreateStep4();
    action_ = NewPipeline(steps_);
    return action_;
}

bool cHiddenFilter::TilesRunSideBySide()
{
    // Fills steps_, whose pointers would otherwise still be null in the loop.
    GetAction();
    for (const cStepComponent* step : steps_)
        if (step->DrawsRandomNumbers())
            return false;
    const int32_t mode = sHostCall::record->imageMode;
    // Both directions count, into the pipeline's RGB32 and back to the image's mode; otherwise
    // worker threads would depend on the host for the conversion.
    return KERNEL::ConvertsWithoutHost(mode, KERNEL::kModeRGB32) &&
           KERNEL::ConvertsWithoutHost(KERNEL::kModeRGB32, mode);
}

// Builds a separate pipeline for the tile runner. Its steps are not entered in steps_, so they
// belong to this action alone.
cFilterAction* cHiddenFilter::NewAction()
{
    cStepComponent* const steps[4] = {CreateStep1(), CreateStep2(), CreateStep3(), CreateStep4()};
    cRGB32FilterAction* action = NewPipeline(steps);
    // The run's parameters, as a recorded text carries them.
    std::vector<char> text(kParameterTextSize, 0);
    VEL_STD::WriteParameterText(GetAction(), text.data());
    VEL_STD::ReadParameterText(action, text.data(), text.size());
    // Follows the reading of the parameters, so that the run begins with their final values, as in
    // Start.
    action->BeginRun();
    return action;
}
