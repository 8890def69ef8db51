// The holder's published controllers, the aperture picture's id following
// the bokeh filter, and the provider's pictures at the requested size.
#include "DecorationFixture.h"

#include "decoration/BokehApertureImageController.h"
#include "decoration/BokehApertureImageProvider.h"
#include "decoration/DecorationControllers.h"

#include <QSignalSpy>

namespace decorations_test {
namespace {

using ui::filter::decoration::CenterDecorationController;
using ui::image::BokehApertureImageController;
using ui::image::BokehApertureImageProvider;

// Supplies what the holder is built from: a filter controller, a preview's navigator, the history
// and a QML engine. The holder is local to the test, so it is destroyed before the engine and the
// view it was given.
class Holder : public dynamicfilters_test::UniqueStackController {
protected:
    PreviewView view;
    QQmlEngine engine;
};

TEST_F(Holder, PublishesEachControllerUnderItsName)
{
    // Construction alone has to publish the controllers; the test calls nothing else on the
    // holder.
    ui::DecorationControllers holder(&engine, controller.get(), view.navigator.get(), owner.services->history.get());
    struct Published {
        const char* name;
        const char* className;
    };
    // Light leaks and dirt scratches share one class, so the class name cannot tell them apart.
    // Collecting the pointers shows that the nine names stand for nine objects.
    std::set<QObject*> distinct;
    for (const Published& p : {Published{"BokehDecorationController", "BokehDecorationController"},
                               Published{"LightLeaksDecorationController", "LightLeaksAndDirtScrDecorationController"},
                               Published{"DirtScratchesDecorationController",
                                         "LightLeaksAndDirtScrDecorationController"},
                               Published{"LensVignetteController", "LensVignetteController"},
                               Published{"ZoomAndRotateBlurDecorationController",
                                         "ZoomAndRotateBlurDecorationController"},
                               Published{"MotionBlurDecorationController", "MotionBlurDecorationController"},
                               Published{"MotionArrowsModel", "MotionArrowsModel"},
                               Published{"MultilensController", "MultilensController"},
                               Published{"MultilensRectangelsModel", "MultilensRectangelsModel"}}) {
        QObject* object = engine.rootContext()->contextProperty(p.name).value<QObject*>();
        // An unknown name yields an invalid variant and so a null pointer; stop before its class
        // is asked for.
        ASSERT_TRUE(object) << p.name;
        EXPECT_EQ(QString::fromLatin1(object->metaObject()->className()),
                  QStringLiteral("ui::filter::decoration::") + p.className);
        distinct.insert(object);
    }
    EXPECT_EQ(distinct.size(), 9u);
    // Each follows its own filter's sliders; the light leaks none.
    auto* zoom = engine.rootContext()->contextProperty("ZoomAndRotateBlurDecorationController").value<CenterDecorationController*>();
    auto* leaks = engine.rootContext()->contextProperty("LightLeaksDecorationController").value<CenterDecorationController*>();
    // Emits the filter controller's own signal in place of a user touching a slider. Both flags
    // are read after the second emission, so zoom must also keep what the first one gave it.
    Q_EMIT controller->notifySliderInteracted("FerrikMotionBlurZoomRotate", true);
    Q_EMIT controller->notifySliderInteracted("", true);
    EXPECT_TRUE(zoom->showDecoration());
    EXPECT_FALSE(leaks->showDecoration());
}

class ApertureController : public dynamicfilters_test::UniqueStackController {
protected:
    // Sets the nth section, counted from 0, among the active filter's sections of one UI type. The
    // assertion ends just this helper, not the calling test, so a missing section shows up again
    // in the checks that follow.
    void setSection(const char* uiType, int nth, const QVariant& value)
    {
        const auto sections = helper::getSectionsForActiveModelByUIType(*controller, uiType);
        ASSERT_GT(sections.size(), nth);
        controller->setDynamicFilterValue(controller->activeFilterIndex(), sections[nth].row(), 0, value);
    }
};

TEST_F(ApertureController, TheIdFollowsTheBokehFilterWhileConnected)
{
    BokehApertureImageController aperture(controller.get());
    // Without the bokeh filter the id has three fields. Connecting while it is active adds a
    // fourth, the final 1.
    EXPECT_EQ(aperture.source(), "0;0;0");
    aperture.createConnectToDataChanges(); // no bokeh filter yet
    EXPECT_EQ(aperture.source(), "0;0;0");

    controller->filterClicked(named("FerrikBokehEllipse"));
    aperture.createConnectToDataChanges();
    aperture.createConnectToDataChanges(); // one connection all the same
    EXPECT_EQ(aperture.source(), "0;0;0;1");
    // Watches from here on, so the signals of connecting are not counted. A doubled connection
    // would report the next change twice.
    QSignalSpy changed(&aperture, &BokehApertureImageController::sourceChanged);
    setSection("ApertureType", 0, 2);
    EXPECT_EQ(changed.count(), 1);
    setSection("Sliders", 0, 45);    // apertureRotation
    setSection("Sliders", 1, 0.5);   // apertureParameter
    // The fields are type, rotation and parameter, in that order, and each of the three changes
    // sent one signal.
    EXPECT_EQ(aperture.source(), "2;45;0.5;1");
    EXPECT_EQ(changed.count(), 3);
    setSection("Sliders", 2, 70); // another slider: no new id
    EXPECT_EQ(changed.count(), 3);

    aperture.disconnectWithDataChanges();
    setSection("ApertureType", 0, 3);
    // Disconnecting keeps the last id: the type set to 3 is not taken over.
    EXPECT_EQ(aperture.source(), "2;45;0.5;1");
}

TEST(ApertureProvider, PicturesOfTheRequestedSize)
{
    BokehApertureImageProvider provider;
    EXPECT_EQ(provider.imageType(), QQmlImageProviderBase::Image);
    struct Case {
        const char* id;
        QSize requested, picture;
    };
    // The picture is a square whose side is the shorter requested side, rounded down to an even
    // number: 67 x 40 gives 40, 91 x 200 gives 90, and 1 x 1 gives 0, a null image. The unknown
    // type 99 gives a null image too.
    for (const Case& c : {Case{"3;30;0.25;1", {67, 40}, {40, 40}}, Case{"0;0;0;1", {64, 64}, {64, 64}},
                          Case{"7;10;1;1", {91, 200}, {90, 90}}, Case{"3;30;0.25;1", {1, 1}, {0, 0}},
                          Case{"", {50, 50}, {50, 50}}, Case{"99;0;0;1", {50, 50}, {0, 0}}}) {
        QSize size;
        const QImage image = provider.requestImage(QString::fromLatin1(c.id), &size, c.requested);
        EXPECT_EQ(image.size(), c.picture) << c.id << " " << c.requested.width();
        // A null image has no pixels to read, and its reported size is left unchecked.
        if (image.isNull())
            continue;
        // The size handed back through the pointer must be the picture's real one, not the
        // requested one.
        EXPECT_EQ(size, c.picture);
        EXPECT_EQ(image.format(), QImage::Format_RGBA8888_Premultiplied);
        // Grey inside, transparent in the corner.
        const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
        EXPECT_EQ(middle.alpha(), 255) << c.id;
        EXPECT_NEAR(middle.red(), 151, 3) << c.id;
        // The corner lies outside the aperture's shape, so the square around it must stay clear.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << c.id;
    }
}

} // namespace
} // namespace decorations_test
