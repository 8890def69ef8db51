/*
 * Combines an anonymous flag and a set of active editors into one editing state. Each change notes
 * the combined state first, and update signals only when it differs afterwards.
 */
#include "common/TextEditStateController.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace ui {

void TextEditStateController::setIsEditingInProgress(bool value)
{
    const bool before = isEditingInProgress();
    anonymous = value;
    update(before);
}

void TextEditStateController::setEditorActive(QObject* editor, bool active)
{
    if (!editor)
        return;
    const bool before = isEditingInProgress();
    if (active && !editors.contains(editor)) {
        editors.insert(editor);
        // The pointer serves only as a key here: the editor's derived parts are already gone when
        // destroyed is emitted.
        connect(editor, &QObject::destroyed, this, [this](QObject* gone) {
            const bool was = isEditingInProgress();
            editors.remove(gone);
            update(was);
        });
    } else if (!active && editors.remove(editor)) {
        // Otherwise an editor that turns active again would gather a second connection.
        disconnect(editor, &QObject::destroyed, this, nullptr);
    }
    update(before);
}

void TextEditStateController::update(bool before)
{
    const bool now = isEditingInProgress();
    if (now != before)
        Q_EMIT isEditingInProgressChanged(now);
}

void TextEditStateController::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}

} // namespace ui
