#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Orv::detail {

// Makes items 0 .. count-1 (strips of an image) on helper threads, at most
// `window` items ahead of the calling thread, which takes them in order: the
// item it takes stays its own until it takes the next one, so an item may
// reuse the buffers of the one `window` places before it. An item no helper
// has started yet when it is taken is made by the calling thread itself, so
// that without helpers the work simply runs in order.
class StripWorkers {
public:
    // Makes one item; false with a reason stops the making of all further ones.
    using Make = std::function<bool(std::uint32_t index, std::string& reason)>;

    StripWorkers(unsigned helpers, std::uint32_t count, std::uint32_t window, Make make);
    ~StripWorkers();
    StripWorkers(const StripWorkers&) = delete;
    StripWorkers& operator=(const StripWorkers&) = delete;

    // Waits until the item is made (items are taken in increasing order);
    // false when the making stopped before it.
    bool Take(std::uint32_t index);
    // No further item is made; waits for the helpers to finish theirs.
    void Stop();
    // Why the making stopped (empty when nothing failed).
    std::string Failure() const;

private:
    void HelperLoop();
    // Makes the item with the lock released; records a failure.
    void MakeUnlocked(std::uint32_t index, std::unique_lock<std::mutex>& lock);

    const std::uint32_t m_count;
    const std::uint32_t m_window;
    const Make m_make;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint32_t m_next = 0;  // the first item nobody has started
    std::uint32_t m_taken = 0; // the item the calling thread holds
    std::vector<char> m_made;
    bool m_stopped = false;
    std::string m_failure;
    std::vector<std::thread> m_helpers;
};

} // namespace Orv::detail
