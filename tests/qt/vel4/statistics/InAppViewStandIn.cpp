// Stands in for the in-app message window program until that program exists.
// Like it, it takes "--wnd=<decimal window id>", builds the back end over the
// per-user settings and ends with 0 when the back end asks to close or its
// parent ends. For the tests it appends "<arguments>\t<page>" to the file
// named by VZ_INAPPVIEW_RECORD and closes by itself after
// VZ_INAPPVIEW_CLOSE_AFTER_MS milliseconds.

#include <common/ApplicationConfiguration.h>
#include <iav/Backend.h>
#include <iav/ViewSettings.h>
#include <startup/ParentProcessWatch.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    static const QRegularExpression window(QStringLiteral("^--wnd=[0-9]+$"));
    if (arguments.size() != 1 || !window.match(arguments[0]).hasMatch()) {
        std::fprintf(stderr, "usage: inappview --wnd=<decimal window id>\n");
        return 2;
    }
    iav::ViewSettings settings(ui::common::globalSettings());
    iav::registerDisplayModeType();
    iav::Backend backend(settings);
    QObject::connect(&backend, &iav::Backend::closeRequested, &application, [] { QCoreApplication::exit(0); });
    ui::startup::watchParentProcess(application, static_cast<int>(::getppid()));

    if (const char* record = std::getenv("VZ_INAPPVIEW_RECORD")) {
        QFile file(QString::fromLocal8Bit(record));
        if (file.open(QIODevice::Append))
            file.write((arguments.join(' ') + '\t' + backend.url().toString() + '\n').toUtf8());
    }
    if (const char* after = std::getenv("VZ_INAPPVIEW_CLOSE_AFTER_MS"))
        QTimer::singleShot(std::atoi(after), &backend, &iav::Backend::close);
    return application.exec();
}
