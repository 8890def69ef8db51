#pragma once

#include <QString>
#include <map>
#include <utility>

namespace ui::filter::decoration {

// Command id -> the label and the unit text (empty: no unit) of the undo
// row of a change made through an effect decoration's handles; untranslated.
extern const std::map<int, std::pair<QString, QString>> kDecorationHistoryLabels;

// The label and unit of a decoration's undo row: the given name, when it is
// not empty, in place of the table's label. An id without a row is named by
// the given name alone, with a warning, rather than ending the application.
std::pair<QString, QString> decorationHistoryLabel(int commandId, const QString& name);

} // namespace ui::filter::decoration
