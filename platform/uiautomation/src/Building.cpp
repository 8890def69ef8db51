#include "Building.h"

#include "ItemPath.h"

#include <QObject>
#include <QQuickItem>

namespace spix {

namespace {

bool making(const QObject& object)
{
    // QQuickLoader::Status: Null, Ready, Loading, Error.
    constexpr int kLoading = 2;
    return object.inherits("QQuickLoader") && object.property("status").toInt() == kLoading;
}

// The item an object stands in: itself, or the nearest item that holds it.
const QQuickItem* itemOf(const QObject& object)
{
    for (const QObject* level = &object; level; level = level->parent())
        if (const auto* item = qobject_cast<const QQuickItem*>(level))
            return item;
    return nullptr;
}

} // namespace

bool stillBuilding(const QObject& object)
{
    for (const QQuickItem* level = itemOf(object); level; level = level->parentItem())
        if (making(*level))
            return true;
    return false;
}

bool mayStillCome(QObject& reached)
{
    return stillBuilding(reached) || firstBelow(&reached, [](const QObject& below) { return making(below); });
}

} // namespace spix
