#include "velControls/PopupContent.h"

namespace ui::velControls {

PopupContent::PopupContent(int popupType, QString title, QString subject, QString text, QString settingsKey,
                           QStringList buttons, std::vector<Callback> callbacks, QString dialogIcon, bool flag,
                           Callback resultCallback)
    : m_popupType(popupType), m_title(std::move(title)), m_subject(std::move(subject)), m_text(std::move(text)),
      m_settingsKey(std::move(settingsKey)), m_buttons(std::move(buttons)), m_callbacks(std::move(callbacks)),
      m_dialogIcon(std::move(dialogIcon)), m_flag(flag), m_resultCallback(std::move(resultCallback))
{
    m_callbacks.resize(std::max<std::size_t>(m_callbacks.size(), static_cast<std::size_t>(m_buttons.size())));
}

PopupContent::PopupContent(QString title, QString text, QStringList buttons, std::vector<Callback> callbacks,
                           QString popupId)
    : PopupContent(1, std::move(title), QString(), std::move(text), QString(), std::move(buttons),
                   std::move(callbacks), QString(), false, Callback())
{
    m_popupId = std::move(popupId);
}

QString PopupContent::url() const
{
    return QStringLiteral("qrc:/velControls/res/qml/VelControls/VelPopup.qml");
}

void PopupContent::setShowAgainValue(bool value)
{
    if (value == m_showAgainValue)
        return;
    m_showAgainValue = value;
    Q_EMIT showAgainValueChanged();
}

void PopupContent::buttonClicked(int index)
{
    if (index >= 0 && index < static_cast<int>(m_callbacks.size()) && m_callbacks[index])
        m_callbacks[index](this);
    if (m_resultCallback)
        m_resultCallback(this);
}

} // namespace ui::velControls
