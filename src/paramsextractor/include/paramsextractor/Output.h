#pragma once

#include <string>
#include <sys/stat.h>

namespace paramsextractor {

// Where the block goes. Standard output ("-", or a name that is what
// standard output is), a character device or a FIFO are written into as
// they are, with no temporary file; a regular file is replaced by a new one
// written beside it, in the folder of the name as given. Nothing else is
// written: a link to a regular file or to nothing, a folder, a block device
// or a socket is refused, and no device or link is ever replaced.
class Output {
public:
    // Looks at the name only; nothing is opened.
    explicit Output(std::string name);

    // Whether the block goes to this process's standard output, where the
    // log lines then must not go.
    bool isStandardOutput() const { return m_kind == Kind::StandardOutput; }

    // Why the output may not be written, empty when it may: besides the
    // kinds above, the input itself under any of its names is refused.
    std::string refusal(const struct stat& input) const;

    // Writes every byte; false with the reason, the old file then as it was.
    bool write(const std::string& bytes, std::string& error) const;

private:
    enum class Kind {
        StandardOutput,
        Stream,        // a character device or a FIFO, or a link to one
        NewFile,       // nothing at the name yet
        ReplacedFile,  // a regular file at the name
        Refused,
    };

    bool stillAsSeen(std::string& error) const;

    std::string m_name;
    Kind m_kind = Kind::Refused;
    std::string m_refusal;
    struct stat m_seen {};  // what the name led to when it was looked at
};

} // namespace paramsextractor
