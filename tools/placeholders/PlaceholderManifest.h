#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace placeholders {

struct Entry {
    QString path; // relative to the manifest's module root
    QSize size;
};

// A manifest lists one image path per line. A line "[WxH]" sets the size of
// the entries that follow it (24x24 until the first such line); blank lines
// and lines starting with "#" are ignored. Paths may hold blanks.
struct Manifest {
    std::vector<Entry> entries;
    QStringList errors; // "line N: ..." for every line that could not be read
};

Manifest parseManifest(const QString& text);

} // namespace placeholders
