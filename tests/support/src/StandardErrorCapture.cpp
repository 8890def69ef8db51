/*
 * Sends file descriptor 2 to a file, so that output of C code and child processes is caught too,
 * until text() or the destructor puts it back.
 */
#include "testsupport/StandardErrorCapture.h"

#include "testsupport/TestRoot.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

StandardErrorCapture::StandardErrorCapture(std::filesystem::path file) : m_file(std::move(file))
{
    // Text buffered earlier belongs to the old target.
    std::fflush(stderr);
    m_saved = ::dup(2);
    m_fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (m_saved >= 0 && m_fd >= 0)
        ::dup2(m_fd, 2);
}

StandardErrorCapture::~StandardErrorCapture()
{
    restore();
}

std::string StandardErrorCapture::text()
{
    restore();
    return readBytes(m_file);
}

void StandardErrorCapture::restore()
{
    // Makes a second call harmless: text() restores first and the destructor calls again.
    if (m_saved < 0)
        return;
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
    if (m_fd >= 0)
        ::close(m_fd);
    m_saved = m_fd = -1;
}

} // namespace testsupport
