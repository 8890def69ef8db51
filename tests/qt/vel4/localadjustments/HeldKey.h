#pragma once

// A key held down in the application's keyboard state while the object lives.

#include "common/KeyboardState.h"

#include <QKeyEvent>

namespace localadjustments_test {

class HeldKey {
public:
    explicit HeldKey(int key_) : key(key_) { send(QEvent::KeyPress); }
    ~HeldKey() { send(QEvent::KeyRelease); }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

private:
    void send(QEvent::Type type) const
    {
        QKeyEvent event(type, key, Qt::NoModifier);
        ui::KeyboardState::instance().processEvent(&event);
    }

    int key;
};

} // namespace localadjustments_test
