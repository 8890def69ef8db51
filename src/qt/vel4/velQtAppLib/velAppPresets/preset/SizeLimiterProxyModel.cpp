/*
 * Lets through source rows numbered below the limit, so a limit of 0 or less shows none.
 */
#include "preset/SizeLimiterProxyModel.h"

namespace ui::preset {

void SizeLimiterProxyModel::setMaxSize(int size)
{
    if (size == m_maxSize)
        return;
    m_maxSize = size;
    Q_EMIT maxSizeChanged();
}

bool SizeLimiterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return sourceRow < m_maxSize;
}

} // namespace ui::preset
