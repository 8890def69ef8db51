#pragma once

#include <QGuiApplication>
#include <QString>
#include <QVariant>

namespace common {

// The application object, with what QML may call on it.
class VelApplication : public QGuiApplication {
    Q_OBJECT

public:
    VelApplication(int& argc, char** argv);
    // Without a command line.
    VelApplication();

    // Sets the property of that name; false when no such property is
    // declared (Qt then keeps the value as a dynamic property).
    Q_INVOKABLE bool setProperty(const QString& name, const QVariant& value);
    // Announces the exit, then leaves the event loop with the code.
    Q_INVOKABLE void exit(int returnCode = 0);

Q_SIGNALS:
    void exitRequested(int returnCode);
};

} // namespace common
