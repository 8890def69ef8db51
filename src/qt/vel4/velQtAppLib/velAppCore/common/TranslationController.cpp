#include "common/TranslationController.h"

#include <QDebug>

namespace ui {

TranslationController::TranslationController(const QString& translationId)
{
    qDebug() << "Translation ID: " << translationId;
    const QString path = QStringLiteral(":/localizations/VelZuradezudi_%1.qm").arg(translationId);
    const bool loaded = load(path, QString(), QString(), QString());
    qDebug() << "Translation file " << path << " was loaded : " << (loaded ? 1 : 0);
}

} // namespace ui

// The meta-object code of the class in this file rather than in the
// library's one file of them all: a program that takes this class alone
// (the in-app message window) links no other class of the library with it.
#include "moc_TranslationController.cpp"
