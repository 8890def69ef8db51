#include "PagePopulator.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace Orv::detail {

namespace {

// Huge pages where the buffer has them; a whole number of small ones.
constexpr std::size_t kChunk = std::size_t{2} << 20;

} // namespace

PagePopulator::PagePopulator(void* begin, std::size_t bytes, unsigned helpers)
{
    // The call wants page boundaries: the pages wholly inside the buffer.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const auto last = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / page * page;
    m_begin = reinterpret_cast<char*>(first);
    m_end = last > first ? reinterpret_cast<char*>(last) : m_begin;
    m_chunks = (static_cast<std::size_t>(m_end - m_begin) + kChunk - 1) / kChunk;
    m_helpers.reserve(helpers);
    try {
        for (unsigned i = 0; i < helpers && i < m_chunks; ++i)
            m_helpers.emplace_back([this] { Run(); });
    } catch (const std::system_error&) {
        // Fewer helpers: the filling thread makes the rest present itself.
    }
}

PagePopulator::~PagePopulator()
{
    m_stop = true;
    for (std::thread& helper : m_helpers)
        helper.join();
}

void PagePopulator::Run()
{
    for (;;) {
        if (m_stop)
            return;
        const std::size_t chunk = m_next.fetch_add(1);
        if (chunk >= m_chunks)
            return;
        char* start = m_begin + chunk * kChunk;
        const std::size_t length = std::min<std::size_t>(kChunk, static_cast<std::size_t>(m_end - start));
        if (::madvise(start, length, MADV_POPULATE_WRITE) != 0)
            return; // not supported, or no memory: the filling finds out for itself
    }
}

} // namespace Orv::detail
