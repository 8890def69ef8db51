#pragma once

#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <functional>

namespace testsupport {

// The item of that object name in the item tree below the item, itself
// included: the items of a window, and the parts of a control (a
// background, a handle), have no object parent to find them by.
inline QQuickItem* findItem(QQuickItem* in, const QString& objectName)
{
    if (!in || in->objectName() == objectName)
        return in;
    for (QQuickItem* child : in->childItems())
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    return nullptr;
}

// The first item below the item (itself left out), depth first, that the
// condition accepts.
inline QQuickItem* firstBelow(QQuickItem* in, const std::function<bool(QQuickItem*)>& accepted)
{
    if (!in)
        return nullptr;
    for (QQuickItem* child : in->childItems()) {
        if (accepted(child))
            return child;
        if (QQuickItem* found = firstBelow(child, accepted))
            return found;
    }
    return nullptr;
}

// The item lies whole inside every clipping item above it: a press at any
// point of it reaches it.
inline bool liesInView(const QQuickItem* item)
{
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem())
        if (up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).contains(rect))
            return false;
    return true;
}

} // namespace testsupport
