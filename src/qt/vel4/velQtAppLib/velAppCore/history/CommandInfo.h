#pragma once

#include <QString>
#include <QVariant>

namespace ui::history {

// One row of the history panel. The active flag is left out of equality so
// that a rebuild does not renotify rows that were only undone or redone.
struct CommandInfo {
    CommandInfo(unsigned int id, const QString& name, const QString& category, const QVariant& value, bool active);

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

} // namespace ui::history
