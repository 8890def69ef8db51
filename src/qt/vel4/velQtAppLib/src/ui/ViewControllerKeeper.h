#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

namespace ui {

// Owns the parentless view controllers of the object factory and deletes
// them newest first, so that a controller goes before those it was built on.
class ViewControllerKeeper {
public:
    ViewControllerKeeper() = default;
    ViewControllerKeeper(const ViewControllerKeeper&) = delete;
    ViewControllerKeeper& operator=(const ViewControllerKeeper&) = delete;
    ~ViewControllerKeeper();

    template <typename T>
    T* keep(T* controller)
    {
        owned.emplace_back(controller);
        return controller;
    }

private:
    std::vector<QPointer<QObject>> owned;
};

} // namespace ui
