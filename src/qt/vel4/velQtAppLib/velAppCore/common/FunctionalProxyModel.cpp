/*
 * Filters source rows through a function fixed at construction and keeps the QML count in step
 * with the rows left.
 */
#include "common/FunctionalProxyModel.h"

#include "common/ProxyCount.h"

namespace ui::common {

FunctionalProxyModel::FunctionalProxyModel(RowTest rowTest, QObject* parent)
    : QSortFilterProxyModel(parent), m_rowTest(std::move(rowTest))
{
    connectCountChanged(this);
}

FunctionalProxyModel::~FunctionalProxyModel() = default;

void FunctionalProxyModel::refilter()
{
    invalidateFilter();
}

bool FunctionalProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // The function must not be empty: calling it would throw std::bad_function_call.
    return m_rowTest(sourceModel()->index(sourceRow, 0, sourceParent));
}

} // namespace ui::common
