// A person's way through the black-and-white and the local-adjustment
// applications in their own main window, over the generic application
// controller their executables make, the engine stand-in and a generated
// photograph: a preset clicked in the left panel, then a slider of the right
// panel dragged ("Structure" in black and white; the "Brightness" of a
// control point placed on the face in the local-adjustment application),
// a non-destructive TIFF saved and opened again.
#include "RightPanelFixture.h"

#include "ControllerServices.h"
#include "filter/VelCorrectionModel.h"
#include "controlPoint/LocalAdjustmentsController.h"
#include "history/HistoryCommandController.h"
#include "image/ImageContainerUIController.h"

#include <testsupport/ImageDifference.h>
#include <testsupport/Popups.h>

#include <QImage>
#include <QUndoStack>
#include <cmath>
#include <gtest/gtest.h>

namespace variantapps_test {
namespace {

using rightpanel_test::waitFor;
using testsupport::findItem;
using testsupport::largestDifference;
using Type = ui::common::ApplicationConfiguration::ApplicationType;

// Regions of the generated photograph, normalized: the colour chart, the
// face, the star and the texture patches, the inside of the flat neutral
// patch, and the sky's left end far from the face.
const QRectF kChart(0.05, 0.48, 0.38, 0.32);
const QPointF kOnTheFace(0.59, 0.58);
const QRectF kFace(0.56, 0.54, 0.06, 0.08);
const QRectF kTextured(0.74, 0.48, 0.22, 0.32);
const QRectF kFlat(0.55, 0.755, 0.08, 0.02);
const QRectF kFarSky(0.04, 0.04, 0.16, 0.14);

QRect pixelsOf(const QImage& image, QRectF area)
{
    return QRect(int(area.left() * image.width()), int(area.top() * image.height()), int(area.width() * image.width()),
                 int(area.height() * image.height()));
}

// The mean over the region of the differences between neighbouring pixels,
// on green: how crisp its edges and how strong its local contrast are.
double edgeEnergy(const QImage& image, QRectF area)
{
    const QRect pixels = pixelsOf(image, area);
    double sum = 0;
    int n = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left() + 1; x <= pixels.right(); ++x, ++n)
            sum += std::abs(qGreen(image.pixel(x, y)) - qGreen(image.pixel(x - 1, y)));
    return n ? sum / n : 0;
}

// The mean of the three channels over the region.
double brightness(const QImage& image, QRectF area)
{
    const QRect pixels = pixelsOf(image, area);
    double sum = 0;
    int n = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x, ++n) {
            const QRgb p = image.pixel(x, y);
            sum += (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
        }
    return n ? sum / n : 0;
}

// The largest difference between two channels of a pixel in the region.
int colourfulness(const QImage& image, QRectF area)
{
    const QRect pixels = pixelsOf(image, area);
    int most = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qGreen(p)), std::abs(qGreen(p) - qBlue(p)),
                             std::abs(qRed(p) - qBlue(p))});
        }
    return most;
}

Type withBothPanels(Type type)
{
    corrections_test::showLeftPanel(true);
    corrections_test::showFixedRightPanel(true);
    return type;
}

// The application's main window with its presets on the left and its fixed
// sections on the right, over the generic application controller (no
// factory of its own: the one these executables hand to the start-up).
class VariantPathFixture : public rightpanel_test::RightPanelFixture {
protected:
    explicit VariantPathFixture(Type type) : RightPanelFixture(withBothPanels(type)) {}
    ~VariantPathFixture() override
    {
        corrections_test::showLeftPanel(false);
        corrections_test::showFixedRightPanel(false);
    }

    void SetUp() override
    {
        history = qobject_cast<ui::history::HistoryCommandController*>(contextObject("HistoryCommandController"));
        images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
        ASSERT_NE(history, nullptr);
        ASSERT_NE(images, nullptr);
        ASSERT_NO_FATAL_FAILURE(openPanel(1280, 800));
    }

    // The current value of the named parameter of the model the root context names.
    double valueOf(const char* model, const QString& parameter) const
    {
        const auto* found = qobject_cast<VelCorrectionModel*>(contextObject(model));
        if (!found)
            return std::nan("");
        for (int row = 0; row < found->rowCount(); ++row) {
            const QModelIndex index = found->index(row, 0);
            if (found->data(index, VelCorrectionModel::Name).toString() == parameter)
                return found->data(index, VelCorrectionModel::CurrentValue).toDouble();
        }
        return std::nan("");
    }
    QImage shown() const { return served(provider->output()); }
    // The preview of the state as it is now. Renders of values a drag or an
    // opening passed may still arrive after its end: the state is rendered
    // again until two renders of it in a row are alike.
    QImage settledPicture()
    {
        QImage last;
        for (int round = 0; round < 8; ++round) {
            if (!waitForFinalPicture([&] { corrections->updateEngineParameters(nullptr); }))
                break;
            const QImage now = shown();
            if (!last.isNull() && now == last)
                return now;
            last = now;
        }
        ADD_FAILURE() << "the preview does not settle";
        return last;
    }
    // The preview once the state that `change` made is rendered.
    QImage renderOf(const std::function<void()>& change)
    {
        change();
        return settledPicture();
    }
    int historySteps() const { return history->getCurrentStackInfo().stack->index(); }

    // Clicks the category, then the preset's thumbnail in the left panel, as
    // a person chooses it, answering a question the choice raises; one
    // history step.
    void choosePreset(const QString& category, const QString& name)
    {
        QQuickItem* tile = nullptr;
        ASSERT_TRUE(waitFor([&] {
            tile = findItem(item(QStringLiteral("CategoriesGrid")), category);
            return tile && settled(tile) && onTop(tile);
        })) << "no category " << category.toStdString();
        click(tile);
        QQuickItem* thumbnail = nullptr;
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* grid = item(QStringLiteral("grid"));
            auto* content = grid ? grid->property("contentItem").value<QQuickItem*>() : nullptr;
            if (content)
                for (QQuickItem* child : content->childItems())
                    if (child->property("presetName").toString() == name)
                        thumbnail = findItem(child, QStringLiteral("Button"));
            return thumbnail != nullptr;
        })) << "no thumbnail of " << name.toStdString();
        const QRectF place = thumbnail->mapRectToScene(QRectF(0, 0, thumbnail->width(), thumbnail->height()));
        ASSERT_TRUE(testsupport::liesInView(thumbnail) && window()->contentItem()->boundingRect().contains(place))
            << "the thumbnail of " << name.toStdString() << " lies out of view";
        ASSERT_TRUE(settled(thumbnail));
        const int before = historySteps();
        clickAt(centreOf(thumbnail));
        ASSERT_TRUE(waitFor([&] {
            if (testsupport::shownPopup())
                testsupport::answerPopup(0);
            return historySteps() == before + 1;
        })) << "the click applied no preset";
    }

    // Drags the handle of the slider of that object name, below `under`,
    // by the slider's whole width to the right: to its end.
    void dragToItsEnd(QQuickItem* under, const QString& sliderName)
    {
        QQuickItem* slider = nullptr;
        ASSERT_TRUE(waitFor([&] { return (slider = findItem(under, sliderName)) && slider->isVisible(); }))
            << "no slider " << sliderName.toStdString();
        bringIntoView(slider);
        QQuickItem* handle = findItem(slider, QStringLiteral("SliderHandle"));
        ASSERT_NE(handle, nullptr);
        ASSERT_TRUE(waitFor([&] { return settled(handle) && onTop(handle); }));
        const QPointF from = centreOf(handle);
        drag(from, from + QPointF(slider->width(), 0));
    }

    // Saves the photograph as a non-destructive TIFF and reads its pixels.
    QImage save(const std::string& name)
    {
        const std::filesystem::path file = folder / name;
        EXPECT_TRUE(saveNonDestructive(file)) << name;
        testsupport::closeAllPopups();
        return QImage(QString::fromStdString(file.string()));
    }
    // Opens another photograph, which starts over (what the condition tells),
    // then the saved file, each once the opening before it has ended.
    void reopen(const std::string& name, const std::function<bool()>& startedOver)
    {
        ASSERT_TRUE(waitFor([&] { return images->isIdle(); }, 60000));
        ASSERT_NO_FATAL_FAILURE(open(photo("480x320")));
        ASSERT_TRUE(waitFor(startedOver)) << "another photograph keeps the edits";
        ASSERT_TRUE(waitFor([&] { return images->isIdle(); }, 60000));
        ASSERT_NO_FATAL_FAILURE(open(folder / name));
    }
    // The window as drawn now, kept in the working folder.
    void keepScreenShot(const char* name)
    {
        ASSERT_TRUE(nextFrame());
        EXPECT_TRUE(window()->grabWindow().save(QString::fromLatin1(name)));
    }

    ui::history::HistoryCommandController* history = nullptr;
    ui::image::ImageContainerUIController* images = nullptr;
};

class SilverlumoPath : public VariantPathFixture {
protected:
    SilverlumoPath() : VariantPathFixture(Type::DuvuroLumo) {}
    double structure() const { return valueOf("FilterParametersModelGlobalAdj", QStringLiteral("globalStructure")); }
};

TEST_F(SilverlumoPath, APresetThenMoreStructureInTheTexturesOnlyKeptInTheSavedFile)
{
    // A photograph large enough that the middle of its flat patch lies
    // farther from the patch's edges than the structure's blur reaches.
    const QImage opened = renderOf([&] { open(photo("1200x800")); });

    // 1. "High Contrast": a grey picture, its structure at 20.
    const QImage preset =
        renderOf([&] { choosePreset(QStringLiteral("Essentials"), QStringLiteral("High Contrast")); });
    EXPECT_DOUBLE_EQ(structure(), 20);
    EXPECT_LE(colourfulness(preset, kChart), 2) << "the chart keeps its colours";
    EXPECT_GT(largestDifference(preset, opened), 8) << "the preset changed nothing";
    const QImage savedPreset = save("preset.tif");
    ASSERT_FALSE(savedPreset.isNull());

    // 2. "Structure" dragged to its end: one step; more local contrast in
    // the textures, the inside of the flat patch as it was.
    const int steps = historySteps();
    const QImage more = renderOf([&] {
        dragToItsEnd(item(QStringLiteral("globalAdjustmentsAccordion")), QStringLiteral("globalAdjustmentsSliderglobalStructure"));
    });
    EXPECT_DOUBLE_EQ(structure(), 100);
    // The slider stores its step once the time of a double-click is over.
    EXPECT_TRUE(waitFor([&] { return historySteps() > steps; }));
    EXPECT_EQ(historySteps(), steps + 1);
    EXPECT_GT(edgeEnergy(more, kTextured), 1.05 * edgeEnergy(preset, kTextured))
        << edgeEnergy(more, kTextured) << " / " << edgeEnergy(preset, kTextured);
    EXPECT_NEAR(brightness(more, kFlat), brightness(preset, kFlat), 2);
    EXPECT_LE(colourfulness(more, kChart), 2);

    // 3. Undo gives the preset's picture back, redo the edit.
    EXPECT_LE(largestDifference(renderOf([&] { history->undo(); }), preset), 1);
    EXPECT_DOUBLE_EQ(structure(), 20);
    EXPECT_LE(largestDifference(renderOf([&] { history->redo(); }), more), 1);
    EXPECT_DOUBLE_EQ(structure(), 100);

    // 4. The saved file's pixels carry the edit; opened again, the slider is back.
    const QImage written = save("structure-nondestructive.tif");
    ASSERT_FALSE(written.isNull());
    ASSERT_EQ(written.size(), savedPreset.size());
    EXPECT_GT(edgeEnergy(written, kTextured), 1.05 * edgeEnergy(savedPreset, kTextured));
    EXPECT_NEAR(brightness(written, kFlat), brightness(savedPreset, kFlat), 2);
    EXPECT_LE(colourfulness(written, kChart), 2);
    ASSERT_NO_FATAL_FAILURE(reopen("structure-nondestructive.tif", [&] { return structure() == 0; }));
    EXPECT_TRUE(waitFor([&] { return structure() == 100; })) << structure();
    EXPECT_TRUE(waitFor([&] { return largestDifference(shown(), more) <= 1; }))
        << largestDifference(shown(), more);
    keepScreenShot("silverlumo-user-path.png");
}

// The window's tool tips, made the first time they are to show, show their
// texts over what the person rests the pointer on, and go when it leaves:
// the effect boxes of the section headers, each a tip of its own.
TEST_F(SilverlumoPath, TheRightPanelsTipsShowTheirTextsWhileHovered)
{
    // The tip text shown in the window now, if any.
    const auto shownTip = [&]() -> QQuickItem* {
        for (QQuickItem* text : window()->findChildren<QQuickItem*>())
            if (text->objectName().endsWith(QStringLiteral("TooltipText")) && text->isVisible())
                return text;
        return nullptr;
    };
    struct Case {
        const char* under;  // an item the hovered one lies in
        const char* target; // the hovered item
        const char* text;   // the tip's text
    };
    const Case cases[] = {
        {"globalAdjustmentsSwitch", "commonSectionEffectToggle", "Toggle the effect of the section."},
        {"orvNebuliftPlusSwitch", "commonSectionEffectToggle", "Toggle the effect of the section."},
        {"finishingAdjustmentsSwitch", "commonSectionEffectToggle", "Toggle the effect of the section."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        QQuickItem* target = nullptr;
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* under = item(QString::fromLatin1(c.under));
            return under && (target = findItem(under, QString::fromLatin1(c.target))) && target->isVisible();
        }));
        bringIntoView(target);
        ASSERT_TRUE(waitFor([&] { return settled(target) && onTop(target); }));
        QTest::mouseMove(window(), centreOf(target).toPoint());
        ASSERT_TRUE(waitFor([&] { return shownTip() != nullptr; }, 10000)) << "no tip over " << c.target;
        EXPECT_EQ(shownTip()->property("text").toString(), QString::fromLatin1(c.text));
        QTest::mouseMove(window(), QPoint(window()->width() / 2, window()->height() / 2));
        EXPECT_TRUE(waitFor([&] { return shownTip() == nullptr; }, 10000)) << "the tip stays after the pointer left";
    }
}

class TamberappPath : public VariantPathFixture {
protected:
    TamberappPath() : VariantPathFixture(Type::Tamber) {}
    ui::controlPoint::LocalAdjustmentsController* points() const
    {
        return dynamic_cast<ui::controlPoint::LocalAdjustmentsController*>(corrections->localAdjustmentsController());
    }
    double global(const char* parameter) const
    {
        return valueOf("FilterParametersModelTamberParams", QString::fromLatin1(parameter));
    }
    // The first point's slider of that parameter, or NaN.
    double pointValue(const QString& parameter) const
    {
        if (!points() || points()->localAdjustmentsCount() == 0)
            return std::nan("");
        const auto adjustments = points()->getLocalAdjustments();
        for (const auto& slider : adjustments.front().sliders)
            if (slider.info && slider.info->name == parameter)
                return slider.value;
        return std::nan("");
    }
    // The local-adjustments manager of the current kind; the other kind's
    // stays loaded beside it, out of sight.
    QQuickItem* managerPage() const
    {
        QQuickItem* pages = item(QStringLiteral("localAdjustmentsPages"));
        return pages ? pages->property("currentItem").value<QQuickItem*>() : nullptr;
    }
    // Where the normalized point of the photograph is drawn in the window.
    QPointF onScreen(QPointF normalized) const
    {
        QQuickItem* image = outputImage();
        const QSizeF painted(image->property("paintedWidth").toReal(), image->property("paintedHeight").toReal());
        const QPointF corner((image->width() - painted.width()) / 2, (image->height() - painted.height()) / 2);
        return image->mapToScene(corner + QPointF(normalized.x() * painted.width(), normalized.y() * painted.height()));
    }
};

TEST_F(TamberappPath, APresetThenAPointOnTheFaceBrightensOnlyThereAndSurvivesASavedFile)
{
    // 1. "Cool Tones".
    const QImage opened = settledPicture();
    const QImage preset = renderOf([&] { choosePreset(QStringLiteral("Color"), QStringLiteral("Cool Tones")); });
    EXPECT_DOUBLE_EQ(global("TamberWarmth"), -35);
    EXPECT_GT(largestDifference(preset, opened), 4) << "the preset changed nothing";
    const QImage savedPreset = save("preset.tif");
    ASSERT_FALSE(savedPreset.isNull());

    // 2. A control point placed with the panel's button and a click on the face.
    ASSERT_NE(points(), nullptr);
    QQuickItem* add = nullptr;
    ASSERT_TRUE(waitFor([&] {
        add = findItem(managerPage(), QStringLiteral("AddEllipseCP"));
        return add && add->isVisible();
    })) << "no button adds a control point";
    bringIntoView(add);
    click(add);
    ASSERT_TRUE(waitFor([&] { return points()->getAddingLocalAdjustment() == ui::controlPoint::EllipticalPoint; }));
    const int steps = historySteps();
    const QImage placed = renderOf([&] { clickAt(onScreen(kOnTheFace)); });
    ASSERT_EQ(points()->localAdjustmentsCount(), 1) << "the click placed no point";
    EXPECT_EQ(historySteps(), steps + 1);
    EXPECT_DOUBLE_EQ(pointValue(QStringLiteral("TamberBrightness")), 0);

    // 3. The point's "Brightness" dragged to its end: the face brighter, the far sky as it was.
    const QImage brighter = renderOf([&] {
        dragToItsEnd(findItem(managerPage(), QStringLiteral("cpParamsSection")),
                     QStringLiteral("globalAdjustmentsWidgetSliderTamberBrightness"));
    });
    EXPECT_DOUBLE_EQ(pointValue(QStringLiteral("TamberBrightness")), 100);
    EXPECT_DOUBLE_EQ(global("TamberBrightness"), 0);
    EXPECT_TRUE(waitFor([&] { return historySteps() > steps + 1; }));
    EXPECT_EQ(historySteps(), steps + 2);
    EXPECT_GT(brightness(brighter, kFace), brightness(placed, kFace) + 10)
        << brightness(brighter, kFace) << " / " << brightness(placed, kFace);
    EXPECT_NEAR(brightness(brighter, kFarSky), brightness(placed, kFarSky), 1);
    EXPECT_NEAR(brightness(brighter, kChart), brightness(preset, kChart), 2);

    // 4. The saved file's pixels carry the point; opened again, the point and the preset are back.
    const QImage written = save("point-nondestructive.tif");
    ASSERT_FALSE(written.isNull());
    ASSERT_EQ(written.size(), savedPreset.size());
    EXPECT_GT(brightness(written, kFace), brightness(savedPreset, kFace) + 10);
    EXPECT_NEAR(brightness(written, kFarSky), brightness(savedPreset, kFarSky), 1);
    ASSERT_NO_FATAL_FAILURE(reopen("point-nondestructive.tif", [&] {
        return points() && points()->localAdjustmentsCount() == 0 && global("TamberWarmth") == 0;
    }));
    EXPECT_TRUE(waitFor([&] { return points() && points()->localAdjustmentsCount() == 1; }));
    EXPECT_DOUBLE_EQ(pointValue(QStringLiteral("TamberBrightness")), 100);
    EXPECT_DOUBLE_EQ(global("TamberWarmth"), -35);
    EXPECT_TRUE(waitFor([&] { return largestDifference(shown(), brighter) <= 1; }))
        << largestDifference(shown(), brighter);
    keepScreenShot("tamberapp-user-path.png");
}

} // namespace
} // namespace variantapps_test
