#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

namespace ui::window {

// Tells when everything below an item being built has loaded, so that a view
// can keep the item out of sight until it shows whole. Judged as the frames
// of the item's window are made. Once ready it stays so, unless the item (a
// loader) loads anew.
class ItemBuildWatch : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)

public:
    explicit ItemBuildWatch(QObject* parent = nullptr) : QObject(parent) {}

    QQuickItem* target() const { return m_target.data(); }
    void setTarget(QQuickItem* target);
    bool isReady() const { return ready; }

Q_SIGNALS:
    void targetChanged();
    void readyChanged();

private Q_SLOTS:
    void check();
    // Asks the window for a frame, on which the item is judged.
    void checkOnNextFrame();
    void targetStatusChanged();

private:
    void watchWindow(QQuickWindow* window);
    void setReady(bool value);

    QPointer<QQuickItem> m_target;
    QMetaObject::Connection frames;
    bool ready = false;
};

} // namespace ui::window
