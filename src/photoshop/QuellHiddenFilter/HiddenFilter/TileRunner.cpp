#include "TileRunner.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "Exceptions.h"
#include "FilterAction.h"
#include "PixelBlock.h"
#include "RowPool.h"

namespace {

// A block over one tile of a batch's buffer: the same samples, the tile's rectangles.
KERNEL::cPixelBlock* tileOf(const KERNEL::cPixelBlock& batch, const sTileBatch::sTile& tile)
{
    uint8_t* at = batch.data + (int32_t(tile.outer.y0) - batch.outer.y0) * batch.rowStride +
                  (int32_t(tile.outer.x0) - batch.outer.x0) * batch.bytesPerPixel;
    return KERNEL::NewPixelBlock(at, tile.outer, tile.inner, batch.bytesPerSample, batch.bytesPerPixel, 1,
                                 batch.mode, batch.rowStride);
}

} // namespace

cTileRunner::~cTileRunner()
{
    for (cFilterAction* action : actions_)
        delete action;
}

void cTileRunner::Run(const sTileBatch& batch, const KERNEL::cPixelBlock& input, const KERNEL::cPixelBlock& output,
                      int32_t tilesAtOnce)
{
    // The calling thread serves the others' memory calls: it runs no tile.
    const int32_t threads = int32_t(
        std::clamp<int64_t>(std::min(tilesAtOnce, KERNEL::cRowPool::Workers() - 1), 1, int64_t(batch.tiles.size())));
    while (actions_.size() < size_t(threads))
        actions_.push_back(make_());
    idle_ = actions_;
    relay_.Begin();
    struct sEnd {
        KERNEL::cMemoryRelay& relay;
        ~sEnd() { relay.End(); }
    } end{relay_};
    // The kernel throws refused memory by address: of the tiles refused,
    // the first tile's reaches the caller, the others' are deleted.
    std::atomic<KERNEL::cMEMException*> refused{nullptr};
    struct sForget {
        std::atomic<KERNEL::cMEMException*>& refused;
        ~sForget() { delete refused.load(); }
    } forget{refused};
    KERNEL::cRowPool::ForEachItem(
        int32_t(batch.tiles.size()),
        [&](int32_t i) {
            const sTileBatch::sTile& tile = batch.tiles[size_t(i)];
            const std::unique_ptr<KERNEL::cPixelBlock> in(tileOf(input, tile)), out(tileOf(output, tile));
            cFilterAction* action = Take();
            struct sGiveBack {
                cTileRunner* runner;
                cFilterAction* action;
                // The pipeline's blocks go with the tile: the next one makes its
                // own, from the buffers they leave to the thread.
                ~sGiveBack()
                {
                    action->ReleaseOutputs();
                    KERNEL::cMemoryRelay::TileDone();
                    runner->Give(action);
                }
            } giveBack{this, action};
            try {
                action->Perform(in.get(), out.get());
            } catch (KERNEL::cMEMException* e) {
                KERNEL::cMEMException* none = nullptr;
                if (!refused.compare_exchange_strong(none, e))
                    delete e;
            }
        },
        [this] { relay_.Serve(); }, threads);
    if (KERNEL::cMEMException* e = refused.exchange(nullptr))
        throw e;
}

cFilterAction* cTileRunner::Take()
{
    const std::lock_guard lock(mutex_);
    cFilterAction* action = idle_.back();
    idle_.pop_back();
    return action;
}

void cTileRunner::Give(cFilterAction* action)
{
    const std::lock_guard lock(mutex_);
    idle_.push_back(action);
}
