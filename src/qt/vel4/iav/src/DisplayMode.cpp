/*
 * Makes the values of the DisplayMode enum readable from QML as IavDisplayMode, which QML cannot
 * instantiate.
 */
#include "iav/DisplayMode.h"

#include <QtQml/qqml.h>

namespace iav {

void registerDisplayModeType()
{
    qmlRegisterUncreatableMetaObject(DisplayMode::staticMetaObject, "IavDisplayMode", 1, 0, "IavDisplayMode",
                                     QStringLiteral("IavDisplayMode can't be created"));
}

} // namespace iav
