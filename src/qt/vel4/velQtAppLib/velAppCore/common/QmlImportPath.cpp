/*
 * Adds the resource root to the import paths, so that module A.B is looked up under qrc:/A/B.
 */
#include "common/QmlImportPath.h"

#include <QQmlEngine>

namespace ui {

void setupQmlImportPath(QQmlEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
}

} // namespace ui
