#include "velControls/KeepingQuestion.h"

#include <utility>

namespace ui::velControls {

KeepingQuestion::KeepingQuestion(QString title, QString text, const QString& keepLabel, const QString& goOnLabel,
                                 Callback keep, Callback goOn, QString popupId)
    : PopupContent(std::move(title), std::move(text), {keepLabel, goOnLabel}, {std::move(keep), std::move(goOn)},
                   std::move(popupId))
{
}

void KeepingQuestion::answer(QSettings* settings, int button)
{
    // A closed window counts as the second button elsewhere; here it keeps.
    PopupContent::answer(settings, button == CLOSE_BUTTON ? DEFAULT_OK_BUTTON : button);
}

} // namespace ui::velControls
