#pragma once

// Second exposures on disk: a usable photograph, one side too short, a
// text named like a picture, a pipe, a folder.

#include "PluginCoreFixtures.h"

#include <QString>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace decorations_test {

struct SecondExposureFiles {
    SecondExposureFiles()
    {
        usable = QString::fromStdString(
            plugincoretest::writeJpeg(*plugincoretest::patternImage(200, 150), dir.filePath("second.jpg").toStdString()));
        narrow = QString::fromStdString(
            plugincoretest::writeJpeg(*plugincoretest::patternImage(50, 800), dir.filePath("narrow.jpg").toStdString()));
        text = dir.filePath("text.jpg");
        QFile file(text);
        file.open(QIODevice::WriteOnly);
        file.write("not a picture");
        pipe = dir.filePath("pipe.jpg");
        ::mkfifo(pipe.toLocal8Bit().constData(), 0600);
    }

    QTemporaryDir dir;
    QString usable;
    QString narrow;
    QString text;
    QString pipe;
};

} // namespace decorations_test
