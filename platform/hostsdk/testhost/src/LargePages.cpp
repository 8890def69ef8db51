#include "LargePages.h"

#include <sys/mman.h>
#include <unistd.h>

namespace testhost {

namespace {

// Below this a block would not fill one large page of its own.
constexpr std::size_t kLargeBlockBytes = std::size_t{4} << 20;

} // namespace

void adviseLargePages(void* block, std::size_t size)
{
    if (!block || size < kLargeBlockBytes)
        return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) / page * page;
    // Only advice: where the system has no large pages the block keeps small ones.
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void resizeOnLargePages(std::vector<std::uint8_t>& bytes, std::size_t size, const std::uint8_t* from)
{
    if (size > bytes.capacity()) {
        // A new block, untouched: advised before anything is written to it.
        std::vector<std::uint8_t> grown;
        grown.reserve(size);
        adviseLargePages(grown.data(), grown.capacity());
        if (!from)
            grown.assign(bytes.begin(), bytes.end());
        bytes.swap(grown);
    }
    if (from) {
        bytes.assign(from, from + size);
    } else {
        bytes.resize(size);
    }
}

} // namespace testhost
