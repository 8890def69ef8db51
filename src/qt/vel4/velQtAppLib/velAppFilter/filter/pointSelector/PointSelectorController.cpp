/*
 * Keeps the armed state and the name of the editor that armed it, and signals only real changes of
 * either.
 */
#include "filter/pointSelector/PointSelectorController.h"

namespace ui {

PointSelectorController::PointSelectorController(QObject* parent) : QObject(parent) {}

void PointSelectorController::enableSelect(const QString& callerObjectName)
{
    if (!selectEnabled) {
        selectEnabled = true;
        Q_EMIT isSelectEnabledChanged();
    }
    // Runs even when already armed, so another editor takes over without a second
    // isSelectEnabledChanged.
    setCallerObjectName(callerObjectName);
}

void PointSelectorController::disableSelect()
{
    if (!selectEnabled)
        return;
    selectEnabled = false;
    Q_EMIT isSelectEnabledChanged();
}

void PointSelectorController::setCallerObjectName(const QString& name)
{
    if (name == caller)
        return;
    caller = name;
    Q_EMIT callerObjectNameChanged();
}

} // namespace ui
