/*
 * Implements the check box popup on top of the general popup content: it passes the common parts
 * to the base, names its own QML view and keeps the box's state.
 */
#include "common/CheckboxPopup.h"

namespace ui::common {

// The base takes callbacks on PopupContent, so the button callbacks and the final one are adapted
// from their CheckboxPopup signatures first.
CheckboxPopup::CheckboxPopup(PopupType popupType, QString title, QString subject, QString text, QString settingsKey,
                             const QStringList& buttons, const std::vector<Callback>& callbacks, QString checkBoxText,
                             QString dialogIcon, bool storeForAnyButton, bool checkBoxValue,
                             const Callback& finalCallback)
    : PopupContent(popupType, std::move(title), std::move(subject), std::move(text), std::move(settingsKey), buttons,
                   callbackAdapter<PopupContent, CheckboxPopup>(callbacks), std::move(dialogIcon), storeForAnyButton,
                   callbackAdapter<PopupContent, CheckboxPopup>(finalCallback)),
      m_checkBoxText(std::move(checkBoxText)), m_checkBoxValue(checkBoxValue)
{
}

QString CheckboxPopup::url() const
{
    return QStringLiteral("qrc:/app/res/qml/VelPopups/VelCheckBoxPopup.qml");
}

void CheckboxPopup::setCheckBoxValue(bool value)
{
    // Without this test, a view bound both ways to the property could keep triggering itself.
    if (value == m_checkBoxValue)
        return;
    // Stored before the signal, so that handlers reading the property see the new value.
    m_checkBoxValue = value;
    Q_EMIT checkBoxValueChanged();
}

} // namespace ui::common
