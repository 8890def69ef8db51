#pragma once

#include <QEvent>
#include <QObject>
#include <QPoint>

class QQmlEngine;
class QWindow;

namespace ui::common {

// Watches every event of the application and announces mouse presses and
// clicks wherever they happen; consumes nothing.
class GlobalEventNotifier : public QObject {
    Q_OBJECT

public:
    explicit GlobalEventNotifier(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;
    Q_INVOKABLE void simulateCrash();
    void registerContextProperty(QQmlEngine& engine, const QString& name);

Q_SIGNALS:
    void mousePressDetected(QPoint globalPos);
    // The same press with the window it went to: a view that acts on its own
    // presses only tells them from those in another window over it.
    void mousePressDetectedIn(QWindow* window, QPoint globalPos);
    void mouseClickDetected(QPoint globalPos);

private:
    QPoint lastPosition{-1, -1};
    int lastEventType = 0;
    bool pressSeen = false;
};

} // namespace ui::common
