#pragma once

#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>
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

// The parts below the column that a person sees cut off at its sides: shown
// items reaching past its left or right edge, and texts that do not elide
// but are wider than their item. Parts that a clipping item above them
// hides whole (a swipe view's other page) are not seen. Each as
// "objectName (type)" and where it lies.
inline QStringList cutOffParts(QQuickItem* column)
{
    QStringList cut;
    if (!column)
        return cut;
    const QRectF bounds = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
    const std::function<void(QQuickItem*, QRectF)> visit = [&](QQuickItem* item, QRectF seen) {
        for (QQuickItem* child : item->childItems()) {
            // An effect (a shadow) draws past its source by design.
            if (!child->isVisible() || child->opacity() == 0 || child->inherits("QQuickShaderEffect"))
                continue;
            const QRectF rect = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
            const bool hasArea = rect.width() > 0 && rect.height() > 0;
            if (hasArea && !rect.intersects(seen))
                continue;
            // A bare item draws nothing itself: only what it holds is seen.
            const bool bare = qstrcmp(child->metaObject()->className(), "QQuickItem") == 0;
            const bool outside = hasArea && !bare &&
                                 (rect.left() < bounds.left() - 0.5 || rect.right() > bounds.right() + 0.5);
            const QVariant textWidth = child->property("contentWidth");
            const bool text = child->property("text").isValid() && child->property("font").isValid() &&
                              textWidth.isValid() && child->metaObject()->indexOfProperty("elide") >= 0;
            const bool textCut = text && child->property("elide").toInt() == 0 &&
                                 !child->property("text").toString().isEmpty() &&
                                 textWidth.toReal() > child->width() + 1;
            if (outside || textCut)
                cut << QStringLiteral("%1 (%2) at %3 to %4 of %5 to %6%7")
                           .arg(child->objectName(), QString::fromLatin1(child->metaObject()->className()))
                           .arg(rect.left())
                           .arg(rect.right())
                           .arg(bounds.left())
                           .arg(bounds.right())
                           .arg(textCut ? QStringLiteral(": \"%1\"").arg(child->property("text").toString())
                                        : QString());
            visit(child, child->clip() ? seen.intersected(rect) : seen);
        }
    };
    // Anything past the column counts, also past the window.
    visit(column, QRectF(-1e6, -1e6, 2e6, 2e6));
    return cut;
}

} // namespace testsupport
