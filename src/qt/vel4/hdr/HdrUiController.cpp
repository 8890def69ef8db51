#include "HdrUiController.h"

namespace ui {

const QUrl HdrUiController::kDialogMainUrl(QStringLiteral("qrc:/multi_app/res/qml/dialogMain.qml"), QUrl::TolerantMode);

HdrUiController::HdrUiController(QSettings& qSettings, const ::common::db::Controller& database)
    : UiController(qSettings, database)
{
}

} // namespace ui
