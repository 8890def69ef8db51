#pragma once

#include "velControls/PopupContent.h"

#include <QString>

class QSettings;

namespace ui::velControls {

// A question before something is lost, answered as the platform's dialogs
// answer it: its first button, the main one that Return presses, keeps
// things as they are, and so do Escape and the window's close; only the
// second button, clicked, goes on.
class KeepingQuestion final : public PopupContent {
public:
    KeepingQuestion(QString title, QString text, const QString& keepLabel, const QString& goOnLabel, Callback keep,
                    Callback goOn, QString popupId);

    void answer(QSettings* settings, int button) override;
};

} // namespace ui::velControls
