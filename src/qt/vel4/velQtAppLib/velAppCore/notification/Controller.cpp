/*
 * Shows one notification at a time and removes it after a timeout or on request. Each change goes
 * through replace, which swaps the record, tells QML and then ends the old poster's connection. A
 * default Model, of type Invalid and without text, stands for no notification.
 */
#include "notification/Controller.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace ui::notification {

Model::Model(Type type, QString message, QMetaObject::Connection connection)
    : m_type(type), m_message(std::move(message)), m_connection(std::move(connection))
{
}

void Model::disconnect() const
{
    if (m_connection)
        QObject::disconnect(m_connection);
}

Controller::Controller(QObject* parent) : QObject(parent)
{
    // A child under a fixed name, so that a test can find and drive it.
    timer.setParent(this);
    timer.setObjectName(QStringLiteral("notificationTimeout"));
    timer.setInterval(3000);
    connect(&timer, &QTimer::timeout, this, &Controller::deleteNotification);
}

Controller::~Controller()
{
    timer.stop();
    current.disconnect();
}

void Controller::showNotification(Model::Type type, const QString& message, QMetaObject::Connection connection)
{
    Model next(type, message, std::move(connection));
    // Equality ignores the connection. A repeat leaves the shown record and its running timeout
    // alone, and its own connection is ended because no record will keep it.
    if (next == current) {
        next.disconnect();
        return;
    }
    replace(std::move(next));
    // Restarts a running timer, so a new message gets the full three seconds.
    timer.start();
}

void Controller::deleteNotification()
{
    if (current == Model())
        return;
    replace(Model());
    timer.stop();
}

void Controller::replace(Model next)
{
    // The new record is in place before the signal, so whoever reads the model on modelChanged
    // gets the new one.
    Model previous = std::exchange(current, std::move(next));
    Q_EMIT modelChanged();
    previous.disconnect();
}

void Controller::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}

void Controller::registerQmlType()
{
    qmlRegisterUncreatableMetaObject(Model::staticMetaObject, "NotificationType", 1, 0, "NotificationType",
                                     QStringLiteral("Can not create %1 in QML").arg("NotificationType"));
}

} // namespace ui::notification
