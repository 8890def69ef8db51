#pragma once

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <atomic>

namespace ui::velControls {

// Sees the mouse events of everything inside it before they are delivered
// and turns chosen event types on chosen child items into signals: a
// double-click on a slider handle resets the slider instead of moving it.
class EventFilter : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QVariantList filterEvents READ filterEvents WRITE setFilterEvents NOTIFY filterEventsChanged)
    Q_PROPERTY(QVariantList notifyEvents READ notifyEvents WRITE setNotifyEvents NOTIFY notifyEventsChanged)
    Q_PROPERTY(QVariantList skipEvents READ skipEvents WRITE setSkipEvents NOTIFY skipEventsChanged)
    Q_PROPERTY(float clickableAreaScale MEMBER clickableAreaScale)

public:
    explicit EventFilter(QQuickItem* parent = nullptr);
    ~EventFilter() override;

    QVariantList filterEvents() const;
    void setFilterEvents(const QVariantList& types);
    QVariantList notifyEvents() const;
    void setNotifyEvents(const QVariantList& types);
    QVariantList skipEvents() const;
    void setSkipEvents(const QVariantList& types);

    // Swallows the next button press or release, and the skipped types, for ms milliseconds.
    Q_INVOKABLE void handleNextClickForMs(int ms);
    Q_INVOKABLE void addTrackElement(QQuickItem* item);

Q_SIGNALS:
    void eventDetected(QEvent::Type eventType, int x, int y, const QString& trackedObjectName);
    void notifyEventDetected(QEvent::Type eventType, int x, int y);
    void filterEventsChanged();
    void notifyEventsChanged();
    void skipEventsChanged();

protected:
    bool childMouseEventFilter(QQuickItem* child, QEvent* event) override;

private:
    struct Hit {
        bool hit;
        QString name;
    };
    Hit hitTest(const QPointF& position) const;

    QList<QEvent::Type> m_filterEvents;
    QList<QEvent::Type> m_notifyEvents;
    QList<QEvent::Type> m_skipEvents;
    std::atomic<bool> handleNextClick{false};
    QList<QPointer<QQuickItem>> trackedElements;
    QList<bool> clickHistory;
    float clickableAreaScale = 1.1f;
};

} // namespace ui::velControls
