#pragma once

#include "common/AbstractListModel.h"

#include <QString>
#include <QVariant>
#include <vector>

class QQmlEngine;

namespace ui::history {

// One row of the history panel. The active flag is left out of equality so
// that a rebuild does not renotify rows that were only undone or redone.
struct CommandInfo {
    unsigned int id = 0;
    QString name;
    QString category;
    QVariant value;
    bool active = false;

    bool operator==(const CommandInfo& other) const
    {
        return id == other.id && name == other.name && category == other.category && value == other.value;
    }
};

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
