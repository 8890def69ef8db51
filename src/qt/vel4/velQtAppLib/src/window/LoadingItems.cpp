#include "window/LoadingItems.h"

#include <QMetaMethod>
#include <QQuickItem>

namespace ui::window {

namespace {

// Loader.Loading and Image.Loading.
constexpr int kLoading = 2;

bool isLoading(const QQuickItem& item)
{
    return (item.inherits("QQuickLoader") || item.inherits("QQuickImageBase"))
           && item.property("status").toInt() == kLoading;
}

QMetaMethod statusChangedSignal(const QObject& object)
{
    const QMetaObject* meta = object.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && method.name() == "statusChanged")
            return method;
    }
    return {};
}

bool anyLoadingBelow(QQuickItem* item, QObject* receiver, const QMetaMethod& recheck)
{
    bool loading = isLoading(*item);
    if (loading) {
        const auto once = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
        QObject::connect(item, statusChangedSignal(*item), receiver, recheck, once);
        // One that goes before it is done (its delegate dropped) says nothing more.
        QObject::connect(item, QMetaMethod::fromSignal(&QObject::destroyed), receiver, recheck, once);
    }
    for (QQuickItem* child : item->childItems())
        loading = anyLoadingBelow(child, receiver, recheck) || loading;
    return loading;
}

} // namespace

bool anyLoadingBelow(QQuickItem* item, QObject* receiver, const char* method)
{
    if (!item)
        return false;
    const QMetaObject* meta = receiver->metaObject();
    return anyLoadingBelow(item, receiver, meta->method(meta->indexOfMethod(method)));
}

} // namespace ui::window
