#include "preset/PresetsFilterProxyModel.h"

#include "categories/CategoryLinks.h"
#include "common/ApplicationConfiguration.h"
#include "common/ProxyCount.h"
#include "preset/PresetsModel.h"

#include <QSettings>

namespace ui::preset {

namespace {

constexpr std::size_t bit(PresetMask mask)
{
    return static_cast<std::size_t>(mask);
}

} // namespace

PresetsFilterProxyModel::PresetsFilterProxyModel(QObject* parent)
    : PresetsFilterProxyModel(&ui::common::globalSettings(), parent)
{
}

PresetsFilterProxyModel::PresetsFilterProxyModel(QSettings* settings, QObject* parent)
    : QSortFilterProxyModel(parent), m_settings(settings),
      m_settingsKey(QStringLiteral("%1/FilterPresetsMask")
                        .arg(ui::common::ApplicationConfiguration::instance().appFullName()))
{
    // A value that is no number reads as 0; bits above the three are dropped.
    m_masks = std::bitset<3>(m_settings->value(m_settingsKey, 0).toULongLong() & 0b111u);
    setSortRole(PresetsModel::UiNameRole);
    sort(0, Qt::AscendingOrder);
    // A new row goes where the order in force puts it, the last-use order included.
    connect(this, &QAbstractItemModel::rowsInserted, this, [this] { sort(0, sortOrder()); });
    ui::common::connectCountChanged(this);
}

void PresetsFilterProxyModel::setSourceModel(QAbstractItemModel* model)
{
    if (model == sourceModel())
        return;
    beginResetModel();
    QSortFilterProxyModel::setSourceModel(model);
    endResetModel();
}

void PresetsFilterProxyModel::applyMask(PresetMask mask, const QVariant& value)
{
    if (mask == PresetMask::CategoryAppliedMask) {
        bool isInt = false;
        const int id = value.toInt(&isInt);
        m_categoryId = value.isValid() && isInt ? std::optional<int>(id) : std::nullopt;
    } else {
        m_masks.set(bit(mask), value.toBool());
        m_settings->setValue(m_settingsKey, QVariant::fromValue<quint64>(m_masks.to_ullong()));
    }
    sortByMasks();
    invalidate();
    Q_EMIT masksChanged();
}

void PresetsFilterProxyModel::sortByMasks()
{
    if (m_masks.test(bit(PresetMask::RecentAppliedMask))) {
        setSortRole(PresetsModel::LastUseTimeRole);
        sort(0, Qt::DescendingOrder);
    } else {
        setSortRole(PresetsModel::UiNameRole);
        sort(0, Qt::AscendingOrder);
    }
}

QList<bool> PresetsFilterProxyModel::masks() const
{
    return {m_masks.test(0), m_masks.test(1), m_masks.test(2)};
}

void PresetsFilterProxyModel::setPresetNameFilter(const QString& filter)
{
    if (filter == m_presetNameFilter)
        return;
    m_presetNameFilter = filter;
    Q_EMIT presetNameFilterChanged();
    // Rows only: the text never changes the order, and a full invalidation
    // remakes every cell, also one under a press (the search publishes when
    // its field loses the focus to that press), so the click was lost.
    invalidateRowsFilter();
}

bool PresetsFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!m_presetNameFilter.isEmpty())
        return index.data(PresetsModel::UiNameRole).toString().contains(m_presetNameFilter, Qt::CaseInsensitive);
    if (m_masks.test(bit(PresetMask::FavoriteAppliedMask)) && !index.data(PresetsModel::IsFavoriteRole).toBool())
        return false;
    if (m_masks.test(bit(PresetMask::RecentAppliedMask)) && index.data(PresetsModel::LastUseTimeRole).toLongLong() == 0)
        return false;
    if (!m_categoryId)
        return true;
    const auto ids = ui::categories::categoryIdsOf(index.data(PresetsModel::CategoryIdsRole));
    return ids && ids->contains(*m_categoryId);
}

} // namespace ui::preset
