#pragma once

#include <QSortFilterProxyModel>

namespace ui::dynamicFilter {

// The visible sections of one filter, for the right panel's delegate.
class FilterByVisibleParamsModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit FilterByVisibleParamsModel(QObject* parent = nullptr);
    ~FilterByVisibleParamsModel() override;

    // The filter model's section row of a proxy row; -1 for no row.
    Q_INVOKABLE int mapToSourceIndex(int proxyRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

void registerFilterByVisibleParamsModel();

} // namespace ui::dynamicFilter
