#pragma once

#include "common/AbstractListModel.h"
#include "history/CommandInfo.h"

#include <QString>
#include <vector>

class QQmlEngine;

namespace ui::history {

// The commands of the active undo stack, in the order they were done.
class HistoryModel : public ui::common::AbstractListModel<std::vector<CommandInfo>> {
    Q_OBJECT

public:
    explicit HistoryModel(QObject* parent = nullptr);

    void setCommands(const std::vector<CommandInfo>& commands);
    void appendCommand(const CommandInfo& command);
    void removeCommandsFrom(int index);
    void activateCommand(unsigned index, bool active);
    void registerContextProperty(QQmlEngine& engine, const QString& name);
};

} // namespace ui::history
