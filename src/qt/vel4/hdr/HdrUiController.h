#pragma once

#include <ui/UiController.h>

#include <QUrl>

namespace ui {

// The HDR application's controller.
class HdrUiController : public UiController {
    Q_OBJECT

public:
    // The root view in which the user picks which of the host's documents to merge.
    static const QUrl kDialogMainUrl;

    HdrUiController(QSettings& qSettings, const ::common::db::Controller& database);
};

} // namespace ui
