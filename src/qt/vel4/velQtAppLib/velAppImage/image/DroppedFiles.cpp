/*
 * Sorts dropped URLs into openable files and refused ones. Each URL goes through refusal, whose
 * checks run from the URL's form to the file on disk to its extension, and the first that fails
 * gives the logged reason.
 */
#include "image/DroppedFiles.h"

#include <QDebug>
#include <QFileInfo>
#include <QStringList>

namespace ui::image {

namespace {

// Lower case, because the suffix is lowered before the lookup.
const QStringList kOpenableSuffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tif"),
                                       QStringLiteral("tiff")};

// Why the URL cannot be opened; empty when it can.
QString refusal(const QUrl& url)
{
    // A file URL with a host names a network share.
    if (!url.isLocalFile() || !url.host().isEmpty())
        return QStringLiteral("not a local file");
    const QFileInfo info(url.toLocalFile());
    if (!info.exists())
        return QStringLiteral("no such file");
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    // Only what follows the last dot counts: photo.tif.JPG passes as jpg, a name without a dot is
    // refused.
    if (!kOpenableSuffixes.contains(info.suffix().toLower()))
        return QStringLiteral("not a supported image type");
    return {};
}

} // namespace

QList<QUrl> openableDroppedFiles(const QList<QUrl>& urls, std::vector<QUrl>* refused)
{
    QList<QUrl> openable;
    for (const QUrl& url : urls) {
        // An empty reason means accepted; both lists keep the order of the drop.
        if (const QString reason = refusal(url); !reason.isEmpty()) {
            qWarning().noquote() << "Refused dropped url:" << url.toString() << "-" << reason;
            if (refused)
                refused->push_back(url);
        } else
            openable.push_back(url);
    }
    return openable;
}

QUrl folderOf(const QUrl& file)
{
    // For /photos/a.jpg this gives the URL of /photos.
    return QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).path());
}

} // namespace ui::image
