/*
 * Runs the view and its parent window as child processes and watches them from outside, through
 * log files, stored settings and /proc. Making a ViewProcess deletes the earlier logs, so it has
 * to come before the start whose lines a test looks for. The waits for a condition go through
 * waitFor, which keeps Qt's events running between two looks.
 */
#include "ViewProcess.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <chrono>
#include <fstream>
#include <signal.h>
#include <sstream>

namespace inappview_test {

namespace fs = std::filesystem;

namespace {

fs::path logFolder()
{
    return root().configHome() / "Orv" / "Vel Zuradezudi 7" / "logs";
}

QString toQString(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

bool waitFor(const std::function<bool()>& condition)
{
    // The condition is tested before the deadline, so it runs at least once, and it may run many
    // times: it has to bear repeating. qWait handles events between the tries, which QProcess
    // needs to notice output and exits.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QTest::qWait(20);
    }
    return true;
}

ParentWindow::ParentWindow(const QStringList& arguments)
{
    m_process.start(QStringLiteral(XPARENT_EXECUTABLE), arguments, QIODevice::ReadOnly);
    if (!waitFor([&] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }))
        return;
    // The program's first line is the window's id. If it ended without printing one, the empty
    // read converts to 0.
    m_id = m_process.readLine().trimmed().toUInt();
}

ParentWindow::~ParentWindow()
{
    kill();
}

void ParentWindow::kill()
{
    // Makes a second call harmless, so the destructor may follow a test's own kill().
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(-1);
}

std::map<QString, QString> programEnvironment()
{
    // The web engine's own code deletes with sizes that differ from its allocations.
    QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    // Options from outside are kept: "a=1" becomes "a=1:new_delete_type_mismatch=0", and a value
    // already given for this option stays.
    if (!asan.contains(QLatin1String("new_delete_type_mismatch")))
        asan += (asan.isEmpty() ? QString() : QStringLiteral(":")) + QStringLiteral("new_delete_type_mismatch=0");
    return {
        {QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1")},
        {QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu --disable-dev-shm-usage")},
        {QStringLiteral("ORV_VEL_INAPPMESSAGES_SERVER"), QStringLiteral("127.0.0.1:1")},
        {QStringLiteral("ORV_VEL_NETWORK_ALLOWPLAINHTTPTOLOOPBACK"), QStringLiteral("1")},
        {QStringLiteral("ASAN_OPTIONS"), asan},
    };
}

void clearLogs()
{
    std::error_code ignored;
    fs::remove_all(logFolder(), ignored);
}

ViewProcess::ViewProcess(std::map<QString, QString> environment)
{
    clearLogs();
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : programEnvironment())
        variables.insert(name, value);
    // Inserted last, so a test's own values replace both the defaults and the inherited variables.
    for (const auto& [name, value] : environment)
        variables.insert(name, value);
    m_process.setProcessEnvironment(variables);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
}

ViewProcess::~ViewProcess()
{
    // Still running here when a test left early, as after a failed ASSERT: the program must not
    // outlive it.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(-1);
}

void ViewProcess::start(const QStringList& arguments)
{
    m_process.start(QStringLiteral(INAPPVIEW_EXECUTABLE), arguments);
}

int ViewProcess::exitCode()
{
    // A timeout and a crash both give -1, so neither can pass for an expected code of 0 or more.
    if (!waitFor([&] { return m_process.state() == QProcess::NotRunning; }))
        return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

QString ViewProcess::log()
{
    QString text;
    QDir folder(toQString(logFolder()));
    // Read from disk anew on each call, so polling sees lines added meanwhile; without a log
    // folder the text is empty.
    for (const QString& name : folder.entryList({QStringLiteral("inappview.*.log")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

bool ViewProcess::logged(const QString& text)
{
    return log().contains(text);
}

QVariant storedValue(const QString& key)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orv"),
                    QStringLiteral("Vel Zuradezudi 7"));
    return store.value(key);
}

void storeValue(const QString& key, const QVariant& value)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orv"),
                    QStringLiteral("Vel Zuradezudi 7"));
    // The store's destructor writes the change out, so a program started after this call finds it.
    store.setValue(key, value);
}

std::vector<int> childProcesses(qint64 pid)
{
    std::vector<int> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (command) state ppid ...: the command may hold blanks and parentheses.
        const auto close = line.rfind(')');
        // A process that ended since the listing leaves an empty line and is skipped here.
        if (close == std::string::npos)
            continue;
        // From "42 (a) b) S 7 1" this reads " S 7 1": state S, parent 7. Only direct children
        // match, not their own children.
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        long parent = 0;
        rest >> state >> parent;
        if (parent == pid)
            children.push_back(std::stoi(name));
    }
    return children;
}

const QString kOfflinePage = QStringLiteral("qrc:/res/offline_webpages/iav_vel/en.html");

std::uint32_t windowOnCommandLine(int pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The kernel separates the arguments with NUL bytes; "--wnd=4194305" gives 4194305, and 0
    // means no usable id.
    for (const QByteArray& argument : file.readAll().split('\0')) {
        if (argument.startsWith("--wnd="))
            return argument.mid(6).toUInt();
    }
    return 0;
}

bool processExists(int pid)
{
    // A child that has ended but was not reaped yet is gone for this purpose.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const auto close = line.rfind(')');
    // The state letter stands two places after the last parenthesis: "42 (x) Z 7" has Z there, a
    // zombie, and gives false.
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] != 'Z';
}

} // namespace inappview_test
