/*
 * Lists listening TCP sockets from the kernel's tables under /proc/net, for one process or for
 * all. Those tables name no process, only a socket's inode, so the inodes are matched with the
 * links in the process's fd folder.
 */
#include "testsupport/Sockets.h"

#include <arpa/inet.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

namespace testsupport {

namespace {

// The table's state column is hexadecimal; this is TCP_LISTEN, 10.
constexpr const char* kListenState = "0A";

// The kernel writes each 32-bit word of the address in the host's order.
std::string addressText(const std::string& hex)
{
    unsigned char bytes[16] = {};
    const size_t words = hex.size() / 8;
    for (size_t word = 0; word < words && word < 4; ++word) {
        const uint32_t value = static_cast<uint32_t>(std::stoul(hex.substr(word * 8, 8), nullptr, 16));
        // Taking the low byte first restores network order on a little-endian host: "0100007F"
        // becomes 7F 00 00 01, printed as 127.0.0.1. Eight digits are an IPv4 address, 32 an IPv6
        // one.
        for (int i = 0; i < 4; ++i)
            bytes[word * 4 + i] = static_cast<unsigned char>(value >> (8 * i));
    }
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(words == 1 ? AF_INET : AF_INET6, bytes, text, sizeof text);
    return text;
}

std::set<std::string> socketInodesOf(pid_t pid)
{
    std::set<std::string> inodes;
    std::error_code error;
    // With the error code, a process that is gone or not readable gives an empty set instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        // For "socket:[12345]", 14 characters long, this keeps the 5 characters from the eighth
        // on: "12345".
        if (target.rfind("socket:[", 0) == 0)
            inodes.insert(target.substr(8, target.size() - 9));
    }
    return inodes;
}

} // namespace

std::vector<ListeningSocket> listeningTcpSockets(pid_t pid)
{
    const std::set<std::string> held = pid > 0 ? socketInodesOf(pid) : std::set<std::string>();
    std::vector<ListeningSocket> sockets;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        // The first line holds the column headings.
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            const size_t colon = local.find(':');
            // For a given process without readable sockets, held is empty and nothing passes;
            // without a process id the inode is not checked.
            if (state != kListenState || colon == std::string::npos || (pid > 0 && !held.count(inode)))
                continue;
            // The port is hexadecimal as well: "1F90" is 8080.
            sockets.push_back({addressText(local.substr(0, colon)),
                               static_cast<int>(std::stoul(local.substr(colon + 1), nullptr, 16))});
        }
    }
    return sockets;
}

} // namespace testsupport
