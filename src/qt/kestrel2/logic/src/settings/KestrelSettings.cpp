#include "settings/KestrelSettings.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <settings/SettingsFiles.h>

KestrelSettings::KestrelSettings(QSettings::Format format, QSettings::Scope scope, const QString& organization,
                                 const QString& application, QObject* parent)
    : QSettings(format, scope, organization, application, parent)
{
}

KestrelSettings::KestrelSettings(const QString& fileName, QSettings::Format format, QObject* parent)
    : QSettings(fileName, format, parent)
{
}

std::shared_ptr<KestrelSettings> KestrelSettings::open()
{
    const QString organization =
        QCoreApplication::organizationName() + QLatin1Char('/') + QString::fromLatin1(kProductName);
    const QString application = QCoreApplication::applicationName();
    if (!settings::usableSettingsFiles(settings::userScopeFiles(organization, application)))
        return std::make_shared<KestrelSettings>(settings::standInSettingsFile(), QSettings::NativeFormat);
    return std::make_shared<KestrelSettings>(QSettings::NativeFormat, QSettings::UserScope, organization, application);
}

void KestrelSettings::setValue(const QString& key, const QVariant& value)
{
    QMutexLocker locker(&m_lock);
    QSettings::setValue(key, value);
}

QVariant KestrelSettings::value(const QString& key, const QVariant& defaultValue) const
{
    // No value is ever stored under an empty key (the store answers such a
    // read with an invalid value, not the default).
    if (key.isEmpty())
        return defaultValue;
    QMutexLocker locker(&m_lock);
    return QSettings::value(key, defaultValue);
}

QVariant KestrelSettings::value(const QString& key) const
{
    QMutexLocker locker(&m_lock);
    return QSettings::value(key);
}

bool KestrelSettings::booleanValue(const QString& key, bool defaultValue) const
{
    // Takes no lock here: value() takes m_lock, and a QMutex is not recursive, so locking twice
    // would deadlock. A stored string "false", "0" or "" converts to false.
    return value(key, defaultValue).toBool();
}
