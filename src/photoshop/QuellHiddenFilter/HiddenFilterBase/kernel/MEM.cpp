#include "MEM.h"

#include "Bell.h"
#include "Exceptions.h"
#include "Random.h"
#include "RowPool.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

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

struct cMemoryRelay::sCall {
    enum { kAllocate, kFree, kLock, kUnlock } operation;
    cHost::tBuffer buffer = nullptr;
    int32_t size = 0;
    void* address = nullptr; // of a lock; of a freed buffer, the host's lock still to undo
    std::atomic<bool> done{false};
    cBell* answered = nullptr; // the calling thread's, rung once done; none for a posted call

    void CarryOut()
    {
        switch (operation) {
        case kAllocate: buffer = memoryHost ? memoryHost->AllocateBuffer(size) : nullptr; break;
        case kFree:
            if (address)
                memoryHost->UnlockBuffer(buffer);
            memoryHost->FreeBuffer(buffer);
            break;
        case kLock: address = memoryHost->LockBuffer(buffer); break;
        case kUnlock: memoryHost->UnlockBuffer(buffer); break;
        }
    }
};

namespace {

std::atomic<cMemoryRelay*> activeRelay{nullptr};
std::atomic<uint64_t> relays{0};

// The buffers this thread freed under the relay of that number, in a list
// of that relay's (a relay of another number may be gone).
struct sThreadSpares {
    uint64_t relay = 0;
    uint64_t tilesDone = 0;
    std::vector<cMemoryRelay::sSpare>* spares = nullptr;
};
thread_local sThreadSpares threadSpares;

// The bell this thread sleeps on for its calls under the relay of that
// number, which owns it: the host's thread rings it after the call is done,
// when the call itself may be gone.
struct sThreadBell {
    uint64_t relay = 0;
    cBell* bell = nullptr;
};
thread_local sThreadBell threadBell;

// The bytes of the handles made without a relay, and at the last reset and their most since.
std::atomic<int64_t> liveBytes{0}, baseBytes{0}, peakBytes{0};

// A spare buffer of this thread for size bytes, the smallest that holds them.
bool takeSpare(const cMemoryRelay& relay, cMemoryRelay::sCall& call)
{
    if (threadSpares.relay != relay.Number())
        return false;
    auto& spares = *threadSpares.spares;
    auto best = spares.end();
    for (auto it = spares.begin(); it != spares.end(); ++it)
        if (it->size >= uint32_t(call.size) && (best == spares.end() || it->size < best->size))
            best = it;
    if (best == spares.end())
        return false;
    call.buffer = best->buffer;
    call.address = best->held;
    spares.erase(best);
    return true;
}

void keepSpare(cMemoryRelay& relay, cMemoryRelay::sCall& call)
{
    if (threadSpares.relay != relay.Number()) {
        threadSpares.relay = relay.Number();
        threadSpares.spares = relay.NewSpares();
    }
    threadSpares.spares->push_back({call.buffer, uint32_t(call.size), threadSpares.tilesDone, call.address});
}

// A memory call on the host's thread: there, or through the relay from another one.
cMemoryRelay::sCall& carryOut(cMemoryRelay::sCall& call)
{
    using tCall = cMemoryRelay::sCall;
    cMemoryRelay* relay = cMemoryRelay::ForThisThread();
    if (relay) {
        if (call.operation == tCall::kFree)
            keepSpare(*relay, call);
        else if (call.operation != tCall::kAllocate || !takeSpare(*relay, call))
            relay->Relay(call);
        return call;
    }
    call.CarryOut();
    if (call.operation == tCall::kAllocate && call.buffer) {
        const int64_t live = liveBytes.fetch_add(call.size, std::memory_order_relaxed) + call.size;
        for (int64_t peak = peakBytes.load(std::memory_order_relaxed);
             live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed);) {
        }
    } else if (call.operation == tCall::kFree) {
        liveBytes.fetch_sub(call.size, std::memory_order_relaxed);
    }
    return call;
}

} // namespace

cMemoryRelay::cMemoryRelay() : number_(relays.fetch_add(1) + 1) {}

void cMemoryRelay::Begin()
{
    owner_ = std::this_thread::get_id();
    activeRelay.store(this, std::memory_order_release);
}

void cMemoryRelay::End()
{
    activeRelay.store(nullptr, std::memory_order_release);
    Serve();
}

cMemoryRelay::~cMemoryRelay()
{
    // The threads that kept them run no more tiles.
    for (const auto& spares : spares_)
        for (const sSpare& spare : *spares) {
            sCall call{sCall::kFree, spare.buffer, int32_t(spare.size), spare.held};
            if (memoryHost)
                call.CarryOut();
        }
}

void cMemoryRelay::TileDone()
{
    cMemoryRelay* relay = ForThisThread();
    if (!relay || threadSpares.relay != relay->Number())
        return;
    auto& spares = *threadSpares.spares;
    const uint64_t tile = threadSpares.tilesDone++;
    for (auto it = spares.begin(); it != spares.end();) {
        if (it->tile < tile) {
            relay->Post(std::unique_ptr<sCall>(new sCall{sCall::kFree, it->buffer, int32_t(it->size), it->held}));
            it = spares.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<cMemoryRelay::sSpare>* cMemoryRelay::NewSpares()
{
    const std::lock_guard lock(mutex_);
    return spares_.emplace_back(std::make_unique<std::vector<sSpare>>()).get();
}

cMemoryRelay* cMemoryRelay::ForThisThread()
{
    cMemoryRelay* relay = activeRelay.load(std::memory_order_acquire);
    return relay && relay->owner_ != std::this_thread::get_id() ? relay : nullptr;
}

void cMemoryRelay::Relay(sCall& call)
{
    {
        const std::lock_guard lock(mutex_);
        if (threadBell.relay != number_)
            threadBell = {number_, bells_.emplace_back(std::make_unique<cBell>()).get()};
        call.answered = threadBell.bell;
        calls_.push_back(&call);
    }
    cBell& answered = *call.answered;
    waiting_.fetch_add(1, std::memory_order_seq_cst);
    // The host's thread serves while tiles run, and sleeps when nothing waits.
    cRowPool::WakeServer();
    AwaitOn(answered, [&] { return call.done.load(std::memory_order_acquire); });
}

void cMemoryRelay::Post(std::unique_ptr<sCall> call)
{
    {
        const std::lock_guard lock(mutex_);
        calls_.push_back(call.release());
    }
    waiting_.fetch_add(1, std::memory_order_seq_cst);
    cRowPool::WakeServer();
}

void cMemoryRelay::Serve()
{
    if (waiting_.load(std::memory_order_acquire) == 0)
        return;
    std::vector<sCall*> calls;
    {
        const std::lock_guard lock(mutex_);
        calls.swap(calls_);
    }
    waiting_.fetch_sub(int32_t(calls.size()), std::memory_order_relaxed);
    for (sCall* call : calls) {
        call->CarryOut();
        cBell* answered = call->answered;
        if (!answered) {
            delete call;
            continue;
        }
        call->done.store(true, std::memory_order_release);
        answered->Ring();
    }
}

int64_t cMEM::PeakBytes()
{
    return peakBytes.load(std::memory_order_relaxed) - baseBytes.load(std::memory_order_relaxed);
}

void cMEM::ResetPeak()
{
    const int64_t live = liveBytes.load(std::memory_order_relaxed);
    baseBytes.store(live, std::memory_order_relaxed);
    peakBytes.store(live, std::memory_order_relaxed);
}

cMEM::cMEM(uint32_t size) : size_(size)
{
    cMemoryRelay::sCall call{cMemoryRelay::sCall::kAllocate};
    call.size = static_cast<int32_t>(size);
    buffer_ = carryOut(call).buffer;
    held_ = call.address; // a spare's, still locked
    if (!buffer_)
        throw new cMEMException("could not allocate mem handle", __LINE__, __FILE__);
}

cMEM::~cMEM()
{
    Unlock();
    if (buffer_ && memoryHost) {
        cMemoryRelay::sCall call{cMemoryRelay::sCall::kFree, buffer_, int32_t(size_), held_};
        carryOut(call);
    }
}

void* cMEM::Lock()
{
    if (locked_)
        return nullptr;
    void* address = held_;
    if (!address) {
        cMemoryRelay::sCall call{cMemoryRelay::sCall::kLock, buffer_};
        address = carryOut(call).address;
    }
    // A refused lock leaves the handle unlocked, so its destructor only frees it.
    if (!address && size_ != 0)
        throw new cMEMException("could not lock handle", __LINE__, __FILE__);
    locked_ = true;
    held_ = address;
    return address;
}

void cMEM::Unlock()
{
    if (!buffer_ || !locked_)
        return;
    locked_ = false;
    if (held_ && cMemoryRelay::ForThisThread())
        return;
    held_ = nullptr;
    cMemoryRelay::sCall call{cMemoryRelay::sCall::kUnlock, buffer_};
    carryOut(call);
}

} // namespace KERNEL
