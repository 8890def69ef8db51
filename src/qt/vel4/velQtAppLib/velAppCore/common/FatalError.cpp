/*
 * Reports an unrecoverable failure in the log and in a message box, then asks the event loop to
 * end.
 */
#include "common/FatalError.h"

#include "common/ApplicationConfiguration.h"

#include <vuz/SystemUtils.h>

#include <QCoreApplication>
#include <QDebug>

namespace ui::startup {

void endWithFatalError(const QString& text)
{
    qCritical().noquote() << text;
    vuz::showWarningMessageBox(common::ApplicationConfiguration::instance().appFullName().toStdString(),
                               text.toStdString());
    // Returns to the caller, so code after the call still runs; without a running event loop it
    // has no effect.
    QCoreApplication::exit(kFatalErrorExitCode);
}

} // namespace ui::startup
