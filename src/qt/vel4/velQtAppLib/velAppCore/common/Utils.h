#pragma once

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <boost/signals2/connection.hpp>
#include <string>
#include <vector>

namespace ui::common {

// A per-filter preset is referred to as "FILTER[<engine key>]<preset name>".
extern const QString kFilterReferenceEnd;
extern const QString kFilterReferencePrefix;
// The control-point item of a filter description: the element of "items"
// whose "uiType" is "ControlPoints".
extern const QString kItemsKey;
extern const QString kControlPointsUiType;
extern const QString kUiTypeKey;

// The engine key of a per-filter preset reference: the text between a
// leading "FILTER[" and the first "]" after it. Empty, with a log line, for
// a reference that has no such key.
QString engineKeyFromFilterReference(const QString& reference);

// A label that several views share, translated in the context "SharedTranslations".
QString translateShared(const char* text);

// A name beside the file that does not exist yet ("b_1.tif", "b_2.tif", ...);
// the file itself when it does not exist. An empty QFileInfo when every
// numbered name up to 999 is taken, so that no caller overwrites a file.
QFileInfo uniqueFileInfo(const QFileInfo& file);

QPixmap pixmapFromIcon(const QString& resourcePath, const QSize& size);

// Ends a logic-layer connection when the object is destroyed.
void disconnectOnDestroyed(QObject* object, boost::signals2::connection connection);

// Files of the folder whose names end in the extension, as full paths, in
// the order the file system gives.
std::vector<std::wstring> listFilesWithExtension(const std::wstring& folder, const std::wstring& extension);

// Creates each file in the folder, truncating one that exists.
void createEmptyFiles(const QDir& folder, const QStringList& names);

std::string filePathToStdString(const QFileInfo& file);
std::wstring toStdWString(const QString& text);

} // namespace ui::common
