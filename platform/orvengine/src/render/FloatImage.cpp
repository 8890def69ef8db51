#include "render/FloatImage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace Orv::render {

namespace {

// Planes from this size on are mapped on their own, and from the larger
// size on asked to use huge pages: a pyramid level is then filled with a
// few page faults instead of thousands.
constexpr std::size_t kMappedBytes = std::size_t{256} << 10;
constexpr std::size_t kHugePagesBytes = std::size_t{8} << 20;

} // namespace

std::unique_ptr<float, PlaneRelease> FloatImage::allocate(std::size_t floats)
{
    const std::size_t bytes = floats * sizeof(float);
    if (bytes >= kMappedBytes) {
        static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t mapped = (bytes + page - 1) / page * page;
        void* region = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (region == MAP_FAILED)
            throw std::bad_alloc();
        if (mapped >= kHugePagesBytes)
            ::madvise(region, mapped, MADV_HUGEPAGE);
        return std::unique_ptr<float, PlaneRelease>(static_cast<float*>(region), PlaneRelease{mapped});
    }
    return std::unique_ptr<float, PlaneRelease>(
        static_cast<float*>(::operator new[](bytes, std::align_val_t(32))), PlaneRelease{0});
}

void PlaneRelease::operator()(float* p) const
{
    if (mappedBytes > 0)
        ::munmap(p, mappedBytes);
    else
        ::operator delete[](p, std::align_val_t(32));
}

} // namespace Orv::render
