#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <utility>

namespace ui::common {

template <typename T>
using UniqueDeleteQueued = std::unique_ptr<T, std::function<void(T*)>>;

// A new object without parent whose release, from any thread, posts its
// deletion to the object's own thread.
template <typename T, typename... Args>
UniqueDeleteQueued<T> makeUniqueDeleteQueued(Args&&... args)
{
    return UniqueDeleteQueued<T>(new T(std::forward<Args>(args)...), [](T* object) {
        QMetaObject::invokeMethod(object, [object] { delete object; }, Qt::QueuedConnection);
    });
}

// Owns an object that the event loop deletes once it is released.
template <typename T>
UniqueDeleteQueued<T> uniqueDeleteLater(T* object)
{
    return UniqueDeleteQueued<T>(object, [](T* released) {
        if (released)
            released->deleteLater();
    });
}

} // namespace ui::common
