/*
 * Holds one process-wide switch between the scalar loops and the vector kernels, and passes
 * questions about instruction sets on to Highway.
 */
#include "render/Kernels.h"

#include <hwy/highway.h>
#include <hwy/targets.h>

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

std::vector<std::int64_t> vectorTargets()
{
    return hwy::SupportedAndGeneratedTargets();
}

std::string vectorTargetName(std::int64_t target)
{
    return hwy::TargetName(target);
}

void restrictVectorTargets(std::int64_t target)
{
    hwy::SetSupportedTargetsForTest(target);
    // Dispatch goes by the chosen target, so a choice already made has to be refreshed.
    hwy::GetChosenTarget().Update(hwy::SupportedTargets());
}

} // namespace Orv::render
