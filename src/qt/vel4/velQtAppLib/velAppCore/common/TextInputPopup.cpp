/*
 * Holds the entered text, the tip and the validity of a one-line input popup. The view writes text
 * and validity through the property setters, which signal real changes only, and canClose reads
 * them when a button is to end the popup.
 */
#include "common/TextInputPopup.h"

namespace ui::common {

TextInputPopup::TextInputPopup(QString title, QString subject, QString text, QString settingsKey,
                               const QStringList& buttons, const std::vector<Callback>& callbacks,
                               QString checkBoxText, QString dialogIcon, bool storeForAnyButton, bool checkBoxValue,
                               const Callback& finalCallback, QString textTemplate)
    : CheckboxPopup(SimplePopup, std::move(title), std::move(subject), std::move(text), std::move(settingsKey), buttons,
                    callbackAdapter<CheckboxPopup, TextInputPopup>(callbacks), std::move(checkBoxText),
                    std::move(dialogIcon), storeForAnyButton, checkBoxValue,
                    callbackAdapter<CheckboxPopup, TextInputPopup>(finalCallback)),
      m_textTemplate(std::move(textTemplate))
{
}

QString TextInputPopup::url() const
{
    return QStringLiteral("qrc:/app/res/qml/VelPopups/VelTextInputPopup.qml");
}

bool TextInputPopup::canClose(int button) const
{
    // The other buttons end the popup whatever the text, so a refused entry cannot trap the user.
    if (button != DEFAULT_OK_BUTTON)
        return true;
    if (!m_textValid)
        return false;
    // The QPointer turns null when the validator is destroyed; the view's verdict then decides
    // alone.
    if (!m_validator)
        return true;
    // validate() takes both arguments by reference and may change them, so it works on a copy of
    // the entered text.
    QString text = m_inputText;
    int position = 0;
    // Intermediate is refused too: with a QIntValidator from 10 to 99, "5" does not end the popup.
    return m_validator->validate(text, position) == QValidator::Acceptable;
}

void TextInputPopup::setInputText(const QString& text)
{
    if (text == m_inputText)
        return;
    m_inputText = text;
    Q_EMIT inputTextChanged();
}

void TextInputPopup::setTip(const QString& tip)
{
    if (tip == m_tip)
        return;
    m_tip = tip;
    Q_EMIT tipChanged();
}

void TextInputPopup::setTextValid(bool valid)
{
    if (valid == m_textValid)
        return;
    m_textValid = valid;
    // The confirming button is offered only for a text the field accepts.
    QAbstractItemModel* model = buttons();
    // The button number serves as the row in the buttons model.
    model->setData(model->index(DEFAULT_OK_BUTTON, 0), valid, PopupContent::ButtonsModel::ButtonEnabledRole);
    Q_EMIT textValidChanged();
}

void TextInputPopup::setValidator(QValidator* validator)
{
    if (validator == m_validator)
        return;
    m_validator = validator;
    Q_EMIT validatorChanged();
}

} // namespace ui::common
