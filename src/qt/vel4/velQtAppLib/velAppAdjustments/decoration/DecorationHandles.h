#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <cstddef>
#include <functional>
#include <vector>

namespace ui::filter::decoration {

// The handle items a decoration makes from the component QML gives it: the
// decoration owns them and numbers them by their "customID".
class DecorationHandles {
public:
    QQmlComponent* component() const { return handleComponent; }
    // Whether the component changed.
    bool setComponent(QQmlComponent* value)
    {
        if (handleComponent == value)
            return false;
        handleComponent = value;
        return true;
    }
    int side() const { return handleSide; }
    // Whether the side changed.
    bool setSide(int value)
    {
        if (handleSide == value)
            return false;
        handleSide = value;
        return true;
    }
    const std::vector<QQuickItem*>& items() const { return handles; }

    // Makes handles up to count, children of owner; configure sets what else
    // a handle needs from its number. Without a component nothing is made.
    void create(QQuickItem* owner, std::size_t count, const std::function<void(QQuickItem*, int)>& configure = {})
    {
        while (handleComponent && handles.size() < count) {
            const int number = static_cast<int>(handles.size());
            // In the context the component was written in, so that the
            // handle reaches the decoration's other items by their ids.
            auto* item = qobject_cast<QQuickItem*>(handleComponent->create(handleComponent->creationContext()));
            if (!item)
                break;
            QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
            item->setParentItem(owner);
            item->setParent(owner);
            item->setProperty("customID", number);
            if (configure)
                configure(item, number);
            handles.push_back(item);
        }
    }

private:
    QQmlComponent* handleComponent = nullptr;
    std::vector<QQuickItem*> handles;
    int handleSide = 13;
};

} // namespace ui::filter::decoration
