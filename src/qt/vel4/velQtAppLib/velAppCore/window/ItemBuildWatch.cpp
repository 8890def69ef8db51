#include "ItemBuildWatch.h"

#include "LoadingItems.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QQuickWindow>

namespace ui::window {

namespace {

// The signal that tells of a change of the item's "status", if it has one.
QMetaMethod statusSignal(const QObject& object)
{
    const int index = object.metaObject()->indexOfProperty("status");
    return index < 0 ? QMetaMethod() : object.metaObject()->property(index).notifySignal();
}

// Wakes the watch when a loading item is done, whether or not the item's
// change calls for a frame.
void listenToStatus(QObject& item, ItemBuildWatch& watch, const char* slot)
{
    const QMetaMethod signal = statusSignal(item);
    const int slotIndex = watch.metaObject()->indexOfSlot(slot);
    if (signal.isValid() && slotIndex >= 0)
        QObject::connect(&item, signal, &watch, watch.metaObject()->method(slotIndex),
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

} // namespace

void ItemBuildWatch::setTarget(QQuickItem* target)
{
    if (m_target == target)
        return;
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    setReady(false);
    if (target) {
        connect(target, &QQuickItem::windowChanged, this, &ItemBuildWatch::watchWindow);
        connect(target, &QQuickItem::visibleChanged, this, &ItemBuildWatch::checkOnNextFrame);
        const QMetaMethod signal = statusSignal(*target);
        const int slot = metaObject()->indexOfSlot("targetStatusChanged()");
        if (target->inherits("QQuickLoader") && signal.isValid())
            connect(target, signal, this, metaObject()->method(slot));
        watchWindow(target->window());
    } else {
        watchWindow(nullptr);
    }
    Q_EMIT targetChanged();
}

void ItemBuildWatch::watchWindow(QQuickWindow* window)
{
    disconnect(frames);
    // Checked as each frame is about to be made, so that the frame that
    // first shows the item has all of it.
    if (window) {
        frames = connect(window, &QQuickWindow::afterAnimating, this, &ItemBuildWatch::check);
        checkOnNextFrame();
    }
}

void ItemBuildWatch::checkOnNextFrame()
{
    if (!ready && m_target && m_target->window())
        m_target->window()->update();
}

void ItemBuildWatch::check()
{
    // Judged only here, never as a load ends between frames: the frame's
    // polish has just made what the item's last changes call for (the rows a
    // list makes once its model fills, a loader or an image a layout makes
    // visible), and their pictures are loading by now. One out of sight is
    // judged when it comes into sight: what it holds goes on loading
    // meanwhile, unseen by the search.
    if (ready || !m_target || !m_target->isVisible())
        return;
    const QList<QQuickItem*> loading = loadingItems(m_target);
    if (loading.isEmpty()) {
        setReady(true);
        return;
    }
    for (QQuickItem* item : loading)
        listenToStatus(*item, *this, "checkOnNextFrame()");
}

void ItemBuildWatch::targetStatusChanged()
{
    if (m_target && isLoading(*m_target))
        setReady(false);
    else
        checkOnNextFrame();
}

void ItemBuildWatch::setReady(bool value)
{
    if (ready == value)
        return;
    ready = value;
    Q_EMIT readyChanged();
}

} // namespace ui::window
