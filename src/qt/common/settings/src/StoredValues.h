#pragma once

#include <QByteArrayView>
#include <QString>

// What a settings file holds, looked at before QSettings reads it.
// QSettings turns a value "@Variant(...)" or "@DateTime(...)" into whatever
// type its bytes name, and allocates whatever length they ask for; only the
// kinds our settings store are let through, each of the length it has.
namespace settings {

// The largest settings file read; a larger one is no settings file of ours.
inline constexpr qint64 kMaxSettingsFileBytes = 4 << 20;

// Why the text of an INI settings file must not be read, or an empty text
// when every stored variant in it is of a kind the settings hold. Lines and
// values are taken apart as QSettings takes them apart.
QString refusedStoredValue(QByteArrayView data);

} // namespace settings
