/*
 * Filters a source model through a caller-supplied test on column 0 of each row, and reports
 * countChanged whenever rows may have come or gone.
 */
#include "common/FunctionalProxyModel.h"

namespace ui::common {

FunctionalProxyModel::FunctionalProxyModel(RowTest rowTest, QObject* parent)
    : QSortFilterProxyModel(parent), m_rowTest(std::move(rowTest))
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &FunctionalProxyModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &FunctionalProxyModel::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &FunctionalProxyModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &FunctionalProxyModel::countChanged);
}

FunctionalProxyModel::~FunctionalProxyModel() = default;

void FunctionalProxyModel::refilter()
{
    // Needed when the test's own conditions change, since the source model signals nothing then;
    // rows that appear or vanish raise countChanged through the constructor's connections.
    invalidateFilter();
}

bool FunctionalProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    return m_rowTest(sourceModel()->index(sourceRow, 0, sourceParent));
}

} // namespace ui::common
