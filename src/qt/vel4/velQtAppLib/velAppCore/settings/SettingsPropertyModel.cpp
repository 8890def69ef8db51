/*
 * Holds an ordered, flat list of titles and values for a choice in QML. Every way of adding rows
 * after construction ends in insertRows, which brackets the change with the notifications that
 * attached views need. Controllers read the values back through data() with ValueRole.
 */
#include "settings/SettingsPropertyModel.h"

#include <QCoreApplication>
#include <algorithm>

namespace ui::settings {

SettingsPropertyModel::SettingsPropertyModel(QObject* parent) : QAbstractListModel(parent) {}

SettingsPropertyModel::SettingsPropertyModel(QList<Row> rows_, QObject* parent)
    : QAbstractListModel(parent), rows(std::move(rows_))
{
}

void SettingsPropertyModel::append(const QString& title, const QVariant& value)
{
    insertRow(static_cast<int>(rows.size()), Row{title, value});
}

void SettingsPropertyModel::appendRows(const QList<Row>& newRows)
{
    insertRows(static_cast<int>(rows.size()), newRows);
}

void SettingsPropertyModel::insertRow(int position, const Row& row)
{
    insertRows(position, QList<Row>{row});
}

void SettingsPropertyModel::insertRows(int position, const QList<Row>& newRows)
{
    // The notification below needs a last row that is not before the first, which an empty list
    // could not give.
    if (newRows.isEmpty())
        return;
    // With 3 rows, position 7 becomes 3 (append) and -2 becomes 0.
    position = std::clamp(position, 0, static_cast<int>(rows.size()));
    // The last row is inclusive: 3 rows inserted at 2 are announced as 2 to 4.
    beginInsertRows(QModelIndex(), position, position + static_cast<int>(newRows.size()) - 1);
    for (qsizetype i = 0; i < newRows.size(); ++i)
        rows.insert(position + i, newRows[i]);
    endInsertRows();
}

void SettingsPropertyModel::appendUseLastSetting()
{
    append(QCoreApplication::translate("ui::settings::SettingsPropertyModel", "Use last setting"), QVariant());
}

int SettingsPropertyModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant SettingsPropertyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rows.size())
        return {};
    const Row& row = rows[index.row()];
    switch (role) {
    case TitleRole:
        return row.title;
    case ValueRole:
        return row.value;
    // The display role also ends here, so a view has to ask for the title role by name.
    default:
        return {};
    }
}

QHash<int, QByteArray> SettingsPropertyModel::roleNames() const
{
    return {{TitleRole, "title"}, {ValueRole, "value"}};
}

} // namespace ui::settings
