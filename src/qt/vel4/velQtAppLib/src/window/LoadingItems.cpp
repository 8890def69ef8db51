/*
 * Walks an item tree depth first for visible loaders and images that are still loading, either
 * listing them or stopping at the first. The search for a first one also counts items that say
 * through a property that they await content.
 */
#include "LoadingItems.h"

#include <QQuickItem>
#include <QVariant>

namespace ui::window {

namespace {

// Without a list to fill, stops at the first one found and answers it.
QQuickItem* collect(QQuickItem* item, QList<QQuickItem*>* found, bool awaited = false)
{
    // A hidden item ends the walk here, so nothing below it is looked at either.
    if (!item->isVisible())
        return nullptr;
    if (isLoading(*item) || (awaited && awaitsContent(*item))) {
        if (!found)
            return item;
        found->append(item);
    }
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* first = collect(child, found, awaited); first && !found)
            return first;
    return nullptr;
}

} // namespace

bool awaitsContent(const QQuickItem& item)
{
    // A missing property gives an invalid variant and another type is not converted, so only a
    // bool that is true counts.
    const QVariant loading = item.property("loading");
    return loading.typeId() == QMetaType::Bool && loading.toBool();
}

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

bool anyComing(QQuickItem* root)
{
    return firstComing(root) != nullptr;
}

QQuickItem* firstComing(QQuickItem* root)
{
    return root ? collect(root, nullptr, true) : nullptr;
}

} // namespace ui::window
