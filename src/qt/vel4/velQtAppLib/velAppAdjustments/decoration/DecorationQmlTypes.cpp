/*
 * Makes the decoration items known to the QML type system, so that QML files can create them. It
 * has to run before any QML that imports these modules is loaded, or the imports fail.
 */
#include "decoration/DecorationQmlTypes.h"

#include "decoration/BokehTiltQuickItem.h"
#include "decoration/DoubleExposureController.h"
#include "decoration/DoubleExposureQuickItem.h"
#include "decoration/ElipseQuickItem.h"
#include "decoration/LensVignetteQuickItem.h"
#include "decoration/LightLeaksAndDirtScrRectQuickItem.h"
#include "decoration/MotionArrowQuickItem.h"
#include "decoration/MultilensQuickItem.h"
#include "decoration/ZoomAndRotateBlurQuickItem.h"

#include <QQmlEngine>

namespace ui::filter::decoration {

void registerDecorationQmlTypes()
{
    // The first string is the module to import and the last is the element name. Both are spelled
    // like the class, so QML needs one import per item type. QML creates the items without
    // arguments, which is why their constructors need a default parent.
    qmlRegisterType<ElipseQuickItem>("ElipseQuickItem", 1, 0, "ElipseQuickItem");
    qmlRegisterType<LightLeaksAndDirtScrRectQuickItem>("LightLeaksAndDirtScrRectQuickItem", 1, 0,
                                                       "LightLeaksAndDirtScrRectQuickItem");
    qmlRegisterType<BokehTiltQuickItem>("BokehTiltQuickItem", 1, 0, "BokehTiltQuickItem");
    qmlRegisterType<DoubleExposureQuickItem>("DoubleExposureQuickItem", 1, 0, "DoubleExposureQuickItem");
    qmlRegisterType<LensVignetteQuickItem>("LensVignetteQuickItem", 1, 0, "LensVignetteQuickItem");
    qmlRegisterType<ZoomAndRotateBlurQuickItem>("ZoomAndRotateBlurQuickItem", 1, 0, "ZoomAndRotateBlurQuickItem");
    // The double exposure's enum of which decoration is active, for QML.
    qmlRegisterUncreatableType<DoubleExposureController>("ActiveDecorationType", 1, 0, "ActiveDecorationType",
                                                         QStringLiteral("Can not create ActiveDecorationType in QML"));
    // Creatable again, unlike the registration above, which gives QML the enum values but answers
    // an attempt to create the type with its message.
    qmlRegisterType<MotionArrowQuickItem>("MotionArrowQuickItem", 1, 0, "MotionArrowQuickItem");
    qmlRegisterType<MultilensQuickItem>("MultilensQuickItem", 1, 0, "MultilensQuickItem");
}

} // namespace ui::filter::decoration
