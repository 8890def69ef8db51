#pragma once

#include <QList>
#include <QVariant>
#include <optional>

// The category ids that presets and filters keep of their own: every owner
// of memberships changes its lists in the same way.
namespace ui::categories {

// A list of ids as C++ or QML hands it over (a list of variants or a script
// array, each element an integer); none when some element is not one.
std::optional<QList<int>> categoryIdsOf(const QVariant& value);

// Adds `to` to a list that holds `from` and not yet `to`; true when it did.
bool copyCategoryLink(QList<int>& ids, int from, int to);

} // namespace ui::categories
