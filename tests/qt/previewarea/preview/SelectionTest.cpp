// The rubber band over the preview selects the real local adjustments of
// the open photograph by their places: in either direction, added to with
// Shift, cleared by a click on an empty spot, measured from the output
// picture side by side, and not while a new one is being placed or once the
// space bar is held; the noise measure's rectangles too, while they show.
#include "PreviewFixture.h"

#include "controlPoint/LocalAdjustmentsController.h"
#include "quell/NoiseMeasureController.h"
#include "quell/NoiseMeasureModel.h"
#include "settings/Settings.h"

#include <orv/Value.h>

#include <QAbstractItemModel>
#include <QQmlContext>
#include <QSettings>
#include <QTest>
#include <set>

namespace previewarea_test {
namespace {

// SetUp opens a photograph in the preview and puts three points on it; the tests then drag over
// the window and read the selection back from the proxy model. Places are written in the output
// item's coordinates and converted to scene coordinates by onImage(), so the same numbers hold
// wherever the picture lies in the window. Expected selections name points by the order in which
// they were added, which keeps the tests independent of the ids the controller hands out.
class SelectionTest : public PreviewFixture {
protected:
    void SetUp() override
    {
        preview();
        open(photo("1200x800"));
        // The controller is a property of a context object, not a context object itself. If the
        // cast fails, the assertion ends SetUp and GoogleTest skips the test body, so the tests
        // can use these pointers unchecked.
        adjustments = qobject_cast<ui::controlPoint::LocalAdjustmentsController*>(
            contextObject("FilterParametersControl")->property("localAdjustmentsController").value<QObject*>());
        ASSERT_NE(adjustments, nullptr);
        model = adjustments->localAdjustmentsProxyModel();
        ASSERT_NE(model, nullptr);
        output = item(QStringLiteral("ImagePreviewOutputSection"));
        // Three elliptical points, placed in the output image's coordinates.
        for (const QPointF at : {QPointF(100, 100), QPointF(300, 300), QPointF(600, 200)})
            ids.push_back(add(at));
    }
    // Placing is a mode that has to be left again. If it stayed at EllipticalPoint, the next drag
    // would place a point instead of drawing a band.
    int add(QPointF at)
    {
        adjustments->resetAddingLocalAdjustment(ui::controlPoint::EllipticalPoint);
        const int id = adjustments->addLocalAdjustment(at);
        adjustments->resetAddingLocalAdjustment(ui::controlPoint::None);
        return id;
    }
    // The name must match one of the model's roles exactly: QHash::key() returns 0, which is
    // Qt::DisplayRole, for a name it does not find.
    int role(const char* name) const { return model->roleNames().key(name); }
    // The indices (0, 1, 2 in the order added) of the selected ones.
    std::set<int> selected() const
    {
        std::set<int> chosen;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (!model->data(index, role("cp_selected")).toBool())
                continue;
            const int id = model->data(index, role("cp_id")).toInt();
            // Turns the id into its position in ids. An id that add() did not record gives
            // ids.size(), so with three recorded points a fourth one placed by the mouse is
            // reported as 3.
            chosen.insert(static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin()));
        }
        return chosen;
    }
    // Mapped anew on each call, because the output item moves and shrinks when the view changes to
    // side by side.
    QPointF onImage(QPointF at) const { return output->mapToScene(at); }
    QObject* selectionArea() const
    {
        for (QObject* o : window()->findChildren<QObject*>())
            if (QString::fromLatin1(o->metaObject()->className()).startsWith(QLatin1String("MouseSelectionArea")))
                return o;
        return nullptr;
    }

    ui::controlPoint::LocalAdjustmentsController* adjustments = nullptr;
    QAbstractItemModel* model = nullptr;
    QQuickItem* output = nullptr;
    std::vector<int> ids;
};

TEST_F(SelectionTest, TheBandSelectsTheAdjustmentsInsideIt)
{
    ASSERT_EQ(model->rowCount(), 3);
    struct Case {
        const char* name;
        QPointF from;
        QPointF to;
        Qt::KeyboardModifiers modifiers;
        std::set<int> expected;
    };
    // The cases run in this order on one selection, and each starts from what the last one left.
    // The third leaves {2}; the Shift band from 250 to 350 holds only the point at (300, 300),
    // index 1, and so gives {1, 2}. The last case has equal ends, which makes the drag a plain
    // click.
    const std::vector<Case> cases{
        {"down and right over the first two", {50, 50}, {350, 350}, Qt::NoModifier, {0, 1}},
        {"up and left: the same rectangle", {350, 350}, {50, 50}, Qt::NoModifier, {0, 1}},
        {"over the third: it replaces them", {550, 150}, {650, 250}, Qt::NoModifier, {2}},
        {"with Shift: added", {250, 250}, {350, 350}, Qt::ShiftModifier, {1, 2}},
        {"a click on an empty spot clears them", {450, 450}, {450, 450}, Qt::NoModifier, {}},
    };
    for (const Case& c : cases) {
        drag(onImage(c.from), onImage(c.to), c.modifiers);
        EXPECT_EQ(selected(), c.expected) << c.name;
    }
}

TEST_F(SelectionTest, TheBandFollowsThePointerBackOverThePressPoint)
{
    // The mouse steps are sent one by one instead of through drag(), because the band has to be
    // examined while the button is still down.
    const QPointF press = onImage({250, 250});
    QTest::mousePress(window(), Qt::LeftButton, {}, press.toPoint());
    QTest::mouseMove(window(), onImage({50, 50}).toPoint());
    // The pointer first goes to (50, 50) and then back past the press point at (250, 250). The
    // band must now run from 250 to 350, 100 each way; one that kept the farthest point would
    // start at 50, be 300 wide and also take in the point at (100, 100).
    QTest::mouseMove(window(), onImage({350, 350}).toPoint());
    QObject* selection = selectionArea();
    ASSERT_NE(selection, nullptr);
    auto* band = selection->property("areaItem").value<QQuickItem*>();
    ASSERT_NE(band, nullptr);
    // From the press point, not from the farthest point reached.
    EXPECT_EQ(band->mapToScene({0, 0}), press);
    EXPECT_EQ(band->size(), QSizeF(100, 100));
    // The border is a grouped property, so it is read as an object first and its width from that.
    EXPECT_EQ(band->property("border").value<QObject*>()->property("width").toReal(), 3);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, onImage({350, 350}).toPoint());
    EXPECT_EQ(selected(), (std::set<int>{1}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return selection->property("areaItem").value<QObject*>() == nullptr; }));
}

TEST_F(SelectionTest, NoBandWhileANewAdjustmentIsPlaced)
{
    // A known selection comes first, so that the result below shows whether the second drag
    // changed it.
    drag(onImage({50, 50}), onImage({350, 350}));
    ASSERT_EQ(selected(), (std::set<int>{0, 1}));
    adjustments->resetAddingLocalAdjustment(ui::controlPoint::EllipticalPoint);
    // This drag goes around the third point, so a band would give {2}. The expected {3} is the new
    // point, whose id is not in ids.
    drag(onImage({550, 150}), onImage({650, 250}));
    adjustments->resetAddingLocalAdjustment(ui::controlPoint::None);
    // The press is left to the preview beneath, which places the new one
    // there as the only selection; no band selects the others.
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(selected(), (std::set<int>{3}));
}

TEST_F(SelectionTest, TheSpaceBarDuringADragRemovesTheBandAndSelectsNothing)
{
    drag(onImage({50, 50}), onImage({350, 350}));
    ASSERT_EQ(selected(), (std::set<int>{0, 1}));
    QObject* selection = selectionArea();
    ASSERT_NE(selection, nullptr);
    const QPoint press = onImage({550, 150}).toPoint();
    const QPoint over = onImage({650, 250}).toPoint();
    // The pointer over the preview: the space bar pans only there.
    QTest::mouseMove(window(), press);
    QTest::mousePress(window(), Qt::LeftButton, {}, press);
    QTest::mouseMove(window(), over);
    // The band must exist here; otherwise the wait for its removal below would succeed without the
    // space bar having had any effect.
    ASSERT_NE(selection->property("areaItem").value<QObject*>(), nullptr);
    QTest::keyPress(window(), Qt::Key_Space);
    EXPECT_TRUE(section()->property("spacePressed").toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return selection->property("areaItem").value<QObject*>() == nullptr; }));
    EXPECT_FALSE(selection->property("visible").toBool());
    // The button goes up while the space bar is still held. The drag covered the third point, so a
    // release that still selected would replace {0, 1} with {2}. Only after the key is released
    // does the area have to be visible again.
    QTest::mouseRelease(window(), Qt::LeftButton, {}, over);
    QTest::keyRelease(window(), Qt::Key_Space);
    EXPECT_EQ(selected(), (std::set<int>{0, 1}));
    EXPECT_TRUE(selection->property("visible").toBool());
}

TEST_F(SelectionTest, SideBySideTheBandIsMeasuredFromTheOutputPicture)
{
    // Read before the mode changes, since this width is the base for the scale used below.
    const qreal fitted = output->width();
    // As the compare button sets it: each picture fitted in its half.
    zone->setMode(ui::image::ImagePreviewZoneController::Mode::SIDE_BY_SIDE_HORIZONTAL);
    zoom->zoomUI(ui::image::ZoomModelItem::ZoomLevel::FIT_H_HALF);
    QQuickItem* images = item(QStringLiteral("ImagePreviewSection"));
    // The output picture right of the middle, at the half's zoom.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The state name alone does not show that the layout has followed. The output picture
            // must also have left the window's left side, have a real width, and be narrower than
            // when it was fitted alone.
            return images->state() == QLatin1String("sideBySideHorizontal") && output->x() > 0
                   && output->width() > 10 && output->width() < fitted;
        },
        30000))
        << images->state().toStdString() << ", the output picture at " << output->x() << " " << output->width()
        << " wide, " << fitted << " fitted; input ready " << images->property("inputImageReady").toBool()
        << ", output ready " << images->property("outputImageReady").toBool();
    ASSERT_TRUE(nextFrame());
    // The points where the photograph's places are at this zoom.
    const qreal scale = output->width() / fitted;
    // The points were placed at the fitted size, so their places shrink with the picture. If it
    // goes from 900 wide to 450, the scale is 0.5: the band runs from (25, 25) to (175, 175), and
    // the point at (300, 300) is found at (150, 150).
    drag(onImage(QPointF(50, 50) * scale), onImage(QPointF(350, 350) * scale));
    EXPECT_EQ(selected(), (std::set<int>{0, 1}));
    drag(onImage(QPointF(550, 150) * scale), onImage(QPointF(650, 250) * scale));
    EXPECT_EQ(selected(), (std::set<int>{2}));
}

// The noise measure's rectangles, published as the noise-reduction
// application publishes its measure, over this preview's navigator.
class NoiseSelectionTest : public SelectionTest {
protected:
    using Filter = ui::quell::NoiseMeasureController::QuellActiveFilter;

    // The base comes first, because the noise controller needs the navigator and the engine of a
    // running preview.
    void SetUp() override
    {
        SelectionTest::SetUp();
        noise = std::make_shared<ui::quell::NoiseMeasureController>(nullptr, nullptr, navigator, noiseSettings,
                                                                   nullptr);
        noise->setImageNoiseInfo(std::make_shared<ui::quell::NoiseMeasureController::ImageNoiseInfo>());
        engine->rootContext()->setContextProperty(QStringLiteral("NoiseMeasureController"), noise.get());
        // Two rectangles, in the photograph's normalised coordinates.
        Orv::ValueArray rects;
        // The values are fractions of the photograph's sides. On 1200 x 800 the first rectangle
        // starts at (60, 40) and the second at (720, 480), and both are 120 x 80.
        for (const QRectF& r : {QRectF(0.05, 0.05, 0.1, 0.1), QRectF(0.6, 0.6, 0.1, 0.1)}) {
            Orv::Dictionary entry;
            entry.SetValueForKey("x", Orv::Value(r.x()));
            entry.SetValueForKey("y", Orv::Value(r.y()));
            entry.SetValueForKey("width", Orv::Value(r.width()));
            entry.SetValueForKey("height", Orv::Value(r.height()));
            rects.Append(Orv::Value(entry));
        }
        noise->setRectsFromValueArray(rects);
        rectangles = noise->noiseRectanglesModel();
        ASSERT_EQ(rectangles->rowCount(), 2);
    }
    void TearDown() override
    {
        // The context does not own the controller, and noise, as a member of this derived class,
        // is destroyed before anything in the base. Emptying the property here detaches the QML
        // while both sides still exist.
        engine->rootContext()->setContextProperty(QStringLiteral("NoiseMeasureController"), QVariant());
    }
    // The rectangle's place on the output picture.
    QRectF onPreview(int row) const
    {
        const QModelIndex index = rectangles->index(row, 0);
        using Model = ui::quell::NoiseMeasureModel;
        return {rectangles->data(index, Model::RectXRole).toReal(), rectangles->data(index, Model::RectYRole).toReal(),
                rectangles->data(index, Model::RectWidthRole).toReal(),
                rectangles->data(index, Model::RectHeightRole).toReal()};
    }
    std::set<int> chosenRectangles() const
    {
        std::set<int> chosen;
        for (int row = 0; row < rectangles->rowCount(); ++row)
            if (rectangles->data(rectangles->index(row, 0), ui::quell::NoiseMeasureModel::SelectedRole).toBool())
                chosen.insert(row);
        return chosen;
    }

    // The order of these members matters: the settings are built on the store and the controller
    // is given the settings. Members are destroyed in reverse, so the controller goes first and
    // the store last.
    QSettings noiseStore{QString::fromStdString((folder / "noise.ini").string()), QSettings::IniFormat};
    ui::settings::Settings noiseSettings{noiseStore, QStringLiteral("noise")};
    std::shared_ptr<ui::quell::NoiseMeasureController> noise;
    QAbstractListModel* rectangles = nullptr;
};

TEST_F(NoiseSelectionTest, TheBandSelectsTheRectanglesItMeetsWhileTheyShow)
{
    const QRectF first = onPreview(0);
    const QRectF second = onPreview(1);
    // The bands below are built from the rectangles' corners and centres, which mean something
    // only once the rectangles have a real size on the preview.
    ASSERT_GT(first.width(), 10);
    struct Case {
        const char* name;
        Filter filter;
        QPointF from;
        QPointF to;
        Qt::KeyboardModifiers modifiers;
        std::set<int> expected;
    };
    // Each case starts from the selection of the one before. Touching is enough: the first band
    // covers just a quarter of its rectangle at most, and the Shift band is a 5 x 5 drag starting
    // at the second one's centre. The third surrounds the second rectangle without Shift, which
    // would leave {1} if the rectangles were showing; hidden, they keep {0, 1}. The last band,
    // from 10 to 20 past the first one's corner, meets neither and clears both.
    const std::vector<Case> cases{
        {"across the first one's corner", Filter::MEASURE, first.center() - QPointF(40, 40), first.center(),
         Qt::NoModifier, {0}},
        {"with Shift over the second: added", Filter::MEASURE, second.center(), second.center() + QPointF(5, 5),
         Qt::ShiftModifier, {0, 1}},
        {"hidden with another filter shown: left as they are", Filter::DEBANDING, second.topLeft() - QPointF(5, 5),
         second.bottomRight() + QPointF(5, 5), Qt::NoModifier, {0, 1}},
        {"between them: none", Filter::MEASURE, first.bottomRight() + QPointF(10, 10),
         first.bottomRight() + QPointF(20, 20), Qt::NoModifier, {}},
    };
    for (const Case& c : cases) {
        noise->setActiveFilter(c.filter);
        // Checked before the drag, so that a wrong selection can be told from rectangles shown or
        // hidden at the wrong time.
        ASSERT_EQ(noise->noiseRectanglesVisible(), c.filter == Filter::MEASURE);
        drag(onImage(c.from), onImage(c.to), c.modifiers);
        EXPECT_EQ(chosenRectangles(), c.expected) << c.name;
    }
}

} // namespace
} // namespace previewarea_test
