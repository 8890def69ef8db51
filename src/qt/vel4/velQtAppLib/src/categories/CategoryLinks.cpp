/*
 * Reads category ids from a QVariant, refusing the whole list when one element is no integer, and
 * links a second category beside one already present.
 */
#include "categories/CategoryLinks.h"

namespace ui::categories {

std::optional<QList<int>> categoryIdsOf(const QVariant& value)
{
    if (value.canConvert<QList<int>>())
        return value.value<QList<int>>();
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<int> ids;
    for (const QVariant& element : value.toList()) {
        bool ok = false;
        ids.append(element.toInt(&ok));
        if (!ok)
            return std::nullopt;
    }
    return ids;
}

bool copyCategoryLink(QList<int>& ids, int from, int to)
{
    // An id already present is not added twice, and a missing source adds nothing.
    if (!ids.contains(from) || ids.contains(to))
        return false;
    ids.append(to);
    return true;
}

} // namespace ui::categories
