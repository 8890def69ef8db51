#pragma once

#include <QCursor>
#include <QString>

namespace ui::filter::decoration {

// The cursor over a decoration's rotation axis or handle.
inline const QString kRotateCursorPath = QStringLiteral(":/app/res/images/cursor-rotate.svg");

// The rotate cursor for a direction octant (0 to 7) round the decoration:
// the image at 16 pixels turned by octant × 45 degrees, its hot spot in the
// middle.
QCursor rotateCursor(int octant);

} // namespace ui::filter::decoration
