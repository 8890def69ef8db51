#pragma once

// The popup queue as a test sees it: the popup on show, pressing one of its
// buttons, and the labels of its buttons.

#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QTextDocumentFragment>

namespace testsupport {

// The popup on show, once contents passed from other threads have arrived; null when none is.
inline ui::velControls::PopupContent* shownPopup()
{
    QCoreApplication::processEvents();
    auto& popups = ui::velControls::PopupController::instance();
    return popups.isEmpty() ? nullptr : popups.getContent();
}

// Presses a button (or a role) of the popup on show; its content is gone afterwards.
inline void answerPopup(int button)
{
    ui::velControls::PopupController::instance().close(button);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes every popup, as the window's close button would.
inline void closeAllPopups()
{
    while (shownPopup())
        answerPopup(ui::velControls::PopupContent::CLOSE_BUTTON);
}

// The message as the popup shows it, for a message made of markup: its line
// breaks as new lines, entities as the characters they stand for.
inline QString shownText(const ui::velControls::PopupContent& content)
{
    return QTextDocumentFragment::fromHtml(content.text()).toPlainText().replace(QChar::LineSeparator, u'\n');
}

inline QStringList buttonTexts(const ui::velControls::PopupContent& content)
{
    QStringList texts;
    const QAbstractItemModel* model = content.buttons();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, 0).data(ui::velControls::PopupContent::ButtonsModel::ButtonTextRole).toString());
    return texts;
}

} // namespace testsupport
