/*
 * Renders the blur-point image into a cursor, anew at each call.
 */
#include "customTypes/BlurPointCursor.h"

#include "common/Utils.h"

namespace ui::velControls {

const QString kBlurPointCursorPath = QStringLiteral(":/app/res/images/cursor-blur-point.svg");

namespace {

constexpr int kCursorSide = 16;

} // namespace

QCursor blurPointCursor()
{
    // Qt takes a hot spot of -1 as the pixmap's centre.
    return QCursor(common::pixmapFromIcon(kBlurPointCursorPath, QSize(kCursorSide, kCursorSide)), -1, -1);
}

} // namespace ui::velControls
