#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// An HTTP server on 127.0.0.1 (a free port) on a thread of its own, for the
// clients under test, which block. It serves one connection at a time: reads
// a request (headers and a Content-Length body), keeps its raw bytes and
// answers as told.
class LoopbackHttpServer {
public:
    enum class Mode {
        Answer,  // the answer's bytes, then the connection is closed
        Silent,  // nothing at all, until the client goes away
        Trickle, // the answer's head, then its body one chunk per interval
        Endless, // the answer's bytes, then chunks of blanks without end
    };
    struct Behaviour {
        Mode mode = Mode::Answer;
        std::string answer = reply(200, "OK", "");
        std::size_t chunkBytes = 1;
        std::chrono::milliseconds interval{10};
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::uint16_t port() const { return m_port; }
    // "127.0.0.1:<port>"
    std::string authority() const;

    // Applies from the next request on.
    void setBehaviour(Behaviour behaviour);
    // A whole answer with Content-Length and "Connection: close".
    static std::string reply(int status, const std::string& reason, const std::string& body,
                             const std::string& extraHeaders = "");

    // The raw bytes of every request read so far, in order.
    std::vector<std::string> requests() const;
    // Waits until that many requests have been read; false after the time.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds time) const;
    void clear();

private:
    void run();
    void serve(int client);

    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::uint16_t m_port = 0;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    Behaviour m_behaviour;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

} // namespace testsupport
