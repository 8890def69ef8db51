/*
 * Builds the navigator over the inherited zoom and preview zone, then shows the image.
 */
#include "ViewFixture.h"

namespace localadjustments_test {

ViewTest::ViewTest()
{
    logicNavigator = std::make_shared<vel::plugin::logic::NavigatorController>();
    navigator = std::make_unique<ui::image::NavigatorUIController>(logicNavigator, zoom(), previewZone());
    previewItem.setSize({1000, 800});
    navigator->setPreviewZoneItem(&previewItem);
    showImage({6000, 4000}, {1000, 800});
}

ViewTest::~ViewTest()
{
    // previewItem is declared after navigator, so member destruction alone would end it first.
    navigator.reset();
}

void ViewTest::zoomTo100()
{
    zoom().zoomUI(imageview_test::ZoomLevel::RATIO_100);
}

} // namespace localadjustments_test
