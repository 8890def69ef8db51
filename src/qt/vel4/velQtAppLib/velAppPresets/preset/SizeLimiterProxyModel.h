#pragma once

#include <QSortFilterProxyModel>

namespace ui::preset {

// The first maxSize rows of its source. A new limit takes effect the next
// time the proxy filters (a reset or a layout change of the source).
class SizeLimiterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int maxSize READ maxSize WRITE setMaxSize NOTIFY maxSizeChanged)

public:
    explicit SizeLimiterProxyModel(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

    int maxSize() const { return m_maxSize; }
    void setMaxSize(int size);

Q_SIGNALS:
    void maxSizeChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int m_maxSize = 10;
};

} // namespace ui::preset
