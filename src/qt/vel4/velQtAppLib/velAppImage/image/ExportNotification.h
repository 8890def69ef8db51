#pragma once

#include "notification/Controller.h"

namespace ui::image {
class ExportController;
}

namespace ui::notification {

// Shows "Image <name> is exported" on the controller after each export.
void connectExportNotification(ui::image::ExportController* exportController, Controller* controller);

} // namespace ui::notification
