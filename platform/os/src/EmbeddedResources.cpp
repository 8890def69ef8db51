/*
 * Finds a named section in a 64-bit ELF file and decodes what it holds: version texts, an icon
 * group or a manifest. The three readers go through readElfSection, each with its own section name
 * and size limit, and give an empty result when it fails. encodeIconGroup writes the layout that
 * decodeIconGroup reads, so the two must change together.
 */
#include "os/EmbeddedResources.h"

#include <cstring>
#include <elf.h>
#include <fstream>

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

// Upper limits for the buffer that readElfSection allocates, since the size comes from the file
// itself. A larger section counts as missing.
constexpr std::size_t kMaxManifestBytes = 64 * 1024;
constexpr std::size_t kMaxIconBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxTextBytes = 64 * 1024;

// Little-endian integers of the icon group's layout.
void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool take(const std::vector<char>& in, std::size_t& at, int bytes, std::uint64_t& value)
{
    // The first test keeps the subtraction from wrapping below zero. On failure neither at nor
    // value has changed.
    if (at > in.size() || in.size() - at < static_cast<std::size_t>(bytes))
        return false;
    value = 0;
    // Each char goes through uint8_t because a signed one would spread its sign bit over the
    // higher bytes. The bytes 2C 01 give 0x2C + 0x100 = 300.
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t(static_cast<std::uint8_t>(in[at + i])) << (8 * i);
    at += static_cast<std::size_t>(bytes);
    return true;
}

} // namespace

std::optional<std::vector<char>> readElfSection(const fs::path& file, const char* wanted, std::size_t maxBytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    Elf64_Ehdr header {};
    // The index test also turns away a file without section headers, where e_shnum is 0.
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
    // The extra zero ends the last name even if the table in the file does not, so strcmp below
    // stays inside the buffer.
    std::vector<char> nameTable(names.sh_size + 1, '\0');
    in.seekg(static_cast<std::streamoff>(names.sh_offset));
    in.read(nameTable.data(), static_cast<std::streamsize>(names.sh_size));
    if (!in)
        return std::nullopt;

    for (const auto& section : sections) {
        if (section.sh_name >= names.sh_size || std::strcmp(&nameTable[section.sh_name], wanted) != 0)
            continue;
        // SHT_NOBITS sections take up no room in the file. The first section of the wanted name
        // decides; later ones are not tried.
        if (section.sh_type == SHT_NOBITS || section.sh_size > maxBytes)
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

std::map<std::string, std::string> readVersionTexts(const fs::path& file)
{
    std::map<std::string, std::string> texts;
    const auto data = readElfSection(file, ".vz_version_texts", kMaxTextBytes);
    if (!data)
        return texts;
    // Key and value, each ended by a zero; the section's own zero ends the list.
    std::vector<std::string> parts;
    std::string current;
    for (const char c : *data) {
        if (c != '\0') {
            current += c;
            continue;
        }
        parts.push_back(current);
        current.clear();
    }
    // Key a, value b and the ending zero give the parts a, b and an empty one; the loop pairs the
    // first two and leaves the odd one out. A repeated key keeps its last value.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].empty())
            texts[parts[i]] = parts[i + 1];
    return texts;
}

std::vector<std::uint8_t> encodeIconGroup(const IconGroup& group)
{
    std::vector<std::uint8_t> out = {'V', 'Z', 'I', 'C'};
    // put keeps just the low bytes, so two bytes hold counts up to 65535.
    put(out, group.images.size(), 2);
    put(out, group.name.size(), 2);
    out.insert(out.end(), group.name.begin(), group.name.end());
    for (const IconImage& image : group.images) {
        put(out, image.size, 2);
        put(out, image.png.size(), 4);
        out.insert(out.end(), image.png.begin(), image.png.end());
    }
    return out;
}

std::optional<IconGroup> decodeIconGroup(const std::vector<char>& bytes)
{
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "VZIC", 4) != 0)
        return std::nullopt;
    std::size_t at = 4;
    std::uint64_t count = 0, nameLength = 0;
    if (!take(bytes, at, 2, count) || !take(bytes, at, 2, nameLength) || bytes.size() - at < nameLength)
        return std::nullopt;
    IconGroup group;
    group.name.assign(bytes.data() + at, nameLength);
    at += nameLength;
    // The count is not used to reserve memory: images are added as their bytes are found, and one
    // cut short rejects the whole group.
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t size = 0, length = 0;
        if (!take(bytes, at, 2, size) || !take(bytes, at, 4, length) || bytes.size() - at < length)
            return std::nullopt;
        IconImage image;
        image.size = static_cast<std::uint16_t>(size);
        image.png.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        group.images.push_back(std::move(image));
    }
    return group;
}

std::optional<IconGroup> readIconGroup(const fs::path& file)
{
    const auto data = readElfSection(file, ".vz_icons", kMaxIconBytes);
    return data ? decodeIconGroup(*data) : std::nullopt;
}

std::optional<std::string> readManifest(const fs::path& file)
{
    const auto data = readElfSection(file, ".vz_manifest", kMaxManifestBytes);
    if (!data)
        return std::nullopt;
    // strnlen ends the text at the first zero byte, or at the section's end if it has none.
    return std::string(data->data(), strnlen(data->data(), data->size()));
}

} // namespace os
