/*
 * Filters a source model down to the row whose number equals the index; a changed index or model
 * is stored, signalled and then filtered anew.
 */
#include "customTypes/ElementExtractor.h"

namespace ui::customQmlTypes {

ElementExtractor::ElementExtractor(QObject* parent) : QSortFilterProxyModel(parent) {}

void ElementExtractor::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    // Directly connected handlers run before the filter is renewed and may still see the old row.
    Q_EMIT indexChanged(index);
    invalidateFilter();
}

void ElementExtractor::setModel(QAbstractItemModel* model)
{
    if (model == m_model)
        return;
    m_model = model;
    setSourceModel(model);
    Q_EMIT modelChanged(model);
    invalidateFilter();
}

bool ElementExtractor::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return m_index >= 0 && sourceRow == m_index;
}

} // namespace ui::customQmlTypes
