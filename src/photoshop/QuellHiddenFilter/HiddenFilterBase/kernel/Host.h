#pragma once

#include <cstdint>

#include "Rect.h"

namespace KERNEL {

class cColorTableFactory;
class cPixelBlock;

// Converts the four 16-bit components of its buffer in place from the source
// mode's colour space to the target mode's, on an 8-bit scale.
class cColorConversion {
public:
    virtual ~cColorConversion() = default;
    virtual bool Convert() = 0;
    virtual int16_t* GetComponents() = 0;
    virtual void Retarget(int32_t sourceMode, int32_t targetMode) = 0;

    int32_t SourceMode() const { return sourceMode; }
    int32_t TargetMode() const { return targetMode; }

protected:
    int32_t sourceMode = 0;
    int32_t targetMode = 0;
};

// The kernel's only way to the host: memory, colour conversion, queries and
// tile requests.
class cHost {
public:
    // Opaque reference to one host buffer, owned by the host object.
    using tBuffer = void*;

    virtual ~cHost() = default;
    virtual tBuffer AllocateBuffer(int32_t size) = 0;
    virtual void FreeBuffer(tBuffer buffer) = 0;
    virtual void* LockBuffer(tBuffer buffer) = 0;
    virtual void UnlockBuffer(tBuffer buffer) = 0;
    // The converter stays owned by the host and is re-targeted on every request.
    virtual cColorConversion* GetColorConverter(int32_t sourceMode, int32_t targetMode) = 0;
    virtual void SetColorTableFactory(cColorTableFactory* factory) = 0;
    virtual void GetFilterRect(cRect& rect) = 0;
    virtual int32_t GetImageMode() = 0;
    virtual void GetImageSize(int32_t& width, int32_t& height) = 0;
    virtual void GetResolution(float& x, float& y) = 0;
    virtual bool HasMask() = 0;
    virtual void MakeInputBlock(cPixelBlock*& block) = 0;
    virtual void MakeOutputBlock(cPixelBlock*& block) = 0;
    virtual void MakeMaskBlock(cPixelBlock*& block) = 0;
    virtual int32_t RequestTile(const cRect& rect, int32_t sampling) = 0;
    virtual bool Reserved() { return false; }
};

// Process-wide host references, set again at the start of every host call.
void SetMemoryHost(cHost* host);
cHost* GetMemoryHost();
// Memory host and ConvertInto's converter host; seeds the random generator.
void KernelInit(cHost* host);
void SetPixelConverterHost(cHost* host);
cHost* GetConverterHost();
cHost* GetPixelConverterHost();

} // namespace KERNEL
