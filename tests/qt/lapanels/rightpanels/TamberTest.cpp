// The local-adjustment application's panel over the real correction,
// white-balance and levels-and-curves controllers: only the white balance
// has a header box, each reset is one history step, and the levels-and-curves
// menu resets the shown curve or all of them.
#include "PanelsFixture.h"

#include "curve/LACController.h"
#include "curve/LACModel.h"

#include <testsupport/QuickItems.h>

#include <QPointer>
#include <QTest>
#include <functional>
#include <vector>

namespace lapanels_test {
namespace {

using App = ui::common::ApplicationConfiguration;

// The name under which the global adjustments' model is published; the reset test below goes
// through its rows 0 to 13.
constexpr const char* kGlobal = "FilterParametersModelTamberParams";

class TamberTest : public PanelsFixture {
protected:
    TamberTest() : PanelsFixture(App::Tamber) {}
    void SetUp() override
    {
        // The panel is opened before the controllers are looked up in its context, and the
        // assertion after the lookups lets the tests use both pointers without further checks.
        ASSERT_NO_FATAL_FAILURE(openPanel());
        curves = qobject_cast<ui::curve::LACController*>(contextObject("LACController"));
        whiteBalance = contextObject("WhiteBalanceController");
        ASSERT_TRUE(curves && whiteBalance);
    }
    // A curve without added points has two, so one addCP gives 3 and a reset gives 2 again.
    std::size_t points(int channel) const { return curves->model().points(channel).size(); }
    // Chooses the entry of the levels-and-curves header's menu.
    void chooseFromMenu(const char* entry)
    {
        ASSERT_NO_FATAL_FAILURE(clickPart("levelsAndCurvesSwitch", "submenuButton"));
        // The menu destroys its entries once it is closed.
        QPointer<QQuickItem> choice;
        ASSERT_TRUE(waitFor([&] { return (choice = item(entry)) && choice->isVisible(); })) << entry;
        ASSERT_NO_FATAL_FAILURE(click(choice));
        // Either outcome counts as closed: the entry destroyed, or still there but hidden. Waiting
        // for it keeps the menu from covering what the test clicks next.
        ASSERT_TRUE(waitFor([&] { return !choice || !choice->isVisible(); }));
    }

    ui::curve::LACController* curves = nullptr;
    QObject* whiteBalance = nullptr;
};

TEST_F(TamberTest, OnlyTheWhiteBalanceHeaderHasABoxAndItFollowsTheController)
{
    // partOf finds visible items alone, so null here means that no box is shown under the header.
    EXPECT_EQ(partOf("globalAdjustmentsSwitch", "commonSectionEffectToggle"), nullptr);
    EXPECT_EQ(partOf("controlPointsSwitch", "commonSectionEffectToggle"), nullptr);
    EXPECT_EQ(partOf("levelsAndCurvesSwitch", "commonSectionEffectToggle"), nullptr);

    // The start state is read from the controller, so the test holds whether the white balance
    // starts on or off.
    const bool before = whiteBalance->property("enabled").toBool();
    QQuickItem* box = partOf("whiteBalanceSwitch", "commonSectionEffectToggle");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->property("checked").toBool(), before);
    const qsizetype stepsBefore = steps().size();
    ASSERT_NO_FATAL_FAILURE(clickPart("whiteBalanceSwitch", "commonSectionEffectToggle"));
    // Waits on the controller and then reads the box, which shows that the click reached the
    // controller and that the box agrees with it.
    ASSERT_TRUE(waitFor([&] { return whiteBalance->property("enabled").toBool() != before; }));
    EXPECT_EQ(box->property("checked").toBool(), !before);
    EXPECT_EQ(steps().size(), stepsBefore + 1) << steps().join(", ").toStdString();
    ASSERT_NO_FATAL_FAILURE(clickPart("whiteBalanceSwitch", "commonSectionEffectToggle"));
    ASSERT_TRUE(waitFor([&] { return whiteBalance->property("enabled").toBool() == before; }));
    EXPECT_EQ(box->property("checked").toBool(), before);
}

TEST_F(TamberTest, GlobalResetIsOneStepThatGivesTheUneditedPixelsBack)
{
    // Takes the first row, the last and one between them, with both signs. These are three steps,
    // against which the reset must add a single one.
    const std::vector<std::pair<int, double>> edits{{0, 50}, {9, -90}, {13, 30}};
    for (const auto& [row, to] : edits)
        edit(kGlobal, row, to);
    // Makes sure an edited picture was shown before the reset; otherwise the wait for the original
    // below could succeed on the picture from before the edits.
    EXPECT_TRUE(renderLeaves(original));
    const qsizetype stepsBefore = steps().size();
    ASSERT_NO_FATAL_FAILURE(clickPart("globalAdjustmentsSwitch", "resetButton"));
    EXPECT_EQ(steps().size(), stepsBefore + 1) << steps().join(", ").toStdString();
    // Goes through all 14 rows, so a reset that disturbed a row without an edit is noticed too.
    for (int row = 0; row < 14; ++row)
        EXPECT_EQ(value(kGlobal, row), defaultValue(kGlobal, row)) << "row " << row;
    EXPECT_TRUE(renderBecomes(original)) << "the render is the unedited one again";
    // One undo must bring back all three edits, which shows that the reset was stored as a whole.
    history().undo();
    for (const auto& [row, to] : edits)
        EXPECT_EQ(value(kGlobal, row), to) << "row " << row;
}

TEST_F(TamberTest, WhiteBalanceResetTakesTheTemperatureBack)
{
    const int initial = whiteBalance->property("temperature").toInt();
    whiteBalance->setProperty("temperature", initial + 1500);
    // Closes the temperature change as a step, so that the reset which follows is a separate one.
    QMetaObject::invokeMethod(whiteBalance, "storeHistoryCommand");
    // Asks for a changed value and not for exactly initial + 1500. Without a change, the check
    // after the reset would pass even if the reset did nothing.
    ASSERT_NE(whiteBalance->property("temperature").toInt(), initial);
    ASSERT_NO_FATAL_FAILURE(clickPart("whiteBalanceSwitch", "resetButton"));
    EXPECT_TRUE(waitFor([&] { return whiteBalance->property("temperature").toInt() == initial; }));
}

TEST_F(TamberTest, ResetActiveChannelResetsOnlyTheShownCurveAndResetAllEveryCurveInOneStep)
{
    // Channel numbers as the curve model counts them; all is the composite curve with its own
    // points, not a wildcard for the others.
    constexpr int red = 0, green = 1, all = 3;
    // The section is folded at a first start, so this click opens it and the editor can become
    // visible.
    ASSERT_NO_FATAL_FAILURE(toggle("levelsAndCurvesSwitch"));
    QQuickItem* editor = nullptr;
    ASSERT_TRUE(waitFor([&] { return (editor = item("levelsAndCurvesWidget")) && editor->isVisible(); }));
    ASSERT_TRUE(waitFor([&] { return sectionsOpened(panel()); }));
    for (const int channel : {red, green, all}) {
        // addCP returns an empty optional when it adds no point. After the loop red, green and
        // composite have 3, 3 and 3 points.
        ASSERT_TRUE(curves->addCP(channel, QPointF(0.4, 0.6)).has_value());
        curves->applyPendingHistoryCommand();
        ASSERT_EQ(points(channel), 3u);
    }

    // The editor untouched shows the composite curve.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("ResetActiveChannel"));
    // The counts for red, green and composite are now 3, 3 and 2.
    EXPECT_EQ(points(all), 2u);
    EXPECT_EQ(points(red), 3u);
    EXPECT_EQ(points(green), 3u);

    QQuickItem* redButton = testsupport::firstBelow(editor, [](QQuickItem* i) { return i->objectName() == "colorModeButton0"; });
    ASSERT_NE(redButton, nullptr);
    ASSERT_NO_FATAL_FAILURE(bringIntoView(redButton));
    ASSERT_NO_FATAL_FAILURE(click(redButton));
    // The menu entry acts on the curve being shown, so the editor must have moved to red before
    // the entry is chosen. The counts then go to 2, 3 and 2.
    ASSERT_TRUE(waitFor([&] { return editor->property("activeChannel").toInt() == red; }));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("ResetActiveChannel"));
    EXPECT_EQ(points(red), 2u);
    EXPECT_EQ(points(green), 3u) << "the other curves keep their points";

    // Red gets a point again so that two curves, red and green, have something to reset. With one
    // such curve, a single step would say nothing about several being reset together.
    ASSERT_TRUE(curves->addCP(red, QPointF(0.3, 0.5)).has_value());
    curves->applyPendingHistoryCommand();
    const qsizetype stepsBefore = steps().size();
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("ResetAllChannels"));
    for (const int channel : {red, green, all})
        EXPECT_EQ(points(channel), 2u) << "channel " << channel;
    EXPECT_EQ(steps().size(), stepsBefore + 1) << steps().join(", ").toStdString();
    // A single undo takes both red and green from 2 back to 3, so the step held more than one
    // curve.
    history().undo();
    EXPECT_EQ(points(red), 3u);
    EXPECT_EQ(points(green), 3u);
}

// However a person adds an adjustment, its row comes into the panel's view,
// from wherever the panel was scrolled: also when the adding press was not
// on the panel (a copy made by an Alt-press on a point of the photograph).
TEST_F(TamberTest, AnAddedAdjustmentBringsItsRowIntoView)
{
    QQuickItem* view = scrollView();
    // Both managers are loaded in the panel; the controller's adjustment type tells which one is
    // in use and holds the rows to look for.
    const bool advanced = corrections->getLaType() == VelCorrectionController::New;
    QQuickItem* manager = item(advanced ? "newLocalAdjustmentsLoader" : "localAdjustmentsLoader");
    ASSERT_NE(manager, nullptr);
    // Looks below a given item and passes over hidden ones, since the same object name can occur
    // more than once in the panel.
    const auto below = [](QQuickItem* under, const QString& name) {
        return testsupport::firstBelow(under, [&](QQuickItem* i) { return i->objectName() == name && i->isVisible(); });
    };
    // The first way copies an existing adjustment, so there must be one before the loop starts.
    ASSERT_EQ(addAdjustments(1).size(), 1u);
    ASSERT_TRUE(waitFor([&] { return below(manager, QStringLiteral("CPListItem0")) != nullptr; }));

    // A way is a function because it takes several steps with waits. An assertion that fails
    // inside it ends the function alone, and the wrapper around way.add() then ends the test.
    struct Way {
        const char* what;
        std::function<void()> add;
    };
    const std::vector<Way> ways{
        {"an Alt-press on the point of the photograph", [&] {
             QQuickItem* point = nullptr;
             ASSERT_TRUE(waitFor([&] {
                 return (point = item(QStringLiteral("ControlPointItem0_ActivePointImage"))) && point->isVisible();
             }));
             ASSERT_NO_FATAL_FAILURE(click(point, Qt::AltModifier));
         }},
        {"the manager's button, then a click on the photograph", [&] {
             QQuickItem* button = nullptr;
             // Prefers the ellipse button and falls back to the other one if that is not visible
             // in this manager.
             ASSERT_TRUE(waitFor([&] {
                 return (button = below(manager, QStringLiteral("AddEllipseCP")))
                        || (button = below(manager, QStringLiteral("AddCP")));
             }));
             ASSERT_NO_FATAL_FAILURE(bringIntoView(button));
             ASSERT_NO_FATAL_FAILURE(click(button));
             // Clicks off the centre, because the first adjustment was placed there:
             // addAdjustments(1) puts its point at width * 1 / 2 and height / 2.
             ASSERT_NO_FATAL_FAILURE(clickAt(centreOf(outputImage()) + QPointF(40, 30)));
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // The person has scrolled the panel back to its top.
        ASSERT_NO_FATAL_FAILURE(scrollTo(0));
        // Rows count from 0, so the count before the addition is also the new row's index: with
        // one adjustment present, the new row is CPListItem1.
        const int count = adjustmentCount();
        ASSERT_NO_FATAL_FAILURE(way.add());
        ASSERT_TRUE(waitFor([&] { return adjustmentCount() == count + 1; }));
        QQuickItem* row = nullptr;
        ASSERT_TRUE(waitFor([&] { return (row = below(manager, QStringLiteral("CPListItem%1").arg(count))) != nullptr; }));
        // The row is measured once the panel has stopped scrolling; during the scroll its place
        // would still be changing.
        ASSERT_TRUE(resting());
        // In the view's own coordinates the visible part runs from 0 to its height, whatever
        // contentY is. The whole row has to fit, so one cut off at either edge fails.
        const QRectF place = row->mapRectToItem(view, QRectF(0, 0, row->width(), row->height()));
        EXPECT_TRUE(place.top() >= 0 && place.bottom() <= view->height())
            << "row at " << place.top() << ".." << place.bottom() << " in " << view->height() << ", contentY "
            << view->property("contentY").toReal();
    }
}

} // namespace
} // namespace lapanels_test
