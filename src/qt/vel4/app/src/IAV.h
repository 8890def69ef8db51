#pragma once

#include <QObject>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <memory>

class QQuickWindow;

// Opens the in-app message window: starts the window program over a tool
// window of the application, one program at a time, and ends it again.
// Decides once, when made, whether the window opens by itself at start-up,
// and records that decision in the settings at once.
class IAV : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visibleOnStartup READ visibleOnStartup CONSTANT)
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)

public:
    // Whether a person follows the run: an unattended one (the paste
    // command) never opens the window by itself and leaves the day's opening
    // for the next run with a person.
    enum class Run { Attended, Unattended };

    // The program is "inappview" where programFor finds it for this application.
    explicit IAV(QSettings& settings, Run run = Run::Attended, QObject* parent = nullptr);
    IAV(QSettings& settings, QString program, QObject* parent = nullptr, Run run = Run::Attended);
    // Ends a program still running.
    ~IAV() override;

    // The in-app message program of an application in that folder, where the
    // suite's programs are found (vuz::findSuiteProgram); where it is
    // installed when it is in none of those places.
    static QString programFor(const QString& applicationFolder);

    bool visibleOnStartup() const { return m_visibleOnStartup; }
    // While the program runs.
    bool visible() const;

    // Starts the program for the tool window unless one is starting or
    // running. The tool window is deleted when the program ends or cannot
    // start; the program is closed when the tool window goes first. A
    // program that cannot start is logged, and told in a popup when the
    // person asked for the window (the opening at start-up is not asked).
    Q_INVOKABLE void launch(QQuickWindow* window, bool asked = false);
    Q_INVOKABLE void close();

Q_SIGNALS:
    void visibleChanged();

private:
    std::unique_ptr<QProcess> process;
    QString program;
    bool m_visibleOnStartup = false;
    bool m_asked = false;
};
