#include "quell/ProfilesProxyModel.h"

#include "quell/ProfilesModel.h"

#include <QDateTime>
#include <QDebug>

namespace ui::quell {

namespace {

constexpr int kRecentlyUsedRows = 10;

} // namespace

ProfilesProxyModel::ProfilesProxyModel(const Filter& filter, QObject* parent)
    : QSortFilterProxyModel(parent), filter(filter)
{
    sort(0, Qt::DescendingOrder);
}

void ProfilesProxyModel::setFilter(const Filter& newFilter)
{
    filter = newFilter;
    invalidate();
}

bool ProfilesProxyModel::hasProfilesSource() const
{
    if (qobject_cast<const ProfilesModel*>(sourceModel()))
        return true;
    qCritical() << "expected to have sourceModel as ProfilesModel!";
    return false;
}

bool ProfilesProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!hasProfilesSource())
        return false;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (filter.categoryId &&
        !index.data(ProfilesModel::CategoryIdsRole).value<QList<int>>().contains(*filter.categoryId))
        return false;
    if (!filter.nameFilter.isEmpty())
        return index.data(ProfilesModel::FileNameRole).toString().contains(filter.nameFilter, Qt::CaseInsensitive);
    if (filter.favorite && !index.data(ProfilesModel::IsFavoriteRole).toBool())
        return false;
    if (filter.recentlyUsed && sourceRow >= kRecentlyUsedRows)
        return false;
    return true;
}

bool ProfilesProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (!hasProfilesSource())
        return false;
    const int role = filter.recentlyUsed ? ProfilesModel::LastUseTimeRole : ProfilesModel::AdditionTimeRole;
    return left.data(role).toDateTime() < right.data(role).toDateTime();
}

} // namespace ui::quell
