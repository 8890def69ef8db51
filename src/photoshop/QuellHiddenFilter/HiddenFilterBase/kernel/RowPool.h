#pragma once

#include <cstdint>
#include <functional>

namespace KERNEL {

// Worker threads for the row loops of the image operations. The loops split
// into contiguous ranges that write disjoint rows (or columns), so results do
// not depend on the number of workers; block memory, colour conversions and
// host callbacks stay on the calling thread. The filter asks for one worker
// per core; with one worker everything runs on the calling thread.
class cRowPool {
public:
    static void SetWorkers(int32_t workers);
    static int32_t Workers();
    // body(first, last) for contiguous ranges [first, last) covering 0..count;
    // returns when every range is done, then throws what a range threw. A
    // loop started inside a range runs on its caller, and so does a loop of
    // fewer samples than a few ranges are worth (samplesPerItem: the samples
    // one iteration touches, 0 when not known). A loop whose every range
    // costs a start-up of its own (a window to fill) asks for fewer, longer
    // ranges: rangesPerWorker 1 gives one range to each thread, 0 the pool's
    // own choice. A loop over part of a block's lines says where its first
    // item lies among them (offset) and how many lines the block has
    // (frame): the ranges then cut the block's lines, not the loop's, so
    // that every loop over a block's lines gives each thread the same band
    // of them, which its cache still holds from the loop before (not so a
    // loop that asks for one range per thread: it keeps its own split).
    static void ForRanges(int32_t count, const std::function<void(int32_t, int32_t)>& body,
                          int64_t samplesPerItem = 0, int32_t rangesPerWorker = 0, int32_t offset = 0,
                          int32_t frame = 0);
    // body(i) for each i of 0..count, each a range of its own: for items
    // that are each a large piece of work (a tile), so that the threads take
    // them one at a time and end close together. As ForRanges otherwise. With
    // serve, the calling thread takes no item: it carries out what the items
    // ask of it, calling serve at the start, whenever an item wakes it
    // (WakeServer) and when every item is done; it sleeps in between. At most
    // `threads` threads take items (0: every one), each one item at a time:
    // for items whose memory together must stay bounded.
    static void ForEachItem(int32_t count, const std::function<void(int32_t)>& body,
                            const std::function<void()>& serve = nullptr, int32_t threads = 0);
    // From an item's thread: something waits for the serving caller.
    static void WakeServer();
    // body(first, last) over the iterations 0..count of the positions
    // p0 + i * step that write the lines (rows or columns) of a block spanning
    // lo..hi. Positions at or before lo all write line lo and those at or
    // after hi - 1 all write line hi - 1 (cursors repeat edges): each of those
    // two groups runs in order on the calling thread, the lines between on
    // the workers. With a step other than 1 everything runs in order.
    // A loop whose every position writes the same pixels of its line, into a
    // block it does not read, says lastWriteWins: of each edge group only the
    // position whose write remains runs (with one worker all of them do).
    static void ForLines(int32_t p0, int32_t count, int32_t step, int32_t lo, int32_t hi,
                         const std::function<void(int32_t, int32_t)>& body, int64_t samplesPerItem = 0,
                         int32_t rangesPerWorker = 0, bool lastWriteWins = false);
};

// While it lives, the loops that the calling thread starts and that name no
// frame of their own cut the frame given: for an operation over a view of
// part of a block, whose loops count the view's lines from 0.
class cRowFrame {
public:
    cRowFrame(int32_t offset, int32_t frame);
    ~cRowFrame();
    cRowFrame(const cRowFrame&) = delete;
    cRowFrame& operator=(const cRowFrame&) = delete;

private:
    int32_t offset_, frame_; // the frame this one replaced
};

// The number of positions from `from` while below `to`, stepping by `step`.
inline int32_t PositionCount(int32_t from, int32_t to, int32_t step)
{
    return step > 0 && to > from ? (to - from + step - 1) / step : 0;
}

} // namespace KERNEL
