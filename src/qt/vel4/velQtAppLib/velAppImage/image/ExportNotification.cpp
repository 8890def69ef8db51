/*
 * Turns the controller's exportFinished signal, which is sent for a written file, into an Info
 * notification holding the file's name. The notification controller is the connection's context
 * object, so Qt drops the connection when either side is destroyed.
 */
#include "image/ExportNotification.h"

#include "image/ExportController.h"

#include <QCoreApplication>

namespace ui::notification {

void connectExportNotification(ui::image::ExportController* exportController, Controller* controller)
{
    QObject::connect(exportController, &ui::image::ExportController::exportFinished, controller,
                     [controller](const QString& fileName) {
                         controller->showNotification(
                             Model::Info,
                             QCoreApplication::translate("ui::notification::Controller", "Image %1 is exported")
                                 .arg(fileName));
                     });
}

} // namespace ui::notification
