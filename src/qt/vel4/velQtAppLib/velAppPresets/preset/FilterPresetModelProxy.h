#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace ui::preset {

// A dynamic filter's presets as QML lists them: filtered by a part of the
// display name, and with sorting on the favourites first.
class FilterPresetModelProxy : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(QString uiNameFilter READ uiNameFilter WRITE setUiNameFilter NOTIFY uiNameFilterChanged)
    Q_PROPERTY(bool enableSorting READ enableSorting WRITE setEnableSorting)

public:
    explicit FilterPresetModelProxy(QObject* parent = nullptr);

    QString uiNameFilter() const { return m_uiNameFilter; }
    void setUiNameFilter(const QString& filter);
    bool enableSorting() const { return m_enableSorting; }
    void setEnableSorting(bool enable);

Q_SIGNALS:
    void uiNameFilterChanged();

protected:
    // The source row of a proxy row; -1 for a row the proxy does not have.
    Q_INVOKABLE int sourceIndex(int index) const;

    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString m_uiNameFilter;
    bool m_enableSorting = false;
};

} // namespace ui::preset
