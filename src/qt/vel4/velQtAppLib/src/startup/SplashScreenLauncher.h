#pragma once

#include <QProcess>
#include <memory>

namespace ui {
class CommandLineParser;
}

// Shows the splash screen in a second process of the same executable while
// this one builds its user interface.
class SplashScreenLauncher {
public:
    // In a process started with "splashScreen" this runs the splash screen and
    // never returns. Otherwise it starts the splash process when the user
    // interface is shown and the about mode is off.
    SplashScreenLauncher(int argc, char** argv, const ui::CommandLineParser& commandLine);
    // Ends a splash process that still runs.
    ~SplashScreenLauncher();
    SplashScreenLauncher(const SplashScreenLauncher&) = delete;
    SplashScreenLauncher& operator=(const SplashScreenLauncher&) = delete;

    // Kills the splash process, if one was started; a second call does nothing.
    void close();

    // The running splash process; null when none was started or after close.
    const QProcess* splashProcess() const { return process.get(); }

private:
    void start();

    std::unique_ptr<QProcess> process;
};
