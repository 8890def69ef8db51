/*
 * Queues a recheck at each change of item; while something below still loads, its end calls
 * recheck again, until built is signalled once.
 */
#include "window/ItemBuildWatch.h"

#include "window/LoadingItems.h"

namespace ui::window {

void ItemBuildWatch::setItem(QQuickItem* item)
{
    if (item == watched)
        return;
    watched = item;
    Q_EMIT itemChanged();
    QMetaObject::invokeMethod(this, &ItemBuildWatch::recheck, Qt::QueuedConnection);
}

void ItemBuildWatch::recheck()
{
    if (built || !watched || anyLoadingBelow(watched, this, "recheck()"))
        return;
    built = true;
    Q_EMIT builtChanged();
}

} // namespace ui::window
