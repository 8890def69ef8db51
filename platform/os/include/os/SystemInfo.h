#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace os {

// A four-part version number, most significant part first.
using VersionQuad = std::array<std::uint16_t, 4>;

struct FileVersion {
    VersionQuad file{};
    VersionQuad product{};
};

// The version compiled into one of our own binaries (the ".vz_version"
// section that VZ_EMBED_VERSION places there). Other files carry none.
std::optional<FileVersion> readFileVersion(const std::filesystem::path& file);

// The build number of the Windows release this system is; always 0 here.
unsigned windowsBuildNumber();

unsigned logicalProcessorCount();
// The processors the calling thread may run on (its affinity, which taskset
// and cpusets narrow), at least 1: what parallel work should be sized by.
unsigned usableProcessorCount();

// Resident memory of this process in bytes (VmRSS), 0 when unknown.
std::uint64_t residentMemoryBytes();
// The machine's physical memory in bytes, 0 when unknown.
std::uint64_t physicalMemoryBytes();

} // namespace os

// Places the version of the binary into its ".vz_version" section, where
// readFileVersion finds it. Use once per executable or shared library.
#define VZ_EMBED_VERSION(f0, f1, f2, f3, p0, p1, p2, p3)                                        \
    extern "C" __attribute__((section(".vz_version"), used, visibility("hidden")))             \
    const unsigned short vz_embedded_version[10] = {0x565a, 0x0001, f0, f1, f2, f3, p0, p1, p2, p3}
