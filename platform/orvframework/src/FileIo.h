#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orv::detail {

// Reads a whole regular file; fails (with a reason) when it cannot be read
// or is larger than maxBytes.
bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& error);

// Creates a new file exclusively (never through an existing file or link)
// and writes the bytes; a partly written file is removed.
bool WriteNewFile(const std::string& path, const void* bytes, std::size_t count, std::string& error);

// A file written under a temporary name in the target's folder and moved
// over the target by Commit; destroyed without Commit, it is removed. The
// temporary name is created exclusively.
class ReplacingFile {
public:
    explicit ReplacingFile(std::string target);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // False (with a reason) when the temporary file cannot be created.
    bool Open(std::string& error);
    int Descriptor() const { return m_fd; }
    const std::string& TemporaryPath() const { return m_temporary; }
    // Gives up the descriptor to a library that closes it itself.
    int ReleaseDescriptor();
    // Flushes and moves the file over the target.
    bool Commit(std::string& error);

private:
    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_committed = false;
};

} // namespace Orv::detail
