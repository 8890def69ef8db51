#pragma once

#include <QObject>
#include <ostream>
#include <map>

class QQmlEngine;

namespace ui {

// Whether a key is down and whether it is being held (auto-repeating).
class KeyState {
    Q_GADGET
    Q_PROPERTY(bool isPressed MEMBER isPressed)
    Q_PROPERTY(bool isHeld MEMBER isHeld)

public:
    bool isPressed = false;
    bool isHeld = false;
    bool operator==(const KeyState&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const KeyState& state);

// The keys that are down, kept by an application-wide event filter; all
// are up again once the application or a window loses the keyboard.
class KeyboardState : public QObject {
    Q_OBJECT

public:
    static KeyboardState& instance();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void processEvent(QEvent* event);
    Q_INVOKABLE ui::KeyState state(Qt::Key key) const;
    void registerContextProperty(QQmlEngine& engine);

Q_SIGNALS:
    void stateChanged(Qt::Key key, ui::KeyState state, ui::KeyState prevState);

private:
    KeyboardState() = default;
    // The application or one of its windows lost the keyboard focus.
    static bool losesKeyboard(const QEvent* event);
    void releaseAll();

    std::map<int, KeyState> keys;
};

} // namespace ui
