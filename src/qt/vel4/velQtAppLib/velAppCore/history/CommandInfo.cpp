/*
 * Fills one history row and writes its values to the debug log; copying an existing row later does
 * not log again.
 */
#include "history/CommandInfo.h"

#include <QDebug>

namespace ui::history {

CommandInfo::CommandInfo(unsigned int id, const QString& name, const QString& category, const QVariant& value,
                         bool active)
    : id(id), name(name), category(category), value(value), active(active)
{
    qDebug().nospace().noquote() << "QMLCommand constructed: " << id << " " << name << " " << category << " "
                                 << value << " " << active;
}

} // namespace ui::history
