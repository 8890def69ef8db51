#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// An Xvfb of our own on a free display number, ended with the object. It
// keeps its state while no client is connected: one that leaves never resets it.
class XServer {
public:
    // Whether an Xvfb program is on the PATH; tests that need one skip only when it is not.
    static bool installed();

    // Extra arguments such as "-screen", "0", "640x480x24".
    explicit XServer(const std::vector<std::string>& screenArgs);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":<number>" once it accepts clients; empty when it did not start.
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

} // namespace testsupport
