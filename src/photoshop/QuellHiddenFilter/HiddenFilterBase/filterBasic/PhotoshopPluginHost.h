#pragma once

#include <hostsdk/FilterRecord.h>

#include "ColorTable.h"
#include "Host.h"

class cPhotoshopPluginHost;

// The host's colour services for one pair of modes, with the colour table of
// the pair in front of them.
class cPhotoshopColorConversion : public KERNEL::cColorConversion {
public:
    cPhotoshopColorConversion(cPhotoshopPluginHost* host, KERNEL::cColorTableFactory* factory);

    // In place: from the cache, else through the host (and then cached).
    bool Convert() override;
    int16_t* GetComponents() override { return info_.colorComponents; }
    void Retarget(int32_t sourceMode, int32_t targetMode) override;

private:
    cPhotoshopPluginHost* host_;
    ColorServicesInfo info_{};
    KERNEL::cColorTableFactory* factory_;
    KERNEL::cColorTable* table_ = nullptr;
};

// The kernel's host over the host's filter record: buffers from the buffer
// suite, colours through the colour services, queries and tile requests.
class cPhotoshopPluginHost : public KERNEL::cHost {
public:
    // The record of the current host call, set by the filter at its start.
    static void SetFilterRecord(FilterRecord* record);
    static FilterRecord* GetFilterRecord();

    cPhotoshopPluginHost() = default;
    ~cPhotoshopPluginHost() override;
    cPhotoshopPluginHost(const cPhotoshopPluginHost&) = delete;
    cPhotoshopPluginHost& operator=(const cPhotoshopPluginHost&) = delete;

    tBuffer AllocateBuffer(int32_t size) override;
    void FreeBuffer(tBuffer buffer) override;
    void* LockBuffer(tBuffer buffer) override;
    void UnlockBuffer(tBuffer buffer) override;
    KERNEL::cColorConversion* GetColorConverter(int32_t sourceMode, int32_t targetMode) override;
    void SetColorTableFactory(KERNEL::cColorTableFactory* factory) override { factory_ = factory; }
    void GetFilterRect(KERNEL::cRect& rect) override;
    int32_t GetImageMode() override;
    void GetImageSize(int32_t& width, int32_t& height) override;
    void GetResolution(float& x, float& y) override;
    bool HasMask() override;
    void MakeInputBlock(KERNEL::cPixelBlock*& block) override;
    void MakeOutputBlock(KERNEL::cPixelBlock*& block) override;
    void MakeMaskBlock(KERNEL::cPixelBlock*& block) override;
    // Asks the host for the rectangle at the sampling; the host's result.
    int32_t RequestTile(const KERNEL::cRect& rect, int32_t sampling) override;

private:
    KERNEL::cPixelBlock* WrapBuffer(void* data, int32_t planeBytes, int32_t hiPlane, int32_t rowBytes, int32_t mode);

    KERNEL::cColorTableFactory* factory_ = nullptr;
    cPhotoshopColorConversion* converter_ = nullptr;
    int32_t sampling_ = 0;
    HostRect requested_{};
};
