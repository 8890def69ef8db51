#pragma once

#include <QList>

class QQuickItem;

namespace ui::window {

// The loaders and images at or below the item, among those shown, that are
// still loading. A hidden item counts as shown once its opacity alone hides
// it: a panel held back until it is whole is still being built.
// Whether this one item is a loader or an image still loading.
bool isLoading(const QQuickItem& item);
QList<QQuickItem*> loadingItems(QQuickItem* root);
// Whether, at or below the item among those shown, something is loading or
// shows content still on its way: an item that draws what arrives later (a
// histogram) says so by a true `loading` property.
bool anyComing(QQuickItem* root);
// The first of them found, or null.
QQuickItem* firstComing(QQuickItem* root);
// Whether the item says by a true `loading` property that what it shows is
// still on its way.
bool awaitsContent(const QQuickItem& item);

} // namespace ui::window
