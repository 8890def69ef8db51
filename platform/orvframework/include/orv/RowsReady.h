#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Orv {

// How far a buffer that another thread is still filling, top row first, is
// final: the filler publishes the number of leading rows that will not
// change again, a reader waits for the rows it needs. A save can so write the
// first rows of a render while the render still computes the last ones.
// Nothing is published before the filler has the buffer (Ready() is -1), so
// WaitFor(0) waits for that. A filler that stops without finishing fails:
// waiters for rows not yet published then get false.
//
// A reader that writes the rows out in order and needs none of them again
// can also bound the filling: it says so before the filling starts
// (ExpectReader), tells how many leading rows it has taken (Take) and that
// it takes no more (Leave, on every way out). The filler then keeps within a
// window of rows ahead of it and may give the taken rows' memory back, so a
// whole image is never held at once. The reader says how many rows beyond
// those it took it may wait for at once (ReadAhead); the filler leaves room
// for them.
class RowsReady {
public:
    // Rows only ever grow; a smaller number than before changes nothing.
    void Publish(std::int32_t rows);
    void Fail();
    // True once the rows are published; false when the filling failed first.
    bool WaitFor(std::int32_t rows) const;
    std::int32_t Ready() const;
    bool Failed() const;

    // The reader's side. ReadAhead: how many rows beyond those taken it may
    // wait for or read at once (a save waits for a few strips together, and
    // compresses strips ahead on several threads).
    void ExpectReader();
    void ReadAhead(std::int32_t rows);
    void Take(std::int32_t rows);
    void Leave();
    // The filler's side: the rows taken so far, or -1 when no reader bounds
    // the filling (none was expected, or it has left without taking any);
    // WaitTaken first waits until the reader has taken the rows (less those
    // it reads ahead), has left or the filling failed.
    std::int32_t Taken() const;
    std::int32_t WaitTaken(std::int32_t rows) const;

private:
    // With the mutex held.
    void WakeWaiters() const;
    std::int32_t TakenOrNone() const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::int32_t m_rows = -1;
    bool m_failed = false;
    bool m_reader = false; // a reader bounds the filling
    std::int32_t m_taken = 0;
    std::int32_t m_ahead = 0;
    // The fillers waiting for taken rows, each woken alone once it has them.
    struct Waiter {
        std::int32_t rows;
        std::condition_variable taken;
    };
    mutable std::vector<Waiter*> m_waiters;
};

} // namespace Orv
