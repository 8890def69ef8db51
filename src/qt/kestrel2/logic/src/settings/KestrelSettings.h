#pragma once

#include <QMutex>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// The palette's persistent settings: one per palette process, shared by the
// objects that keep state across runs and published to QML as "settings".
// The logic service reads it on gRPC threads while the GUI thread writes, so
// every access through these members holds one lock.
class KestrelSettings : public QSettings {
    Q_OBJECT
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(QString organizationName READ organizationName CONSTANT)

public:
    // The store's names: organisation "/" + product, application = the palette's name.
    static constexpr const char* kProductName = "Vel Zuradezudi 7";
    static constexpr const char* kOrganizationName = "Orv";

    KestrelSettings(QSettings::Format format, QSettings::Scope scope, const QString& organization,
                    const QString& application, QObject* parent = nullptr);
    KestrelSettings(const QString& fileName, QSettings::Format format, QObject* parent = nullptr);

    // The palette's store: the native format in the user scope, organisation
    // "/Vel Zuradezudi 7" (the process sets no organisation name of its own).
    static std::shared_ptr<KestrelSettings> open();

    Q_INVOKABLE void setValue(const QString& key, const QVariant& value);
    Q_INVOKABLE QVariant value(const QString& key, const QVariant& defaultValue) const;
    Q_INVOKABLE QVariant value(const QString& key) const;
    Q_INVOKABLE bool booleanValue(const QString& key, bool defaultValue) const;

    QString productName() const { return QString::fromLatin1(kProductName); }
    QString organizationName() const { return QString::fromLatin1(kOrganizationName); }

private:
    mutable QMutex m_lock;
};
