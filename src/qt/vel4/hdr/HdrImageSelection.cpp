#include "HdrImageSelection.h"

#include "../logic/src/common/Utils.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

namespace ui::hdr {

ImageSelection splitSupportedImages(QList<QUrl> urls, const ImageFileCheck& check)
{
    if (urls.size() > kMaxOpenedImages)
        urls = urls.mid(0, kMaxOpenedImages);
    const bool single = urls.size() == 1;
    ImageSelection selection;
    for (const QUrl& url : urls) {
        if (check(QFileInfo(url.toLocalFile()).absoluteFilePath(), single))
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
    return QFileInfo(info.dir(), info.completeBaseName() + QStringLiteral("_HDR.") + suffix);
}

} // namespace ui::hdr
