// The editors of stacked filters in the colour-filter application's own
// right panel, over the real stack controller, correction controller and
// history, on a generated photograph: a slider drag, a drop-down's hover
// preview, the colour dropper and the point selector, each one step that
// the photograph follows.
#include "StackEditorsFixture.h"

#include "decoration/MotionBlurDecorationController.h"
#include "dynamicFilters/DynamicActiveFilterHelper.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "filter/pointSelector/PointSelectorController.h"
#include "preset/FiltersDBController.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace parameditors_test {
namespace {

// Google Test builds this fixture afresh and runs the inherited SetUp for each test, so no test
// sees another's filters or steps. The tests share one course: add a filter, take the step count
// as a baseline, act through the window, then wait for the count and the picture to change.
class StackEditorsTest : public StackEditorsFixture {
protected:
    // TEST_F constructs a fixture without arguments, so the type needs its default here; a derived
    // suite passes another application's type through to the base.
    explicit StackEditorsTest(ui::common::ApplicationConfiguration::ApplicationType type =
                                  ui::common::ApplicationConfiguration::ColorLumo)
        : StackEditorsFixture(type)
    {
    }
};

TEST_F(StackEditorsTest, ADynamicSliderDragIsOneStepThatUndoAndRedoFollow)
{
    // An ASSERT inside addFilter returns only from addFilter. The wrapper ends the test as well,
    // so nothing below runs without the filter's section and its first render.
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("BleachBypass")));
    // Taken after the filter is on, so whatever steps adding it made belong to the baseline and
    // only the drag counts from here.
    const int steps = historySteps(*history).size();
    const QImage original = settled();
    QQuickItem* slider = waitForEditorItem([](QQuickItem* c) { return c->objectName().endsWith("_Slider"); });
    ASSERT_NE(slider, nullptr);
    QQuickItem* handle = slider->property("handle").value<QQuickItem*>();
    drag(centreOf(handle), centreOf(handle) + QPointF(35, 0));
    // The count must equal steps + 1 exactly. It is polled for up to 30 seconds, because the
    // release of the mouse comes before the step is stored.
    ASSERT_TRUE(stepsBecome(steps + 1)) << historySteps(*history).join(", ").toStdString();
    const QImage edited = settled();
    ASSERT_NE(edited, original);
    // The picture before the edit is the one undo renders; it comes back
    // byte for byte after a redo and another undo.
    history->undo();
    const QImage earlier = settled();
    ASSERT_NE(earlier, edited);
    history->redo();
    // outputBecomes only watches the served output, whereas settled() asks for renders itself. The
    // output showed the earlier picture just before, so the edited pixels can come only from the
    // render that redo sets off.
    EXPECT_TRUE(outputBecomes(edited)) << "redo gives the edited pixels";
    history->undo();
    EXPECT_TRUE(outputBecomes(earlier)) << "undo gives the earlier pixels back";
    EXPECT_EQ(historySteps(*history).size(), steps);
}

// A drag's step is stored a moment after the release. Its state is in force
// and rendered by then: storing it renders nothing again, which would show
// the unchanged photograph coarse for a moment.
TEST_F(StackEditorsTest, StoringADragsStepRendersTheUnchangedStateNoMore)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("BleachBypass")));
    const int steps = historySteps(*history).size();
    // Waiting for a steady picture first keeps a render left over from adding the filter out of
    // what the drag is measured by.
    ASSERT_FALSE(settled().isNull());
    QQuickItem* slider = waitForEditorItem([](QQuickItem* c) { return c->objectName().endsWith("_Slider"); });
    ASSERT_NE(slider, nullptr);
    QQuickItem* handle = slider->property("handle").value<QQuickItem*>();
    // The final render the corrections stand on when the step is stored.
    std::vector<std::uint64_t> atStore;
    QObject scope;
    // Connected after addFilter, so index changes from adding the filter are not recorded. The
    // value is read inside the signal, at the moment of storing; read after the wait, it could
    // already belong to a later render. The connection ends with scope, which is destroyed before
    // the vector the lambda writes to.
    QObject::connect(history, &HistoryCommandController::currentIndexChanged, &scope,
                     [&] { atStore.push_back(corrections->finalRenderOfCurrentCorrections()); });
    drag(centreOf(handle), centreOf(handle) + QPointF(35, 0));
    ASSERT_TRUE(stepsBecome(steps + 1)) << historySteps(*history).join(", ").toStdString();
    // Exactly one index change is expected for one drag. The check also guards front() below,
    // which is undefined on an empty vector.
    ASSERT_EQ(atStore.size(), 1u);
    EXPECT_NE(atStore.front(), 0u) << "storing the step asked for another render of the same state";
}

TEST_F(StackEditorsTest, EachNumberTypedAndEnteredIsOneStepOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("BleachBypass")));
    const int steps = historySteps(*history).size();
    // Looks the input up anew on each call, so no pointer is kept across an undo. Inputs share the
    // name "textInput"; the row is told by the item two levels up, for example "Brightness_Label".
    // The parent checks cover items near the root, and the result is null after 10 seconds without
    // a match.
    const auto field = [&](const char* row) {
        return waitForEditorItem([row](QQuickItem* c) {
            return c->objectName() == "textInput" && c->parentItem() && c->parentItem()->parentItem() &&
                   c->parentItem()->parentItem()->objectName() == QLatin1String(row) + "_Label";
        });
    };
    // Two rows typed one after the other, each ended with Enter and nothing else.
    const std::pair<const char*, const char*> typed[] = {{"Brightness", "37"}, {"Contrast", "12"}};
    for (const auto& [row, number] : typed) {
        QQuickItem* input = field(row);
        ASSERT_NE(input, nullptr) << row;
        // The press counts as done once the field is editable and its text is selected. Only then
        // do the typed keys replace the old number; without the selection, "37" would be mixed
        // into the digits already there.
        ASSERT_TRUE(pressUntil(input, [&] {
            return !input->property("readOnly").toBool() && !input->property("selectedText").toString().isEmpty();
        })) << row;
        for (const char* c = number; *c; ++c)
            QTest::keyClick(window(), *c);
        QTest::keyClick(window(), Qt::Key_Return);
        EXPECT_EQ(input->property("text").toString(), QLatin1String(number)) << row;
    }
    ASSERT_TRUE(stepsBecome(steps + 2)) << historySteps(*history).join(", ").toStdString();
    history->undo();
    // A single undo may take back only the later entry. Contrast is waited for first, so
    // Brightness is read once the undo has reached the editors and must still show 37.
    EXPECT_TRUE(QTest::qWaitFor([&] { return field("Contrast")->property("text").toString() != "12"; }));
    EXPECT_EQ(field("Brightness")->property("text").toString(), "37");
}

TEST_F(StackEditorsTest, HoveredChoicesPreviewLeavingRestoresAndAClickIsOneStep)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("CrossProcessing")));
    const int steps = historySteps(*history).size();
    // The reference for the whole test: the photograph with the filter at its starting choice,
    // which leaving the list has to bring back.
    const QImage original = settled();
    ASSERT_FALSE(original.isNull());
    QQuickItem* box = waitForEditorItem([](QQuickItem* c) {
        return c->objectName().startsWith("dropDown") && c->inherits("QQuickComboBox");
    });
    ASSERT_NE(box, nullptr);
    QObject* popup = box->property("popup").value<QObject*>();
    pressAt(centreOf(box));
    // A Qt Quick popup reports "opened" only when its enter transition has finished, so the rows
    // are no longer moving with it when their centres are taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 30000));
    // Collects the row items afresh on each call, since a list may create and drop them. The order
    // of child items need not be the order on screen, so they are sorted by y and rows()[0] is the
    // topmost. Empty while the list does not exist.
    const auto rows = [&] {
        std::vector<QQuickItem*> found;
        QQuickItem* list = item(QStringLiteral("FT_DropdownValues"));
        if (!list)
            return found;
        for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems())
            if (row->objectName().startsWith("item_"))
                found.push_back(row);
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return found;
    };
    // Rows up to index 3 are used below, so four have to exist before indexing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows().size() >= 4; }, 30000));
    for (int i = 1; i <= 3; ++i) {
        // The address is read before each move, so the wait ends only on an output that came after
        // this row was hovered, not on the previous row's preview.
        const QString url = provider->property("output").toString();
        QTest::mouseMove(window(), centreOf(rows()[i]).toPoint());
        EXPECT_TRUE(waitForOutputAfter(url)) << "row " << i << " previews";
    }
    EXPECT_NE(settled(), original) << "the last hovered choice is on the photograph";
    QTest::mouseMove(window(), QPoint(5, 5));
    // settled() renders the state in force again, so equal pixels show that the hovered choice has
    // left the parameters and not just the picture.
    EXPECT_EQ(settled(), original) << "leaving gives the same pixels back";
    EXPECT_EQ(historySteps(*history).size(), steps) << "previews are no steps";

    // The pointer had left the list, so it goes back over the row before the press, as it would by
    // hand. The hover previews the choice once more, and still only one step may come of the hover
    // and click together.
    QTest::mouseMove(window(), centreOf(rows()[2]).toPoint());
    pressAt(centreOf(rows()[2]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 30000));
    EXPECT_TRUE(stepsBecome(steps + 1)) << historySteps(*history).join(", ").toStdString();
}

TEST_F(StackEditorsTest, TheDropperArmsItsRowAndAPressOnThePhotographPicksItsColourOnce)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("VignetteFilter")));
    // The name prefix alone also fits the row's inner items, such as "ColorPickerDropper" and
    // "ColorPickerBox". Only an item that has a colorPicker property is taken as the row.
    QQuickItem* row = waitForEditorItem([](QQuickItem* c) {
        return c->objectName().startsWith("ColorPicker") && c->property("colorPicker").isValid();
    });
    ASSERT_NE(row, nullptr);
    QObject* picker = row->property("colorPicker").value<QObject*>();
    ASSERT_NE(picker, nullptr);
    QQuickItem* dropper = firstBelow(row, [](QQuickItem* c) { return c->objectName() == "ColorPickerDropper"; });
    ASSERT_NE(dropper, nullptr);
    const int steps = historySteps(*history).size();
    // The picker is known here only as a QObject, so the signal is named by its string signature.
    // The spy exists before arming, so a pick made by the arming press would be counted too.
    QSignalSpy picks(picker, SIGNAL(colorSelected(QColor)));

    // pressUntil checks the condition before each press, so the dropper is pressed again only
    // while the tool is still not armed.
    ASSERT_TRUE(pressUntil(dropper, [&] { return picker->property("active").toBool(); }));
    EXPECT_EQ(section()->property("controller").value<QObject*>(), picker) << "the row's tool is the preview's";

    // Beside the photograph the press is no pick and leaves the tool armed.
    const QPointF beside = besideThePhotograph();
    // A null point means that no side leaves room at least 4 pixels clear of both the photograph
    // and the preview's edge. With a preview from x 0 to 800 and the photograph from 100 to 700,
    // the left candidate lies at 50 and is taken if its height fits too.
    ASSERT_FALSE(beside.isNull()) << "room beside the photograph in the preview";
    pressAt(beside);
    nextFrame();
    EXPECT_TRUE(picker->property("active").toBool()) << "still armed after a press beside the photograph";
    EXPECT_EQ(section()->property("controller").value<QObject*>(), picker);
    EXPECT_EQ(picks.count(), 0) << "no pick beside the photograph";

    // The patch has one colour over 13 by 13 pixels, so rounding the press to a whole window pixel
    // does not change the expected colour. The point is a pixel's centre scaled to the item: in a
    // picture 480 wide shown 960 wide, x = 9 gives 9.5 * 960 / 480 = 19.
    const auto [point, rendered] = flatPoint();
    ASSERT_TRUE(rendered.isValid()) << "a flat patch in the photograph";
    pressAt(point);
    ASSERT_TRUE(stepsBecome(steps + 1)) << historySteps(*history).join(", ").toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->property("active").toBool(); }, 30000)) << "one arming, one pick";
    const QColor picked = row->property("colorPickerColor").value<QColor>();
    EXPECT_LE(std::abs(picked.red() - rendered.red()), 1);
    EXPECT_LE(std::abs(picked.green() - rendered.green()), 1);
    EXPECT_LE(std::abs(picked.blue() - rendered.blue()), 1);

    EXPECT_EQ(picks.count(), 1);
    pressAt(point);
    nextFrame();
    EXPECT_EQ(picks.count(), 1) << "a second press picks nothing until the dropper is pressed again";
}

// The dialog route of a colour row whose group comes after a hidden one:
// the row stores into its own group, by the group's row in the filter.
TEST_F(StackEditorsTest, AColourAcceptedInTheDialogIsOneStepOfItsGroupBehindAHiddenOne)
{
    // The count before adding is the index the new filter gets; the row's object name below
    // contains it.
    const int filter = stack->filtersCount();
    // Qt's JSON classes hand out copies, so the changed group is put back into the array and the
    // array back into the scheme. Hiding group 0 makes the colour row the first editor shown while
    // its index in the filter stays 1.
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("VignetteFilter"), [](common::db::filter::BasicInfo& info) {
        QJsonArray items = info.scheme.value("items").toArray();
        ASSERT_EQ(items.at(1).toObject().value("uiType").toString(), "ColorPicker");
        QJsonObject first = items.at(0).toObject();
        first.insert("hiddenParameter", true);
        items.replace(0, first);
        info.scheme.insert("items", items);
    }));
    QQuickItem* row = waitForEditorItem([](QQuickItem* c) {
        return c->objectName().startsWith("ColorPicker") && c->property("colorPicker").isValid();
    });
    ASSERT_NE(row, nullptr);
    const QString name = row->property("text").toString().remove(QRegularExpression("\\s"));
    // The name joins the text without spaces, the filter's index and the group's index. A text
    // "Edge Colour" in filter 0 would give "ColorPickerEdgeColour01". The last digit counts the
    // hidden group; counting shown groups only would give 0.
    EXPECT_EQ(row->objectName(), QStringLiteral("ColorPicker%1%2%3").arg(name).arg(filter).arg(1))
        << "the first editor shown is the filter's second group";
    QQuickItem* box = firstBelow(row, [](QQuickItem* c) { return c->objectName() == "ColorPickerBox"; });
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(restsInView(box));
    const int steps = historySteps(*history).size();
    const QImage before = settled();
    const QColor start = row->property("colorPickerColor").value<QColor>();
    // Presses the box once and waits up to 30 seconds for a visible colour dialog, or gives null.
    // Asking for visibility keeps a closed dialog that is not destroyed yet from being taken for
    // the new one.
    const auto openDialog = [&]() -> QObject* {
        pressAt(centreOf(box));
        QObject* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QObject* candidate : window()->contentItem()->findChildren<QObject*>())
                    if (candidate->inherits("QQuickColorDialog") && candidate->property("visible").toBool())
                        found = candidate;
                return found != nullptr;
            },
            30000);
        return found;
    };

    // QPointer becomes null when the dialog is destroyed, which lets the waits below tell a
    // destroyed dialog from one merely hidden.
    QPointer<QObject> dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("title").toString(), "Please choose a color");
    EXPECT_EQ(dialog->property("selectedColor").value<QColor>().rgb(), start.rgb()) << "the dialog starts at the row's colour";
    const QColor chosen(12, 200, 90);
    // Accepting the colour the row already has makes no step, so the wait for a step below needs a
    // different one.
    ASSERT_NE(chosen, start);
    dialog->setProperty("selectedColor", chosen);
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(stepsBecome(steps + 1)) << historySteps(*history).join(", ").toStdString();
    EXPECT_EQ(row->property("colorPickerColor").value<QColor>(), chosen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 30000)) << "a closed dialog goes";
    EXPECT_TRUE(QTest::qWaitFor([&] { return output() != before; }, 20000)) << "the photograph follows the colour";

    // The same colour accepted again changes nothing and leaves no step.
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("selectedColor").value<QColor>().rgb(), chosen.rgb());
    QMetaObject::invokeMethod(dialog, "accept");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 30000));
    nextFrame();
    EXPECT_EQ(historySteps(*history).size(), steps + 1);
    // A cancelled dialog gives nothing either.
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setProperty("selectedColor", QColor(Qt::red));
    QMetaObject::invokeMethod(dialog, "reject");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 30000));
    EXPECT_EQ(row->property("colorPickerColor").value<QColor>(), chosen);
    EXPECT_EQ(historySteps(*history).size(), steps + 1);
}

TEST_F(StackEditorsTest, AnArmedPointRowTakesTheNextPressOnThePhotograph)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("VignetteFilter")));
    auto* selector = qobject_cast<ui::PointSelectorController*>(contextObject("PointSelectorController"));
    ASSERT_NE(selector, nullptr);
    QQuickItem* row = waitForEditorItem([](QQuickItem* c) { return c->objectName().startsWith("PointSelector_0_"); });
    ASSERT_NE(row, nullptr);
    QQuickItem* button = firstBelow(row, [](QQuickItem* c) { return c->objectName() == "enableDisableButton"; });
    ASSERT_NE(button, nullptr);
    const int steps = historySteps(*history).size();
    const QImage before = output();

    ASSERT_TRUE(pressUntil(button, [&] { return selector->isSelectEnabled(); }));
    EXPECT_EQ(selector->callerObjectName(), row->objectName());
    EXPECT_TRUE(button->property("isEnabled").toBool());

    QQuickItem* shown = outputImage();
    // The place is given as fractions of the shown item, so it holds at any window size: on an
    // item 960 by 640 the press lands at (192, 192) within it.
    pressAt(shown->mapToScene({shown->width() * 0.2, shown->height() * 0.3}));
    ASSERT_TRUE(stepsBecome(steps + 1)) << historySteps(*history).join(", ").toStdString();
    EXPECT_FALSE(selector->isSelectEnabled());
    EXPECT_FALSE(button->property("isEnabled").toBool()) << "the icon returns to the plain one";
    EXPECT_TRUE(QTest::qWaitFor([&] { return output() != before; }, 20000)) << "the photograph follows the point";
}

// A filter removed while its colour row's picker is armed takes the tool off
// the preview: the next press on the photograph reaches no tool that went.
TEST_F(StackEditorsTest, RemovingAFilterWhileItsPickerIsArmedLeavesNoToolBehind)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("VignetteFilter")));
    QQuickItem* row = waitForEditorItem([](QQuickItem* c) {
        return c->objectName().startsWith("ColorPicker") && c->property("colorPicker").isValid();
    });
    ASSERT_NE(row, nullptr);
    QQuickItem* dropper = firstBelow(row, [](QQuickItem* c) { return c->objectName() == "ColorPickerDropper"; });
    ASSERT_NE(dropper, nullptr);
    ASSERT_TRUE(restsInView(dropper));
    pressAt(centreOf(dropper));
    ASSERT_TRUE(QTest::qWaitFor([&] { return section()->property("controller").value<QObject*>() != nullptr; }, 30000));

    // addFilter puts its filter at the end of the stack, so the last index is the one whose picker
    // is armed.
    stack->removeFilter(stack->filtersCount() - 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return section()->property("controller").value<QObject*>() == nullptr; }, 30000))
        << "the preview holds no tool of the removed row";
    // Counted after the removal, so a step made by the removal itself is not mistaken for one made
    // by the press.
    const int steps = historySteps(*history).size();
    // A flat patch puts the press on the photograph, where an armed picker would have picked; a
    // press beside it would leave no step in either case.
    const auto [point, rendered] = flatPoint();
    ASSERT_TRUE(rendered.isValid());
    pressAt(point);
    nextFrame();
    EXPECT_EQ(historySteps(*history).size(), steps) << "the press picks nothing";
}

// The film-effects application's own stack.
class AnalogStackEditorsTest : public StackEditorsTest {
protected:
    // Only the application type differs. Tests written for the base suite are not run again for
    // this one, as TEST_F binds a test to the fixture it names.
    AnalogStackEditorsTest() : StackEditorsTest(ui::common::ApplicationConfiguration::ZozuraLumo) {}
};

TEST_F(AnalogStackEditorsTest, ASelectorButtonIsOneStepThatTheFrameAndThePhotographFollow)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("FerrikFrames")));
    QQuickItem* buttons = waitForEditorItem([](QQuickItem* c) { return c->objectName() == "SelectorButtons"; });
    ASSERT_NE(buttons, nullptr);
    const int start = buttons->property("currentIndex").toInt();
    QQuickItem* thin = firstBelow(buttons, [](QQuickItem* c) { return c->objectName() == "ThinBlack_Button"; });
    ASSERT_NE(thin, nullptr);
    // The thin black frame is expected at index 1. Were it on already, the press would change
    // nothing and the wait for a step would run out.
    ASSERT_NE(start, 1) << "the thin black frame is not the one on already";
    ASSERT_TRUE(restsInView(thin));
    const int steps = historySteps(*history).size();
    const QImage before = settled();

    pressAt(centreOf(thin));
    ASSERT_TRUE(stepsBecome(steps + 1)) << historySteps(*history).join(", ").toStdString();
    EXPECT_TRUE(historySteps(*history).last().endsWith("Frame Thin Black")) << historySteps(*history).last().toStdString();
    EXPECT_EQ(buttons->property("currentIndex").toInt(), 1) << "the white frame moves to the chosen button";
    EXPECT_TRUE(QTest::qWaitFor([&] { return output() != before; }, 20000)) << "the photograph gets the frame";
    history->undo();
    // Read straight after undo without waiting, so the buttons have to follow before undo()
    // returns; only the picture is given time.
    EXPECT_EQ(buttons->property("currentIndex").toInt(), start);
    EXPECT_TRUE(outputBecomes(before)) << "undo gives the earlier pixels back";
}

TEST_F(AnalogStackEditorsTest, AfterTheAddButtonAPressAddsABlurPointWhereItLands)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("MultiDirectionalBlur")));
    auto* blur = qobject_cast<ui::filter::decoration::MotionBlurDecorationController*>(
        contextObject("MotionBlurDecorationController"));
    ASSERT_NE(blur, nullptr);
    QQuickItem* add = waitForEditorItem([](QQuickItem* c) { return c->objectName() == "MotionBlurAddButton"; });
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(restsInView(add));
    const int free = blur->arrowsModel().firstFreeArrowIndex();
    // A negative index would mean that no blur point is free, and the press could then add none.
    ASSERT_GE(free, 0);
    const int steps = historySteps(*history).size();

    pressAt(centreOf(add));
    ASSERT_TRUE(QTest::qWaitFor([&] { return blur->isSelectEnabled(); }, 30000));
    // The photograph rendered and laid out at its size before it is pressed.
    ASSERT_FALSE(settled().isNull());
    QQuickItem* shown = outputImage();
    QRectF last;
    // The press point is worked out from the item's geometry, so a layout still moving would shift
    // the stored centre. Two frames in a row must give the same rectangle. The first comparison is
    // with an empty one, so isEmpty() keeps an item not laid out yet from passing at once.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            nextFrame();
            const QRectF now = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
            const bool still = now == last && !now.isEmpty();
            last = now;
            return still;
        },
        10000));
    pressAt(shown->mapToScene({shown->width() * 0.25, shown->height() * 0.4}));
    ASSERT_TRUE(stepsBecome(steps + 1)) << historySteps(*history).join(", ").toStdString();
    EXPECT_EQ(blur->arrowsModel().firstFreeArrowIndex(), free + 1) << "one blur point more";
    // Indexes count from 0, but the step's name and the parameter keys count from 1: with free = 0
    // the step ends in "Add Blur Point 1" and the keys are "onoff1", "centerX1" and "centerY1".
    EXPECT_TRUE(historySteps(*history).last().endsWith(QStringLiteral("Add Blur Point %1").arg(free + 1)))
        << historySteps(*history).last().toStdString();
    EXPECT_TRUE(blur->isSelectEnabled()) << "armed until no blur point is free";
    // The render takes the point where it was pressed.
    namespace active = ui::filter::dynamicActiveFilterHelper;
    const QString number = QString::number(free + 1);
    EXPECT_TRUE(active::getBlurPointValue(*stack, "onoff" + number));
    // Centres are stored as fractions of the photograph. The press is rounded to a whole pixel,
    // which on an item 600 wide moves the fraction by less than 0.001, well within the 0.01
    // allowed.
    EXPECT_NEAR(active::getFilterSliderValue(*stack, "centerX" + number), 0.25, 0.01);
    EXPECT_NEAR(active::getFilterSliderValue(*stack, "centerY" + number), 0.4, 0.01);
}

} // namespace
} // namespace parameditors_test
