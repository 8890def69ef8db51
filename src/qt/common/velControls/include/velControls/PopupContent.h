#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QSettings;

namespace ui::velControls {

// What one modal popup shows and what its buttons do. Made without a parent
// and handed to the popup queue, which owns it from then on.
class PopupContent : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subject READ subject CONSTANT)
    Q_PROPERTY(bool boldSubject READ boldSubject CONSTANT)
    Q_PROPERTY(QAbstractListModel* buttons READ buttons CONSTANT)
    Q_PROPERTY(bool showAgain READ showAgain CONSTANT)
    Q_PROPERTY(bool showAgainValue READ showAgainValue WRITE setShowAgainValue NOTIFY showAgainValueChanged)
    Q_PROPERTY(QString dialogIcon READ dialogIcon CONSTANT)

public:
    enum PopupType { DoNotShowAgainPopup = 0, SimplePopup = 1 };

    // Button numbers are positions in the button list; these have a meaning of their own.
    enum PopupButtonRoles { CLOSE_BUTTON = -1, DEFAULT_OK_BUTTON = 0, CANCEL_BUTTON = 1, CUSTOM_BUTTON = 2 };
    Q_ENUM(PopupButtonRoles)

    using Callback = std::function<void(const PopupContent*)>;

    class ButtonsModel;

    PopupContent(PopupType type, QString title, QString subject, QString text, QString settingsKey,
                 const QStringList& buttonLabels, std::vector<Callback> callbacks, QString dialogIcon,
                 bool storeForAnyButton, Callback finalCallback = {});
    // A message with one button per label and no actions.
    PopupContent(QString title, QString subject, QString text, const QStringList& buttonLabels, bool boldSubject);
    // A plain popup of which only one with this identity is queued at a time.
    PopupContent(QString title, QString text, const QStringList& buttonLabels, std::vector<Callback> callbacks,
                 QString popupId);
    // A popup whose show-again choice is kept under the key.
    PopupContent(PopupType type, QString title, QString text, QString settingsKey, const QStringList& buttonLabels,
                 std::vector<Callback> callbacks, bool storeForAnyButton);

    // Whether to display it: false when the store says not to show it again.
    // Without a store (null) it is shown.
    virtual bool shouldBeShown(QSettings* settings);
    // Finishes the content for the pressed button: stores the show-again
    // choice (not without a store), runs the button's and the final callback
    // and deletes the content later.
    virtual void answer(QSettings* settings, int button);
    virtual QString popupId() const;
    // The QML file that shows the content.
    virtual QString url() const;
    // Whether the button may end the popup; called under the queue's lock, so free of side effects.
    // A disabled button may not, chosen by Return for the first one as by a click.
    virtual bool canClose(int button) const;

    // A message built from plain text for the view, which shows messages as
    // rich text: what the text carries from outside (names of files,
    // presets and profiles, answers of servers) shows as written, never as
    // markup or a link, and its line breaks stay.
    static QString richTextOf(const QString& plain);

    // Runs the callback of that button; an index without one is logged.
    void callback(int button) const;

    QString text() const { return m_text; }
    QString title() const { return m_title; }
    QString subject() const { return m_subject; }
    bool boldSubject() const { return m_boldSubject; }
    QAbstractListModel* buttons() const;
    bool showAgain() const { return m_showAgain; }
    bool showAgainValue() const { return m_showAgainValue; }
    void setShowAgainValue(bool value);
    QString dialogIcon() const { return m_dialogIcon; }
    QString settingsKey() const { return m_settingsKey; }
    PopupType type() const { return m_type; }

Q_SIGNALS:
    void showAgainValueChanged();

protected:
    // Lets a subclass hand callbacks on its own type to the constructors.
    template <typename Base, typename Derived>
    static std::function<void(const Base*)> callbackAdapter(std::function<void(const Derived*)> callback)
    {
        return [callback = std::move(callback)](const Base* content) {
            if (callback)
                callback(qobject_cast<const Derived*>(content));
        };
    }
    template <typename Base, typename Derived>
    static std::vector<std::function<void(const Base*)>>
    callbackAdapter(const std::vector<std::function<void(const Derived*)>>& callbacks)
    {
        std::vector<std::function<void(const Base*)>> adapted;
        adapted.reserve(callbacks.size());
        for (const auto& callback : callbacks)
            adapted.push_back(callbackAdapter<Base, Derived>(callback));
        return adapted;
    }

private:
    PopupType m_type;
    ButtonsModel* m_buttons;
    QString m_title;
    QString m_subject;
    QString m_text;
    QString m_settingsKey;
    QString m_dialogIcon;
    std::vector<Callback> m_callbacks;
    Callback m_finalCallback;
    bool m_showAgain = true;
    bool m_showAgainValue = true;
    bool m_boldSubject = true;
    bool m_storeForAnyButton = false;
    QString m_popupId;
};

// The buttons of a popup for the view: type ("main" or "secondary"), enabled state and label.
class PopupContent::ButtonsModel : public QAbstractListModel {
public:
    enum Roles { ButtonTypeRole = 0, ButtonEnabledRole = 1, ButtonTextRole = 2 };

    ButtonsModel(const QStringList& labels, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Only the enabled state can be written.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Button {
        QString buttonType;
        QString buttonText;
        bool buttonEnabled = true;
    };
    bool isValid(const QModelIndex& index) const;

    std::vector<Button> m_items;
};

} // namespace ui::velControls
