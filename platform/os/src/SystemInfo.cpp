#include "os/SystemInfo.h"

#include <cstring>
#include <elf.h>
#include <sched.h>
#include <fstream>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace os {
namespace {

template <typename T>
bool readAt(std::ifstream& in, std::uint64_t offset, T& out)
{
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(&out), sizeof(T));
    return static_cast<bool>(in);
}

// Finds the contents of a named section of a 64-bit ELF file.
std::optional<std::vector<char>> elfSection(const fs::path& file, const char* wanted)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    Elf64_Ehdr header {};
    if (!readAt(in, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr)
        || header.e_shstrndx >= header.e_shnum || header.e_shnum > 65000)
        return std::nullopt;

    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (unsigned i = 0; i < header.e_shnum; ++i)
        if (!readAt(in, header.e_shoff + i * sizeof(Elf64_Shdr), sections[i]))
            return std::nullopt;

    const Elf64_Shdr& names = sections[header.e_shstrndx];
    if (names.sh_size > (1u << 24))
        return std::nullopt;
    std::vector<char> nameTable(names.sh_size + 1, '\0');
    in.seekg(static_cast<std::streamoff>(names.sh_offset));
    in.read(nameTable.data(), static_cast<std::streamsize>(names.sh_size));
    if (!in)
        return std::nullopt;

    for (const auto& section : sections) {
        if (section.sh_name >= names.sh_size || std::strcmp(&nameTable[section.sh_name], wanted) != 0)
            continue;
        if (section.sh_type == SHT_NOBITS || section.sh_size > 4096)
            return std::nullopt;
        std::vector<char> data(section.sh_size);
        in.seekg(static_cast<std::streamoff>(section.sh_offset));
        in.read(data.data(), static_cast<std::streamsize>(data.size()));
        if (!in)
            return std::nullopt;
        return data;
    }
    return std::nullopt;
}

} // namespace

std::optional<FileVersion> readFileVersion(const fs::path& file)
{
    const auto data = elfSection(file, ".vz_version");
    if (!data || data->size() < 10 * sizeof(std::uint16_t))
        return std::nullopt;
    std::uint16_t words[10];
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
