/*
 * Looks texts up in Qt's installed translators under one fixed context name.
 */
#include "filters/GlobalTranslationContext.h"

#include <QCoreApplication>

GlobalTranslationContext& GlobalTranslationContext::get()
{
    // Never deleted, so the returned reference stays valid until the process ends.
    static GlobalTranslationContext* instance = new GlobalTranslationContext;
    return *instance;
}

QString GlobalTranslationContext::translate(const QString& text) const
{
    const QByteArray source = text.toUtf8();
    return QCoreApplication::translate("GlobalTranslationContext", source.constData());
}
