/*
 * Holds one modal popup: its texts, its buttons as a small list model and a callback for each
 * button. Before showing, shouldBeShown looks up the stored show-again choice. In the end answer
 * stores that choice, runs the callback of the button and then the final one, and schedules the
 * object's deletion, so it has to be called once and last.
 */
#include "velControls/PopupContent.h"

#include <QDebug>
#include <QSettings>

namespace ui::velControls {

PopupContent::PopupContent(PopupType type, QString title, QString subject, QString text, QString settingsKey,
                           const QStringList& buttonLabels, std::vector<Callback> callbacks, QString dialogIcon,
                           bool storeForAnyButton, Callback finalCallback)
    : m_type(type), m_buttons(new ButtonsModel(buttonLabels, this)), m_title(std::move(title)),
      m_subject(std::move(subject)), m_text(std::move(text)), m_settingsKey(std::move(settingsKey)),
      m_dialogIcon(std::move(dialogIcon)), m_callbacks(std::move(callbacks)), m_finalCallback(std::move(finalCallback)),
      m_showAgain(type == DoNotShowAgainPopup), m_storeForAnyButton(storeForAnyButton)
{
    // Gives every button a slot, empty where no callback came: three labels with one callback
    // leave two empty slots, which callback() passes over silently.
    if (m_callbacks.size() < static_cast<std::size_t>(buttonLabels.size()))
        m_callbacks.resize(static_cast<std::size_t>(buttonLabels.size()));
}

// Has neither callbacks nor a settings key, so no show-again choice is read or stored for it.
PopupContent::PopupContent(QString title, QString subject, QString text, const QStringList& buttonLabels,
                           bool boldSubject)
    : PopupContent(SimplePopup, std::move(title), std::move(subject), std::move(text), QString(), buttonLabels, {},
                   QString(), false)
{
    m_boldSubject = boldSubject;
}

PopupContent::PopupContent(QString title, QString text, const QStringList& buttonLabels,
                           std::vector<Callback> callbacks, QString popupId)
    : PopupContent(SimplePopup, std::move(title), QString(), std::move(text), QString(), buttonLabels,
                   std::move(callbacks), QString(), false)
{
    m_popupId = std::move(popupId);
}

PopupContent::PopupContent(PopupType type, QString title, QString text, QString settingsKey,
                           const QStringList& buttonLabels, std::vector<Callback> callbacks, bool storeForAnyButton)
    : PopupContent(type, std::move(title), QString(), std::move(text), std::move(settingsKey), buttonLabels,
                   std::move(callbacks), QString(), storeForAnyButton)
{
}

bool PopupContent::shouldBeShown(QSettings* settings)
{
    if (m_settingsKey.isEmpty() || !settings)
        return true;
    // A key never written counts as true, so the popup shows the first time. Going through the
    // setter tells the view, and answer later writes back this value unless the person changed it.
    setShowAgainValue(settings->value(m_settingsKey, true).toBool());
    return m_showAgainValue;
}

void PopupContent::answer(QSettings* settings, int button)
{
    // Without m_storeForAnyButton only the first button stores the choice; closing the window
    // never does.
    const bool stores = button == DEFAULT_OK_BUTTON || (m_storeForAnyButton && button != CLOSE_BUTTON);
    // Written before the callbacks run, so they already find the new choice in the settings.
    if (settings && !m_settingsKey.isEmpty() && stores)
        settings->setValue(m_settingsKey, m_showAgainValue);
    // A number that fits neither branch runs no button callback, yet the final callback and the
    // deletion still follow.
    if (button == CLOSE_BUTTON) {
        // Closing the window counts as the second button.
        if (m_callbacks.size() >= 2)
            callback(CANCEL_BUTTON);
    } else if (button >= DEFAULT_OK_BUTTON && button <= CUSTOM_BUTTON) {
        callback(button);
    }
    if (m_finalCallback)
        m_finalCallback(this);
    // Deferred to the event loop, as the callbacks were given this object and callers further up
    // may still be using it.
    deleteLater();
}

QString PopupContent::popupId() const
{
    return m_popupId;
}

QString PopupContent::url() const
{
    return QStringLiteral("qrc:/velControls/res/qml/VelControls/VelPopup.qml");
}

// Only a disabled button refuses. A number without a row, such as that of a closed window, has
// nothing to disable and may close.
bool PopupContent::canClose(int button) const
{
    if (button < 0 || button >= m_buttons->rowCount())
        return true;
    return m_buttons->index(button, 0).data(ButtonsModel::ButtonEnabledRole).toBool();
}

// Escapes first and replaces the line breaks second; the other way round the inserted break tags
// would be escaped as well.
QString PopupContent::richTextOf(const QString& plain)
{
    // The span makes the view read the text as markup even without a tag of its own.
    return QStringLiteral("<span>") + plain.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
           QStringLiteral("</span>");
}

void PopupContent::callback(int button) const
{
    if (button < 0 || button >= static_cast<int>(m_callbacks.size())) {
        qCritical() << "index out of range";
        return;
    }
    if (const Callback& action = m_callbacks[static_cast<std::size_t>(button)])
        action(this);
}

QAbstractListModel* PopupContent::buttons() const
{
    return m_buttons;
}

void PopupContent::setShowAgainValue(bool value)
{
    if (value == m_showAgainValue)
        return;
    m_showAgainValue = value;
    Q_EMIT showAgainValueChanged();
}

// ---- buttons

PopupContent::ButtonsModel::ButtonsModel(const QStringList& labels, QObject* parent) : QAbstractListModel(parent)
{
    m_items.reserve(static_cast<std::size_t>(labels.size()));
    for (const QString& label : labels) {
        // The list is still empty for the first label only, which makes that one the main button.
        m_items.push_back({m_items.empty() ? QStringLiteral("main") : QStringLiteral("secondary"), label, true});
    }
}

int PopupContent::ButtonsModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(m_items.size());
}

bool PopupContent::ButtonsModel::isValid(const QModelIndex& index) const
{
    // In this flat list an index with a parent belongs to no button; negative rows already fail
    // index.isValid().
    return index.isValid() && !index.parent().isValid() && index.row() < rowCount();
}

QVariant PopupContent::ButtonsModel::data(const QModelIndex& index, int role) const
{
    if (!isValid(index))
        return {};
    const Button& button = m_items[static_cast<std::size_t>(index.row())];
    switch (role) {
    case ButtonTypeRole:
        return button.buttonType;
    case ButtonEnabledRole:
        return button.buttonEnabled;
    case ButtonTextRole:
        return button.buttonText;
    default:
        return {};
    }
}

bool PopupContent::ButtonsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the enabled state can change. canClose reads the same state, so disabling a button here
    // also makes it refuse to close the popup.
    if (role != ButtonEnabledRole || !isValid(index))
        return false;
    m_items[static_cast<std::size_t>(index.row())].buttonEnabled = value.toBool();
    // An empty role list tells views that all roles may have changed.
    Q_EMIT dataChanged(index, index, {});
    return true;
}

QHash<int, QByteArray> PopupContent::ButtonsModel::roleNames() const
{
    return {{ButtonTypeRole, "buttonType"}, {ButtonEnabledRole, "buttonEnabled"}, {ButtonTextRole, "buttonText"}};
}

} // namespace ui::velControls
