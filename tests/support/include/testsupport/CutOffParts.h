#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>
#include <QList>
#include <QStringList>
#include <algorithm>

namespace testsupport {

namespace detail {

inline QString describe(const QQuickItem* item, const QRectF& rect)
{
    QString name = item->objectName();
    if (name.isEmpty()) {
        const QVariant text = item->property("text");
        name = text.isValid() ? QStringLiteral("\"%1\"").arg(text.toString()) : QString();
    }
    // The nearest named item above, to find a part without a name of its own.
    QString within;
    for (const QQuickItem* up = item->parentItem(); up && within.isEmpty(); up = up->parentItem())
        within = up->objectName();
    return QStringLiteral("%1 %2 in %3 at %4,%5 %6x%7")
        .arg(QString::fromLatin1(item->metaObject()->className()), name, within)
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// What the clipping items between the item and the column leave of it: an
// empty rectangle for an item they hide whole (a row scrolled out of its
// list, a section folded away). A view that scrolls keeps only its own band
// along the way it scrolls (a page beside the one a swipe view shows); any
// other clip that cuts an item is a part cut off, and leaves it whole.
inline QRectF shownPart(const QQuickItem* item, QRectF rect, const QQuickItem* column)
{
    for (const QQuickItem* up = item->parentItem(); up && up != column; up = up->parentItem()) {
        if (!up->clip())
            continue;
        const QRectF bounds = up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
        if (!bounds.intersects(rect))
            return {};
        if (!up->inherits("QQuickFlickable"))
            continue;
        if (up->property("contentWidth").toReal() > up->width() + 0.5) {
            rect.setLeft(std::max(rect.left(), bounds.left()));
            rect.setRight(std::min(rect.right(), bounds.right()));
        }
        if (up->property("contentHeight").toReal() > up->height() + 0.5) {
            rect.setTop(std::max(rect.top(), bounds.top()));
            rect.setBottom(std::min(rect.bottom(), bounds.bottom()));
        }
    }
    return rect;
}

inline void collectCutOff(const QQuickItem* item, const QQuickItem* column, const QRectF& columnRect,
                          const QRectF& windowRect, const QStringList& mayElide, QStringList& found)
{
    // An effect's rectangle takes the padding of its shadow or blur around
    // what it draws.
    if (!item->isVisible() || item->opacity() <= 0 || item->inherits("QQuickShaderEffect"))
        return;
    const QRectF rect = shownPart(item, item->mapRectToScene(QRectF(0, 0, item->width(), item->height())), column);
    // Only what draws can be seen cut: a container's parts are checked themselves.
    if (item != column && !rect.isEmpty() && item->flags().testFlag(QQuickItem::ItemHasContents)) {
        // Half a pixel for the rounding of a layout's shares.
        const auto outside = [&](const QRectF& bounds) {
            return rect.left() < bounds.left() - 0.5 || rect.right() > bounds.right() + 0.5;
        };
        if (outside(columnRect))
            found << QStringLiteral("leaves its column: ") + describe(item, rect);
        else if (outside(windowRect) || rect.top() > windowRect.bottom() + 0.5)
            found << QStringLiteral("leaves the window: ") + describe(item, rect);
        // A text cut short that should read whole.
        if (item->inherits("QQuickText") && item->property("truncated").toBool()
            && !mayElide.contains(item->property("text").toString()))
            found << QStringLiteral("elided: ") + describe(item, rect);
    }
    for (const QQuickItem* child : item->childItems())
        collectCutOff(child, column, columnRect, windowRect, mayElide, found);
}

// Where a text item draws its words: its painted size placed in it by its
// alignment and padding, in scene coordinates.
inline QRectF paintedText(const QQuickItem* text)
{
    const qreal left = text->property("leftPadding").toReal(), right = text->property("rightPadding").toReal();
    const qreal top = text->property("topPadding").toReal(), bottom = text->property("bottomPadding").toReal();
    const qreal width = std::min(text->property("contentWidth").toReal(), text->width() - left - right);
    const qreal height = std::min(text->property("contentHeight").toReal(), text->height() - top - bottom);
    const int horizontal = text->property("effectiveHorizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    const qreal spareX = text->width() - left - right - width, spareY = text->height() - top - bottom - height;
    const qreal x = left + (horizontal & Qt::AlignRight ? spareX : horizontal & Qt::AlignHCenter ? spareX / 2 : 0);
    const qreal y = top + (vertical & Qt::AlignBottom ? spareY : vertical & Qt::AlignVCenter ? spareY / 2 : 0);
    return text->mapRectToScene(QRectF(x, y, width, height));
}

inline void collectTexts(const QQuickItem* item, const QQuickItem* column, QList<const QQuickItem*>& texts)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty() &&
        !shownPart(item, item->mapRectToScene(QRectF(0, 0, item->width(), item->height())), column).isEmpty())
        texts << item;
    for (const QQuickItem* child : item->childItems())
        collectTexts(child, column, texts);
}

} // namespace detail

// The texts of a column that a person sees drawn over each other: pairs of
// shown texts whose words cover more than a pixel of each other.
inline QStringList overlappingTexts(const QQuickItem* column)
{
    if (!column || !column->window())
        return {QStringLiteral("no column in a window")};
    QList<const QQuickItem*> texts;
    detail::collectTexts(column, column, texts);
    QStringList found;
    for (qsizetype a = 0; a < texts.size(); ++a)
        for (qsizetype b = a + 1; b < texts.size(); ++b) {
            const QRectF first = detail::paintedText(texts[a]), second = detail::paintedText(texts[b]);
            const QRectF common = first.intersected(second);
            if (common.width() > 1 && common.height() > 1)
                found << QStringLiteral("%1 over %2").arg(detail::describe(texts[a], first),
                                                           detail::describe(texts[b], second));
        }
    return found;
}

// The parts of a column (a side panel's content) that a person cannot see
// whole: items that draw, shown and not folded or scrolled away, whose rectangle
// reaches past the column's sides or out of the window, and texts cut short
// other than those named in `mayElide`. Empty when everything fits.
inline QStringList cutOffParts(const QQuickItem* column, const QStringList& mayElide = {})
{
    QStringList found;
    if (!column || !column->window())
        return {QStringLiteral("no column in a window")};
    const QRectF columnRect = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
    const QQuickWindow* window = column->window();
    const QRectF windowRect(0, 0, window->width(), window->height());
    if (columnRect.left() < -0.5 || columnRect.right() > windowRect.right() + 0.5)
        found << QStringLiteral("the column leaves the window: ") + detail::describe(column, columnRect);
    // The panel around it may clip it (a panel narrower than its content).
    for (const QQuickItem* up = column->parentItem(); up; up = up->parentItem()) {
        const QRectF bounds = up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
        if (up->clip() && (columnRect.left() < bounds.left() - 0.5 || columnRect.right() > bounds.right() + 0.5))
            found << QStringLiteral("the column is cut by ") + detail::describe(up, bounds);
    }
    detail::collectCutOff(column, column, columnRect, windowRect, mayElide, found);
    return found;
}

} // namespace testsupport
