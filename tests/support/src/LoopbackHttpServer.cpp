#include "testsupport/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Waits for the descriptor or the wake-up pipe; false when woken or after the time.
bool waitReadable(int fd, int wake, int timeoutMs)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) <= 0)
        return false;
    // The wake-up wins when both are ready. Its byte is never read, so every later wait sees it
    // too. A hang-up or error counts as readable, so that the following recv reports it.
    return (fds[1].revents & POLLIN) == 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

bool sendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop; MSG_NOSIGNAL turns a closed peer
        // into an error rather than a SIGPIPE that would end the test program.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// True once the peer has closed its side (or the server is stopping).
bool peerGone(int fd, int wake, int timeoutMs)
{
    if (!waitReadable(fd, wake, timeoutMs)) {
        // The wait fails both on time-out and on wake-up; a second look at the pipe alone tells
        // them apart.
        pollfd stop{wake, POLLIN, 0};
        return ::poll(&stop, 1, 0) > 0;
    }
    char byte;
    // Zero means closed and a negative result an error; a byte that did arrive is dropped and the
    // peer counts as present.
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is left at 0, so the kernel picks a free one, which getsockname then reports.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    // Started last, as the thread uses the listener and the pipe at once.
    m_thread = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    const char byte = 0;
    (void)!::write(m_wake[1], &byte, 1);
    // The descriptors may be closed only after the join, since the thread polls them until it
    // ends.
    m_thread.join();
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

std::string LoopbackHttpServer::authority() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

void LoopbackHttpServer::setBehaviour(Behaviour behaviour)
{
    std::lock_guard lock(m_mutex);
    m_behaviour = std::move(behaviour);
}

// Each extra header must bring its own "\r\n", because the blank line that ends the headers
// follows directly.
std::string LoopbackHttpServer::reply(int status, const std::string& reason, const std::string& body,
                                      const std::string& extraHeaders)
{
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

std::vector<std::string> LoopbackHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool LoopbackHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds time) const
{
    std::unique_lock lock(m_mutex);
    // The condition is checked before waiting, so requests recorded since the last clear() count
    // even if they came before this call.
    return m_changed.wait_for(lock, time, [&] { return m_requests.size() >= count; });
}

void LoopbackHttpServer::clear()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void LoopbackHttpServer::run()
{
    while (waitReadable(m_listener, m_wake[0], -1)) {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        serve(client);
        ::close(client);
    }
}

void LoopbackHttpServer::serve(int client)
{
    std::string request;
    // Unknown until the headers are complete, so the loop reads on whatever the size.
    std::size_t wanted = std::string::npos;
    char buffer[4096];
    while (request.size() < wanted) {
        if (!waitReadable(client, m_wake[0], 10000))
            return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(n));
        const std::size_t end = request.find("\r\n\r\n");
        if (end != std::string::npos && wanted == std::string::npos) {
            std::size_t length = 0;
            const std::size_t field = request.find("Content-Length: ");
            if (field != std::string::npos && field < end)
                length = std::stoul(request.substr(field + 16));
            // With the blank line at 96 and "Content-Length: 20", the request is whole at 96 + 4 +
            // 20 = 120 bytes. Without the field it ends with the headers.
            wanted = end + 4 + length;
        }
    }
    Behaviour behaviour;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        // Copied, so that a slow answer does not hold the lock and block the test's calls.
        behaviour = m_behaviour;
    }
    m_changed.notify_all();

    const int intervalMs = static_cast<int>(behaviour.interval.count());
    switch (behaviour.mode) {
    case Mode::Answer:
        sendAll(client, behaviour.answer);
        break;
    case Mode::Silent:
        while (!peerGone(client, m_wake[0], 1000)) {
        }
        break;
    // The headers go out at once, then the body piece by piece: 10 bytes with chunkBytes 4 leave
    // as 4, 4 and 2. chunkBytes must be above zero for the loop to advance.
    case Mode::Trickle: {
        const std::size_t head = behaviour.answer.find("\r\n\r\n");
        const std::size_t bodyStart = head == std::string::npos ? 0 : head + 4;
        if (!sendAll(client, behaviour.answer.substr(0, bodyStart)))
            return;
        for (std::size_t at = bodyStart; at < behaviour.answer.size(); at += behaviour.chunkBytes) {
            // peerGone doubles as the pause between pieces, one that ends early when the client
            // leaves or the server stops.
            if (peerGone(client, m_wake[0], intervalMs) ||
                !sendAll(client, behaviour.answer.substr(at, behaviour.chunkBytes)))
                return;
        }
        break;
    }
    case Mode::Endless:
        if (!sendAll(client, behaviour.answer))
            return;
        while (!peerGone(client, m_wake[0], intervalMs) && sendAll(client, std::string(behaviour.chunkBytes, ' '))) {
        }
        break;
    }
}

} // namespace testsupport
