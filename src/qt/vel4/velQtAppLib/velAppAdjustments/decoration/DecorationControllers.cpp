/*
 * Builds the eight decoration controllers on the same filter list, navigator and history
 * controller, then publishes each one as a context property of the engine's root context. The
 * engine is used at once and must not be null. QML finds the objects by these names, so this has
 * to run before the QML that uses them is loaded.
 */
#include "decoration/DecorationControllers.h"

namespace ui {

DecorationControllers::DecorationControllers(QQmlEngine* engine,
                                             filter::DynamicFilterListController* filterListController,
                                             image::NavigatorUIController* navigatorController,
                                             history::HistoryCommandController* historyCommandController)
    : bokeh(filterListController, navigatorController, historyCommandController),
      lightLeaks(filterListController, navigatorController, historyCommandController),
      dirtScratches(filterListController, navigatorController, historyCommandController),
      lensVignette(filterListController, navigatorController, historyCommandController),
      zoomAndRotate(filterListController, navigatorController, historyCommandController),
      motionBlur(filterListController, navigatorController, historyCommandController),
      multilens(filterListController, navigatorController, historyCommandController),
      doubleExposure(filterListController, navigatorController, historyCommandController)
{
    bokeh.registerQMLProperties(engine, QStringLiteral("BokehDecorationController"));
    // Light leaks and dirt and scratches share one class, so only the object and its name tell
    // them apart in QML.
    lightLeaks.registerQMLProperties(engine, QStringLiteral("LightLeaksDecorationController"));
    dirtScratches.registerQMLProperties(engine, QStringLiteral("DirtScratchesDecorationController"));
    // QML looks the names up as text, so a renamed entry fails only at run time, not when
    // compiling.
    lensVignette.registerQMLProperties(engine, QStringLiteral("LensVignetteController"));
    zoomAndRotate.registerQMLProperties(engine, QStringLiteral("ZoomAndRotateBlurDecorationController"));
    motionBlur.registerQMLProperties(engine, QStringLiteral("MotionBlurDecorationController"));
    multilens.registerQMLProperties(engine, QStringLiteral("MultilensController"));
    doubleExposure.registerQMLProperties(engine, QStringLiteral("DoubleExposureController"));
}

} // namespace ui
