/*
 * Holds the eight decoration controllers by value, so they live and die with this object. The
 * constructor is handed the QML engine, the filter list, the navigator and the history controller
 * as raw pointers. Light leaks and dirt and scratches are two instances of one controller class.
 */
#pragma once

#include "filter/decoration/BokehDecorationController.h"
#include "filter/decoration/DoubleExposureController.h"
#include "filter/decoration/LensVignetteController.h"
#include "filter/decoration/LightLeaksAndDirtScrDecorationController.h"
#include "filter/decoration/MotionBlurDecorationController.h"
#include "filter/decoration/MultilensController.h"
#include "filter/decoration/ZoomAndRotateBlurDecorationController.h"

class QQmlEngine;

namespace ui {

// The film-effects application's decoration controllers, made once per
// process and published to QML under their names; their only owner.
class DecorationControllers {
public:
    DecorationControllers(QQmlEngine* engine, filter::DynamicFilterListController* filterListController,
                          image::NavigatorUIController* navigatorController,
                          history::HistoryCommandController* historyCommandController);

    // A copy would be a second set of the controllers that QML already knows by name, so copying
    // is ruled out.
    DecorationControllers(const DecorationControllers&) = delete;
    DecorationControllers& operator=(const DecorationControllers&) = delete;

private:
    // Members are built in this order and destroyed in reverse, whatever order an initializer list
    // uses.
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
