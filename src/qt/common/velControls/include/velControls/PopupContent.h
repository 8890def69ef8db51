#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ui::velControls {

// What one modal popup shows and what its buttons do.
class PopupContent : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subject READ subject CONSTANT)
    Q_PROPERTY(bool boldSubject READ boldSubject CONSTANT)
    Q_PROPERTY(QStringList buttons READ buttons CONSTANT)
    Q_PROPERTY(bool showAgain READ showAgain CONSTANT)
    Q_PROPERTY(bool showAgainValue READ showAgainValue WRITE setShowAgainValue NOTIFY showAgainValueChanged)
    Q_PROPERTY(QString dialogIcon READ dialogIcon CONSTANT)

public:
    using Callback = std::function<void(PopupContent*)>;

    PopupContent(int popupType, QString title, QString subject, QString text, QString settingsKey,
                 QStringList buttons, std::vector<Callback> callbacks, QString dialogIcon, bool flag,
                 Callback resultCallback);
    PopupContent(QString title, QString text, QStringList buttons, std::vector<Callback> callbacks,
                 QString popupId);

    template <typename Derived>
    static std::vector<Callback> callbackAdapter(const std::vector<std::function<void(Derived*)>>& callbacks)
    {
        std::vector<Callback> adapted;
        for (const auto& callback : callbacks) {
            adapted.push_back([callback](PopupContent* content) {
                if (callback)
                    callback(qobject_cast<Derived*>(content));
            });
        }
        return adapted;
    }
    template <typename Derived>
    static Callback callbackAdapter(const std::function<void(Derived*)>& callback)
    {
        return [callback](PopupContent* content) {
            if (callback)
                callback(qobject_cast<Derived*>(content));
        };
    }

    // The QML file that shows the content.
    virtual QString url() const;
    QString text() const { return m_text; }
    QString title() const { return m_title; }
    QString subject() const { return m_subject; }
    bool boldSubject() const { return m_flag; }
    QStringList buttons() const { return m_buttons; }
    bool showAgain() const { return m_popupType == 0; }
    bool showAgainValue() const { return m_showAgainValue; }
    void setShowAgainValue(bool value);
    QString dialogIcon() const { return m_dialogIcon; }
    QString settingsKey() const { return m_settingsKey; }
    QString popupId() const { return m_popupId; }

    // What the popup does when the button of that index is pressed.
    Q_INVOKABLE void buttonClicked(int index);

Q_SIGNALS:
    void showAgainValueChanged();

private:
    int m_popupType;
    QString m_title;
    QString m_subject;
    QString m_text;
    QString m_settingsKey;
    QStringList m_buttons;
    std::vector<Callback> m_callbacks;
    QString m_dialogIcon;
    bool m_flag;
    Callback m_resultCallback;
    QString m_popupId;
    bool m_showAgainValue = true;
};

} // namespace ui::velControls
