/*
 * Backs the category list: getters turn each record into role values, and edits travel from the
 * row in memory to the database controller. setData changes the row first and then stores it,
 * while removeRows deletes from the database first and drops the row only on success.
 * setAllVisible goes through setData, so each row it flips is announced and stored on its own.
 * append and clear touch the rows alone.
 */
#include "categories/Model.h"

#include "common/DBUtils.h"

#include <QCoreApplication>
#include <QDebug>

namespace ui::categories {

using ::common::db::category::Data;

Model::Model(const ::common::db::IController& database, QObject* parent)
    : AbstractListModel(parent), database(database)
{
    // The order has to follow CategoriesModelRoles, because the base class finds entry i under
    // role Qt::UserRole + 1 + i: IsHiddenRole is Qt::UserRole + 4 and reads entry 3, "isHidden".
    roles = {
        {"uniqueId", [](const Data& c) { return QVariant(c.id); }},
        {"tagName", [](const Data& c) { return QVariant(displayName(c)); }},
        {"isFavorite", [](const Data& c) { return QVariant(c.isFavorite); }},
        {"isHidden", [](const Data& c) { return QVariant(c.isHidden); }},
        {"isPersonal", [](const Data& c) { return QVariant(c.isPersonal); }},
        {"type", [](const Data& c) { return QVariant(int(c.source)); }},
    };
}

// The stored name, blank included, is the translation key, so trimming comes after the lookup.
QString Model::displayName(const Data& category)
{
    if (category.source != ::common::db::category::Vel)
        return category.name;
    // Shipped names may lead with a blank that sorts them first (" All
    // Personal"); it is not shown.
    return QCoreApplication::translate("ui::categories::Model", category.name.toUtf8().constData()).trimmed();
}

bool Model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const int row = index.row();
    bool changed = false;
    switch (role) {
    case NameRole:
        changed = updateField(row, &Data::name, value.toString(), role);
        break;
    case IsFavoriteRole:
        changed = updateField(row, &Data::isFavorite, value.toBool(), role);
        break;
    case IsHiddenRole:
        changed = updateField(row, &Data::isHidden, value.toBool(), role);
        break;
    default:
        break;
    }
    // An equal value or a role other than the three above ends here, without a notification or a
    // write.
    if (!changed)
        return false;
    database.updateCategory(elements[row], this, [](bool stored) {
        if (!stored)
            ui::common::db::showDatabaseErrorMessage();
    });
    return true;
}

bool Model::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || row >= rowCount() || count == 0)
        return false;
    if (count > 1) {
        qCritical() << "One row at a time!";
        return false;
    }
    if (!database.removeCategory(elements[row].id))
        return false;
    // The end is exclusive: row 4 becomes removeElems(4, 5).
    removeElems(row, row + 1);
    return true;
}

bool Model::isCustomCategory(int categoryId) const
{
    const std::optional<int> row = rowOf(categoryId);
    if (!row) {
        qWarning().noquote() << QStringLiteral("Failed to check is category %1 is custom as not found!").arg(categoryId);
        return false;
    }
    return elements[*row].source == ::common::db::category::Custom;
}

int Model::findCategory(const QString& name) const
{
    for (const Data& category : elements) {
        // A user's category of the same name is passed over.
        if (category.source == ::common::db::category::Vel && category.name == name)
            return category.id;
    }
    return -1;
}

bool Model::setAllVisible(bool visible, const QVariant& isPersonal)
{
    bool changed = false;
    // The count is read again after every row.
    for (int row = 0; row < rowCount(); ++row) {
        const Data& category = elements[row];
        if (!isPersonal.isNull() && category.isPersonal != isPersonal.toBool())
            continue;
        // Visible and hidden are opposites, so equal flags mark a row to flip. setData stands
        // before the || so that it runs for every such row, even once changed is true.
        if (category.isHidden == visible)
            changed = setData(index(row, 0), !visible, IsHiddenRole) || changed;
    }
    return changed;
}

void Model::clear()
{
    reset();
}

void Model::append(const std::vector<Data>& categories)
{
    insertElems(rowCount(), categories);
}

std::optional<int> Model::rowOf(int categoryId) const
{
    for (std::size_t row = 0; row < elements.size(); ++row) {
        if (elements[row].id == categoryId)
            return static_cast<int>(row);
    }
    return std::nullopt;
}

} // namespace ui::categories
