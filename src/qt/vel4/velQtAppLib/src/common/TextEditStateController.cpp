/*
 * Keeps the editing flag, signals it on a real change alone, and publishes the object to QML under
 * the given name.
 */
#include "common/TextEditStateController.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace ui {

void TextEditStateController::setIsEditingInProgress(bool value)
{
    if (editing == value)
        return;
    editing = value;
    Q_EMIT isEditingInProgressChanged(value);
}

void TextEditStateController::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}

} // namespace ui
