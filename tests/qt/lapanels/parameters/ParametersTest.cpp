// The parameter block of the local-adjustments manager beside the preview of
// the application's own main window, over the real advanced local
// adjustments: it follows the main selection, its sliders change every
// selected adjustment as one step in the render, its mask options go through
// the presets controller and its range squares are drawn in the presets'
// greys.
#include "LocalAdjustmentsFixture.h"

#include "controlPoint/LAGeometriesManager.h"
#include "controlPoint/LuminosityMaskGeometryController.h"
#include "controlPoint/LuminosityMaskPresetsController.h"

#include <testsupport/NoXServer.h>
#include <testsupport/QtMessageCapture.h>

#include <QColor>
#include <QQmlComponent>
#include <QtQml/qqml.h>
#include <QTest>
#include <cmath>
#include <map>
#include <memory>

namespace previewarea_test {
// Read by ParametersScreenTest::SetUp below. It is only declared here, so the definition has to be
// linked in from another source of the test program.
extern bool g_haveDisplay;
}

namespace lapanels_test {
namespace {

using lawidgets_test::LocalAdjustmentsFixture;
using ui::controlPoint::EllipticalPoint;
using ui::controlPoint::LuminosityMask;

// The tests share one block laid over the window, the selection held by the adjustments
// controller, and the presets singleton. Items of the block are looked up by object name when
// needed, because a change of selection can rebuild them and leave older pointers dangling.
class ParametersTest : public LocalAdjustmentsFixture {
protected:
    ParametersTest() : LocalAdjustmentsFixture(ui::common::ApplicationConfiguration::Tamber, VelCorrectionController::New)
    {
    }
    void SetUp() override
    {
        LocalAdjustmentsFixture::SetUp();
        // A fatal assertion in the base SetUp ends that function alone. Without this check the
        // next line would go on to use an adjustments controller that may not have been made.
        if (HasFatalFailure())
            return;
        adjustments->setProperty("showAntenna", false);
        // Taken from the engine that also runs the QML, so the indices read in the tests belong to
        // the object the block talks to. An unregistered type yields null, which the assertion
        // below catches.
        presets = qobject_cast<ui::controlPoint::LuminosityMaskPresetsController*>(
            engine->singletonInstance<QObject*>(qmlTypeId("VelZuradezudi", 1, 0, "LuminosityMaskPresetsController")));
        ASSERT_NE(presets, nullptr);
        placeBlock(true);
    }
    // The block as the manager places it, over the right of the preview.
    void placeBlock(bool colorPickerVisible)
    {
        // Assigning here destroys any earlier block, so a second call replaces the first one and
        // every item pointer taken from the old block becomes invalid.
        block = create("import QtQuick\nimport app\n"
                       "LocalAdjustmentParameters { objectName: \"cpParamsSection\"; x: 700; y: 20; z: 100;"
                       " width: 260; colorPickerVisible: " +
                       QByteArray(colorPickerVisible ? "true" : "false") + " }");
        ASSERT_NE(block, nullptr);
        // This sets the visual parent, which puts the block into the scene so that it is drawn and
        // receives the mouse. Ownership stays with the unique_ptr.
        qobject_cast<QQuickItem*>(block.get())->setParentItem(window()->contentItem());
    }
    // The block's shown item of that name.
    QQuickItem* shown(const char* name) const
    {
        // isVisible() also takes hidden ancestors into account, so null means either that there is
        // no such item or that it, or something around it, is hidden.
        const QString wanted = QString::fromLatin1(name);
        return testsupport::firstBelow(qobject_cast<QQuickItem*>(block.get()), [&](QQuickItem* i) {
            return i->objectName() == wanted && i->isVisible();
        });
    }
    QString title() const
    {
        // The placeholder keeps a missing header distinct from one with an empty text. The case
        // table of the first test compares against this same string.
        QQuickItem* header = shown("cpParamsSectionHeader");
        return header ? header->property("text").toString() : QStringLiteral("<no header>");
    }
    int visibleBlocks() const
    {
        // The loaders are searched among the children of the block's first child, so the block
        // must have at least one child. A loader that exists but is hidden adds 0.
        int count = 0;
        for (QQuickItem* child : qobject_cast<QQuickItem*>(block.get())->childItems().first()->childItems())
            count += child->objectName() == "cpParamsSectionSlidersBlockLoader" && child->isVisible();
        return count;
    }
    // The block's slider of that shown name, and its parameter's name.
    QQuickItem* slider(const QString& shownName, QString* parameter = nullptr) const
    {
        // The model row is found by its visible label, and the item by that label without spaces
        // plus a suffix: "Brightness" leads to "Brightness_Slider". The parameter's internal name
        // is written as soon as the row matches, even if the item itself is not shown and null is
        // returned.
        const auto* sliders = adjustments->getModelObject()->getSlidersModel();
        for (int row = 0; row < sliders->rowCount(); ++row) {
            const QModelIndex index = sliders->index(row, 0);
            if (sliders->data(index, sliders->roleNames().key("UIname")).toString() != shownName)
                continue;
            if (parameter)
                *parameter = sliders->data(index, sliders->roleNames().key("name")).toString();
            return shown((QString(shownName).remove(' ') + "_Slider").toLatin1().constData());
        }
        return nullptr;
    }
    // The adjustment's value of that parameter, as its sliders show it alone.
    double parameter(int id, const QString& name)
    {
        // The sliders model describes the current selection, so the adjustment is selected alone
        // for the reading and the earlier selection is put back afterwards. The detour rebuilds
        // the block: look sliders and handles up again after calling this.
        const std::set<int> kept = selectedIds();
        select({id});
        const auto* sliders = adjustments->getModelObject()->getSlidersModel();
        // NaN stays if no row has that name. It equals nothing, itself included, so an equality
        // check on a missing parameter fails.
        double value = std::nan("");
        for (int row = 0; row < sliders->rowCount(); ++row) {
            const QModelIndex index = sliders->index(row, 0);
            if (sliders->data(index, sliders->roleNames().key("name")).toString() == name)
                value = sliders->data(index, sliders->roleNames().key("currentValue")).toDouble();
        }
        select(kept);
        return value;
    }
    QImage shownRender() const { return served(provider->output()); }
    // Runs the gesture and waits for the engine's final render after it.
    QImage renderAfter(const std::function<void()>& gesture)
    {
        // The function returns a value, so ASSERT macros cannot be used in it. A timeout is
        // recorded as a failure, yet the caller still gets an image, possibly a null one.
        EXPECT_TRUE(waitForFinalPicture(gesture));
        QImage shown;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !(shown = shownRender()).isNull(); }));
        return shown;
    }
    // What the engine reads from the photograph for a mask (the grey under
    // its centre, the centre that matches its range) it reads only once no
    // render waits, the gesture's own renders among them: the answer, and a
    // step stored with it, may come as late as a final render.
    static bool afterTheRenders(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(condition, kRenderLimitMs);
    }
    // A new mask, once the grey read that its placement asks has answered
    // (or failed), so that no late answer overwrites what the test sets.
    int placeMask(QPointF onOutput)
    {
        const int id = add(LuminosityMask, onOutput);
        // The text must match the controller's warning, id included. If the wording changes there,
        // a failed grey read is no longer recognised and the wait runs to its limit.
        const QString failed = "Failed to set gray level for luminosity mask id=" + QString::number(id);
        EXPECT_TRUE(afterTheRenders(
            [&] { return geometry(id, "fadesDefined").toBool() || messages.contains(QtWarningMsg, failed); }));
        return id;
    }
    QPointF centreInWindow(QQuickItem* item) const
    {
        // Scene coordinates are the window's own, in logical pixels, which is what the simulated
        // mouse events expect.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    }
    void click(QQuickItem* item, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The item must not be null and its centre must lie inside the window, uncovered by other
        // items, for the click to reach it.
        QTest::mouseClick(window(), Qt::LeftButton, modifiers, centreInWindow(item).toPoint());
    }
    std::vector<double> fades(int id) const
    {
        // Fractions of 0..1 in rising order along the range: entries 0 and 1 are the fade-in, 2
        // and 3 the fade-out. Tests multiply by 255 to compare with levels.
        return {geometry(id, "fadeInStart").toDouble(), geometry(id, "fadeInEnd").toDouble(),
                geometry(id, "fadeOutStart").toDouble(), geometry(id, "fadeOutEnd").toDouble()};
    }
    // A mask with its range set to those levels (0..255) through the stored precision of single floats.
    int maskAt(QPointF onOutput, std::vector<int> levels)
    {
        const int id = placeMask(onOutput);
        // Counted after the placement, so that the wait below looks for the one step of
        // setMaskParams.
        const unsigned steps = historySteps();
        // 30 / 255 has no exact binary form, and rounding it to a float and back gives a slightly
        // different double. The difference is far below the 1e-3 tolerance used on levels, but
        // enough to break an exact comparison.
        auto single = [](int level) { return double(float(level / 255.0)); };
        // Exactly four levels are read, without a size check. The mask's present centre is handed
        // back along with them.
        adjustments->getGeometries()->getLuminosityMask()->setMaskParams(
            id, geometry(id, "center").toPointF(), single(levels[0]), single(levels[1]), single(levels[2]),
            single(levels[3]), true);
        // Its step, once the centre is found, comes before the test's own.
        EXPECT_TRUE(afterTheRenders([&] { return historySteps() == steps + 1; })) << historySteps();
        return id;
    }

    std::unique_ptr<QObject> block;
    // Belongs to the QML engine and must not be deleted here.
    ui::controlPoint::LuminosityMaskPresetsController* presets = nullptr;
    // Collects from the construction of the test on, so placeMask also finds a warning issued
    // before its wait begins.
    testsupport::QtMessageCapture messages;
};

TEST_F(ParametersTest, TheBlockFollowsTheMainSelectionAndItsTitle)
{
    const int first = add(EllipticalPoint, {150, 150});
    const int second = add(EllipticalPoint, {350, 300});
    const int mask = add(LuminosityMask, {250, 450});
    const int otherMask = add(LuminosityMask, {450, 450});

    // The mask options appear when the whole selection consists of masks: an ellipse with a mask
    // hides them, two masks keep them. Several adjustments still share a single block.
    struct Case {
        std::set<int> selection;
        int blocks;
        QString title; // empty: the main selection's own name
        bool maskOptions;
    } cases[] = {
        {{}, 0, "<no header>", false},
        {{first}, 1, {}, false},
        {{first, second}, 1, "Multiple", false},
        {{first, mask}, 1, "Multiple", false},
        {{mask, otherMask}, 1, "Multiple", true},
        {{mask}, 1, {}, true},
    };
    for (const Case& c : cases) {
        select(c.selection);
        // The empty selection must carry a title of its own in the table, since begin() of an
        // empty set may not be dereferenced.
        const QString expected =
            c.title.isEmpty() ? data(*c.selection.begin(), "cp_name").toString() : c.title;
        // Block count and title are polled together because the QML follows the selection with a
        // delay. The two checks after it rely on that state having been reached.
        EXPECT_TRUE(QTest::qWaitFor([&] { return visibleBlocks() == c.blocks && title() == expected; }))
            << c.selection.size() << " selected: " << visibleBlocks() << " blocks, " << title().toStdString();
        EXPECT_EQ(shown("slidersBlock") != nullptr, c.blocks == 1);
        EXPECT_EQ(shown("rangeItem0") != nullptr, c.maskOptions) << c.selection.size() << " selected";
    }
}

TEST_F(ParametersTest, TwoSelectedTakeOneSliderMoveAsOneStepInTheRenderAndResetTakesItBack)
{
    const int first = add(EllipticalPoint, {200, 200});
    // Added inside the gesture, so the reference picture already holds both adjustments. The reset
    // at the end is compared with this picture.
    int second = -1;
    // The render with both at their defaults.
    const QImage unedited = renderAfter([&] { second = add(EllipticalPoint, {400, 300}); });
    select({first, second});
    QString name;
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider("Brightness", &name) != nullptr; }));
    const double before = parameter(first, name);
    ASSERT_EQ(before, parameter(second, name));
    // Taken after the readings above, so the drag is measured against a settled count.
    const unsigned steps = historySteps();

    // Reading each one's value rebuilt the block.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider("Brightness") != nullptr; }));
    QQuickItem* handle = slider("Brightness")->property("handle").value<QQuickItem*>();
    ASSERT_NE(handle, nullptr);
    const QPointF from = centreInWindow(handle);
    const QImage edited = renderAfter([&] {
        drag(from, from + QPointF(60, 0));
        // A failed assertion leaves this lambda alone. The test body goes on with the picture it
        // gets.
        ASSERT_TRUE(QTest::qWaitFor([&] { return historySteps() == steps + 1; })) << historySteps();
    });
    EXPECT_NE(parameter(first, name), before);
    EXPECT_EQ(parameter(first, name), parameter(second, name));
    EXPECT_NE(edited, unedited);
    // The store comes after the release: none follows.
    QTest::qWait(400);
    // Waiting for steps + 1 would also succeed if a second step came a moment later, so the count
    // is checked again after a pause.
    EXPECT_EQ(historySteps(), steps + 1);

    select({first, second});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("paramResetButton") != nullptr; }));
    click(shown("paramResetButton"));
    // The reset is a step of its own on top of the drag's, hence steps + 2 and not a return to the
    // earlier count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return historySteps() == steps + 2; }));
    // QImage compares pixel contents, so the render has to match the reference exactly. It is
    // polled because the picture follows the history step later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownRender() == unedited; }, 20000));
    EXPECT_EQ(parameter(first, name), before);
    EXPECT_EQ(parameter(second, name), before);
}

TEST_F(ParametersTest, AShiftClickRunOfPresetsSetsTheMaskToItsLevelsOneStepEach)
{
    const int mask = placeMask({300, 450});
    select({mask});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("rangeItem5") != nullptr; }));
    const unsigned steps = historySteps();

    click(shown("rangeItem3"));
    ASSERT_TRUE(afterTheRenders([&] { return historySteps() == steps + 1; })) << historySteps();
    // The plain click gives the outer levels 30 and 132 of preset 3.
    EXPECT_NEAR(fades(mask)[0] * 255, 30, 1e-3);
    EXPECT_NEAR(fades(mask)[3] * 255, 132, 1e-3);

    click(shown("rangeItem6"), Qt::ShiftModifier);
    ASSERT_TRUE(afterTheRenders([&] { return historySteps() == steps + 2; })) << historySteps();
    // Shift extends the run from preset 3 to preset 6: the fade-in keeps its start at 30, while
    // the end of the fade-out moves from 132 to 202.
    const std::vector<double> expected{30, 70, 162, 202};
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(fades(mask)[k] * 255, expected[k], 1e-3) << "level " << k;
    EXPECT_EQ(presets->rangeIndex1(), 3);
    EXPECT_EQ(presets->rangeIndex2(), 6);
}

TEST_F(ParametersTest, ATrapezoidDragUnmarksThePresetsAndIsOneStep)
{
    // These are the levels of preset 3 alone, so the wait below starts the test from a marked
    // preset.
    const int mask = maskAt({300, 450}, {30, 70, 92, 132});
    select({mask});
    ASSERT_TRUE(QTest::qWaitFor([&] { return presets->rangeIndex1() == 3; }));
    const unsigned steps = historySteps();
    const double fadeOutEnd = fades(mask)[3];

    QQuickItem* handle = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The trapezoid is recognised by its rangesParams property. Both searches are repeated on
        // each poll, since the items may not have been made yet.
        QQuickItem* trapezoid = testsupport::firstBelow(
            qobject_cast<QQuickItem*>(block.get()), [](QQuickItem* i) { return i->property("rangesParams").isValid(); });
        handle = testsupport::firstBelow(trapezoid, [](QQuickItem* i) {
            // The class name of a type defined in QML gets a generated suffix, so only its
            // beginning can be compared. Index 3 is the handle of the fade-out's end, matching
            // entry 3 of fades().
            return QByteArray(i->metaObject()->className()).startsWith("VelSliderHandle") &&
                   i->property("index").toInt() == 3;
        });
        return handle && handle->isVisible();
    }));
    const QPointF from = centreInWindow(handle);
    drag(from, from + QPointF(40, 0));
    ASSERT_TRUE(afterTheRenders([&] { return historySteps() == steps + 1; })) << historySteps();
    EXPECT_GT(fades(mask)[3], fadeOutEnd);
    // -1 stands for no marked preset; the dragged levels no longer fit a run.
    EXPECT_EQ(presets->rangeIndex1(), -1);
    EXPECT_EQ(presets->rangeIndex2(), -1);
}

// Levels kept in single precision no longer equal the presets' exactly.
TEST_F(ParametersTest, AMaskWhoseLevelsCameThroughSinglePrecisionMarksItsPresets)
{
    const int mask = maskAt({300, 450}, {7, 47, 115, 155});
    const int other = add(EllipticalPoint, {150, 150});
    // Selecting the ellipse first makes the range squares disappear. The later wait for rangeItem0
    // then proves that the mask was taken up anew and its run worked out from the stored levels.
    select({other});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("rangeItem0") == nullptr; }));
    select({mask});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("rangeItem0") != nullptr; }));
    // 7, 47 open the range at preset 2 and 115, 155 close it at preset 4, although the stored
    // values are slightly off.
    EXPECT_EQ(presets->rangeIndex1(), 2);
    EXPECT_EQ(presets->rangeIndex2(), 4);
}

TEST_F(ParametersTest, TheHeaderDropperFollowsTheControllerAndTheColorRowItsUser)
{
    const int first = add(EllipticalPoint, {200, 200});
    const int second = add(EllipticalPoint, {400, 300});
    select({first});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("cpParamsSectionHeader") != nullptr; }));
    QQuickItem* header = shown("cpParamsSectionHeader");
    QQuickItem* dropper = testsupport::findItem(header, QStringLiteral("ColorPickerDropper"));
    ASSERT_NE(dropper, nullptr);
    EXPECT_EQ(dropper->isVisible(), adjustments->getColorPickerAvailable());
    ASSERT_TRUE(dropper->isVisible()) << "an ellipse has a colour picker";
    // The starting state is not assumed; the click has to flip whatever it was.
    const bool armed = adjustments->getColorPickerSelected();
    click(dropper);
    EXPECT_TRUE(QTest::qWaitFor([&] { return adjustments->getColorPickerSelected() != armed; }));
    EXPECT_EQ(dropper->property("selected").toBool(), !armed);
    EXPECT_NE(shown("ControlPointsColorPicker"), nullptr);

    select({first, second});
    // The dropper found before is used again, so this relies on the header outliving the change
    // from one selected adjustment to two.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dropper->isVisible(); }));

    // The first block is destroyed here, and header and dropper with it; neither may be used
    // below.
    placeBlock(false);
    select({first});
    // Without this wait the absence of the colour row would also hold for a block that has not
    // loaded yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleBlocks() == 1; }));
    EXPECT_EQ(shown("ControlPointsColorPicker"), nullptr);
    EXPECT_NE(shown("cpParamsSectionHeader"), nullptr);
}

class ParametersScreenTest : public ParametersTest {
protected:
    void SetUp() override
    {
        // Checked ahead of the base SetUp, before the window and the block are made.
        if (!previewarea_test::g_haveDisplay)
            VZ_NO_X_SERVER("no X server");
        ParametersTest::SetUp();
    }
    // The commonest colour inside the item's border.
    static QColor fill(const QImage& picture, const QRect& area)
    {
        // The area must lie within the picture and be at least 5 pixels each way: QRect's right
        // and bottom are inclusive, so a side of 5 leaves one pixel after the 2-pixel margins.
        // Anything smaller leaves the map empty, and its end would be dereferenced.
        std::map<QRgb, int> counts;
        for (int y = area.top() + 2; y <= area.bottom() - 2; ++y)
            for (int x = area.left() + 2; x <= area.right() - 2; ++x)
                ++counts[picture.pixel(x, y)];
        auto most = counts.begin();
        // The strict comparison keeps the first of equally common colours, which in this map is
        // the one with the lowest value.
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it->second > most->second)
                most = it;
        return QColor(most->first);
    }
};

TEST_F(ParametersScreenTest, TheRangeSquaresAreDrawnInThePresetGreys)
{
    const int mask = add(LuminosityMask, {300, 450});
    select({mask});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("rangeItem10") != nullptr; }));
    const QImage picture = screenShot("range-squares.png");
    // Items are measured in logical pixels, the screenshot in device pixels.
    const qreal ratio = window()->devicePixelRatio();
    for (int index = 0; index < int(ui::controlPoint::kLuminosityMaskPresets.size()); ++index) {
        QQuickItem* square = shown(("rangeItem" + std::to_string(index)).c_str());
        ASSERT_NE(square, nullptr);
        const QRectF area = square->mapRectToScene(QRectF(0, 0, square->width(), square->height()));
        // At a ratio of 2, a square from 10 to 30 covers the pixels 20 to 59. The 1 is taken off
        // because QRect counts its bottom right corner as inside.
        const QRect pixels(QPoint(int(area.left() * ratio), int(area.top() * ratio)),
                           QPoint(int(area.right() * ratio) - 1, int(area.bottom() * ratio) - 1));
        const QColor expected = ui::controlPoint::kLuminosityMaskPresets.at(index).backgroundColor;
        const QColor drawn = fill(picture, pixels);
        // The red channel may differ from the preset by up to 2, but the drawn channels must equal
        // one another exactly, so a tinted square fails even within that tolerance.
        EXPECT_LE(std::abs(drawn.red() - expected.red()), 2) << "square " << index << " " << drawn.name().toStdString();
        EXPECT_EQ(drawn.red(), drawn.green()) << "square " << index;
        EXPECT_EQ(drawn.green(), drawn.blue()) << "square " << index;
    }
}

} // namespace
} // namespace lapanels_test
