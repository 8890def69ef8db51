#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

namespace ui::hdr {

// At most this many files are opened at once: the first in the order of
// their URLs; the rest are left out, and the person is told.
inline constexpr int kMaxOpenedImages = 200;

struct ImageSelection {
    // Sorted by URL, so brackets reach the merge in the order of their names.
    QList<QUrl> images;
    // Files there that the check refused, in the order given.
    QList<QUrl> unsupported;
    // Files that do not exist, in the order given.
    QList<QUrl> missing;
    // How many files beyond kMaxOpenedImages were left out unchecked.
    qsizetype leftOut = 0;
};

// Whether a file can be opened: (absolute path, opened alone).
using ImageFileCheck = std::function<bool(const QString& path, bool single)>;
// Whether anything is at the path (absolute) to be checked.
using ImageFileExists = std::function<bool(const QString& path)>;
bool imageFileExists(const QString& path);

// The first kMaxOpenedImages files in the order of their URLs, split into
// those that do not exist and those the check refuses or takes, so that the
// same files are chosen whatever order they came in; a file is checked as
// opened alone when it is the only one.
ImageSelection splitSupportedImages(QList<QUrl> urls, const ImageFileCheck& check,
                                    const ImageFileExists& exists = imageFileExists);
// The check of the logic layer: an image of at least the minimum size with
// a colour profile valid for reading and export.
bool isSupportedImageFile(const QString& path, bool single);

// A line feed, then the unsupported files' names one a line.
QString unsupportedImagesText(const QList<QUrl>& unsupported);

// "<base>_HDR.<tif or the input's suffix>" in the input's folder.
QFileInfo hdrOutputFileInfo(const QFileInfo& info, bool forceTiff);

} // namespace ui::hdr
