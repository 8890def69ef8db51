#pragma once

#include <QIODevice>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

// The XML layout of the shared configuration file ("configuration" >
// "group"@name > "key"@name@type@value) as a QSettings storage format, and the
// process-wide settings object on that file. Keys are "group/key".
namespace settings::legacy {

// Fills the map from the device's "key" elements of type "string", "bool"
// and "string_array"; keys of other types are left out, the last of equal
// keys wins. True when the device held well-formed XML with an element.
bool readXmlFile(QIODevice& device, QSettings::SettingsMap& map);

// Writes the map: booleans as "bool", lists of texts as "string_array",
// everything else as "string". When the device replaces a file (QSaveFile,
// QFile), what that file holds beyond the map (comments, keys of other types,
// other elements and attributes) is carried over and keys whose value did not
// change are kept as they stand; a file that cannot be carried over is not
// replaced (false).
bool writeXmlFile(QIODevice& device, const QSettings::SettingsMap& map);

// The format registered for the extension "cfg" with case-sensitive keys.
extern const QSettings::Format configFormat;

using SettingsHolder = std::unique_ptr<QSettings>;

// The settings object on the shared configuration file, made on first use.
SettingsHolder& sharedConfigSettings();

QVariant readSharedConfigValue(SettingsHolder& holder, const QString& key, const QVariant& defaultValue = {});
// Stores the value and writes the file at once.
void writeSharedConfigValue(SettingsHolder& holder, const QString& key, const QVariant& value);
// Replaces the holder's object by one on the given file in this format.
void openConfigSettings(SettingsHolder& holder, const QString& path);

} // namespace settings::legacy
