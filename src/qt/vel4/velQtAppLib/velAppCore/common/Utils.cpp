/*
 * Small helpers shared by the user interface: taking apart filter references, finding free file
 * names, listing and creating files, and converting between Qt and standard strings. They keep no
 * state between calls. Where a helper can fail it logs the failure and returns an empty result or
 * goes on, rather than throwing.
 */
#include "common/Utils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QFile>
#include <QIcon>

namespace ui::common {

const QString kFilterReferenceEnd = QStringLiteral("]");
const QString kFilterReferencePrefix = QStringLiteral("FILTER[");
const QString kItemsKey = QStringLiteral("items");
const QString kControlPointsUiType = QStringLiteral("ControlPoints");
const QString kUiTypeKey = QStringLiteral("uiType");

namespace {
constexpr int kMaximumFileNumber = 999;
}

QString engineKeyFromFilterReference(const QString& reference)
{
    if (!reference.startsWith(kFilterReferencePrefix, Qt::CaseSensitive)) {
        // Presets of other kinds are asked about too; only a note.
        qDebug().noquote() << "Not a filter reference: " + reference;
        return {};
    }
    const qsizetype end = reference.indexOf(kFilterReferenceEnd, kFilterReferencePrefix.size(), Qt::CaseSensitive);
    // One comparison covers both failures: a missing bracket gives -1 and an empty key gives 7,
    // the length of the prefix. For "FILTER[abc]x" the bracket is at 10, so the key is the 10 - 7
    // = 3 characters from position 7.
    if (end <= kFilterReferencePrefix.size()) {
        qWarning().noquote() << "Filter reference without an engine key: " + reference;
        return {};
    }
    return reference.mid(kFilterReferencePrefix.size(), end - kFilterReferencePrefix.size());
}

QString translateShared(const char* text)
{
    return QCoreApplication::translate("SharedTranslations", text);
}

QFileInfo uniqueFileInfo(const QFileInfo& file)
{
    if (!file.exists())
        return file;
    // Only the last suffix is split off, so "a.b.tif" becomes "a.b_1.tif" in the same folder.
    const QString stem = file.dir().filePath(file.completeBaseName());
    // The name found is not reserved: two calls before the file is written return the same one.
    for (int i = 1; i <= kMaximumFileNumber; ++i) {
        const QFileInfo candidate(QStringLiteral("%1_%2.%3").arg(stem).arg(i).arg(file.suffix()));
        if (!candidate.exists())
            return candidate;
    }
    qWarning().noquote() << "No free numbered name beside " + file.filePath();
    return {};
}

QPixmap pixmapFromIcon(const QString& resourcePath, const QSize& size)
{
    return QIcon(resourcePath).pixmap(size, QIcon::Normal, QIcon::Off);
}

void disconnectOnDestroyed(QObject* object, boost::signals2::connection connection)
{
    // The lambda holds its own copy of the connection handle, so the caller need not keep one. The
    // logic layer may have ended the connection earlier, hence the test.
    QObject::connect(object, &QObject::destroyed, [connection] {
        if (connection.connected())
            connection.disconnect();
    });
}

std::vector<std::wstring> listFilesWithExtension(const std::wstring& folder, const std::wstring& extension)
{
    const QDir dir(QString::fromStdWString(folder));
    std::vector<std::wstring> files;
    // The extension must bring its dot: ".tif" makes the pattern "*.tif", while "tif" would also
    // match a name such as "xtif".
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral("*") + QString::fromStdWString(extension)},
                                                    QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries)
        files.push_back(entry.filePath().toStdWString());
    return files;
}

void createEmptyFiles(const QDir& folder, const QStringList& names)
{
    for (const QString& name : names) {
        // The file closes when it goes out of scope at the end of each turn, and one that cannot
        // be created does not stop the rest.
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qWarning().noquote() << "Could not create " + file.fileName() + ": " + file.errorString();
    }
}

std::string filePathToStdString(const QFileInfo& file)
{
    return file.filePath().toStdString();
}

std::wstring toStdWString(const QString& text)
{
    return text.toStdWString();
}

} // namespace ui::common
