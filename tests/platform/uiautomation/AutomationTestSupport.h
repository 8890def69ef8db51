#pragma once

// What the automation tests share: blocking clients on a thread of their
// own while the test's thread serves the calls, and raw connections.

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <utility>

namespace uiautomation_test {

using namespace std::chrono_literals;

// Runs the work on another thread while this thread's event loop runs, so
// that calls served on this thread are answered; gives the work's result.
template <typename Work>
auto whileServing(Work&& work) -> decltype(work())
{
    auto future = std::async(std::launch::async, std::forward<Work>(work));
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (future.wait_for(0s) == std::future_status::ready)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    return future.get();
}

// Runs this thread's events until the condition holds; false after the limit.
bool serveUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 30s);

// Sends the bytes on a new connection to the loopback port and gives back
// all that comes until the server closes; closedByServer tells whether it
// closed within the limit.
std::string rawExchange(quint16 port, const QByteArray& bytes, bool* closedByServer = nullptr,
                        std::chrono::milliseconds limit = 15s);

} // namespace uiautomation_test
