#pragma once

#include <QModelIndex>
#include <QSortFilterProxyModel>
#include <functional>

namespace ui::common {

// A sort and filter proxy whose row test is a function given by its owner;
// the test sees the source index of column 0 and may read any of its roles.
class FunctionalProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    using RowTest = std::function<bool(const QModelIndex&)>;

    FunctionalProxyModel(RowTest rowTest, QObject* parent = nullptr);
    ~FunctionalProxyModel() override;

    int count() const { return rowCount(); }
    // Tests every source row again, after the owner changed what its test reads.
    void refilter();

Q_SIGNALS:
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const RowTest m_rowTest;
};

} // namespace ui::common
