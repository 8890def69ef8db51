/*
 * Turns a loosely typed value into a list of category ids and extends such a list when a category
 * is copied.
 */
#include "categories/CategoryLinks.h"

#include <QJSValue>

namespace ui::categories {

std::optional<QList<int>> categoryIdsOf(const QVariant& value)
{
    // A script array assigned to a role arrives as the script's own value.
    if (value.metaType() == QMetaType::fromType<QJSValue>()) {
        const QJSValue script = value.value<QJSValue>();
        // The recursion handles the converted array like any other variant; a script value that is
        // no array gives none.
        return script.isArray() ? categoryIdsOf(script.toVariant()) : std::nullopt;
    }
    if (value.canConvert<QList<int>>())
        return value.value<QList<int>>();
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<int> ids;
    for (const QVariant& element : value.toList()) {
        bool ok = false;
        // An empty list yields an empty result, not none; one failed element discards the whole
        // list.
        ids.append(element.toInt(&ok));
        if (!ok)
            return std::nullopt;
    }
    return ids;
}

bool copyCategoryLink(QList<int>& ids, int from, int to)
{
    if (!ids.contains(from) || ids.contains(to))
        return false;
    ids.append(to);
    return true;
}

} // namespace ui::categories
