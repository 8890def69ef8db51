#pragma once

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

// The installer helper's fixed vocabulary. Executables carry their Linux
// names: no ".exe" suffix.
namespace setup {

enum class FileKind { FilterPlugin = 0, AutomationPlugin = 1, Executable = 2, Config = 3, Cfg = 4, Jpeg = 5, Link = 6 };

// Position = the "currentLocale" of the information report.
const QStringList& languageTable();
// Indexed by the install object's "language".
const QStringList& languageCodes();
// Language identifiers of the sample-image folders, by index of languageCodes.
const QMap<int, QString>& languageLcids();
const QSet<QString>& fullLocales();
const QSet<QString>& languageOnlyLocales();
const QSet<QString>& knownExecutables();
const QMap<QString, QString>& executableProductNames();
const QMap<FileKind, QString>& fileMaskKinds();
// Version key under the machine's Photoshop key -> display name.
const QMap<QString, QString>& photoshopVersionNames();

const QRegularExpression& externalEditorPathPattern();
const QRegularExpression& internalNamePattern();
const QRegularExpression& titlePattern();
// The suite's programs as the process list names them, blanks removed.
const QStringList& suiteExecutables();
// Running programs that must be closed before an installation.
const QRegularExpression& blockingAppsPattern();

// The applications, as the commands hand them to the installer.
const QStringList& productList();
// The folder of the collection's per-user data in which each application
// keeps its own (its crash reports among them), by product name: the
// application's short name.
const QMap<QString, QString>& applicationDataFolders();

inline const QString kUninstallDisplayNameKey = QStringLiteral("DisplayName");
inline const QString kUserUninstallKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
inline const QString kMakerName = QStringLiteral("Orv");
inline const QString kCollectionName = QStringLiteral("Vel Zuradezudi 7");
inline const QString kDisplayVersion = QStringLiteral("7.0.4");

} // namespace setup
