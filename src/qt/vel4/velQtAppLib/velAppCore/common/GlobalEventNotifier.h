#pragma once

#include <QEvent>
#include <QObject>
#include <QPoint>

class QQmlEngine;
class QWindow;

namespace ui::common {

// Watches every event of the application and announces mouse presses and
// clicks wherever they happen, and tells whether the person has pressed a
// mouse button or a key since the start; consumes nothing.
class GlobalEventNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool personActed READ hasPersonActed NOTIFY personActedChanged)

public:
    explicit GlobalEventNotifier(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;
    Q_INVOKABLE void simulateCrash();
    // Views move only for what the person does: what opens or grows by
    // itself before the first press shows its end state at once.
    bool hasPersonActed() const { return personActed; }
    void registerContextProperty(QQmlEngine& engine, const QString& name);

Q_SIGNALS:
    void mousePressDetected(QPoint globalPos);
    // The same press with the window it went to: a view that acts on its own
    // presses only tells them from those in another window over it.
    void mousePressDetectedIn(QWindow* window, QPoint globalPos);
    void mouseClickDetected(QPoint globalPos);
    void personActedChanged();

private:
    void notePersonActed();

    QPoint lastPosition{-1, -1};
    int lastEventType = 0;
    bool pressSeen = false;
    bool personActed = false;
};

} // namespace ui::common
