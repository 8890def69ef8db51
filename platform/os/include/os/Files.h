#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reading and writing whole files safely: what every writer of shared files
// and every reader of paths from outside needs. Paths are bytes, used as given.
namespace os::files {

// Opens a regular file for reading, without blocking on a FIFO and without
// becoming a terminal's process; -1 with a reason for anything else. The
// caller closes the descriptor.
int openRegularFile(const std::string& path, std::string& error);

// Whether a file that a program reads at start (a settings file) may be read
// and later replaced: true when the path names a regular file, or a link to
// one, or nothing at all; false with a reason for a FIFO, a device, a socket
// or a folder, whose open would block or whose replacement would destroy it.
// Nothing is opened.
bool isRegularFileOrAbsent(const std::string& path, std::string& error);

// Reads a whole regular file. A FIFO, a device or a folder is refused without
// blocking, and so is a file larger than maxBytes; false with a reason.
bool readRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                     std::string& error);

// Creates a new file exclusively (never through an existing file or link)
// and writes the bytes; a partly written file is removed.
bool writeNewFile(const std::string& path, const void* bytes, std::size_t count, std::string& error);

// Temporary files that the suite writes beside the files they become. Each
// name marks the file as the suite's own and names the process writing it
// (".<name>~<process id>-XXXXXX.vzpart", hidden), so that what a killed
// process left is known for what it is and removed by the next write into
// the folder. The descriptor holds a lock on the file until it is closed.
// Returns -1 with a reason when the file cannot be created.
int createTemporary(const std::string& folder, const std::string& name, std::string& path, std::string& error);

// Removes the temporary files of folder that createTemporary made for
// processes that have ended: only regular files of this user with such a
// name, whose process is gone and whose lock nobody holds. The other files
// of the folder are never touched.
void removeAbandonedTemporaries(const std::string& folder);

// Whether the file name is one that createTemporary gives.
bool isTemporaryName(const std::string& name);

// A file written under a temporary name beside the target and moved over it
// by commit, so that a failed or abandoned write leaves the old file as it
// was; destroyed without commit, the temporary file is removed. The
// temporary file is one of createTemporary, created exclusively. The new file keeps the replaced
// file's permission bits, and its owner and group where the process may set
// them; a new target gets 0666 less the umask. A link at the target is
// replaced itself (its destination is untouched); a device, FIFO or folder
// there is refused.
class ReplacingFile {
public:
    // What commit does with the new file's data before the move.
    enum class Flush {
        // Waits until the data is on the disk: even a crash of the system
        // then leaves the old file or the whole new one.
        kToDisk,
        // Moves the file at once. A crash of the program still leaves the
        // old file or the whole new one (written data is the kernel's); a
        // crash of the system may leave an empty file where a file system
        // records the move before the data (ext4 writes the data of a file
        // moved over another first). For files that can be made again.
        kNone,
    };

    explicit ReplacingFile(std::string target, Flush flush = Flush::kToDisk);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // False (with a reason) when the temporary file cannot be created.
    bool open(std::string& error);
    // Open for writing until commit; libraries that close what they are given
    // get a dup() of it.
    int descriptor() const { return m_fd; }
    const std::string& temporaryPath() const { return m_temporary; }
    // Writes all the bytes; false with the system's reason.
    bool write(const void* bytes, std::size_t count, std::string& error);
    // Flushes the file to the disk (unless made with Flush::kNone) and moves
    // it over the target.
    bool commit(std::string& error);

private:
    std::string m_target;
    std::string m_temporary;
    Flush m_flush;
    int m_fd = -1;
    bool m_committed = false;
};

// Gives a file written to replace another what ReplacingFile gives its new
// file: the replaced regular file's permission bits, and its owner and group
// where the process may set them (0666 less the umask when there is none).
// For writers that make their new file themselves; a link at path is not
// followed.
void takeOverAttributes(const std::string& path, const std::string& replaced);

// Replaces the file's content with the bytes through a ReplacingFile.
bool replaceFile(const std::string& path, std::string_view bytes, std::string& error);

// Whether the path's last part is longer than the file system of its folder
// takes a name to be (in bytes; 255 where the folder cannot be asked, as
// when it does not exist yet). Nothing is created.
bool isNameTooLong(const std::string& path);

} // namespace os::files
