/*
 * Runs the in-app message program as a child process over a tool window and ties the lifetimes of
 * the two together. The constructor decides on the start-up opening and connects the process's
 * signals for logging, the visible property and the failure popup; launch then adds connections
 * that serve one window only. Those delete the window when the program is over, or close the
 * program when the window is destroyed. One QProcess is reused for each launch, so its state tells
 * whether another may begin.
 */
#include "IAV.h"

#include <common/UIContext.h>
#include <iav/ViewSettings.h>

#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>
#include <vuz/ProgramLocation.h>

#include <QCoreApplication>
#include <QDebug>
#include <QQuickWindow>
#include <memory>
#include <vector>

IAV::IAV(QSettings& settings, Run run, QObject* parent)
    : IAV(settings, programFor(QCoreApplication::applicationDirPath()), parent, run)
{
}

QString IAV::programFor(const QString& applicationFolder)
{
    // An empty result means no program was found; the fallback path may then name a file that does
    // not exist, which shows only when the start fails.
    const QString found = QString::fromStdWString(vuz::findSuiteProgram(applicationFolder.toStdWString(), "inappview"));
    return found.isEmpty() ? applicationFolder + QStringLiteral("/inappview") : found;
}

IAV::IAV(QSettings& settings, QString program, QObject* parent, Run run)
    : QObject(parent), process(std::make_unique<QProcess>()), program(std::move(program))
{
    iav::ViewSettings viewSettings(settings);
    // The run is tested first, so an unattended one does not even ask the settings and records
    // nothing below.
    m_visibleOnStartup = run == Run::Attended && viewSettings.shouldShowOnStartup();
    if (m_visibleOnStartup) {
        viewSettings.setLastVersion(iav::kFullVersion);
        viewSettings.setLastAccessDate();
    }
    connect(process.get(), &QProcess::started, this, [this] {
        qDebug() << "IAV process started";
        Q_EMIT visibleChanged();
    });
    connect(process.get(), &QProcess::finished, this, [this] {
        qDebug() << "IAV process finished";
        Q_EMIT visibleChanged();
    });
    connect(process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        qDebug() << "IAV process error:" << error;
        // A crash also raises errorOccurred, but finished follows it; a failed start has no
        // finished signal.
        if (error != QProcess::FailedToStart)
            return;
        qWarning().noquote() << "The in-app message window cannot start:" << this->program << process->errorString();
        if (!m_asked)
            return;
        ui::velControls::PopupController::instance().showPopup(new ui::velControls::PopupContent(
            tr("Orv Hub"),
            tr("The in-app message window cannot be opened: %1 could not be started (%2).")
                .arg(ui::velControls::PopupContent::richTextOf(this->program),
                     ui::velControls::PopupContent::richTextOf(process->errorString())),
            {tr("OK")}, {}, QStringLiteral("inAppMessagesNotStarted")));
    });
    connect(process.get(), &QProcess::stateChanged, this,
            [](QProcess::ProcessState state) { qDebug() << "IAV process state:" << state; });
}

IAV::~IAV()
{
    // The program's last signals must not reach a half-destroyed launcher.
    disconnect(process.get(), nullptr, this, nullptr);
}

bool IAV::visible() const
{
    // Starting does not count as visible, though launch already refuses a second program in that
    // state.
    return process->state() == QProcess::Running;
}

void IAV::launch(QQuickWindow* window, bool asked)
{
    if (!window || process->state() != QProcess::NotRunning)
        return;
    // Set before the start, because the error handler reads it when the start fails.
    m_asked = asked;
    // The window goes when its program ends, and also when the program cannot
    // start (then it never ends). Its connections go with it, so that a window
    // still being deleted does not close the next window's program.
    auto connections = std::make_shared<std::vector<QMetaObject::Connection>>();
    // The list is shared because release is copied into slots before the last connection has been
    // added; each copy must see them all.
    const auto release = [window, connections] {
        for (const auto& connection : *connections)
            QObject::disconnect(connection);
        window->deleteLater();
    };
    connections->push_back(connect(process.get(), &QProcess::finished, window, release));
    connections->push_back(connect(process.get(), &QProcess::errorOccurred, window, [release](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            release();
    }));
    connections->push_back(
        connect(window, &QObject::destroyed, process.get(), [process = process.get()] { process->close(); }));
    process->setProcessEnvironment(ui::webViewEnvironment());
    // The window's native handle travels as a decimal number, so handle 0x1A becomes "--wnd=26".
    process->start(program, {QStringLiteral("--wnd=%1").arg(static_cast<quint64>(window->winId()))},
                   QIODevice::ReadOnly);
}

void IAV::close()
{
    process->close();
}
