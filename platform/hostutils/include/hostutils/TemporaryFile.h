#pragma once

// Temporary files of the plug-ins, in the user's private temporary folder.

#include "hostutils/UtilsApi.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vel::photoshop {

// A read-write mapping of a whole file; unmapped on destruction.
class HOSTUTILS_API MappedFile {
public:
    MappedFile() = default;
    MappedFile(void* data, std::size_t size);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    void* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

// A new empty file "<nameHint>-<16 hex digits>.tmp" (mode 0600) in
// os::privateTempFolder. Destruction deletes it unless it was detached.
// Throws std::runtime_error when no file can be made.
class HOSTUTILS_API TemporaryFile {
public:
    explicit TemporaryFile(const std::string& nameHint);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& fullpath() const { return path_; }
    // Keeps the file on disk past this object.
    void detach() { detached_ = true; }
    bool detached() const { return detached_; }

    // Sets the file's length (throws std::system_error).
    void resize(std::uint64_t size);
    // Maps the whole file for reading and writing (throws std::system_error).
    MappedFile map();
    // Writes rows packed from the start of the file, each rowBytes long,
    // taken fromRowBytes apart in memory (throws std::system_error). What is
    // written shows in every mapping of the file at once; writing through
    // the file spares the page faults of a copy into a fresh mapping.
    void writeRows(const void* from, std::size_t fromRowBytes, std::size_t rowBytes, std::size_t rows);

    // True when path is a file this class makes (in the private temporary
    // folder, named as above), whoever made it.
    static bool isOwnFile(const std::filesystem::path& path);

private:
    std::filesystem::path path_;
    bool detached_ = false;
};

// A temporary file for the document's colour profile.
class HOSTUTILS_API TemporaryColorProfileFile : public TemporaryFile {
public:
    explicit TemporaryColorProfileFile(const std::string& nameHint) : TemporaryFile(nameHint) {}
};

} // namespace vel::photoshop
