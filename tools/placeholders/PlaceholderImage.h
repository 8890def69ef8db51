#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace placeholders {

// A neutral stand-in picture of the size: a framed tile whose accent colour
// follows the path, so that two placeholders side by side stay apart. The
// same path and size give the same bytes. SVG for ".svg" paths; otherwise
// an image that the file's suffix names.
QByteArray svgPlaceholder(const QString& path, QSize size);

// Writes the placeholder of the path's kind to the file; false when it cannot.
bool writePlaceholder(const QString& path, QSize size, const QString& file);

} // namespace placeholders
