#pragma once

#include "StaticTables.h"

#include <QString>
#include <QStringList>

namespace setup {

enum class ProcessAction { Copy, Link };

// Files of the installation root as the installer finds, links and copies them.
namespace pathUtils {

// A folder and a path below it, joined with one separator whether or not the
// folder was given with one at its end (the hosts' folders are recorded as
// each host reports them).
QString joined(const QString& folder, const QString& relative);

// The files below the folder (sub-folders included) whose names match the
// kind's mask, case-insensitively; executables are the files with an
// execute bit.
QStringList findFiles(const QString& folder, FileKind kind);

// Every file findFiles gives lands flat in the target folder (created
// first): as a link "<name>.lnk" to the file, or as a copy under its own
// name. A link already there is replaced, so that a reinstallation from
// another root leaves no link to the old files; a copy never replaces.
void findAndProcess(const QString& source, const QString& target, FileKind kind, ProcessAction action);

} // namespace pathUtils
} // namespace setup
