/*
 * Holds the decoration controllers by value, so that they live and die together with this one
 * object. QML receives only their addresses, which means the object must outlive any QML that
 * still uses them.
 */
#pragma once

#include "decoration/BokehDecorationController.h"
#include "decoration/DoubleExposureController.h"
#include "decoration/LensVignetteController.h"
#include "decoration/LightLeaksAndDirtScrDecorationController.h"
#include "decoration/MotionBlurDecorationController.h"
#include "decoration/MultilensController.h"
#include "decoration/ZoomAndRotateBlurDecorationController.h"

class QQmlEngine;

namespace ui {

// The film-effects application's decoration controllers, made once per
// process and published to QML under their names; their only owner.
class DecorationControllers {
public:
    // The pointers are passed on to the controllers and not owned here; the filter list has to
    // stay alive as long as they do.
    DecorationControllers(QQmlEngine* engine, filter::DynamicFilterListController* filterListController,
                          image::NavigatorUIController* navigatorController,
                          history::HistoryCommandController* historyCommandController);

    // A copy would hold controllers at other addresses than the ones QML was given.
    DecorationControllers(const DecorationControllers&) = delete;
    DecorationControllers& operator=(const DecorationControllers&) = delete;

private:
    // Members are constructed in this order and destroyed in reverse, whatever the order of the
    // constructor's initialiser list.
    filter::decoration::BokehDecorationController bokeh;
    filter::decoration::LightLeaksAndDirtScrDecorationController lightLeaks;
    filter::decoration::LightLeaksAndDirtScrDecorationController dirtScratches;
    filter::decoration::LensVignetteController lensVignette;
    filter::decoration::ZoomAndRotateBlurDecorationController zoomAndRotate;
    filter::decoration::MotionBlurDecorationController motionBlur;
    filter::decoration::MultilensController multilens;
    filter::decoration::DoubleExposureController doubleExposure;
};

} // namespace ui
