/*
 * Sees the mouse events of its child items before they do and sorts them by three lists of event
 * types given from QML. A notify type is reported and passed on, a filter type is reported and
 * withheld, and a skip type is withheld while the next click is awaited. Notify and filter types
 * count only where the position hits a tracked element, or anywhere while no element was added.
 * The press history and the one-shot click flag carry over between calls, so the order of the
 * tests in childMouseEventFilter matters.
 */
#include "velControls/EventFilter.h"

#include <QMetaType>
#include <QSinglePointEvent>
#include <QTimer>
#include <cmath>

namespace ui::velControls {

namespace {

// An entry that does not convert becomes QEvent::None instead of being dropped, so the result
// keeps the length and positions of the input.
QList<QEvent::Type> toEventTypes(const QVariantList& entries)
{
    const QMetaType type = QMetaType::fromType<QEvent::Type>();
    QList<QEvent::Type> types;
    types.reserve(entries.size());
    for (QVariant entry : entries) {
        if (entry.metaType() != type && !entry.convert(type))
            types.append(QEvent::None);
        else
            types.append(entry.value<QEvent::Type>());
    }
    return types;
}

QVariantList toVariants(const QList<QEvent::Type>& types)
{
    QVariantList entries;
    entries.reserve(types.size());
    for (const QEvent::Type type : types)
        entries.append(static_cast<int>(type));
    return entries;
}

// Stores a differing list; true when it did.
bool assign(QList<QEvent::Type>& stored, const QVariantList& entries)
{
    // Compared after conversion, so the same types given in another number form raise no change
    // signal.
    QList<QEvent::Type> types = toEventTypes(entries);
    if (types == stored)
        return false;
    stored = std::move(types);
    return true;
}

} // namespace

EventFilter::EventFilter(QQuickItem* parent) : QQuickItem(parent)
{
    qRegisterMetaType<QEvent::Type>("QEvent::Type");
    // Without this flag Qt Quick does not call childMouseEventFilter.
    setFiltersChildMouseEvents(true);
}

EventFilter::~EventFilter() = default;

QVariantList EventFilter::filterEvents() const
{
    return toVariants(m_filterEvents);
}

void EventFilter::setFilterEvents(const QVariantList& types)
{
    if (assign(m_filterEvents, types))
        Q_EMIT filterEventsChanged();
}

QVariantList EventFilter::notifyEvents() const
{
    return toVariants(m_notifyEvents);
}

void EventFilter::setNotifyEvents(const QVariantList& types)
{
    if (assign(m_notifyEvents, types))
        Q_EMIT notifyEventsChanged();
}

QVariantList EventFilter::skipEvents() const
{
    return toVariants(m_skipEvents);
}

void EventFilter::setSkipEvents(const QVariantList& types)
{
    if (assign(m_skipEvents, types))
        Q_EMIT skipEventsChanged();
}

void EventFilter::handleNextClickForMs(int ms)
{
    handleNextClick = true;
    // Each arming has its own timer; none fires once the item is gone.
    QTimer::singleShot(ms, this, [this] { handleNextClick = false; });
}

void EventFilter::addTrackElement(QQuickItem* item)
{
    if (item)
        trackedElements.append(item);
}

EventFilter::Hit EventFilter::hitTest(const QPointF& p) const
{
    if (trackedElements.isEmpty())
        return {true, QString()};
    // Where areas overlap, the element added first gives its name to the hit.
    for (const QPointer<QQuickItem>& element : trackedElements) {
        if (!element)
            continue;
        if (std::abs(p.x() - element->x()) <= element->width() * clickableAreaScale &&
            std::abs(p.y() - element->y()) <= element->height() * clickableAreaScale)
            return {true, element->objectName()};
    }
    return {false, QString()};
}

bool EventFilter::childMouseEventFilter(QQuickItem* child, QEvent* event)
{
    if (child && trackedElements.contains(child))
        return false;
    // Notices such as a lost grab carry no position to test.
    if (!event->isSinglePointEvent())
        return false;
    const QPointF position = static_cast<QSinglePointEvent*>(event)->position();
    const Hit hit = hitTest(position);
    const QEvent::Type type = event->type();
    // Tested before the flag is used up below: a skipped event neither ends the waiting nor enters
    // the click history.
    if (handleNextClick && m_skipEvents.contains(type))
        return true;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        // The last press, release and press: a double-click whose first
        // press missed the handle is no double-click on it, also when that
        // click brought the handle under the pointer.
        clickHistory.append(hit.hit);
        while (clickHistory.size() > 3)
            clickHistory.removeFirst();
        // Reads and clears the flag in one step, so a single press or release uses up the arming.
        if (handleNextClick.exchange(false))
            return true;
    }
    if (!hit.hit)
        return false;
    if (type == QEvent::MouseButtonDblClick) {
        // A first press that missed, then a release and press on the handle, leave false, true,
        // true: the double-click goes to the child unreported.
        if (clickHistory.contains(false))
            return false;
        clickHistory.clear();
    }
    const int x = static_cast<int>(position.x());
    const int y = static_cast<int>(position.y());
    // Tested before the filter list, so a type in both lists is reported here and still reaches
    // the child.
    if (m_notifyEvents.contains(type)) {
        Q_EMIT notifyEventDetected(type, x, y);
        return false;
    }
    if (m_filterEvents.contains(type)) {
        Q_EMIT eventDetected(type, x, y, hit.name);
        return true;
    }
    return false;
}

} // namespace ui::velControls
