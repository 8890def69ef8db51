#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

class QQmlEngine;

namespace ui::window {

// The item of the right panel that has the focus, so the panel can scroll to it.
class RightPanelFocusController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* focusedItem READ focusedItem WRITE setFocusedItem NOTIFY focusedItemChanged)

public:
    explicit RightPanelFocusController(QObject* parent = nullptr) : QObject(parent) {}

    // Null once the item is gone.
    QQuickItem* focusedItem() const { return item.data(); }
    void setFocusedItem(QQuickItem* value);
    // Published as the name followed by "Controller".
    void registerContextProperty(QQmlEngine& engine, const QString& name);

Q_SIGNALS:
    void focusedItemChanged(QQuickItem* item);

private:
    QPointer<QQuickItem> item;
};

} // namespace ui::window
