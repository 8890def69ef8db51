#pragma once

#include <QSettings>
#include <QtGlobal>
#include <functional>

// A change of a settings store that must leave its file readable: a file
// beyond the size of settings is refused at the next start, and everything
// in it with it. The change is made on a copy of the file first, and on the
// store only when the copy stays within that size.
namespace settings {

// The largest settings file that is read.
qint64 maxSettingsFileBytes();

// Makes the change on the store and writes it out, unless the file would
// then be larger than a settings file may be; then the store and its file
// stay as they were. size, when given, receives the size the file has or
// would have had.
bool changeWithinSizeLimit(QSettings& store, const std::function<void(QSettings&)>& change, qint64* size = nullptr);

} // namespace settings
