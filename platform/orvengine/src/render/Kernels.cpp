#include "render/Kernels.h"

#include <atomic>

namespace Orv::render {

namespace {
std::atomic<bool> g_vector{true};
} // namespace

bool vectorKernels()
{
    return g_vector.load(std::memory_order_relaxed);
}

void setVectorKernels(bool on)
{
    g_vector.store(on, std::memory_order_relaxed);
}

} // namespace Orv::render
