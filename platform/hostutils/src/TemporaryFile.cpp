/*
 * Creates uniquely named files in the private temporary folder and removes them on destruction
 * unless they were detached. The object keeps only the path: resizing, mapping and writing each go
 * back to the file by name. A typical order is to create, resize, then map, because a mapping
 * covers the size the file has at that moment. MappedFile owns its mapping separately, and
 * isOwnFile recognizes files by the name form the constructor gives them.
 */
#include "hostutils/TemporaryFile.h"

#include <os/KnownFolders.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <regex>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace vel::photoshop {
namespace {

// Must agree with the names built in the constructor. A hint with characters other than letters
// and digits, such as "my-layer", still creates a file, but isOwnFile will not recognize it.
const std::regex& ownNamePattern()
{
    static const std::regex pattern("[A-Za-z0-9]+-[0-9a-f]{16}\\.tmp");
    return pattern;
}

std::string randomHex()
{
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value))
        throw std::system_error(errno, std::generic_category(), "getrandom");
    // Zero padding keeps the length at 16 digits, as the pattern demands: 255 becomes
    // "00000000000000ff".
    return fmt::format("{:016x}", value);
}

// Opens with the descriptor closed on every path.
struct Fd {
    int fd;
    // When an error is thrown, the exception has already read errno before unwinding gets here, so
    // close cannot alter the reported code.
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

MappedFile::MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}

MappedFile::~MappedFile()
{
    if (data_ && size_)
        ::munmap(data_, size_);
}

MappedFile::MappedFile(MappedFile&& other) noexcept : data_(other.data_), size_(other.size_)
{
    // The source is emptied so that its destructor does not unmap memory that now belongs to this
    // object.
    other.data_ = nullptr;
    other.size_ = 0;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    // Assigning an object to itself would otherwise unmap the very memory it goes on to keep.
    if (this != &other) {
        if (data_ && size_)
            ::munmap(data_, size_);
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

TemporaryFile::TemporaryFile(const std::string& nameHint)
{
    const fs::path folder = os::privateTempFolder();
    if (folder.empty())
        throw std::runtime_error("no private temporary folder");
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path candidate = folder / (nameHint + "-" + randomHex() + ".tmp");
        // O_EXCL makes the check and the creation one step and also fails on an existing link, so
        // a file already there is never opened. Mode 0600 keeps other users out.
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            // Set only once the file exists and is ours, so the destructor cannot remove a file
            // that was there before.
            path_ = candidate;
            return;
        }
        // Only a taken name is worth another try; other errors would come back with each new name.
        if (errno != EEXIST)
            throw std::system_error(errno, std::generic_category(), "create " + candidate.string());
    }
    throw std::runtime_error("no free temporary file name for " + nameHint);
}

TemporaryFile::~TemporaryFile()
{
    if (!detached_ && !path_.empty()) {
        std::error_code ec;
        // The error_code form does not throw, which a destructor must not do.
        fs::remove(path_, ec);
    }
}

// Growing adds bytes that read as zero, shrinking cuts off the end. Do not shrink the file while a
// mapping is in use: touching pages past the new end raises SIGBUS.
void TemporaryFile::resize(std::uint64_t size)
{
    if (::truncate(path_.c_str(), static_cast<off_t>(size)) != 0)
        throw std::system_error(errno, std::generic_category(), "resize " + path_.string());
}

MappedFile TemporaryFile::map()
{
    Fd file{::open(path_.c_str(), O_RDWR | O_CLOEXEC)};
    if (file.fd < 0)
        throw std::system_error(errno, std::generic_category(), "open " + path_.string());
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        throw std::system_error(errno, std::generic_category(), "stat " + path_.string());
    const auto size = static_cast<std::size_t>(info.st_size);
    // mmap rejects a length of zero, so an empty file gives an empty MappedFile.
    if (size == 0)
        return {};
    // MAP_SHARED carries writes through to the file. The mapping stays valid after the descriptor
    // is closed on return.
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.fd, 0);
    if (data == MAP_FAILED)
        throw std::system_error(errno, std::generic_category(), "map " + path_.string());
    return MappedFile(data, size);
}

// Stores the rows without their padding. With fromRowBytes 12, rowBytes 8 and 3 rows, it reads at
// 0, 12 and 24 and writes at 0, 8 and 16. Bytes already in the file past the last row stay.
void TemporaryFile::writeRows(const void* from, std::size_t fromRowBytes, std::size_t rowBytes, std::size_t rows)
{
    Fd file{::open(path_.c_str(), O_WRONLY | O_CLOEXEC)};
    if (file.fd < 0)
        throw std::system_error(errno, std::generic_category(), "open " + path_.string());
    auto writeAt = [&](const char* data, std::size_t size, off_t offset) {
        // pwrite may write less than asked, so the rest is written from where it stopped.
        while (size > 0) {
            const ssize_t written = ::pwrite(file.fd, data, size, offset);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                throw std::system_error(errno, std::generic_category(), "write " + path_.string());
            }
            // Without this check, a write that makes no progress would loop forever.
            if (written == 0)
                throw std::system_error(EIO, std::generic_category(), "write " + path_.string());
            data += written;
            size -= static_cast<std::size_t>(written);
            offset += written;
        }
    };
    const auto* source = static_cast<const char*>(from);
    if (fromRowBytes == rowBytes) {
        writeAt(source, rowBytes * rows, 0);
        return;
    }
    for (std::size_t y = 0; y < rows; ++y)
        writeAt(source + y * fromRowBytes, rowBytes, static_cast<off_t>(y * rowBytes));
}

bool TemporaryFile::isOwnFile(const fs::path& path)
{
    const fs::path folder = os::privateTempFolder();
    // The parent is compared as written, without resolving links or "..". The test for an empty
    // folder matters because a bare file name has an empty parent, which would match it.
    if (folder.empty() || path.parent_path() != folder)
        return false;
    if (!std::regex_match(path.filename().string(), ownNamePattern()))
        return false;
    struct stat info {};
    // A regular file of ours, not a link planted under our name.
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

} // namespace vel::photoshop
