#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace ui::velControls {

// The text a menu shows for a shortcut, as the platform writes it: a
// standard key (an Action's `shortcut` set to a StandardKey reads back as
// its number) by its first binding on this platform, a sequence by its
// native text. Only the text: no key is bound.
class KeyTexts : public QObject {
    Q_OBJECT

public:
    static KeyTexts& instance();

    // The singleton `KeyTexts` of the module of that name, for every engine.
    static void registerQmlSingleton();

    // Empty for no shortcut and for a standard key without a binding here.
    Q_INVOKABLE QString nativeText(const QVariant& shortcut) const;

private:
    KeyTexts() = default;
};

} // namespace ui::velControls
