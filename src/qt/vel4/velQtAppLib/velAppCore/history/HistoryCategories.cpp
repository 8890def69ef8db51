/*
 * Flattens the nested categories document into one map from command id to names, repeating the
 * category name for each of its actions.
 */
#include "history/HistoryCategories.h"

#include <QJsonObject>
#include <QJsonValue>

namespace ui::history {

HistoryCategories readHistoryCategories(const QJsonArray& categories)
{
    HistoryCategories result;
    for (const QJsonValue& categoryValue : categories) {
        const QJsonObject category = categoryValue.toObject();
        const QString name = category.value(kCategoryKey).toString();
        for (const QJsonValue& actionValue : category.value(kActionsKey).toArray()) {
            const QJsonObject action = actionValue.toObject();
            // Not an integer reads as 0, like a missing id.
            const int id = action.value(kActionIdKey).toInt(0);
            // try_emplace leaves an existing entry alone. Actions without a usable id all fall on
            // key 0, where only the first is kept.
            result.try_emplace(id, name, action.value(kActionNameKey).toString());
        }
    }
    return result;
}

} // namespace ui::history
