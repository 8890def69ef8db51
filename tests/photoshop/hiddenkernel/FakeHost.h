#pragma once

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>

#include "Exceptions.h"
#include "Host.h"
#include "ModePixelBlocks.h"

namespace hiddenkernel_test {

// A colour converter with exact formulas: RGB to gray takes the mean, every
// other pair inverts each component; host calls are counted.
class FormulaConversion : public KERNEL::cColorConversion {
public:
    bool Convert() override
    {
        ++calls;
        if (sourceMode == 3 && (targetMode == 1 || targetMode == 10))
            components[0] = int16_t((components[0] + components[1] + components[2]) / 3);
        else
            for (int16_t& c : components)
                c = int16_t(255 - c);
        return true;
    }
    int16_t* GetComponents() override { return components; }
    void Retarget(int32_t s, int32_t t) override { sourceMode = s, targetMode = t; }

    int16_t components[4] = {};
    int calls = 0;
};

// The kernel's host over plain memory, with allocations and locks that can be
// made to fail: failAllocationAt counts down and fails the call that reaches 0,
// failNextAllocations refuses that many calls, failAllAllocations every one.
class FakeHost : public KERNEL::cHost {
public:
    FakeHost()
    {
        KERNEL::InitModeTables();
        KERNEL::KernelInit(this);
        KERNEL::SetPixelConverterHost(this);
    }
    ~FakeHost() override
    {
        KERNEL::KernelInit(nullptr);
        KERNEL::SetPixelConverterHost(nullptr);
    }

    tBuffer AllocateBuffer(int32_t size) override
    {
        countCaller();
        ++allocations;
        lastAllocation = size;
        if (failNextAllocations > 0) {
            --failNextAllocations;
            return nullptr;
        }
        if (failAllAllocations || (failAllocationAt > 0 && --failAllocationAt == 0))
            return nullptr;
        void* p = std::calloc(size_t(size) + 1, 1);
        if (p && fill != 0)
            std::memset(p, fill, size_t(size) + 1);
        live.insert(p);
        return p;
    }
    void FreeBuffer(tBuffer buffer) override
    {
        countCaller();
        live.erase(buffer);
        std::free(buffer);
    }
    void* LockBuffer(tBuffer buffer) override
    {
        countCaller();
        ++lockedNow;
        if (failLockAt > 0 && --failLockAt == 0) {
            --lockedNow;
            return nullptr;
        }
        return buffer;
    }
    void UnlockBuffer(tBuffer) override
    {
        countCaller();
        --lockedNow;
    }
    KERNEL::cColorConversion* GetColorConverter(int32_t s, int32_t t) override
    {
        converter.Retarget(s, t);
        return &converter;
    }
    void SetColorTableFactory(KERNEL::cColorTableFactory*) override {}
    void GetFilterRect(KERNEL::cRect& r) override { r = KERNEL::cRect(); }
    int32_t GetImageMode() override { return 3; }
    void GetImageSize(int32_t& w, int32_t& h) override { w = h = 0; }
    void GetResolution(float& x, float& y) override { x = y = 72; }
    bool HasMask() override { return false; }
    void MakeInputBlock(KERNEL::cPixelBlock*& b) override { b = nullptr; }
    void MakeOutputBlock(KERNEL::cPixelBlock*& b) override { b = nullptr; }
    void MakeMaskBlock(KERNEL::cPixelBlock*& b) override { b = nullptr; }
    int32_t RequestTile(const KERNEL::cRect&, int32_t) override { return 0; }

    // Memory calls from a thread other than the one that made the host
    // (counted, not guarded: the other counts are then not to be trusted).
    void countCaller()
    {
        if (std::this_thread::get_id() != home)
            ++callsElsewhere;
    }
    const std::thread::id home = std::this_thread::get_id();
    std::atomic<int> callsElsewhere{0};

    std::set<void*> live;
    int allocations = 0;
    int32_t lastAllocation = 0;
    int failAllocationAt = 0;
    int failNextAllocations = 0;
    bool failAllAllocations = false;
    int failLockAt = 0;
    int lockedNow = 0;
    // The byte new buffers hold (a host's buffers come with whatever their memory held).
    uint8_t fill = 0;
    FormulaConversion converter;
};

// Runs f, which must throw the kernel's memory exception; returns its message.
template <class F> std::string MemoryFailure(F f)
{
    try {
        f();
    } catch (KERNEL::cMEMException* e) {
        std::string message = e->Message();
        delete e;
        return message;
    }
    return "no exception";
}

// A locked working-mode block of w x h at the origin, samples from f(x, y, c).
template <class F> KERNEL::cRGB32PixelBlock* MakeRGB32(int w, int h, int border, F f, int sampling = 1)
{
    auto* block = new KERNEL::cRGB32PixelBlock(w, h, 12, border, sampling, 0, 0, 0);
    block->Lock();
    for (int y = 0; y < h; y += sampling)
        for (int x = 0; x < w; x += sampling) {
            auto* p = reinterpret_cast<int32_t*>(block->PixelAt(x, y));
            for (int c = 0; c < 3; ++c)
                p[c] = f(x, y, c);
        }
    return block;
}

inline int32_t Sample(const KERNEL::cPixelBlock& b, int x, int y, int c = 0)
{
    return reinterpret_cast<const int32_t*>(b.PixelAt(x, y))[c];
}

} // namespace hiddenkernel_test
