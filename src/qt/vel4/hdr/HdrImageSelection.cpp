/*
 * Splits a batch of file URLs into what can be opened and what cannot, and derives file names from
 * them. The batch is cut to the limit first; then each file is tested for existence before the
 * check sees it, both tests being passed in as functions.
 */
#include "HdrImageSelection.h"

#include "common/ImageChecks.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace ui::hdr {

bool imageFileExists(const QString& path)
{
    return vel::plugin::common::imageFileExists(path.toStdString());
}

ImageSelection splitSupportedImages(QList<QUrl> urls, const ImageFileCheck& check, const ImageFileExists& exists)
{
    ImageSelection selection;
    if (urls.size() > kMaxOpenedImages) {
        // The files kept are chosen by name; the unsupported ones among them
        // still go in the order given.
        std::vector<qsizetype> order(static_cast<std::size_t>(urls.size()));
        for (qsizetype i = 0; i < urls.size(); ++i)
            order[static_cast<std::size_t>(i)] = i;
        // For a limit of two and the files b, c, a, the sorted indexes are 2, 0, 1. The cut leaves
        // 2 and 0, and the second sort brings back the given order: b, a.
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return urls[a] < urls[b]; });
        order.resize(kMaxOpenedImages);
        std::sort(order.begin(), order.end());
        QList<QUrl> kept;
        for (const qsizetype index : order)
            kept << urls[index];
        // Counted before urls is replaced by the shorter list.
        selection.leftOut = urls.size() - kept.size();
        urls = std::move(kept);
    }
    // Missing files count too, so one good file beside a missing one is not checked as opened
    // alone.
    const bool single = urls.size() == 1;
    for (const QUrl& url : urls) {
        const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
        if (!exists(path))
            selection.missing << url;
        else if (check(path, single))
            selection.images << url;
        else
            selection.unsupported << url;
    }
    std::sort(selection.images.begin(), selection.images.end());
    return selection;
}

bool isSupportedImageFile(const QString& path, bool single)
{
    return vel::plugin::common::checkImageFile(path.toStdString(), true, single);
}

QString unsupportedImagesText(const QList<QUrl>& unsupported)
{
    QStringList names;
    for (const QUrl& url : unsupported)
        names << QFileInfo(url.toLocalFile()).fileName();
    return QStringLiteral("\n") + names.join(QLatin1Char('\n'));
}

QFileInfo hdrOutputFileInfo(const QFileInfo& info, bool forceTiff)
{
    const QString suffix = forceTiff ? QStringLiteral("tif") : info.suffix();
    // The complete base name drops only the last suffix: "a.b.jpg" gives "a.b_HDR.jpg".
    return QFileInfo(info.dir(), info.completeBaseName() + QStringLiteral("_HDR.") + suffix);
}

} // namespace ui::hdr
