#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QTimer>

class QQmlEngine;

namespace ui::notification {

// One short notification. Its connection belongs to whoever posted it and
// ends with the last record holding it.
class Model {
    Q_GADGET
    Q_PROPERTY(Type type READ type CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)

public:
    enum Type { Info = 0, Warning = 1, Error = 2, Invalid = 3 };
    Q_ENUM(Type)

    Model() = default;
    Model(Type type, QString message, QMetaObject::Connection connection = {});
    Model(const Model& other) = default;
    Model& operator=(const Model& other) = default;
    ~Model() = default;

    Type type() const { return m_type; }
    QString message() const { return m_message; }
    bool operator==(const Model& other) const { return m_type == other.m_type && m_message == other.m_message; }

    // Ends the poster's connection; called when the controller drops the record.
    void disconnect() const;

private:
    Type m_type = Invalid;
    QString m_message;
    QMetaObject::Connection m_connection;
};

// The one notification the main window shows, for three seconds.
class Controller : public QObject {
    Q_OBJECT
    Q_PROPERTY(ui::notification::Model model READ model NOTIFY modelChanged)

public:
    explicit Controller(QObject* parent = nullptr);
    ~Controller() override;

    Model model() const { return current; }
    void showNotification(Model::Type type, const QString& message, QMetaObject::Connection connection = {});
    Q_INVOKABLE void deleteNotification();
    void registerContextProperty(QQmlEngine& engine, const QString& name);
    // The uncreatable type "NotificationType" of the module "NotificationType" 1.0.
    static void registerQmlType();

Q_SIGNALS:
    void modelChanged();

private:
    void replace(Model next);

    Model current;
    QTimer timer;
};

} // namespace ui::notification
