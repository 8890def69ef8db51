#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QSortFilterProxyModel>

namespace ui::customQmlTypes {

// A proxy that shows exactly one row of its source model, none while the index is negative.
class ElementExtractor : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(QAbstractItemModel* model READ model WRITE setModel NOTIFY modelChanged)

public:
    explicit ElementExtractor(QObject* parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index);
    QAbstractItemModel* model() const { return m_model; }
    void setModel(QAbstractItemModel* model);

Q_SIGNALS:
    void indexChanged(int index);
    void modelChanged(QAbstractItemModel* model);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int m_index = -1;
    QPointer<QAbstractItemModel> m_model;
};

} // namespace ui::customQmlTypes
