/*
 * Waits with a deadline, either by turning the calling thread's event loop or by blocking on a raw
 * socket. serveUntil lets objects of this thread work between two looks at its condition.
 * rawExchange runs no event loop, so if the server lives in the test's thread it must be called
 * from another one, as whileServing does.
 */
#include "AutomationTestSupport.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <algorithm>

namespace uiautomation_test {

bool serveUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

std::string rawExchange(quint16 port, const QByteArray& bytes, bool* closedByServer, std::chrono::milliseconds limit)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    if (closedByServer)
        *closedByServer = false;
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(bytes);
    const QDeadlineTimer deadline(limit);
    QByteArray received;
    while (!deadline.hasExpired()) {
        // At least 1 ms, as Qt takes a negative time for waiting without limit. A wait that ends
        // with the socket still connected was only a timeout, and the loop's deadline then
        // decides.
        if (!socket.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)))) {
            if (socket.state() != QAbstractSocket::ConnectedState) {
                if (closedByServer)
                    *closedByServer = true;
                break;
            }
            continue;
        }
        received += socket.readAll();
    }
    // Takes what was still buffered when the connection closed.
    received += socket.readAll();
    return received.toStdString();
}

} // namespace uiautomation_test
