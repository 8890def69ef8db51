#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Orv {

// How far a buffer that another thread is still filling, top row first, is
// final: the filler publishes the number of leading rows that will not
// change again, a reader waits for the rows it needs. A save can so write the
// first rows of a render while the render still computes the last ones.
// Nothing is published before the filler has the buffer (Ready() is -1), so
// WaitFor(0) waits for that. A filler that stops without finishing fails:
// waiters for rows not yet published then get false.
class RowsReady {
public:
    // Rows only ever grow; a smaller number than before changes nothing.
    void Publish(std::int32_t rows);
    void Fail();
    // True once the rows are published; false when the filling failed first.
    bool WaitFor(std::int32_t rows) const;
    std::int32_t Ready() const;
    bool Failed() const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::int32_t m_rows = -1;
    bool m_failed = false;
};

} // namespace Orv
