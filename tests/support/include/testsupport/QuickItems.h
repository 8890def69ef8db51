#pragma once

#include <QQuickItem>
#include <QString>

namespace testsupport {

// The item of that object name in the item tree below the item, itself
// included: the items of a window, and the parts of a control (a
// background, a handle), have no object parent to find them by.
inline QQuickItem* findItem(QQuickItem* in, const QString& objectName)
{
    if (!in || in->objectName() == objectName)
        return in;
    for (QQuickItem* child : in->childItems())
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    return nullptr;
}

} // namespace testsupport
