/*
 * Carries one undoable edit as two dictionaries, the state before it and the state after it. Undo
 * and redo both go through applyState, which hands the chosen dictionary to the correction
 * controller. That controller is held weakly, so a command may outlive it, and each use must lock
 * the reference first. Category and text come from the caller or, when empty, from the history
 * controller's lookup by command id.
 */
#include "history/HistoryCommandBase.h"

#include "interfaces/IVelCorrectionController.h"

#include <QDebug>
#include <utility>

namespace ui::history {

namespace {

// False for a reference that never had a target, true for one whose target is gone too.
bool hadTarget(const std::weak_ptr<IVelCorrectionController>& reference)
{
    const std::weak_ptr<IVelCorrectionController> none;
    // An empty reference and an expired one both fail to lock, but the expired one still has its
    // control block. Comparing ownership with an empty reference tells them apart.
    return reference.owner_before(none) || none.owner_before(reference);
}

} // namespace

HistoryCommandBase::HistoryCommandBase(CommandID id, HistoryCommandController* controller,
                                       std::weak_ptr<IVelCorrectionController> correctionController,
                                       const Orv::Dictionary& afterState, const Orv::Dictionary& beforeState,
                                       const QString& category, const QString& text, bool skipFirstRedo)
    : IHistoryCommand(id), skipFirstRedo(skipFirstRedo), controller(controller), afterState(afterState),
      beforeState(beforeState), correctionController(std::move(correctionController))
{
    // The history controller may be null; the looked-up names are then empty.
    const auto [knownCategory, knownText] =
        controller ? controller->getCategoryNames(id) : std::pair<QString, QString>();
    // Only a category passed in is put in capitals; a looked-up one is used as it stands.
    this->category = category.isEmpty() ? knownCategory : category.toUpper();
    this->text = text.isEmpty() ? knownText : text;
}

void HistoryCommandBase::undo()
{
    applyState(beforeState);
}

void HistoryCommandBase::redo()
{
    if (skipFirstRedo) {
        // Cleared on first use, so a redo after an undo does apply the state.
        skipFirstRedo = false;
        return;
    }
    applyState(afterState);
}

void HistoryCommandBase::setDictionary(const Orv::Dictionary& dictionary)
{
    // Only the after state is replaced. If an edit from 5 to 8 is updated to 9, undo still returns
    // to 5 and redo gives 9.
    afterState = dictionary;
}

void HistoryCommandBase::setValue(const QVariant&) {}

QString HistoryCommandBase::displayText() const
{
    return text;
}

QVariant HistoryCommandBase::value() const
{
    return {};
}

Orv::Dictionary HistoryCommandBase::getStateDictionary() const
{
    if (const auto provider = correctionController.lock())
        return provider->convertToEngineParameters(afterState);
    // Without a correction controller the state is returned unconverted.
    return afterState;
}

bool HistoryCommandBase::changesState() const
{
    return !(afterState == beforeState);
}

bool HistoryCommandBase::differsFrom(const HistoryCommandBase& other) const
{
    // The before state is not compared, so two commands that reach the same state from different
    // ones count as equal.
    return !(category == other.category && text == other.text && afterState == other.afterState);
}

QString HistoryCommandBase::lookedUpText() const
{
    // Gives the known text for the id even when the constructor was passed another one.
    return controller ? controller->getCategoryNames(id()).second : QString();
}

void HistoryCommandBase::applyState(const Orv::Dictionary& state)
{
    // The locked pointer keeps the correction controller alive until the state has been applied.
    if (const auto provider = correctionController.lock()) {
        // The first redo of an edit just made sets the state in force: a
        // render of it again would show the unchanged photograph coarse.
        provider->applyRenderingOnlyAChange([&] { provider->applyCorrections(state, nullptr, false); });
        return;
    }
    // Commands built without a correction controller change nothing on purpose.
    if (hadTarget(correctionController))
        qWarning() << "History command" << id() << "not applied: its correction controller is gone";
}

} // namespace ui::history
