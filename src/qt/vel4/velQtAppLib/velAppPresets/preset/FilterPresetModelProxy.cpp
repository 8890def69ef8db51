/*
 * Decides which presets are shown and in what order, without changing the source model. Both
 * setters ignore an unchanged value, which spares a new pass over the rows.
 */
#include "preset/FilterPresetModelProxy.h"

#include "preset/FilterPresetsModel.h"

namespace ui::preset {

FilterPresetModelProxy::FilterPresetModelProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

void FilterPresetModelProxy::setUiNameFilter(const QString& filter)
{
    if (filter == m_uiNameFilter)
        return;
    m_uiNameFilter = filter;
    // Sent before the rows are filtered again, so a directly connected slot still sees the old
    // rows.
    Q_EMIT uiNameFilterChanged();
    invalidateRowsFilter();
}

void FilterPresetModelProxy::setEnableSorting(bool enable)
{
    if (enable == m_enableSorting)
        return;
    m_enableSorting = enable;
    // The flag changes the result of lessThan, so the order has to be rebuilt as well as the
    // filter.
    invalidate();
}

int FilterPresetModelProxy::sourceIndex(int index) const
{
    // With source rows 0 and 1 filtered out and no sorting, proxy row 0 gives 2.
    const QModelIndex source = mapToSource(this->index(index, 0));
    return source.isValid() ? source.row() : -1;
}

bool FilterPresetModelProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_uiNameFilter.isEmpty())
        return true;
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    return row.data(FilterPresetsModel::UiNameRole).toString().contains(m_uiNameFilter, Qt::CaseInsensitive);
}

bool FilterPresetModelProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (m_enableSorting) {
        const bool leftFavorite = left.data(FilterPresetsModel::IsFavoriteRole).toBool();
        const bool rightFavorite = right.data(FilterPresetsModel::IsFavoriteRole).toBool();
        // In ascending order a favourite comes before any other preset; two of the same kind fall
        // through to the base comparison.
        if (leftFavorite != rightFavorite)
            return leftFavorite;
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace ui::preset
