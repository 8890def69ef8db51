// A person's way through the film-effects application in its own main
// window, over the real application controller with the generic factory,
// the engine stand-in and a generated photograph, by mouse where a person
// uses the mouse: the "Toy Camera" chosen in the cameras grid and kept marked
// once the question before it is answered, its lens vignette's slider dragged
// to the lightening end, the vignette's centre dragged towards a corner, a
// non-destructive TIFF saved and opened again.
#include "AnalogViewsFixture.h"

#include "ControllerServices.h"
#include "dynamicFilters/DynamicActiveFilterHelper.h"
#include "image/ImageContainerUIController.h"

#include <testsupport/Popups.h>

#include <QAbstractItemModel>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

namespace variantapps_test {
namespace {

using analogviews_test::differenceAt;
using rightpanel_test::waitFor;
using testsupport::findItem;
namespace activeFilter = ui::filter::dynamicActiveFilterHelper;

// The application's own panels: the left one with its cameras, and the
// shipped editors in the right one.
struct ItsOwnPanels {
    ItsOwnPanels()
    {
        corrections_test::showLeftPanel(true);
        rightpanel_test::EditorRedirect::instance().standIns(false);
    }
    ~ItsOwnPanels()
    {
        corrections_test::showLeftPanel(false);
        rightpanel_test::EditorRedirect::instance().standIns(true);
    }
};

const QString kVignette = QStringLiteral("FerrikLensVignette");

// The mean of the three channels inside the normalized rectangle.
double brightness(const QImage& picture, QRectF area)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB888);
    const QRect pixels(int(area.left() * image.width()), int(area.top() * image.height()),
                       std::max(1, int(area.width() * image.width())),
                       std::max(1, int(area.height() * image.height())));
    double sum = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum += qRed(p) + qGreen(p) + qBlue(p);
        }
    return sum / (3.0 * pixels.width() * pixels.height());
}

// The vignette darkens or lightens outside an outline around its centre:
// the corners first, the middle never. Moved towards the top-left, the
// outline takes the top-left corner in and leaves the middle of the right
// edge out.
const QRectF kCorners[] = {{0.01, 0.01, 0.07, 0.07}, {0.92, 0.01, 0.07, 0.07},
                           {0.01, 0.92, 0.07, 0.07}, {0.92, 0.92, 0.07, 0.07}};
const QRectF kMiddle(0.42, 0.42, 0.16, 0.16);
const QRectF kTopLeft(0.03, 0.03, 0.08, 0.08);
const QRectF kRightEdge(0.9, 0.44, 0.08, 0.12);
const QPointF kMovedCentre(0.3, 0.35);

double corners(const QImage& picture)
{
    double sum = 0;
    for (const QRectF& corner : kCorners)
        sum += brightness(picture, corner);
    return sum / std::size(kCorners);
}

class AnalogUserPathTest : private ItsOwnPanels, public analogviews_test::AnalogViewsFixture {
protected:
    QQuickItem* leftPanel() const { return item(QStringLiteral("VelPanelLeft")); }
    QQuickItem* vignetteSection() const { return section(static_cast<int>(stackOrder().indexOf(kVignette))); }
    // The vignette's values, read from its own row of the stack.
    float strength()
    {
        stack->setActiveFilterIndex(static_cast<int>(stackOrder().indexOf(kVignette)));
        return activeFilter::getFilterSliderValue(*stack, QStringLiteral("vigStrength"));
    }
    QPointF centre()
    {
        stack->setActiveFilterIndex(static_cast<int>(stackOrder().indexOf(kVignette)));
        return activeFilter::getFilterPointValue(*stack, 0);
    }
    bool near(QPointF a, QPointF b) const { return std::abs(a.x() - b.x()) < 0.02 && std::abs(a.y() - b.y()) < 0.02; }

    // The category of the camera of that name, as the grid shows it once the window is made.
    void showCategoryOf(const QString& name)
    {
        auto* presets = qobject_cast<QAbstractItemModel*>(contextObject("PresetsModel"));
        ASSERT_NE(presets, nullptr);
        const auto roles = presets->roleNames();
        QList<int> categories;
        for (int row = 0; row < presets->rowCount(); ++row)
            if (presets->index(row, 0).data(roles.key("preset_name")).toString() == name)
                categories = presets->index(row, 0).data(roles.key("category_ids")).value<QList<int>>();
        ASSERT_FALSE(categories.isEmpty()) << "no category holds " << name.toStdString();
        contextObject("CategoriesController")->setProperty("currentCategoryId", categories.last());
    }
    // Clicks the camera of that name in the cameras grid.
    void chooseCamera(const QString& name)
    {
        QQuickItem* grid = findItem(leftPanel(), QStringLiteral("grid"));
        ASSERT_NE(grid, nullptr);
        QQuickItem* camera = nullptr;
        const QString objectName = QString(name).remove(QLatin1Char(' '));
        ASSERT_TRUE(waitFor([&] { return (camera = findItem(grid, objectName)) != nullptr; }));
        // The grid scrolled as far as shows the camera whole (the wheel's own
        // way there is the left panel's concern).
        const qreal end = std::max<qreal>(0, grid->property("contentHeight").toReal() - grid->height());
        const qreal top = grid->mapFromItem(camera, QPointF(0, 0)).y() + grid->property("contentY").toReal();
        if (top + camera->height() > grid->property("contentY").toReal() + grid->height())
            grid->setProperty("contentY", std::min(end, top + camera->height() - grid->height()));
        QQuickItem* button = findItem(camera, QStringLiteral("Button"));
        ASSERT_NE(button, nullptr);
        // Over edits of its own, the application asks first whether the preset is to replace them.
        ASSERT_TRUE(waitForFinalPicture([&] {
            click(button);
            (void)waitFor([&] {
                if (testsupport::shownPopup())
                    testsupport::answerPopup(0);
                return stackOrder().contains(kVignette);
            });
        }));
        ASSERT_TRUE(stackOrder().contains(kVignette))
            << "the click applied no camera: " << stackOrder().join(",").toStdString();
        EXPECT_TRUE(button->property("checked").toBool()) << "the camera applied is not marked";
        // The question's window took the activation, as a window manager gives it back.
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }
};

TEST_F(AnalogUserPathTest, ToyCameraItsVignetteLightenedAndMovedSavedAndOpenedAgain)
{
    ASSERT_NO_FATAL_FAILURE(showCategoryOf(QStringLiteral("Toy Camera")));
    openPanel(1400, 900);
    ASSERT_TRUE(waitFor([&] { return leftPanel() != nullptr; }));
    plain = current();
    ASSERT_FALSE(plain.isNull());

    // 1. "Toy Camera": a stack with a lens vignette, which darkens the corners.
    ASSERT_NO_FATAL_FAILURE(chooseCamera(QStringLiteral("Toy Camera")));
    const QImage toy = settledPicture();
    ASSERT_FALSE(toy.isNull());
    EXPECT_LT(corners(toy), 0.8 * corners(plain)) << corners(toy) << " / " << corners(plain);
    ASSERT_LT(strength(), 0) << "the camera's vignette darkens";

    // 2. Its "Strength" dragged to the lightening end: the corners lighten, the middle stays.
    ASSERT_TRUE(waitFor([&] { return vignetteSection() != nullptr; }));
    panelSettled();
    QQuickItem* slider = nullptr;
    ASSERT_TRUE(waitFor([&] {
        return (slider = findItem(vignetteSection(), QStringLiteral("globalAdjustmentsWidgetSlidervigStrength")));
    }));
    bringIntoView(slider);
    QQuickItem* handle = findItem(slider, QStringLiteral("SliderHandle"));
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(settled(handle));
    const QPointF from = centreOf(handle);
    drag(from, from + QPointF(slider->width(), 0));
    EXPECT_EQ(strength(), 100);
    EXPECT_EQ(stack->activeFilterEngineKey(), kVignette) << "the slider's filter is not the active one";
    const QImage lighter = settledPicture();
    EXPECT_GT(corners(lighter), corners(toy) + 15) << corners(lighter) << " / " << corners(toy);
    EXPECT_LT(differenceAt(lighter, toy, {0.5, 0.5}, 20), 1.0);

    // 3. The vignette's centre dragged by its handle: the lightened region follows it.
    hover(centreOf(outputImage()));
    QQuickItem* centreHandle = nullptr;
    ASSERT_TRUE(waitFor([&] {
        return (centreHandle = part(QStringLiteral("cpHandle-1"))) && centreHandle->isVisible();
    }))
        << "no centre handle over the preview";
    ASSERT_TRUE(near(toImage(centreOf(centreHandle)), {0.5, 0.5}));
    dragHandle(centreOf(centreHandle), onImage(kMovedCentre), 12);
    EXPECT_TRUE(waitFor([&] { return near(centre(), kMovedCentre); })) << centre().x() << ", " << centre().y();
    const QImage moved = settledPicture();
    EXPECT_LT(brightness(moved, kTopLeft), brightness(lighter, kTopLeft) - 10)
        << brightness(moved, kTopLeft) << " / " << brightness(lighter, kTopLeft);
    EXPECT_GT(brightness(moved, kRightEdge), brightness(lighter, kRightEdge) + 10)
        << brightness(moved, kRightEdge) << " / " << brightness(lighter, kRightEdge);

    // 4. A non-destructive TIFF: its pixels carry the moved vignette.
    const std::filesystem::path file = folder / "toy-camera-nondestructive.tif";
    ASSERT_TRUE(saveNonDestructive(file));
    const QImage written(QString::fromStdString(file.string()));
    ASSERT_FALSE(written.isNull());
    const QImage original(QString::fromStdString(photo("480x320").string()));
    EXPECT_GT(brightness(written, kRightEdge), brightness(original, kRightEdge) + 20)
        << "the file holds the photograph as it was";
    for (const QRectF& area : {kTopLeft, kRightEdge, kMiddle})
        EXPECT_NEAR(brightness(written, area), brightness(moved, area), 6) << area.x() << ", " << area.y();

    // Another photograph starts over; the saved file opens with the camera's stack and the edits.
    const QStringList saved = stackOrder();
    open(photo("480x320"));
    ASSERT_TRUE(waitFor([&] { return !stackOrder().contains(kVignette); })) << stackOrder().join(",").toStdString();
    auto* images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
    ASSERT_NE(images, nullptr);
    ASSERT_TRUE(waitFor([&] { return images->isIdle(); }, 60000));
    open(file);
    ASSERT_TRUE(waitFor([&] { return stackOrder() == saved; })) << stackOrder().join(",").toStdString();
    EXPECT_EQ(strength(), 100);
    EXPECT_TRUE(near(centre(), kMovedCentre)) << centre().x() << ", " << centre().y();
}

} // namespace
} // namespace variantapps_test
