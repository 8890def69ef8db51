// Reads the window settings of an INI file on the screens of its platform,
// as an application does at start, and prints what it chose:
//   appconfig_window_probe SETTINGS.ini  ->  "screens N screen I fullScreen 0|1"
#include <settings/AppWindowSettings.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QSettings store(QString::fromLocal8Bit(argv[1]), QSettings::IniFormat);
    const ui::settings::AppWindowSettings window(store);
    std::printf("screens %d screen %d fullScreen %d\n", static_cast<int>(QGuiApplication::screens().size()),
                window.screenIndex(), window.isFullScreen() ? 1 : 0);
    return 0;
}
