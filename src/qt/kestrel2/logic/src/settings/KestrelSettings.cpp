#include "settings/KestrelSettings.h"

#include <QMutexLocker>

KestrelSettings::KestrelSettings(QSettings::Format format, QSettings::Scope scope, const QString& organization,
                                 const QString& application, QObject* parent)
    : QSettings(format, scope, organization, application, parent)
{
}

KestrelSettings::KestrelSettings(const QString& fileName, QSettings::Format format, QObject* parent)
    : QSettings(fileName, format, parent)
{
}

void KestrelSettings::setValue(const QString& key, const QVariant& value)
{
    QMutexLocker locker(&m_lock);
    QSettings::setValue(key, value);
}

QVariant KestrelSettings::value(const QString& key, const QVariant& defaultValue) const
{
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
    return value(key, defaultValue).toBool();
}
