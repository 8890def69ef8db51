#pragma once

// The in-app message window program as an application starts it, over a
// parent window of the test's own tool, on the tests' X server; its log,
// its settings and what the screen shows.
#include "XDisplay.h"

#include <testsupport/TestRoot.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace inappview_test {

bool haveDisplay();
testsupport::TestRoot& root();

// Runs the event loop until the condition holds; false only when something is broken.
bool waitFor(const std::function<bool()>& condition);

// What the program's environment adds to the tests' own: Mesa's software GL,
// the in-app pages at a port that refuses (nothing but the tests' own
// servers is ever asked), and the sanitizer options the web engine needs.
std::map<QString, QString> programEnvironment();
// The logs of earlier runs are not the next run's.
void clearLogs();

// The tool window that stands in for an application's (vzxparent).
class ParentWindow {
public:
    explicit ParentWindow(const QStringList& arguments = {});
    ~ParentWindow();
    std::uint32_t id() const { return m_id; }
    qint64 pid() const { return m_process.processId(); }
    void kill();

private:
    QProcess m_process;
    std::uint32_t m_id = 0;
};

class ViewProcess {
public:
    // Extra variables of the program's environment, over the tests' own.
    explicit ViewProcess(std::map<QString, QString> environment = {});
    ~ViewProcess();

    void start(const QStringList& arguments);
    void startOver(const ParentWindow& parent) { start({QStringLiteral("--wnd=%1").arg(parent.id())}); }
    qint64 pid() const { return m_process.processId(); }
    // The exit code once it has ended by itself; -1 when it crashed.
    int exitCode();
    bool running() const { return m_process.state() != QProcess::NotRunning; }

    // Whether a line of the log of the runs since clearLogs holds the text.
    static bool logged(const QString& text);
    static QString log();

private:
    QProcess m_process;
};

// The per-user store the program shares with the applications, read afresh.
QVariant storedValue(const QString& key);
void storeValue(const QString& key, const QVariant& value);

// The processes whose parent is the process.
std::vector<int> childProcesses(qint64 pid);
bool processExists(int pid);
// A window program's tool window: the number after "--wnd=" on its command line; 0 without one.
std::uint32_t windowOnCommandLine(int pid);
// The page the program shows when the online one cannot be had.
extern const QString kOfflinePage;

} // namespace inappview_test
