#pragma once

#include "common/CheckboxPopup.h"

#include <QPointer>
#include <QValidator>

namespace ui::common {

// A popup that asks for one line of text, with an optional check box. Its
// first button ends it only while the text is valid (the view's verdict,
// which also enables the button) and the validator (when one is set)
// accepts the entered text, so that no action runs on a text the field refuses.
class TextInputPopup : public CheckboxPopup {
    Q_OBJECT
    Q_PROPERTY(QString inputText READ getInputText WRITE setInputText NOTIFY inputTextChanged)
    Q_PROPERTY(QString textTemplate READ textTemplate CONSTANT)
    Q_PROPERTY(QString tip READ tip WRITE setTip NOTIFY tipChanged)
    Q_PROPERTY(bool textValid READ textValid WRITE setTextValid NOTIFY textValidChanged)
    Q_PROPERTY(QValidator* validator READ validator WRITE setValidator NOTIFY validatorChanged)

public:
    using Callback = std::function<void(const TextInputPopup*)>;

    TextInputPopup(QString title, QString subject, QString text, QString settingsKey, const QStringList& buttons,
                   const std::vector<Callback>& callbacks, QString checkBoxText, QString dialogIcon,
                   bool storeForAnyButton, bool checkBoxValue, const Callback& finalCallback, QString textTemplate);

    QString url() const override;
    bool canClose(int button) const override;

    QString getInputText() const { return m_inputText; }
    void setInputText(const QString& text);
    QString textTemplate() const { return m_textTemplate; }
    QString tip() const { return m_tip; }
    void setTip(const QString& tip);
    bool textValid() const { return m_textValid; }
    void setTextValid(bool valid);
    // Not owned; it must outlive the popup.
    QValidator* validator() const { return m_validator; }
    void setValidator(QValidator* validator);

Q_SIGNALS:
    void inputTextChanged();
    void tipChanged();
    void textValidChanged();
    void validatorChanged();

private:
    QString m_inputText;
    QString m_textTemplate;
    QString m_tip;
    bool m_textValid = true;
    QPointer<QValidator> m_validator;
};

} // namespace ui::common
