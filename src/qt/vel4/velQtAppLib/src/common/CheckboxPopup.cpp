/*
 * Extends the generic popup content with a check box: the constructor hands everything but the
 * box's text and value to the base, wrapping the callbacks with callbackAdapter, and url() names
 * the QML view to load.
 */
#include "common/CheckboxPopup.h"

namespace ui::common {

CheckboxPopup::CheckboxPopup(int popupType, QString title, QString subject, QString text, QString settingsKey,
                             QStringList buttons, const std::vector<Callback>& callbacks, QString checkBoxText,
                             QString dialogIcon, bool flag, bool checkBoxValue, const Callback& resultCallback)
    : PopupContent(popupType, std::move(title), std::move(subject), std::move(text), std::move(settingsKey),
                   std::move(buttons), callbackAdapter(callbacks), std::move(dialogIcon), flag,
                   callbackAdapter(resultCallback)),
      m_checkBoxText(std::move(checkBoxText)), m_checkBoxValue(checkBoxValue)
{
}

QString CheckboxPopup::url() const
{
    return QStringLiteral("qrc:/app/res/qml/VelPopups/VelCheckBoxPopup.qml");
}

void CheckboxPopup::setCheckBoxValue(bool value)
{
    // Equal values end here, so a two-way binding in the view does not signal back and forth.
    if (value == m_checkBoxValue)
        return;
    m_checkBoxValue = value;
    Q_EMIT checkBoxValueChanged();
}

} // namespace ui::common
