/*
 * Registers the view types, gives the engine the objects the palette's root view works with and
 * loads the view last, so that its bindings find them on their first evaluation.
 */
#include "RootViewFixture.h"

#include "filters/FilterListModel.h"
#include "inapp/InAppMessageControl.h"
#include "settings/KestrelSettings.h"
#include "statistics/StatisticsSender.h"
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
    // Without a feed: a test shows a message by handing the control a feed document.
    auto* messages = new InAppMessageControl(QString(), std::shared_ptr<KestrelSettings>(std::shared_ptr<void>(), &settings),
                                             std::make_shared<StatisticsSender>(), &engine);
    // The engine is the control's parent and deletes it. The settings pointer it was given owns
    // nothing, so the caller must keep the settings alive for as long as the engine.
    messages->registerProperties(engine, QStringLiteral("inAppMessageControl"));
    KestrelApplication::publishPopupController(engine, &settings);
    controller.registerProperties(engine, QStringLiteral("KestrelControl"));
    model.registerProperties(engine, QStringLiteral("filterListModel"));
    engine.load(QUrl(QString::fromLatin1(KestrelApplication::kRootView)));
    // value(0) gives null for an empty list, so a failed load returns null and does not index out
    // of range.
    return qobject_cast<QWindow*>(engine.rootObjects().value(0));
}

} // namespace palettetest
