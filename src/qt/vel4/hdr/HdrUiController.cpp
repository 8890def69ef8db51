#include "HdrUiController.h"

namespace ui {

HdrUiController::HdrUiController(QSettings& qSettings, const ::common::db::Controller& database)
    : UiController(qSettings, database)
{
}

} // namespace ui
