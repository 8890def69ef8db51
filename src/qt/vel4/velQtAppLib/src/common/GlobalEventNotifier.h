#pragma once

#include <QEvent>
#include <QObject>
#include <QPoint>

class QQmlEngine;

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
    void mouseClickDetected(QPoint globalPos);

private:
    QPoint lastPosition{-1, -1};
    int lastEventType = 0;
    bool pressSeen = false;
};

} // namespace ui::common
