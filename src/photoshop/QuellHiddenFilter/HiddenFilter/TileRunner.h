#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "MEM.h"
#include "Segmentation.h"

namespace KERNEL {
class cPixelBlock;
} // namespace KERNEL
class cFilterAction;

// Runs the tiles of a batch side by side, each on a row worker and through
// an action of its own, no more at once than asked for (their memory adds
// up): an action's pipeline keeps the blocks of the tile it works on. A tile of a light filter is a few milliseconds of work, whose
// row loops the threads would otherwise share at a meeting each; side by
// side each thread runs a tile's loops alone. The results are those of the
// tiles one by one: each tile reads only the input of its outer rectangle and
// writes only the output of its inner one, and the inner ones do not meet.
class cTileRunner {
public:
    // make: a new action with the run's parameters, called on the calling thread.
    explicit cTileRunner(std::function<cFilterAction*()> make) : make_(std::move(make)) {}
    ~cTileRunner();
    cTileRunner(const cTileRunner&) = delete;
    cTileRunner& operator=(const cTileRunner&) = delete;

    // The batch's tiles of the host's buffers that input and output point
    // at (their outer rectangle the batch's), at most tilesAtOnce of them at
    // once. Throws what a tile threw, once no tile runs.
    void Run(const sTileBatch& batch, const KERNEL::cPixelBlock& input, const KERNEL::cPixelBlock& output,
             int32_t tilesAtOnce);

private:
    cFilterAction* Take();
    void Give(cFilterAction* action);

    std::function<cFilterAction*()> make_;
    std::vector<cFilterAction*> actions_; // all of them, made for the batches so far
    std::mutex mutex_;                    // guards idle_ while the tiles run
    std::vector<cFilterAction*> idle_;
    // The tiles' memory calls, and the buffers the tiles keep from one batch to the next.
    KERNEL::cMemoryRelay relay_;
};
