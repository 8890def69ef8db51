/*
 * Reports version data stored in a binary, processor counts and memory sizes on Linux, asking the
 * system afresh on each call. When a source gives nothing usable, the caller gets an empty
 * optional, a size of 0 or a processor count of at least 1.
 */
#include "os/SystemInfo.h"

#include "os/EmbeddedResources.h"

#include <cstring>
#include <fstream>
#include <sched.h>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace os {

std::optional<FileVersion> readFileVersion(const fs::path& file)
{
    const auto data = readElfSection(file, ".vz_version", 4096);
    if (!data || data->size() < 10 * sizeof(std::uint16_t))
        return std::nullopt;
    std::uint16_t words[10];
    // The size check above guarantees the 20 bytes copied here; words 2 to 5 become the file
    // version and 6 to 9 the product version.
    std::memcpy(words, data->data(), sizeof(words));
    if (words[0] != 0x565a || words[1] != 0x0001)
        return std::nullopt;
    FileVersion version;
    for (int i = 0; i < 4; ++i) {
        version.file[i] = words[2 + i];
        version.product[i] = words[6 + i];
    }
    return version;
}

unsigned windowsBuildNumber()
{
    return 0;
}

unsigned logicalProcessorCount()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
}

unsigned usableProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask can allow fewer processors than the machine has; if it can't be read, the
    // hardware count stands in.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
    return logicalProcessorCount();
}

std::uint64_t residentMemoryBytes()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            try {
                // The kernel gives this figure in kB, and stoull skips the leading blanks and
                // stops at the unit: "VmRSS: 2048 kB" yields 2097152.
                return std::stoull(line.substr(6)) * 1024;
            } catch (...) {
                return 0;
            }
        }
    }
    return 0;
}

std::uint64_t physicalMemoryBytes()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

} // namespace os
