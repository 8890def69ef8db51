#pragma once

#include <QList>
#include <QUrl>
#include <vector>

namespace ui::image {

// The dropped URLs that name local regular files of an image type the
// applications open (JPEG or TIFF, by extension in any case). The others
// (remote or network URLs, folders, missing files, other types) are left
// out, each with a log line, and added to refused when it is given, so that
// the person can be told which were not opened.
QList<QUrl> openableDroppedFiles(const QList<QUrl>& urls, std::vector<QUrl>* refused = nullptr);

// The folder holding a local file, as a URL.
QUrl folderOf(const QUrl& file);

} // namespace ui::image
