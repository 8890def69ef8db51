#pragma once

// The undo steps of local adjustments. Each keeps the base's two complete
// corrections; what they add is the history text, built once from the names
// of the adjustments involved, and for a parameter the value shown beside it.

#include "history/HistoryCommandBase.h"

#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

namespace ui::history {

// "<action> <names>", the names joined by ", " (by " to " for a rename).
class ControlPointHistoryCommand : public HistoryCommandBase {
public:
    ControlPointHistoryCommand(CommandID id, HistoryCommandController* controller,
                               std::weak_ptr<IVelCorrectionController> provider, const Orv::Dictionary& after,
                               const Orv::Dictionary& before, const QString& category,
                               const std::vector<QString>& names);
};

// Per group, in name order: "<action> <members> in <group>" when grouping,
// "<action> <group> into <members>" otherwise.
class ControlPointGroupCommand : public HistoryCommandBase {
public:
    ControlPointGroupCommand(CommandID id, HistoryCommandController* controller,
                             std::weak_ptr<IVelCorrectionController> provider, const Orv::Dictionary& after,
                             const Orv::Dictionary& before, const QString& category,
                             const std::map<QString, std::vector<QString>>& groups);
};

// "<parameter> of <names>", with the value and its units beside it.
class ControlPointParameterCommand : public HistoryCommandBase {
public:
    ControlPointParameterCommand(CommandID id, HistoryCommandController* controller,
                                 std::weak_ptr<IVelCorrectionController> provider, const Orv::Dictionary& after,
                                 const Orv::Dictionary& before, const QString& category,
                                 const std::vector<QString>& names, const QString& parameterName,
                                 const QString& units, const QVariant& value);

    void setValue(const QVariant& value) override;
    QVariant value() const override;

private:
    QString units;
    QVariant newValue;
};

} // namespace ui::history
