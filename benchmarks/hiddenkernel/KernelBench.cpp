// Counters report megapixels per second ("MP/s") of the image, each pixel
// counted once. The last argument of each benchmark is the number of workers
// of the row loops (1: the calling thread only; 0: one per core).
#include <benchmark/benchmark.h>

#include <samplegen/Render.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "FilterAction.h"
#include "ModePixelBlocks.h"
#include "OpponentTransform.h"
#include "RowPool.h"

namespace {

using namespace KERNEL;

// The kernel's memory from the C heap (no host around).
class HeapHost : public cHost {
public:
    tBuffer AllocateBuffer(int32_t size) override { return std::malloc(size_t(size) + 1); }
    void FreeBuffer(tBuffer buffer) override { std::free(buffer); }
    void* LockBuffer(tBuffer buffer) override { return buffer; }
    void UnlockBuffer(tBuffer) override {}
    cColorConversion* GetColorConverter(int32_t, int32_t) override { return nullptr; }
    void SetColorTableFactory(cColorTableFactory*) override {}
    void GetFilterRect(cRect& r) override { r = cRect(); }
    int32_t GetImageMode() override { return kModeRGB; }
    void GetImageSize(int32_t& w, int32_t& h) override { w = h = 0; }
    void GetResolution(float& x, float& y) override { x = y = 72; }
    bool HasMask() override { return false; }
    void MakeInputBlock(cPixelBlock*& b) override { b = nullptr; }
    void MakeOutputBlock(cPixelBlock*& b) override { b = nullptr; }
    void MakeMaskBlock(cPixelBlock*& b) override { b = nullptr; }
    int32_t RequestTile(const cRect&, int32_t) override { return 0; }
};

HeapHost& host()
{
    static HeapHost h = [] {
        InitModeTables();
        return HeapHost();
    }();
    KernelInit(&h);
    return h;
}

samplegen::RgbImage photo(int width, int height)
{
    samplegen::RenderOptions options;
    options.width = width;
    options.height = height;
    return samplegen::render(options);
}

constexpr int kTile = 300;

// An 8-bit RGB block wrapping a 300 x 300 photograph.
std::unique_ptr<cPixelBlock> tile8()
{
    static const samplegen::RgbImage image = photo(kTile, kTile);
    return std::unique_ptr<cPixelBlock>(NewPixelBlock(const_cast<std::byte*>(image.data()), kTile, kTile, 1, 3, 0, 1,
                                                      kModeRGB, int(image.rowBytes()), 0, 0));
}

std::unique_ptr<cPixelBlock> tile32()
{
    host();
    std::unique_ptr<cPixelBlock> block(tile8()->ConvertedCopy(kModeRGB32));
    block->Lock();
    return block;
}

// Sets the workers from the benchmark's last argument.
void workers(benchmark::State& state, int index)
{
    const auto n = int32_t(state.range(index));
    cRowPool::SetWorkers(n ? n : int32_t(std::thread::hardware_concurrency()));
    state.counters["workers"] = cRowPool::Workers();
}

// One, four and all workers for a benchmark with the given leading arguments.
void bothWorkerCounts(benchmark::internal::Benchmark* b, std::vector<int64_t> leading)
{
    for (int64_t n : {1, 4, 0}) {
        std::vector<int64_t> args = leading;
        args.push_back(n);
        b->Args(args)->UseRealTime();
    }
}

void megapixels(benchmark::State& state, double pixels)
{
    state.counters["MP/s"] = benchmark::Counter(pixels * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ConvertToWorkingMode(benchmark::State& state)
{
    host();
    workers(state, 0);
    auto source = tile8();
    for (auto _ : state)
        delete source->ConvertedCopy(kModeRGB32);
    megapixels(state, kTile * kTile);
}
BENCHMARK(BM_ConvertToWorkingMode)->Apply([](auto* b) { bothWorkerCounts(b, {}); });

void BM_ConvertFromWorkingMode(benchmark::State& state)
{
    workers(state, 0);
    auto source = tile32();
    for (auto _ : state)
        delete source->ConvertedCopy(kModeRGB);
    megapixels(state, kTile * kTile);
}
BENCHMARK(BM_ConvertFromWorkingMode)->Apply([](auto* b) { bothWorkerCounts(b, {}); });

void BM_OpponentTransform(benchmark::State& state)
{
    workers(state, 0);
    auto source = tile32();
    std::unique_ptr<cPixelBlock> lab(source->Clone());
    lab->Lock();
    cRGB2LAB there;
    cLAB2RGB back;
    for (auto _ : state) {
        there.Process(source.get(), lab.get());
        back.Process(lab.get(), source.get());
    }
    megapixels(state, kTile * kTile);
}
BENCHMARK(BM_OpponentTransform)->Apply([](auto* b) { bothWorkerCounts(b, {}); });

void BM_Blur(benchmark::State& state)
{
    workers(state, 1);
    auto source = tile32();
    std::unique_ptr<cPixelBlock> dst(source->Clone());
    dst->Lock();
    for (auto _ : state)
        source->Blur(double(state.range(0)), dst.get());
    megapixels(state, kTile * kTile);
}
BENCHMARK(BM_Blur)->Apply([](auto* b) {
    bothWorkerCounts(b, {1});
    bothWorkerCounts(b, {6});
});

void BM_Median(benchmark::State& state)
{
    workers(state, 1);
    auto source = tile32();
    std::unique_ptr<cPixelBlock> dst(source->Clone());
    dst->Lock();
    for (auto _ : state)
        source->Median(int32_t(state.range(0)), 255, 0, 8, dst.get());
    megapixels(state, kTile * kTile);
}
BENCHMARK(BM_Median)->Apply([](auto* b) { bothWorkerCounts(b, {8}); });

// What the machine gives a tile's row loop, whatever the filter: loops of
// 300 rows through the row pool that only compute (no memory but a result per
// row) and that only move memory (a 300 x 300 working-mode tile copied). Their
// scaling from one worker to all bounds what a filter's loops can reach.
void BM_TileLoopCompute(benchmark::State& state)
{
    workers(state, 0);
    std::vector<uint64_t> results(size_t(kTile) * 8);
    for (auto _ : state)
        cRowPool::ForRanges(kTile, [&](int32_t first, int32_t last) {
            for (int32_t row = first; row < last; ++row) {
                uint64_t lanes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
                for (int32_t k = 0; k < 2000; ++k)
                    for (uint64_t& v : lanes)
                        v = v * 6364136223846793005ull + 1442695040888963407ull;
                results[size_t(row) * 8] = lanes[0] ^ lanes[7];
            }
        }, kTile * 3);
    benchmark::DoNotOptimize(results.data());
    megapixels(state, kTile * kTile);
}
BENCHMARK(BM_TileLoopCompute)->Apply([](auto* b) { bothWorkerCounts(b, {}); });

void BM_TileLoopCopy(benchmark::State& state)
{
    workers(state, 0);
    auto source = tile32();
    std::unique_ptr<cPixelBlock> dst(source->Clone());
    dst->Lock();
    for (auto _ : state)
        source->CopyTo(dst.get());
    megapixels(state, kTile * kTile);
}
BENCHMARK(BM_TileLoopCopy)->Apply([](auto* b) { bothWorkerCounts(b, {}); });

// The identity pipeline through the filter action over the 200 x 200 tiles
// (overlap 50) of a 6000 x 4000 photograph, into an output picture.
void BM_IdentityPipelineTiles(benchmark::State& state)
{
    host();
    workers(state, 0);
    constexpr int w = 6000, h = 4000, tile = 200, overlap = 50;
    static const samplegen::RgbImage image = photo(w, h);
    std::vector<std::byte> output(image.sizeBytes());
    cRGB32FilterAction action;
    action.SetPipeline(action.GetInputBlock()->Instantiate());
    for (auto _ : state) {
        for (int y = 0; y < h; y += tile)
            for (int x = 0; x < w; x += tile) {
                const cRect inner(x, std::min(x + tile, w), y, std::min(y + tile, h));
                const cRect outer(std::max(x - overlap, 0), std::min(inner.x1 + overlap, w), std::max(y - overlap, 0),
                                  std::min(inner.y1 + overlap, h));
                const size_t offset = size_t(outer.y0) * image.rowBytes() + size_t(outer.x0) * 3;
                std::unique_ptr<cPixelBlock> in(NewPixelBlock(const_cast<std::byte*>(image.data()) + offset, outer,
                                                              inner, 1, 3, 1, kModeRGB, int(image.rowBytes())));
                std::unique_ptr<cPixelBlock> out(
                    NewPixelBlock(output.data() + offset, outer, inner, 1, 3, 1, kModeRGB, int(image.rowBytes())));
                action.Perform(in.get(), out.get());
            }
    }
    megapixels(state, double(w) * h);
}
BENCHMARK(BM_IdentityPipelineTiles)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { bothWorkerCounts(b, {}); });

} // namespace

BENCHMARK_MAIN();
