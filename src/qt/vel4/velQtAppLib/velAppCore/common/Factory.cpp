#include "common/Factory.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace ui::common {

Factory::Factory(std::function<QObject*()> creator_, QObject* parent) : QObject(parent), creator(std::move(creator_)) {}

QObject* Factory::create()
{
    return creator();
}

void registerFactory(QQmlEngine& engine, const QString& name, const std::function<QObject*()>& creator)
{
    // Owned by the engine's root context, which outlives every use from QML.
    auto* factory = new Factory(creator, engine.rootContext());
    engine.rootContext()->setContextProperty(name, factory);
}

} // namespace ui::common
