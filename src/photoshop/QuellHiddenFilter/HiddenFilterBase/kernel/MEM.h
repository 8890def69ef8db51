#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Host.h"

namespace KERNEL {

class cBell;

// A buffer of the memory host, owned from construction to destruction. Its
// address is valid only while it is locked.
class cMEM {
public:
    // Throws a new cMEMException when the host gives no buffer.
    explicit cMEM(uint32_t size);
    virtual ~cMEM();
    cMEM(const cMEM&) = delete;
    cMEM& operator=(const cMEM&) = delete;

    // No address when already locked; throws when the host gives no address
    // for a buffer of non-zero size.
    void* Lock();
    void Unlock();
    bool IsLocked() const { return locked_; }
    uint32_t Size() const { return size_; }

    // The most bytes that the handles made without a relay held at once
    // since the last reset, beyond what they held then: what a tile run on
    // the host's thread takes.
    static int64_t PeakBytes();
    static void ResetPeak();

private:
    cHost::tBuffer buffer_ = nullptr;
    bool locked_ = false;
    uint32_t size_ = 0;
    // The address of the host's lock while it holds: from a lock until an
    // unlock on a thread whose calls the host's thread carries out itself.
    // Elsewhere an unlock leaves the host's lock in force until the buffer
    // goes back, so that locking it again costs no wait for that thread.
    void* held_ = nullptr;
};

// The host's callbacks belong to the thread that called the plug-in. From
// Begin to End, on that thread, the memory calls of every other thread (the
// workers of tiles that run side by side) wait for it, asleep, and it
// carries them out in Serve, woken by each (cRowPool::WakeServer). A buffer that such a thread frees stays with it for its
// next blocks of the same size, which its cache still holds, until the
// relay is destroyed and gives every one of them back to the host, or
// until a tile is done that did not take it. Such a thread's buffers stay
// locked on the host from their first lock until they go back (cMEM), so
// that its calls are a few per size of block, not two for every use of a
// block. One relay at a time between Begin and End.
class cMemoryRelay {
public:
    cMemoryRelay();
    // On a thread that may call the host.
    ~cMemoryRelay();
    void Begin();
    void End();
    cMemoryRelay(const cMemoryRelay&) = delete;
    cMemoryRelay& operator=(const cMemoryRelay&) = delete;

    // Carries out the calls that wait; returns at once when none does.
    void Serve();

    struct sCall;
    // The active relay when the calling thread is not its host's thread.
    static cMemoryRelay* ForThisThread();
    // From another thread: waits until the host's thread has carried out the call.
    void Relay(sCall& call);
    // From another thread: a call whose result nobody waits for (a free),
    // carried out by the host's thread when it next serves; the relay owns it.
    void Post(std::unique_ptr<sCall> call);

    // On a thread that runs tiles, when a tile is done: the spare buffers
    // that the tile did not take go back to the host (those of another size
    // than its blocks'), so that a thread keeps what one tile takes.
    static void TileDone();

    struct sSpare {
        cHost::tBuffer buffer;
        uint32_t size;
        uint64_t tile; // the thread's tiles done when it became spare
        void* held;    // the address of the host's lock, still in force (or none)
    };
    // A list for the calling thread's spare buffers, which the relay owns
    // and gives back to the host when it goes, whether the thread lives on
    // or not.
    std::vector<sSpare>* NewSpares();
    uint64_t Number() const { return number_; }

private:
    std::thread::id owner_;
    uint64_t number_; // tells the relays of a process apart
    std::atomic<int32_t> waiting_{0};
    std::mutex mutex_; // guards calls_, spares_ and bells_
    std::vector<sCall*> calls_; // waited for, or posted (owned)
    std::vector<std::unique_ptr<std::vector<sSpare>>> spares_;
    // The bells the calling threads sleep on, one each, for as long as the
    // relay may ring them.
    std::vector<std::unique_ptr<cBell>> bells_;
};

} // namespace KERNEL
