#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

// Opening a settings store without trusting what lies at its files' place.
// QSettings opens and reads its files when it is made: a FIFO there holds the
// program until something writes to it, and a later write would replace a
// device or FIFO by a file. Such a store is refused with a warning and a
// stand-in takes its place, so that the defaults are used and nothing at the
// refused file is touched. QSettings also reads a file of any size whole,
// and makes of a stored value whatever type and length its bytes ask for:
// a file beyond the size of settings, or with a stored value of a kind the
// settings do not hold, is refused with a warning too; the user's own is
// kept aside under a name beside it (named in the warning), so that the
// defaults start afresh in its place. A system-wide file, or one below the
// machine-wide folder, is left as it is: it is the machine's, read by every
// user, and only a stand-in takes its place for the run.
namespace settings {

// The files that QSettings reads in its native format on this system for the
// organisation's application in the user scope: the user's own files first,
// then the system-wide ones.
QStringList userScopeFiles(const QString& organization, const QString& application);

// True when each file is a regular file or absent, or was refused and kept
// aside; a warning names every refused one and says why it is not read.
// Stored values are looked at in QSettings' own INI formats only.
bool usableSettingsFiles(const QStringList& files, QSettings::Format format = QSettings::NativeFormat);

// A file that does not exist yet, in a private folder of this process that
// goes with it: the store of a refused file.
QString standInSettingsFile();

// The path when it names a regular file or nothing, else a stand-in; for
// stores that are made by a constructor of their own.
QString settingsFileOrStandIn(const QString& path, QSettings::Format format = QSettings::IniFormat);

// The user-scope store of the organisation's application, or a stand-in.
std::unique_ptr<QSettings> openUserSettings(const QString& organization, const QString& application);

// The user-scope store that QSettings' default constructor opens (the
// application's organisation and name), or a stand-in.
std::unique_ptr<QSettings> openDefaultUserSettings();

// The store on the file in the format, or a stand-in.
std::unique_ptr<QSettings> openSettingsFile(const QString& path, QSettings::Format format);

} // namespace settings
