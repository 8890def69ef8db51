#include "LoadingItems.h"

#include <QQuickItem>
#include <QVariant>

namespace ui::window {

namespace {

// Stops at the first one found unless all are asked for.
bool collect(QQuickItem* item, QList<QQuickItem*>* found)
{
    if (!item->isVisible())
        return false;
    if (isLoading(*item)) {
        if (!found)
            return true;
        found->append(item);
    }
    for (QQuickItem* child : item->childItems())
        if (collect(child, found) && !found)
            return true;
    return false;
}

} // namespace

bool isLoading(const QQuickItem& item)
{
    // Loader.Loading and Image.Loading share the value.
    constexpr int kLoading = 2;
    if (!item.inherits("QQuickLoader") && !item.inherits("QQuickImageBase"))
        return false;
    return item.property("status").toInt() == kLoading;
}

QList<QQuickItem*> loadingItems(QQuickItem* root)
{
    QList<QQuickItem*> found;
    if (root)
        collect(root, &found);
    return found;
}

bool anyLoading(QQuickItem* root)
{
    return root && collect(root, nullptr);
}

} // namespace ui::window
