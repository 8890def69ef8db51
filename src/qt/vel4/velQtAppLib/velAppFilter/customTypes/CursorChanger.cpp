/*
 * Puts an image cursor on another item and turns it on request. setCursorImage renders the upright
 * pixmap and keeps it, and rotateCursor turns a copy of that. The target has to be set before the
 * image, since without one no pixmap is rendered.
 */
#include "customTypes/CursorChanger.h"

#include "common/Utils.h"

#include <QCursor>
#include <QQmlFile>
#include <QTransform>
#include <cmath>

namespace ui::velControls {

CursorChanger::CursorChanger(QQuickItem* parent) : QQuickItem(parent) {}

void CursorChanger::setItemToChangeCursor(QQuickItem* item)
{
    m_itemToChangeCursor = item;
}

void CursorChanger::setCursorImage(const QString& image)
{
    if (image == cursorImage)
        return;
    cursorImage = image;
    if (!m_itemToChangeCursor)
        return;
    // QML hands "qrc:/..." URLs; the icon reads only ":/..." and file paths.
    const QString path = image.startsWith(QLatin1String("qrc:")) ? QQmlFile::urlToLocalFileOrQrc(image) : image;
    cursorPixmap = common::pixmapFromIcon(path, QSize(kCursorSize, kCursorSize));
    m_itemToChangeCursor->setCursor(QCursor(cursorPixmap));
}

void CursorChanger::rotateCursor(int angle)
{
    if (cursorImage.isEmpty() || !m_itemToChangeCursor)
        return;
    // floor((angle + 22) / 45) for whole degrees: -22..22 unturned, 23..67 one step.
    const int steps = static_cast<int>(std::floor(angle * 0.022222222222222223 + 0.48888888888888893));
    // An angle of 100 gives 2 steps, a turn of 90 degrees; -30 gives -1, a turn of -45, because
    // floor rounds down below zero too.
    const QPixmap turned = cursorPixmap.transformed(QTransform().rotate(steps * 45.0), Qt::FastTransformation);
    m_itemToChangeCursor->setCursor(QCursor(turned));
}

} // namespace ui::velControls
