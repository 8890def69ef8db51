#pragma once

// The preview's real zoom and navigator over a 6000 x 4000 photograph in a
// 1000 x 800 preview: fitted, one preview pixel is six image pixels; at
// 100 % the preview shows (2500, 1600, 1000, 800) of the image.

#include "ImageViewFixture.h"

#include "NavigatorController.h"
#include "image/NavigatorUIController.h"

#include <QQuickItem>
#include <memory>

namespace localadjustments_test {

class ViewTest : public imageview_test::PreviewControllers {
protected:
    ViewTest();
    ~ViewTest() override;
    void zoomTo100();

    std::shared_ptr<vel::plugin::logic::NavigatorController> logicNavigator;
    std::unique_ptr<ui::image::NavigatorUIController> navigator;
    QQuickItem previewItem;
};

} // namespace localadjustments_test
