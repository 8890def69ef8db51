#pragma once

#include <QCursor>
#include <QString>

namespace ui::velControls {

// The preview's cursor while the user places a new motion-blur point.
extern const QString kBlurPointCursorPath;

// That image at 16 pixels, its hot spot in the middle.
QCursor blurPointCursor();

} // namespace ui::velControls
