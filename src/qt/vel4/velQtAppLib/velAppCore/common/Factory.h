#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QQmlEngine;

namespace ui::common {

// Lets QML create objects that need C++ to be built; the caller takes the new object.
class Factory : public QObject {
    Q_OBJECT

public:
    explicit Factory(std::function<QObject*()> creator, QObject* parent = nullptr);

    // Throws std::bad_function_call when the factory holds no function.
    Q_INVOKABLE QObject* create();

private:
    std::function<QObject*()> creator;
};

// Publishes a new factory under the name in the engine's root context.
void registerFactory(QQmlEngine& engine, const QString& name, const std::function<QObject*()>& creator);

} // namespace ui::common
