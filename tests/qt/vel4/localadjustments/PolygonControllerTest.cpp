// The polygon controller's rules through an owner of the tests' own and the
// real popup queue: drawing and closing as one step, Backspace, removing
// dots (asked, refused for too few or crossing edges, the whole polygon),
// handle selection round the polygon, and moving dots.
#include "OwnerStandIn.h"
#include "ViewFixture.h"

#include "controlPoint/PolygonGeometryController.h"

#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;
using CommandID = OwnerStandIn::CommandID;
using testsupport::answerPopup;
using testsupport::shownPopup;

constexpr int kDelete = 0;
constexpr int kCancel = 1;

// Dots in a 20 x 20 grid placed in the middle of the image.
QPolygonF dots(std::initializer_list<QPointF> grid)
{
    QPolygonF polygon;
    for (const QPointF& p : grid)
        polygon.append(QPointF(0.25 + p.x() / 40, 0.25 + p.y() / 40));
    return polygon;
}

QPolygonF ring(int count)
{
    QPolygonF polygon;
    for (int i = 0; i < count; ++i)
        polygon.append(QPointF(0.5 + 0.2 * std::cos(i * 2 * M_PI / count), 0.5 + 0.2 * std::sin(i * 2 * M_PI / count)));
    return polygon;
}

class PolygonController : public ViewTest {
protected:
    PolygonController() { zoomTo100(); }
    ~PolygonController() override { testsupport::closeAllPopups(); }
    QPointF preview(QPointF normalized) const { return navigator->mapNormalizedToPreview(normalized); }
    int addClosed(const QPolygonF& polygon, int id = 1000)
    {
        return owner.add(Geometry(std::make_unique<PolygonGeometry>(polygon)), id);
    }
    QPolygonF polygonOf(int id) { return owner.geometryOf<PolygonGeometry>(id).polygon; }
    QString popupText()
    {
        const auto* popup = shownPopup();
        return popup ? popup->text() : QString();
    }

    OwnerStandIn owner{zoom(), *navigator};
    PolygonGeometryController controller{&owner, navigator.get()};
};

TEST_F(PolygonController, DrawingAndClosingIsTheOneCreationStep)
{
    QSignalSpy incomplete(&controller, &PolygonGeometryController::incompletePolygonPresentChanged);
    // The owner adds the first dot and opens the creation step.
    const int id = owner.add(Geometry(std::make_unique<PolygonGeometry>(QPointF(0.45, 0.45))), 1000);
    owner.pending = OwnerStandIn::Step{CommandID::CP_ADD, {}, owner.adjustments, {}, {}, 0};
    controller.markIncompletePolygonPresent();
    EXPECT_TRUE(controller.isIncompletePolygonPresent());
    controller.addPoint(id, preview({0.55, 0.45}));
    controller.addPoint(id, {-2600, 100}); // outside the image: kept
    EXPECT_EQ(owner.pending->command, CommandID::CP_ADD);
    EXPECT_TRUE(owner.stored.empty());
    ASSERT_EQ(polygonOf(id).size(), 3);
    EXPECT_LT(polygonOf(id)[2].x(), 0);

    // Backspace takes the last dot back, within the same step.
    controller.addPoint(id, preview({0.5, 0.55}));
    EXPECT_TRUE(controller.removeLastAddedDot());
    EXPECT_EQ(polygonOf(id).size(), 3);
    controller.addPoint(id, preview({0.5, 0.55}));

    controller.setPolygonComplete(id);
    ASSERT_EQ(owner.stored.size(), 1u);
    EXPECT_EQ(owner.stored[0].command, CommandID::CP_ADD);
    EXPECT_TRUE(owner.geometryOf<PolygonGeometry>(id).complete());
    EXPECT_FALSE(controller.isIncompletePolygonPresent());
    EXPECT_EQ(incomplete.count(), 2);
    // Nothing open: Backspace is the owner's, and leaving the tool asks nothing.
    EXPECT_FALSE(controller.removeLastAddedDot());
    controller.removeIncompletePolygons(true);
    EXPECT_EQ(shownPopup(), nullptr);
}

TEST_F(PolygonController, AnOpenPolygonIsDeletedOnlyWhenTheUserSaysSo)
{
    const int id = owner.add(Geometry(std::make_unique<PolygonGeometry>(QPointF(0.45, 0.45))), 1000);
    // Backspace on the last dot asks; "Cancel" keeps it.
    EXPECT_TRUE(controller.removeLastAddedDot());
    EXPECT_EQ(popupText(), "Your Polygon is not finished. Do you want to delete Control Polygon or continue with its creation?");
    EXPECT_EQ(shownPopup()->type(), ui::velControls::PopupContent::SimplePopup);
    EXPECT_EQ(testsupport::buttonTexts(*shownPopup()), (QStringList{"Delete now", "Cancel"}));
    answerPopup(kCancel);
    EXPECT_EQ(polygonOf(id).size(), 1);
    EXPECT_TRUE(owner.addingTypes.empty());

    // Leaving the tool asks too; "Cancel" goes on drawing, "Delete now" deletes and frees the numbers.
    controller.removeIncompletePolygons(true);
    answerPopup(kCancel);
    EXPECT_EQ(owner.addingTypes, (std::vector<Type>{PositivePolygon}));
    controller.markIncompletePolygonPresent();
    controller.removeIncompletePolygons(true);
    answerPopup(kDelete);
    EXPECT_TRUE(owner.adjustments.empty());
    EXPECT_EQ(owner.rollbacks, 1);
    EXPECT_FALSE(controller.isIncompletePolygonPresent());
}

TEST_F(PolygonController, DotsAreRemovedOnlyWhileAPolygonOfThreeOrMoreStays)
{
    const int id = addClosed(ring(5));
    const QPolygonF five = polygonOf(id);
    // Two of five: asked, and the three others keep their order.
    controller.removeHandles(id, QList<int>{1, 3});
    ASSERT_TRUE(shownPopup());
    EXPECT_EQ(popupText(), "Are you sure you want to delete the selected dot(s)?");
    EXPECT_EQ(shownPopup()->settingsKey(), "showDeleteHandlePopup");
    answerPopup(kDelete);
    EXPECT_EQ(polygonOf(id), QPolygonF({five[0], five[2], five[4]}));
    ASSERT_EQ(owner.stored.size(), 1u);
    EXPECT_EQ(owner.stored[0].command, CommandID::DELETE_DOT);

    // Three of five: refused with its notice, once until the selection changes.
    const int other = addClosed(ring(5), 1001);
    controller.simpleHandleSelect(other, 0);
    controller.removeHandles(other, QList<int>{0, 1, 2});
    EXPECT_EQ(popupText(), "You cannot build Control Polygon with less than three dots.");
    EXPECT_EQ(shownPopup()->settingsKey(), "showDeleteNotAllowedDotsLessThreePopup");
    answerPopup(kDelete);
    EXPECT_FALSE(controller.getIsLastHandleRemoveValid());
    controller.removeHandles(other, QList<int>{0, 1, 2});
    EXPECT_EQ(shownPopup(), nullptr);
    EXPECT_EQ(polygonOf(other).size(), 5);
    controller.simpleHandleSelect(other, 4);
    EXPECT_TRUE(controller.getIsLastHandleRemoveValid());
    controller.removeHandles(other, QList<int>{0, 1, 2});
    EXPECT_TRUE(shownPopup());
    answerPopup(kDelete);

    // All five: the whole polygon, asked.
    controller.removeHandles(other, QList<int>{0, 1, 2, 3, 4});
    EXPECT_EQ(popupText(), "Do you really want to delete all selected Local Adjustments?");
    EXPECT_EQ(shownPopup()->settingsKey(), "showDeleteAllDotsPopup");
    answerPopup(kDelete);
    EXPECT_EQ(owner.removals.back(), std::deque<int>{1001});
    EXPECT_FALSE(controller.getSelectedHandleLAId().isValid());
}

TEST_F(PolygonController, ARemovalThatWouldCrossEdgesIsRefused)
{
    // A square with a deep notch: without its first corner the closing edge crosses the notch.
    const int id = addClosed(dots({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 3}, {4, 3}, {4, 10}, {0, 10}}));
    controller.simpleHandleSelect(id, 0);
    EXPECT_TRUE(controller.removeSelectedHandles());
    EXPECT_TRUE(popupText().startsWith("It is not allowed to delete the dot(s), which will cause Control Polygon lines crossing."));
    EXPECT_EQ(shownPopup()->settingsKey(), "showDeleteNotAllowed");
    answerPopup(kDelete);
    EXPECT_EQ(polygonOf(id).size(), 8);
    EXPECT_TRUE(owner.stored.empty());

    controller.resetSelectedHandle();
    EXPECT_FALSE(controller.removeSelectedHandles());
}

TEST_F(PolygonController, RangesTakeTheShorterWayRoundThePolygon)
{
    const int ten = addClosed(ring(10));
    const int six = addClosed(ring(6), 1001);
    QSignalSpy selection(&controller, &PolygonGeometryController::selectedHandleIdsChanged);
    const struct {
        int polygon;
        std::vector<std::pair<char, int>> clicks; // 's'ingle, 't'oggle, 'r'ange
        QSet<int> selected;
    } cases[] = {
        {ten, {{'s', 8}, {'r', 1}}, {8, 9, 0, 1}},
        {six, {{'s', 0}, {'r', 3}}, {0, 1, 2, 3}},
        {six, {{'s', 2}, {'r', 2}}, {2}},
        {six, {{'s', 2}, {'t', 4}, {'t', 2}}, {4}},
        {ten, {{'r', 5}}, {5}},
    };
    for (const auto& c : cases) {
        controller.resetSelectedHandle();
        for (const auto& [kind, handle] : c.clicks) {
            if (kind == 's')
                controller.simpleHandleSelect(c.polygon, handle);
            else if (kind == 't')
                controller.addToggleHandleSelect(c.polygon, handle);
            else
                controller.addRangeHandleSelect(c.polygon, handle);
        }
        EXPECT_EQ(controller.getSelectedHandleIds(), c.selected) << c.polygon << " " << c.clicks.size();
        EXPECT_EQ(controller.getSelectedHandleLAId(), QVariant(c.polygon));
    }
    // A second click on the only selected handle announces nothing.
    selection.clear();
    controller.simpleHandleSelect(ten, 3);
    controller.simpleHandleSelect(ten, 3);
    EXPECT_EQ(selection.count(), 1);
}

TEST_F(PolygonController, InsertedAndMovedDotsAreStepsOfTheirOwn)
{
    const int id = addClosed(dots({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    const QPolygonF square = polygonOf(id);
    // On the closing edge: the new dot is dot 0 and the only one selected.
    controller.insertPoint(id, preview(QPointF(0.25, 0.3)), 0);
    ASSERT_EQ(polygonOf(id).size(), 5);
    EXPECT_NEAR(polygonOf(id)[0].y(), 0.3, 1e-9);
    EXPECT_EQ(polygonOf(id)[1], square[0]);
    EXPECT_EQ(controller.getSelectedHandleIds(), QSet<int>{0});
    ASSERT_EQ(owner.stored.size(), 1u);
    EXPECT_EQ(owner.stored[0].command, CommandID::CP_POLYGON_CHANGED);

    // Two selected dots follow the dragged one; the centre is the new mean.
    controller.simpleHandleSelect(id, 1);
    controller.addToggleHandleSelect(id, 2);
    const QPolygonF before = polygonOf(id);
    controller.moveSelectedHandles(id, 2, preview(before[2] + QPointF(0.01, 0.02)));
    const QPolygonF after = polygonOf(id);
    EXPECT_NEAR(after[1].x(), before[1].x() + 0.01, 1e-9);
    EXPECT_NEAR(after[2].y(), before[2].y() + 0.02, 1e-9);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(owner.geometryOf<PolygonGeometry>(id).center(), owner.geometryOf<PolygonGeometry>(id).vertexMean());
    EXPECT_EQ(owner.pending->command, CommandID::CP_CHANGE_SHAPE);
    owner.storeHistoryCommand();

    // A drag that crossed edges is put back and leaves no step open.
    controller.moveCenterPoint(id, preview(QPointF(0.6, 0.6)), true);
    EXPECT_EQ(owner.pending->command, CommandID::CP_POSITION);
    EXPECT_TRUE(owner.inkingRequests.back());
    EXPECT_NEAR(owner.geometryOf<PolygonGeometry>(id).center().x(), 0.6, 1e-9);
    controller.resetPolygon(id, before);
    EXPECT_EQ(polygonOf(id), before);
    EXPECT_FALSE(owner.pending);

    // Another kind is neither moved nor complained about.
    const int point = owner.add(Geometry(std::make_unique<EllipsePointGeometry>(QPointF(0.5, 0.5))), 3);
    testsupport::QtMessageCapture messages;
    controller.moveCenterPoint(point, preview(QPointF(0.55, 0.55)));
    EXPECT_EQ(owner.geometryOf<EllipsePointGeometry>(point).center(), QPointF(0.5, 0.5));
    EXPECT_FALSE(messages.contains(QtCriticalMsg, "PolygonGeometry does not exist"));
    controller.insertPoint(point, preview(QPointF(0.55, 0.55)), 0);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "PolygonGeometry does not exist"));
}

} // namespace
} // namespace localadjustments_test
