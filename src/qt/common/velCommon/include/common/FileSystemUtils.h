#pragma once

#include <QDir>
#include <QStandardPaths>

namespace common {

class FileSystemUtils {
public:
    // The first standard folder of that kind, created when missing; the
    // user's home folder when there is none or it cannot be created.
    static QDir tryToGetOrCreateStandardDir(QStandardPaths::StandardLocation location);
};

} // namespace common
