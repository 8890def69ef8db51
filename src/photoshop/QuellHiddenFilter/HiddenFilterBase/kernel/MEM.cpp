#include "MEM.h"


#include "Exceptions.h"
#include "Random.h"

namespace KERNEL {

namespace {
cHost* memoryHost = nullptr;
cHost* converterHost = nullptr;
cHost* pixelConverterHost = nullptr;
} // namespace

void SetMemoryHost(cHost* host) { memoryHost = host; }
cHost* GetMemoryHost() { return memoryHost; }
cHost* GetConverterHost() { return converterHost; }
cHost* GetPixelConverterHost() { return pixelConverterHost; }
void SetPixelConverterHost(cHost* host) { pixelConverterHost = host; }

void KernelInit(cHost* host)
{
    memoryHost = host;
    converterHost = host;
    cRandom::Seed(static_cast<uint32_t>(cRandom::Now()));
}

cMEM::cMEM(uint32_t size) : size_(size)
{
    if (memoryHost)
        buffer_ = memoryHost->AllocateBuffer(static_cast<int32_t>(size));
    if (!buffer_)
        throw new cMEMException("could not allocate mem handle", __LINE__, __FILE__);
}

cMEM::~cMEM()
{
    Unlock();
    if (buffer_ && memoryHost)
        memoryHost->FreeBuffer(buffer_);
}

void* cMEM::Lock()
{
    if (locked_)
        return nullptr;
    void* address = memoryHost->LockBuffer(buffer_);
    // A refused lock leaves the handle unlocked, so its destructor only frees it.
    if (!address && size_ != 0)
        throw new cMEMException("could not lock handle", __LINE__, __FILE__);
    locked_ = true;
    return address;
}

void cMEM::Unlock()
{
    if (buffer_ && locked_) {
        locked_ = false;
        memoryHost->UnlockBuffer(buffer_);
    }
}

} // namespace KERNEL
