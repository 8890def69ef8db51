#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace Orv::detail {

// Makes the pages of a fresh buffer present on helper threads, front to
// back, while one thread fills it in the same order: the kernel's page
// allocation and zeroing, which on a busy machine can cost as much as the
// filling, then runs beside it instead of in it. The pages' contents are
// not touched (MADV_POPULATE_WRITE), so the filling needs no coordination.
// Joins its helpers when destroyed; a kernel without the call only does
// nothing.
class PagePopulator {
public:
    PagePopulator(void* begin, std::size_t bytes, unsigned helpers);
    ~PagePopulator();
    PagePopulator(const PagePopulator&) = delete;
    PagePopulator& operator=(const PagePopulator&) = delete;

private:
    void Run();

    char* m_begin;
    char* m_end;
    std::size_t m_chunks;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_helpers;
};

} // namespace Orv::detail
