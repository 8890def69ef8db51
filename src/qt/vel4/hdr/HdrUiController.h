#pragma once

#include <ui/UiController.h>

namespace ui {

// The HDR application's controller.
class HdrUiController : public UiController {
    Q_OBJECT

public:
    HdrUiController(QSettings& qSettings, const ::common::db::Controller& database);
};

} // namespace ui
