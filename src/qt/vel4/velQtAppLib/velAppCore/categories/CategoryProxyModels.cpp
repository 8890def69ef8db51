/*
 * Filters and sorts the categories for three views through Qt's proxy models. Each constructor
 * starts a sort by name, and each filterAcceptsRow reads the roles of a source row. The setters
 * store a criterion and cause a new filter pass, either directly or through their own change
 * signal. The grid's proxy also depends on a second model, whose changes invalidate it.
 */
#include "categories/CategoryProxyModels.h"

#include "categories/Model.h"
#include "common/ProxyCount.h"

#include <QDebug>

namespace ui::categories {

namespace {

void sortByName(QSortFilterProxyModel& proxy)
{
    proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy.setSortRole(Model::NameRole);
    // One call is enough: with Qt's default dynamic sorting the proxy keeps this order as rows are
    // added or renamed.
    proxy.sort(0, Qt::AscendingOrder);
}

} // namespace

ProxySortingModelByFavouritesAndNameAndDisabled::ProxySortingModelByFavouritesAndNameAndDisabled(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    ui::common::connectCountChanged(this);
    sortByName(*this);
}

void ProxySortingModelByFavouritesAndNameAndDisabled::setCategoriesTypeModel(CategoriesTypeModel* model)
{
    // Held in a QPointer, so it turns null by itself when the model is destroyed.
    m_categoriesTypeModel = model;
    if (!model)
        return;
    connect(model, &QAbstractItemModel::dataChanged, this, &QSortFilterProxyModel::invalidate);
    connect(model, &CategoriesTypeModel::showFavoritesChanged, this, &QSortFilterProxyModel::invalidate);
}

// Searches the rows the proxy has accepted, so an id that the source does not have either also
// counts as filtered.
bool ProxySortingModelByFavouritesAndNameAndDisabled::isCategoryFiltered(int categoryId) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (index(row, 0).data(Model::IdRole).toInt() == categoryId)
            return false;
    }
    return true;
}

bool ProxySortingModelByFavouritesAndNameAndDisabled::filterAcceptsRow(int sourceRow,
                                                                       const QModelIndex& sourceParent) const
{
    const QModelIndex category = sourceModel()->index(sourceRow, 0, sourceParent);
    if (category.data(Model::IsHiddenRole).toBool())
        return false;
    if (!m_categoriesTypeModel) {
        // Without a type model no row is accepted; each row that is not hidden logs this warning.
        qWarning() << "m_categoriesTypeModel is nullptr";
        return false;
    }
    if (m_categoriesTypeModel->property("showFavorites").toBool() && !category.data(Model::IsFavoriteRole).toBool())
        return false;
    const CategoriesTypeModel& libraries = *m_categoriesTypeModel;
    for (int row = 0; row < libraries.rowCount(); ++row) {
        if (libraries.index(row, 0).data(CategoriesTypeModel::SelectedRole).toBool()) {
            // The flag serves as a row number, false as 0 and true as 1. With only row 1 selected,
            // a category that is not personal looks up row 0, finds it unselected and is rejected.
            const int library = category.data(Model::IsPersonalRole).toInt();
            return libraries.index(library, 0).data(CategoriesTypeModel::SelectedRole).toBool();
        }
    }
    // No library is selected, which means no restriction by library.
    return true;
}

bool ProxySortingModelByFavouritesAndNameAndDisabled::lessThan(const QModelIndex& left,
                                                               const QModelIndex& right) const
{
    const bool leftFavorite = left.data(Model::IsFavoriteRole).toBool();
    const bool rightFavorite = right.data(Model::IsFavoriteRole).toBool();
    // In the ascending order set by sortByName the smaller row comes first, so a favourite has to
    // count as less. Names decide only between rows of equal standing.
    if (leftFavorite != rightFavorite)
        return leftFavorite;
    return QSortFilterProxyModel::lessThan(left, right);
}

AvailableCustomCategoriesModel::AvailableCustomCategoriesModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // The setters only emit; these connections do the refiltering, so a new criterion needs its
    // signal connected here too.
    connect(this, &AvailableCustomCategoriesModel::unavailableIdsChanged, this, &QSortFilterProxyModel::invalidate);
    connect(this, &AvailableCustomCategoriesModel::filterStringChanged, this, &QSortFilterProxyModel::invalidate);
    sortByName(*this);
}

void AvailableCustomCategoriesModel::setUnavailableIds(const QList<int>& ids)
{
    if (ids == m_unavailableIds)
        return;
    m_unavailableIds = ids;
    Q_EMIT unavailableIdsChanged();
}

void AvailableCustomCategoriesModel::setFilterString(const QString& text)
{
    if (text == m_filterString)
        return;
    m_filterString = text;
    Q_EMIT filterStringChanged();
}

bool AvailableCustomCategoriesModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex category = sourceModel()->index(sourceRow, 0, sourceParent);
    // The type is checked first: a category that is not custom never becomes a target, whatever
    // the search text.
    if (category.data(Model::TypeRole).toInt() != ::common::db::category::Custom)
        return false;
    if (m_unavailableIds.contains(category.data(Model::IdRole).toInt()))
        return false;
    // An empty search accepts the remaining categories; otherwise any part of the name may match,
    // so "port" finds "Portrait".
    return m_filterString.isEmpty() ||
           category.data(Model::NameRole).toString().contains(m_filterString, Qt::CaseInsensitive);
}

ProxySortingModelForCategoriesInSettings::ProxySortingModelForCategoriesInSettings(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    sortByName(*this);
}

void ProxySortingModelForCategoriesInSettings::setIsPersonal(const QVariant& value)
{
    if (value == m_isPersonal)
        return;
    m_isPersonal = value;
    // The order does not depend on this value, so only the filter is renewed, and before the
    // signal, so that listeners already see the new rows.
    invalidateFilter();
    Q_EMIT isPersonalChanged();
}

bool ProxySortingModelForCategoriesInSettings::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // Null and false differ: null lets both libraries through, false only the categories that are
    // not personal.
    if (m_isPersonal.isNull())
        return true;
    const QModelIndex category = sourceModel()->index(sourceRow, 0, sourceParent);
    return category.data(Model::IsPersonalRole).toBool() == m_isPersonal.toBool();
}

} // namespace ui::categories
