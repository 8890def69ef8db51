#pragma once

#include "history/HistoryCommandController.h"

#include <orv/Value.h>

#include <QString>
#include <QUndoCommand>
#include <QVariant>
#include <cstdint>
#include <memory>

class IVelCorrectionController;

namespace ui::history {

// An undo command that knows its CommandID and takes a new after-state and value.
class IHistoryCommand : public QUndoCommand {
public:
    explicit IHistoryCommand(HistoryCommandController::CommandID commandId) : commandId(commandId) {}

    int id() const override { return commandId; }
    virtual void setDictionary(const Orv::Dictionary& dictionary) = 0;
    virtual void setValue(const QVariant& value) = 0;

private:
    const std::int32_t commandId;
};

// One edit of an image: the complete corrections after and before it, which
// redo and undo hand to the correction controller. Commands never merge: a
// gesture is one command because its creator keeps it pending and updates its
// after-state until the gesture ends.
class HistoryCommandBase : public IHistoryCommand {
public:
    using CommandID = HistoryCommandController::CommandID;

    // An empty category or text takes the one the history categories give the id.
    HistoryCommandBase(CommandID id, HistoryCommandController* controller,
                       std::weak_ptr<IVelCorrectionController> correctionController, const Orv::Dictionary& afterState,
                       const Orv::Dictionary& beforeState, const QString& category, const QString& text,
                       bool skipFirstRedo);

    void undo() override;
    // With skip-first-redo set, the first call only clears it: the edit is in effect already.
    void redo() override;
    void setDictionary(const Orv::Dictionary& dictionary) override;
    void setValue(const QVariant& value) override;
    virtual QString displayText() const;
    virtual QVariant value() const;

    QString getCategory() const { return category; }
    const Orv::Dictionary& getAfterState() const { return afterState; }
    // The after-state as engine parameters; as stored once the correction controller is gone.
    Orv::Dictionary getStateDictionary() const;
    bool changesState() const;
    bool differsFrom(const HistoryCommandBase& other) const;

protected:
    // The action text that the history categories give the id.
    QString lookedUpText() const;

    QString category;
    QString text;
    bool skipFirstRedo = false;
    HistoryCommandController* controller = nullptr;
    Orv::Dictionary afterState;
    Orv::Dictionary beforeState;
    std::weak_ptr<IVelCorrectionController> correctionController;

private:
    void applyState(const Orv::Dictionary& state);
};

} // namespace ui::history
