#pragma once

#include <QString>

namespace common::db {

// A damaged per-user database that the opening replaced, so that the
// application can tell the user what was lost.
struct Restoration {
    enum class Source { Backup, InstallationCopy };

    Source source = Source::InstallationCopy;
    // The backup, or the installed file, that the database was replaced by.
    QString from;
    // Where the damaged file is kept; empty when it was no file that could be
    // kept (a FIFO or a folder in its place).
    QString damagedCopy;
};

} // namespace common::db
