#include "RootViewFixture.h"

#include "filters/FilterListModel.h"
#include "settings/KestrelSettings.h"
#include "wrappers/KestrelController.h"

#include <kestrel2/KestrelApplication.h>

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QWindow>

namespace palettetest {

QWindow* loadRootView(QQmlApplicationEngine& engine, KestrelSettings& settings,
                      wrappers::KestrelController& controller, FilterListModel& model)
{
    KestrelApplication::registerViewTypes();
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), &settings);
    controller.registerProperties(engine, QStringLiteral("KestrelControl"));
    model.registerProperties(engine, QStringLiteral("filterListModel"));
    engine.load(QUrl(QString::fromLatin1(KestrelApplication::kRootView)));
    return qobject_cast<QWindow*>(engine.rootObjects().value(0));
}

} // namespace palettetest
