#pragma once

#include <QJsonArray>
#include <QString>
#include <map>
#include <utility>

namespace ui::history {

// The members of the history-categories document ("Caregory" is spelled so
// in every shipped document).
inline const QString kCategoryKey = QStringLiteral("Caregory");
inline const QString kActionsKey = QStringLiteral("Actions");
inline const QString kActionIdKey = QStringLiteral("id");
inline const QString kActionNameKey = QStringLiteral("action");

// Command id -> (category name, action text).
using HistoryCategories = std::map<int, std::pair<QString, QString>>;

// The first occurrence of an id wins; missing members read as empty or 0.
HistoryCategories readHistoryCategories(const QJsonArray& categories);

} // namespace ui::history
