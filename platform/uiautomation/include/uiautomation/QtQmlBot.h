#pragma once

#include "uiautomation/XmlRpc.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace spix {

class AnyRpcServer;
class WindowInput;
struct Outcome;

// Serves the calls of an automation server on the GUI thread: finds the
// QML items that the calls name, sends them mouse and key events through
// the window's own event path, reads and sets their properties, calls their
// functions and takes screenshots. Names from a call are looked up, never
// evaluated. A call that cannot be done answers a fault and is kept for
// getErrors; the application goes on.
class QtQmlBot : public QObject {
    Q_OBJECT

public:
    // Errors kept for getErrors; older ones give way.
    static constexpr int kMaxErrors = 100;
    // The longest wait a call may ask for.
    static constexpr int kMaxWaitMs = 60000;

    explicit QtQmlBot(QObject* parent = nullptr);
    // Stops serving: calls still waiting are answered with a fault.
    ~QtQmlBot() override;

    // takeScreenshot writes only into this folder and below (it must exist).
    void setScreenshotFolder(const QString& folder);
    // The folder that the programs give their bot: $VZ_AUTOMATION_DIR, else
    // the user's private temporary folder.
    static QString defaultScreenshotFolder();
    const QString& screenshotFolder() const { return m_screenshotFolder; }

    // Serves the server's calls and opens its port; false when the port
    // could not be opened (the reason is the server's errorString()).
    bool runTestServer(AnyRpcServer& server);

    // The errors of calls since the last getErrors.
    const QStringList& errors() const { return m_errors; }

private:
    class Commands;

    void onCall(quint64 call, const spix::RpcCall& request);
    void dispatch(quint64 call, const QString& method, const Outcome& outcome);
    // Activates the window of a call that waits for it, then runs the call.
    void awaitActive(quint64 call, const QString& method, const Outcome& outcome);
    void awaitBuilt(quint64 call, const QString& method, const Outcome& outcome);
    // Polls state until it says true or false, or the wait's time is up
    // (false), then answers what outcome.then makes of it.
    void awaitUntil(quint64 call, const QString& method, const Outcome& outcome,
                    const std::function<std::optional<bool>()>& state);
    void finish(quint64 call, const QString& method, const RpcResult& result);

    QPointer<AnyRpcServer> m_server;
    QString m_screenshotFolder;
    QStringList m_errors;
    std::unique_ptr<WindowInput> m_input;
    std::unique_ptr<Commands> m_commands;
    // A call waits for its window, and the calls held back behind it.
    bool m_waiting = false;
    std::deque<std::pair<quint64, spix::RpcCall>> m_held;
};

} // namespace spix
