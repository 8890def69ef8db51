#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdlib>

namespace testsupport {

// Makes the offscreen platform show the screens of the JSON description
// ({"screens": [{"name", "x", "y", "width", "height", "logicalDpi",
// "logicalBaseDpi", "dpr"}, ...]}), written to the file; call before the
// application object exists. False when the file cannot be written.
inline bool useOffscreenScreens(const QString& configFile, const QByteArray& screens)
{
    QFile file(configFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(screens) != screens.size())
        return false;
    file.close();
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + configFile).toLocal8Bit().constData(), 1);
    return true;
}

} // namespace testsupport
