#pragma once

// The undo steps of the current image as the history holds them.

#include <history/HistoryCommandBase.h>
#include <history/HistoryCommandController.h>

#include <QStringList>
#include <QUndoStack>

namespace parameditors_test {

// The steps after the photograph's own first row up to the current one,
// oldest first, each as "category: text".
inline QStringList historySteps(const ui::history::HistoryCommandController& history)
{
    QStringList names;
    const QUndoStack* stack = history.getCurrentStackInfo().stack.get();
    for (int index = 1; stack && index < stack->index(); ++index) {
        const QUndoCommand* command = stack->command(index);
        const auto* step = dynamic_cast<const ui::history::HistoryCommandBase*>(command);
        names.append(step ? step->getCategory() + ": " + step->displayText() : command->text());
    }
    return names;
}

} // namespace parameditors_test
