#pragma once

#include <hostsdk/FilterRecord.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Segmentation.h"
#include "TileRunner.h"

namespace KERNEL {
class cColorTableFactory;
class cPixelBlock;
} // namespace KERNEL
class cFilterAction;
class cRGB32FilterAction;
class cPhotoshopPluginHost;
class cStepComponent;

// The values of the current host call, set before the filter object is reached.
struct sHostCall {
    static FilterRecord* record;
    static intptr_t* data;
    static int16_t* result;
};

// A filter object: answers the host's selectors, cuts the filter rectangle
// into overlapping tiles and runs its action over them. It lives in a host
// handle kept in the data slot between calls.
class cFilter {
public:
    cFilter() = default;
    virtual ~cFilter();
    cFilter(const cFilter&) = delete;
    cFilter& operator=(const cFilter&) = delete;

    virtual void HandleSelector(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
    virtual void Parameters() {}
    virtual void Prepare();
    virtual void Start();
    virtual void Continue();
    virtual void Finish();
    virtual void WriteParameterText(char* buffer);
    virtual void ReadParameterText(char* text, size_t size);
    virtual void ProcessWholeImage();
    virtual cFilterAction* GetAction() = 0;
    virtual cFilterAction* GetWholeImageAction() = 0;
    virtual void* Reserved() = 0;
    virtual void CreateColorTableFactory();
    // Whether the tiles of a run may run side by side, each through an action
    // of its own (NewAction), with the results of one tile after the other.
    virtual bool TilesRunSideBySide() { return false; }
    // A new action like GetAction's, with its parameters; the caller owns it.
    virtual cFilterAction* NewAction() { return nullptr; }

    // Destroys a filter object made in a host handle, disposes of the handle
    // in the data slot and empties the slot.
    static void DeleteInHandle(cFilter* filter);

    static constexpr int32_t kTileWidth = 200, kTileHeight = 200, kOverlap = 50;
    // The kernel's rectangles hold 16-bit coordinates: a tile with its overlap
    // and the blocks the steps widen it into must stay inside them. Larger
    // images are refused at prepare, before any block is made.
    static constexpr int32_t kLargestSide = 32000;
    // The host's image modes run from 0 to 13; the kernel's own come after.
    static constexpr int32_t kLastHostMode = 13;
    // 58 integers of at most 11 characters with their keys stay far below this.
    static constexpr size_t kParameterTextSize = 8192;
    // Tiles side by side come in whole rows of tiles, enough for this many
    // per worker, so that the threads end a batch close together, but no
    // larger than this many pixels (the host holds a batch's input and output).
    static constexpr int32_t kTilesPerWorker = 8;
    static constexpr int64_t kBatchPixels = 8 << 20;
    // With fewer workers the tiles' row loops are shared instead: one of the
    // threads serves the others' host calls while tiles run side by side.
    static constexpr int32_t kSideBySideWorkers = 4;
    // No more tiles run at once than hold this much memory together, as the
    // first tile of a run, run alone, shows; nor do they run side by side
    // when fewer than kSideBySideWorkers - 1 fit: the row loops of such a
    // tile are long enough to share. Tiles side by side hand each worker a
    // tile at a time, where shared row loops meet after every loop, each
    // meeting a wait that a busy machine stretches.
    static constexpr int64_t kSideBySideBytes = int64_t(128) << 20;

protected:
    // Whether the host's image fits the kernel's geometry; logs when not.
    bool ImageFits() const;
    // Whether the kernel converts the host's image mode; logs when not.
    bool ModeTaken() const;
    void PrepareBlocks();
    // The tiles of the next host call, from the tiler's current tile.
    void TakeBatch();
    // What a tile inside the image would take, from what the first one (the current batch) took.
    int64_t TileBytes(int64_t firstTileBytes) const;
    void SetTile();
    void SetPlanes();
    void ReportProgress();
    void RebuildTiler();
    void ReadScriptingParameters();
    void WriteScriptingParameters();
    void DeleteBlocks();

    KERNEL::cColorTableFactory* factory_ = nullptr;
    KERNEL::cPixelBlock* input_ = nullptr;
    KERNEL::cPixelBlock* output_ = nullptr;
    cSegmentation tiler_;
    sTileBatch batch_;             // the tiles of the current host call
    bool mayGoSideBySide_ = false; // until the first tile shows what a tile takes
    bool sideBySide_ = false;      // the run's next tiles come in batches of rows
    int32_t tilesAtOnce_ = 0;      // of those, how many run at once
    std::unique_ptr<cTileRunner> runner_;
    uint32_t signature_ = 0x76656C20; // 'vel '
    cPhotoshopPluginHost* host_ = nullptr;
};

// The hidden filters' object: the pipeline of four steps in the opponent form.
class cHiddenFilter : public cFilter {
public:
    ~cHiddenFilter() override;
    void Prepare() override { cFilter::Prepare(); }
    cFilterAction* GetAction() override;
    cFilterAction* GetWholeImageAction() override { return nullptr; }
    void* Reserved() override { return nullptr; }
    // Unless a step draws random numbers, or the image's mode takes the
    // host's colour services, which are called on one thread.
    bool TilesRunSideBySide() override;
    cFilterAction* NewAction() override;
    virtual cStepComponent* CreateStep1() = 0;
    virtual cStepComponent* CreateStep2() = 0;
    virtual cStepComponent* CreateStep3();
    virtual cStepComponent* CreateStep4();

protected:
    // An action over the pipeline of the four steps, which it then holds.
    static cRGB32FilterAction* NewPipeline(cStepComponent* const (&steps)[4]);

    cStepComponent* steps_[4] = {nullptr, nullptr, nullptr, nullptr};
    cRGB32FilterAction* action_ = nullptr;
};
