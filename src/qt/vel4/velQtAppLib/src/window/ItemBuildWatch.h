#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

namespace ui::window {

// Says when an item is built whole: no loader below it loads any more and no
// image below it is still being read, so that a view can keep it out of
// sight until then. Once built it stays so (a part made later, when the
// user asks for it, is no longer the item's build).
class ItemBuildWatch : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool built READ isBuilt NOTIFY builtChanged)

public:
    explicit ItemBuildWatch(QObject* parent = nullptr) : QObject(parent) {}

    QQuickItem* item() const { return watched; }
    void setItem(QQuickItem* item);
    bool isBuilt() const { return built; }

Q_SIGNALS:
    void itemChanged();
    void builtChanged();

private:
    // Looks again once the bindings of the moment have been evaluated.
    Q_INVOKABLE void recheck();

    QPointer<QQuickItem> watched;
    bool built = false;
};

} // namespace ui::window
