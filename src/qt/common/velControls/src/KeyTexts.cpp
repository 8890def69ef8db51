/*
 * Turns a shortcut as QML holds it, be it a key sequence, a standard key number or a portable
 * text, into the text the platform shows to its users. One object, created at first use and never
 * deleted, serves every QML engine.
 */
#include "velControls/KeyTexts.h"

#include <QKeySequence>
#include <QQmlEngine>
#include <mutex>

namespace ui::velControls {

KeyTexts& KeyTexts::instance()
{
    static KeyTexts* const texts = new KeyTexts;
    return *texts;
}

void KeyTexts::registerQmlSingleton()
{
    // Once, as the registration outlives every engine; no engine owns the object.
    static std::once_flag registered;
    std::call_once(registered, [] {
        qmlRegisterSingletonType<KeyTexts>("KeyTexts", 1, 0, "KeyTexts", [](QQmlEngine*, QJSEngine*) -> QObject* {
            // Otherwise the engine would own the returned object and delete it at its own end,
            // while instance() still hands it out.
            QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
            return &instance();
        });
    });
}

QString KeyTexts::nativeText(const QVariant& shortcut) const
{
    if (!shortcut.isValid() || shortcut.isNull())
        return {};
    if (shortcut.metaType() == QMetaType::fromType<QKeySequence>())
        return shortcut.value<QKeySequence>().toString(QKeySequence::NativeText);
    // A number is a standard key; QML hands enumeration values over as
    // integers or doubles.
    const QMetaType::Type type = static_cast<QMetaType::Type>(shortcut.metaType().id());
    if (type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::Double ||
        type == QMetaType::LongLong || type == QMetaType::ULongLong) {
        const auto key = static_cast<QKeySequence::StandardKey>(shortcut.toInt());
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
        // A standard key can have several bindings, of which the first is shown, or none on this
        // platform, which gives an empty text.
        return bindings.isEmpty() ? QString() : bindings.first().toString(QKeySequence::NativeText);
    }
    return QKeySequence(shortcut.toString(), QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

} // namespace ui::velControls
