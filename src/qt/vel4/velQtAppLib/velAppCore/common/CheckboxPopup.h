/*
 * Adds a caption and a two-state value to the general popup content and exposes both to QML as
 * properties. The view writes the value through the setter, and callbacks receive the popup
 * itself, so they can read the final state from it.
 */
#pragma once

#include <velControls/PopupContent.h>

namespace ui::common {

// A popup with a check box ("Remember my choice for the next time." and the like).
class CheckboxPopup : public ui::velControls::PopupContent {
    Q_OBJECT
    Q_PROPERTY(QString checkBoxText READ checkBoxText CONSTANT)
    Q_PROPERTY(bool checkBoxValue READ checkBoxValue WRITE setCheckBoxValue NOTIFY checkBoxValueChanged)

public:
    using Callback = std::function<void(const CheckboxPopup*)>;

    CheckboxPopup(PopupType popupType, QString title, QString subject, QString text, QString settingsKey,
                  const QStringList& buttons, const std::vector<Callback>& callbacks, QString checkBoxText,
                  QString dialogIcon, bool storeForAnyButton, bool checkBoxValue, const Callback& finalCallback);

    // Selects the QML file that draws the check box.
    QString url() const override;
    QString checkBoxText() const { return m_checkBoxText; }
    bool checkBoxValue() const { return m_checkBoxValue; }
    void setCheckBoxValue(bool value);

Q_SIGNALS:
    void checkBoxValueChanged();

private:
    // Never changes after construction, as the CONSTANT property promises.
    QString m_checkBoxText;
    // After construction it changes only through setCheckBoxValue, which keeps the notification in
    // step.
    bool m_checkBoxValue;
};

} // namespace ui::common
