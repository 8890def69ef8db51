#pragma once

#include <QList>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVariant>
#include <bitset>
#include <optional>

class QSettings;

namespace ui::preset {

class PresetMasks {
    Q_GADGET

public:
    enum class PresetMask { FavoriteAppliedMask = 0, RecentAppliedMask = 1, CategoryAppliedMask = 2, MaxValue = 2 };
    Q_ENUM(PresetMask)
};
using PresetMask = PresetMasks::PresetMask;

// The presets panel's view of the presets list: the presets whose display
// name holds the search text, or else the favourites, the recently used and
// one category's presets, sorted by name or by last use. The favourite and
// recent switches are kept in the settings store, one value per application.
class PresetsFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString presetNameFilter READ presetNameFilter WRITE setPresetNameFilter NOTIFY presetNameFilterChanged)
    Q_PROPERTY(QList<bool> masks READ masks NOTIFY masksChanged)

public:
    // QML's: over the process-wide settings store.
    explicit PresetsFilterProxyModel(QObject* parent = nullptr);
    // The store must outlive the proxy.
    PresetsFilterProxyModel(QSettings* settings, QObject* parent);

    void setSourceModel(QAbstractItemModel* model) override;
    // The category mask takes a category id, or anything else for all
    // categories; the two switches take a bool and are stored.
    Q_INVOKABLE void applyMask(ui::preset::PresetMasks::PresetMask mask, const QVariant& value);

    QList<bool> masks() const;
    int count() const { return rowCount(); }
    QString presetNameFilter() const { return m_presetNameFilter; }
    void setPresetNameFilter(const QString& filter);

Q_SIGNALS:
    void presetNameFilterChanged();
    void masksChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void sortByMasks();

    QSettings* m_settings;
    QString m_settingsKey;
    std::bitset<3> m_masks;
    std::optional<int> m_categoryId;
    QString m_presetNameFilter;
};

} // namespace ui::preset
