// A host filter plug-in for the kernel's tests: it runs a kernel pipeline, or
// a round trip through the host's colour services, over the document tile by
// tile, as a filter does.
#include <hostsdk/FilterRecord.h>
#include <hostsdk/PluginResources.h>
#include <hostsdk/ResourceFormat.h>

#include <memory>
#include <vector>

#include "ColorTable.h"
#include "Exceptions.h"
#include "FilterAction.h"
#include "PhotoshopPluginHost.h"
#include "TestPipelines.h"

namespace {

using namespace hiddenkernel_test;

enum class Kind { Opponent, BlurMedian, ViaCMYK, ViaLab };

constexpr int kTile = 64;
constexpr int kOverlap = 24;

struct Tile {
    KERNEL::cRect outer, inner;
};

// One run's state, kept in the host's data slot between calls.
struct Run {
    explicit Run(Kind k) : kind(k) {}
    ~Run()
    {
        delete action;
    }
    Kind kind;
    cPhotoshopPluginHost host;
    KERNEL::cColorTableFactory factory;
    cRGB32FilterAction* action = nullptr;
    std::vector<Tile> tiles;
    size_t next = 0;
};

std::vector<Tile> tilesOf(const KERNEL::cRect& bounds)
{
    std::vector<Tile> tiles;
    for (int y = bounds.y0; y < bounds.y1; y += kTile)
        for (int x = bounds.x0; x < bounds.x1; x += kTile) {
            const KERNEL::cRect inner(x, std::min<int>(x + kTile, bounds.x1), y, std::min<int>(y + kTile, bounds.y1));
            const KERNEL::cRect outer(std::max<int>(inner.x0 - kOverlap, bounds.x0),
                                      std::min<int>(inner.x1 + kOverlap, bounds.x1),
                                      std::max<int>(inner.y0 - kOverlap, bounds.y0),
                                      std::min<int>(inner.y1 + kOverlap, bounds.y1));
            tiles.push_back({outer, inner});
        }
    return tiles;
}

// A block of the host's buffer placed at the tile in image coordinates.
std::unique_ptr<KERNEL::cPixelBlock> placed(KERNEL::cPixelBlock* block, const Tile& tile)
{
    block->MoveTo(tile.outer.x0, tile.outer.y0);
    block->inner = tile.inner;
    return std::unique_ptr<KERNEL::cPixelBlock>(block);
}

void processTile(Run& run, const Tile& tile)
{
    KERNEL::cPixelBlock *in = nullptr, *out = nullptr;
    run.host.MakeInputBlock(in);
    auto input = placed(in, tile);
    run.host.MakeOutputBlock(out);
    auto output = placed(out, tile);
    if (run.action) {
        run.action->Perform(input.get(), output.get());
        return;
    }
    // Through another mode and back: every pair goes to the host's colour services.
    std::unique_ptr<KERNEL::cPixelBlock> other(input->ConvertedCopy(run.kind == Kind::ViaLab ? 9 : 4));
    other->Lock();
    other->CopyRegion(output.get(), tile.inner.x0, tile.inner.y0, tile.inner.x0, tile.inner.y0, tile.inner);
}

void endLoop(FilterRecord& r)
{
    r.inRect = r.outRect = r.maskRect = HostRect{};
    r.inLoPlane = r.inHiPlane = r.outLoPlane = r.outHiPlane = 0;
}

// Requests the next tile, or ends the host's loop; false when the host refused.
bool requestNext(Run& run, FilterRecord& r)
{
    if (run.next >= run.tiles.size()) {
        endLoop(r);
        return true;
    }
    return run.host.RequestTile(run.tiles[run.next++].outer, 1) == hostNoErr;
}

void entry(Kind kind, int16_t selector, void* block, intptr_t* data, int16_t* result)
{
    *result = hostNoErr;
    if (selector == filterSelectorAbout)
        return;
    auto* record = static_cast<FilterRecord*>(block);
    Run*& run = *reinterpret_cast<Run**>(data);
    if (!run)
        run = new Run(kind);
    cPhotoshopPluginHost::SetFilterRecord(record);
    KERNEL::SetMemoryHost(&run->host);
    KERNEL::SetPixelConverterHost(&run->host);
    KERNEL::KernelInit(&run->host);
    KERNEL::InitModeTables();
    try {
        switch (selector) {
        case filterSelectorPrepare: run->host.SetColorTableFactory(&run->factory); break;
        case filterSelectorStart: {
            KERNEL::cRect bounds;
            run->host.GetFilterRect(bounds);
            run->tiles = tilesOf(bounds);
            if (kind == Kind::Opponent || kind == Kind::BlurMedian) {
                run->action = new cRGB32FilterAction();
                run->action->SetPipeline(MakePipeline(
                    kind == Kind::Opponent ? PipelineKind::Opponent : PipelineKind::BlurMedian,
                    run->action->GetInputBlock()));
                run->action->BeginRun();
            }
            if (!requestNext(*run, *record))
                *result = hostErrMemory;
            break;
        }
        case filterSelectorContinue:
            processTile(*run, run->tiles[run->next - 1]);
            if (!requestNext(*run, *record))
                *result = hostErrMemory;
            break;
        case filterSelectorFinish:
            delete run;
            run = nullptr;
            break;
        default: break;
        }
    } catch (KERNEL::cMEMException* e) {
        delete e;
        *result = hostErrMemory;
    }
    if (*result != hostNoErr) {
        // The host ends the run: nothing of it may stay behind.
        endLoop(*record);
        delete run;
        run = nullptr;
    }
}

struct Resources {
    std::vector<std::vector<uint8_t>> blobs;
    std::vector<PluginResource> table;

    Resources()
    {
        const char* names[][2] = {{"Kernel Opponent", "KernelOpponent"},
                                  {"Kernel Blur Median", "KernelBlurMedian"},
                                  {"Kernel Via CMYK", "KernelViaCMYK"},
                                  {"Kernel Via Lab", "KernelViaLab"}};
        for (auto& [name, entryPoint] : names) {
            hostsdk::PropertyListWriter list;
            list.addCode(hostPropKind, hostKindFilter)
                .addPString(hostPropName, name)
                .addPString(hostPropCategory, "Kernel tests")
                .addCString(hostPropEntry64, entryPoint);
            blobs.push_back(list.bytes());
        }
        int16_t id = 16000;
        for (const auto& blob : blobs)
            table.push_back({hostResourcePropertyList, id++, hostResourceLanguageUS, blob.data(), uint32_t(blob.size())});
    }
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) const PluginResource* PluginResources(int32_t* count)
{
    static const Resources resources;
    *count = int32_t(resources.table.size());
    return resources.table.data();
}

__attribute__((visibility("default"))) void KernelOpponent(int16_t s, void* b, intptr_t* d, int16_t* r)
{
    entry(Kind::Opponent, s, b, d, r);
}
__attribute__((visibility("default"))) void KernelBlurMedian(int16_t s, void* b, intptr_t* d, int16_t* r)
{
    entry(Kind::BlurMedian, s, b, d, r);
}
__attribute__((visibility("default"))) void KernelViaCMYK(int16_t s, void* b, intptr_t* d, int16_t* r)
{
    entry(Kind::ViaCMYK, s, b, d, r);
}
__attribute__((visibility("default"))) void KernelViaLab(int16_t s, void* b, intptr_t* d, int16_t* r)
{
    entry(Kind::ViaLab, s, b, d, r);
}
}
