#include "common/VelApplication.h"

#include "common/GraphicsDrivers.h"

namespace common {
namespace {

// The argument count for an application without a command line. It must be
// valid before the base class reads it, which a member is not yet.
int g_noArguments = 0;

} // namespace

VelApplication::VelApplication(int& argc, char** argv)
    : QGuiApplication(argc, argv)
{
    connect(this, &QCoreApplication::aboutToQuit, this, &keepGraphicsDriversLoaded);
}

VelApplication::VelApplication()
    : QGuiApplication(g_noArguments, nullptr)
{
    connect(this, &QCoreApplication::aboutToQuit, this, &keepGraphicsDriversLoaded);
}

bool VelApplication::setProperty(const QString& name, const QVariant& value)
{
    return QObject::setProperty(name.toUtf8().constData(), value);
}

void VelApplication::exit(int returnCode)
{
    Q_EMIT exitRequested(returnCode);
    QGuiApplication::exit(returnCode);
}

} // namespace common
