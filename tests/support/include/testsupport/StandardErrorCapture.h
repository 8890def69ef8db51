#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// What the calling process writes to its standard error from construction
// until text() (or destruction), kept in a file; the real standard error
// comes back afterwards.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(std::filesystem::path file);
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Ends the capture and gives what was written.
    std::string text();

private:
    void restore();

    std::filesystem::path m_file;
    int m_saved = -1;
    int m_fd = -1;
};

} // namespace testsupport
