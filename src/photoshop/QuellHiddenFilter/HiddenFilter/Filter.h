#pragma once

#include <hostsdk/FilterRecord.h>

#include <cstddef>
#include <cstdint>

#include "Segmentation.h"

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

    // Destroys a filter object made in a host handle, disposes of the handle
    // in the data slot and empties the slot.
    static void DeleteInHandle(cFilter* filter);

    static constexpr int32_t kTileWidth = 200, kTileHeight = 200, kOverlap = 50;
    // The kernel's rectangles hold 16-bit coordinates: a tile with its overlap
    // and the blocks the steps widen it into must stay inside them. Larger
    // images are refused at prepare, before any block is made.
    static constexpr int32_t kLargestSide = 32000;

protected:
    // Whether the host's image fits the kernel's geometry; logs when not.
    bool ImageFits() const;
    void PrepareBlocks();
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
    virtual cStepComponent* CreateStep1() = 0;
    virtual cStepComponent* CreateStep2() = 0;
    virtual cStepComponent* CreateStep3();
    virtual cStepComponent* CreateStep4();

protected:
    cStepComponent* steps_[4] = {nullptr, nullptr, nullptr, nullptr};
    cRGB32FilterAction* action_ = nullptr;
};
