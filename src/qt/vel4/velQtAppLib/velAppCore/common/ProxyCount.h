#pragma once

#include <QAbstractItemModel>

namespace ui::common {

// Raises the proxy's countChanged whenever its number of rows may have
// changed, so that QML's "count" follows the rows the proxy shows.
template <typename Proxy>
void connectCountChanged(Proxy* proxy)
{
    QObject::connect(proxy, &QAbstractItemModel::rowsInserted, proxy, &Proxy::countChanged);
    QObject::connect(proxy, &QAbstractItemModel::rowsRemoved, proxy, &Proxy::countChanged);
    QObject::connect(proxy, &QAbstractItemModel::layoutChanged, proxy, &Proxy::countChanged);
    QObject::connect(proxy, &QAbstractItemModel::modelReset, proxy, &Proxy::countChanged);
}

} // namespace ui::common
