#include "LoadingItems.h"

#include <QQuickItem>
#include <QVariant>

namespace ui::window {

namespace {

bool awaitsContent(const QQuickItem& item)
{
    const QVariant loading = item.property("loading");
    return loading.typeId() == QMetaType::Bool && loading.toBool();
}

// Stops at the first one found unless all are asked for.
bool collect(QQuickItem* item, QList<QQuickItem*>* found, bool awaited = false)
{
    if (!item->isVisible())
        return false;
    if (isLoading(*item) || (awaited && awaitsContent(*item))) {
        if (!found)
            return true;
        found->append(item);
    }
    for (QQuickItem* child : item->childItems())
        if (collect(child, found, awaited) && !found)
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

bool anyComing(QQuickItem* root)
{
    return root && collect(root, nullptr, true);
}

} // namespace ui::window
