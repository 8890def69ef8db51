#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

struct ListeningSocket {
    // "127.0.0.1", "0.0.0.0", "::1", "::", ...
    std::string address;
    int port = 0;
};

// The TCP sockets listening in this network namespace (IPv4 and IPv6), as
// the kernel lists them; with a process id, only those the process holds.
std::vector<ListeningSocket> listeningTcpSockets(pid_t pid = 0);

} // namespace testsupport
