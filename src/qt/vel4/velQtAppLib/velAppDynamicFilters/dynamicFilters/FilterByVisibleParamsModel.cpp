/*
 * Lets through only the source rows whose visibility role is true, and maps proxy rows back to
 * source rows for QML.
 */
#include "dynamicFilters/FilterByVisibleParamsModel.h"

#include <QQmlEngine>

namespace ui::dynamicFilter {

namespace {
// Has to match the position of visibleParams in FilterModel's roles: uiType is + 1, elemsModel +
// 2, visibleParams + 3.
constexpr int kVisibleParamsRole = Qt::UserRole + 3;
}

FilterByVisibleParamsModel::FilterByVisibleParamsModel(QObject* parent) : QSortFilterProxyModel(parent) {}

FilterByVisibleParamsModel::~FilterByVisibleParamsModel() = default;

int FilterByVisibleParamsModel::mapToSourceIndex(int proxyRow) const
{
    const QModelIndex proxyIndex = index(proxyRow, 0);
    return proxyIndex.isValid() ? mapToSource(proxyIndex).row() : -1;
}

bool FilterByVisibleParamsModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // Without a source model the index stays invalid and the row is rejected.
    const QModelIndex sourceIndex = sourceModel() ? sourceModel()->index(sourceRow, 0, sourceParent) : QModelIndex();
    return sourceIndex.model() && sourceIndex.data(kVisibleParamsRole).toBool();
}

void registerFilterByVisibleParamsModel()
{
    qmlRegisterType<FilterByVisibleParamsModel>("FilterByVisibleParamsModel", 1, 0, "FilterByVisibleParamsModel");
}

} // namespace ui::dynamicFilter
