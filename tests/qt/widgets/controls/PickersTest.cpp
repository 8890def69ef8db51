// Pickers: the radio grid over a parameter's real string model records one
// history step per click, the switch strip and the drop-down list leave the
// current row to the view, and the rows carry their automation names.
#include "ControlsScene.h"
#include "WidgetsFixture.h"

#include "filter/VelCorrectionStringModel.h"

#include <testsupport/CutOffParts.h>

#include <QSignalSpy>
#include <QTest>
#include <vector>

namespace widgets_test {
namespace {

// Clicks the pickers in small QML scenes and compares three things: what the control reported,
// what its owner then holds and what the control shows. The scenes collect the reported signals in
// a string property, so one comparison covers their values, number and order. The radio grid tests
// work on the application's own parameter model and history, reached as context objects, while the
// other pickers get list models written in the scene. Rows are found by object name, and rows of a
// closed list or a remade grid must be looked up afresh.
class PickersTest : public ControlsFixture {
protected:
    // The radio grid tests name a debanding model that carries this configuration's name, so the
    // two have to change together.
    PickersTest() : ControlsFixture(ui::common::ApplicationConfiguration::Quell) {}
};

// A click passes through three handlers in a fixed order: create with the value held before the
// click, change with the new index, then store. If change ran first, create would receive the new
// value and the expected logs would no longer match.
TEST_F(PickersTest, RadioGridReportsTheStepAndFollowsTheModel)
{
    QQuickWindow* window = scene(R"(
        Column {
            id: host
            width: 400
            property string log: ""
            VelRadioButtonsGrid {
                objectName: "debandingDirectionRadioButtons"
                model: FilterParametersModelQuellDebandingDirection
                onCreateHistoryCommand: value => {
                    host.log += "create " + value + ";"
                    FilterParametersControl.createStringParamHistoryCommand(model.uiName(), value)
                }
                onChangeSelectedValue: index => {
                    host.log += "change " + index + ";"
                    FilterParametersControl.setStringListModelSelectedIndex(index, model.modelName())
                }
                onStoreHistoryCommand: {
                    host.log += "store;"
                    FilterParametersControl.storeHistoryCommand()
                }
            }
        })",
                                 400, 100);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    QQuickItem* grid = item("debandingDirectionRadioButtons");
    QObject* log = grid->parentItem();
    QObject* model = contextObject("FilterParametersModelQuellDebandingDirection");
    QObject* history = contextObject("HistoryCommandController");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(history, nullptr);
    // Looks the button up on every use, because a change of the model may replace the grid's
    // buttons and leave a kept pointer dangling.
    const auto button = [&](int row) { return item("debandingDirectionRadioButtonsVelRadioButtonRow" + QString::number(row)); };
    ASSERT_NE(button(1), nullptr);
    EXPECT_TRUE(button(0)->property("checked").toBool()) << "the default value, Horizontal";
    struct Case {
        const char* name;
        int selectedBefore;
        int clicked;
        const char* log;
        unsigned steps; // a click that changes nothing leaves no undo step
    };
    // Clicking the checked value still sends all three signals, so the absence of a step there is
    // decided behind the handlers and not by the grid. With no current value, create receives an
    // empty text, and choosing row 0 still counts as a change.
    const std::vector<Case> cases = {
        {"another value", 0, 1, "create Horizontal;change 1;store;", 1},
        {"the checked value again", 1, 1, "create Vertical;change 1;store;", 0},
        {"no current value", -1, 0, "create ;change 0;store;", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting row is written straight to the model, before the steps are counted, so this
        // write cannot be mistaken for a step of the click. The log is cleared next for the same
        // reason.
        model->setProperty("selectedIndex", c.selectedBefore);
        log->setProperty("log", "");
        // The index of the newest step; an empty history reads as the limit, 500.
        const auto steps = [&] { return (history->property("currentIndex").toUInt() + 1) % 501; };
        // Turns the index into a count: an empty history gives (500 + 1) % 501 = 0, and the first
        // step, at index 0, gives 1. The difference across the click is then right even when the
        // history starts empty.
        const unsigned before = steps();
        click(window, button(c.clicked));
        EXPECT_EQ(log->property("log").toString(), c.log);
        EXPECT_EQ(model->property("selectedIndex").toInt(), c.clicked);
        EXPECT_EQ(steps(), before + c.steps) << "history steps of the click";
        // Both buttons are checked, so a click that selects the new one without releasing the old
        // one fails too.
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(button(row)->property("checked").toBool(), row == c.clicked) << row;
    }
}

// Applied corrections remake the string models, and so the grid's buttons,
// at any moment: one remade while the column around the grid lays out its
// rows still leaves the buttons side by side and the row below them clear.
TEST_F(PickersTest, RadioGridRemadeWhileItsColumnIsLaidOutKeepsItsButtonsApart)
{
    // The column's width is bound to the window's, so resizing the window is enough to start a new
    // layout pass.
    window = create(kWidgetImports + R"(import QtQuick.Layouts
import QtQuick.Window
Window {
    visible: true
    color: "#232323"
    width: 300
    height: 100
    ColumnLayout {
        objectName: "column"
        width: parent.width
        spacing: 0
        VelRadioButtonsGrid {
            objectName: "debandingDirectionRadioButtons"
            Layout.fillWidth: true
            model: FilterParametersModelQuellDebandingDirection
        }
        Text {
            objectName: "below"
            Layout.fillWidth: true
            text: "Intensity"
            color: "white"
        }
    }
})");
    auto* shown = qobject_cast<QQuickWindow*>(window.get());
    ASSERT_NE(shown, nullptr);
    // The first layout has to be over before the handler below is connected; otherwise it could
    // use up the single refresh meant for the resize.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    auto* model = qobject_cast<VelCorrectionStringModel*>(contextObject("FilterParametersModelQuellDebandingDirection"));
    ASSERT_NE(model, nullptr);
    QQuickItem* grid = item("debandingDirectionRadioButtons");
    ASSERT_NE(grid, nullptr);
    int remade = 0;
    // Refreshes the model on the first call only. The counter is raised before the refresh, so a
    // width change that the refresh itself causes finds it above zero and does not start another
    // one.
    const auto remake = [&] {
        if (remade++ == 0)
            model->refresh();
    };
    // The row below takes its width from the column as the column lays it out.
    QObject::connect(item("below"), &QQuickItem::widthChanged, model, remake);
    // Going from 300 to 260 narrows the text below the grid. Its width signal is delivered
    // directly, so the model is refreshed while the column is still in the middle of its layout.
    shown->setWidth(260);
    // Without this check the test could pass although the refresh never happened during a layout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return remade > 0; }));
    // The spy exists before the update is requested, so the frame cannot be missed. A swapped
    // frame means that the pending layout work was carried out and the positions below are final.
    QSignalSpy frames(shown, &QQuickWindow::frameSwapped);
    shown->update();
    ASSERT_TRUE(frames.wait(10000));
    ASSERT_NE(item("debandingDirectionRadioButtonsVelRadioButtonRow1"), nullptr);
    // Joining the list prints the overlapping texts in the failure message; an empty string means
    // there are none.
    EXPECT_EQ(testsupport::overlappingTexts(item("column")).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GT(item("debandingDirectionRadioButtonsVelRadioButtonRow1")->x(), 0) << "the buttons lie over each other";
}

// A button is named by its value followed by Button, hence 0Button. The strip reports a press and
// leaves currentIndex to its owner, so the pressed button keeps its default look until the owner
// writes the index.
TEST_F(PickersTest, SwitchButtonsReportTheValueAndSelectNothingThemselves)
{
    QQuickWindow* window = scene(R"(
        VelSwitchButtons {
            objectName: "bokehSelectorButtonsWidget"
            width: 100
            property string pressed: ""
            currentIndex: -1
            onButtonPressed: value => pressed += value + ";"
            model: ListModel {
                ListElement { value: 0; toolTip: "Apply Ellipse"; iconUrl: "qrc:/app/res/images/rightPanel/icon-circle-unactive.svg"; iconUrlActive: "qrc:/app/res/images/rightPanel/icon-circle-active.svg" }
                ListElement { value: 1; toolTip: "Apply Tilt Shift"; iconUrl: "qrc:/app/res/images/rightPanel/icon-line-unactive.svg"; iconUrlActive: "qrc:/app/res/images/rightPanel/icon-line-active.svg" }
            }
        })");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    QQuickItem* strip = item("bokehSelectorButtonsWidget");
    QQuickItem* first = item("0Button");
    ASSERT_NE(first, nullptr);
    // With no current row the selected value may be either undefined or null; anything else fails.
    EXPECT_FALSE(strip->property("selectedValue").isValid() && !strip->property("selectedValue").isNull());
    click(window, first);
    EXPECT_EQ(strip->property("pressed").toString(), "0;");
    EXPECT_EQ(strip->property("currentIndex").toInt(), -1);
    EXPECT_EQ(first->property("state").toString(), "default");
    // This write plays the owner's part, and the strip answers with both the look and the value.
    // Row and value happen to be equal in this model.
    strip->setProperty("currentIndex", 1);
    EXPECT_EQ(item("1Button")->property("state").toString(), "pressed");
    EXPECT_EQ(strip->property("selectedValue").toInt(), 1);
}

// The list's currentIndex is bound to the view's index, and the handler writes to the view instead
// of the list. An assignment to currentIndex from within QML would break that binding, and later
// changes of viewIndex would no longer reach the list.
const QByteArray kDropDownScene = R"(
    Item {
        id: view
        anchors.fill: parent
        property int viewIndex: 0
        property string log: ""
        VelDropDownList {
            objectName: "list"
            x: 10; y: 10
            currentIndex: view.viewIndex
            onActivated: index => { view.log += index + ":" + currentText + ";"; view.viewIndex = index }
            model: ListModel {
                ListElement { label: "Dark Frame"; iconUrl: "" }
                ListElement { label: "Wide Border"; iconUrl: "qrc:/app/res/images/icon-close.svg" }
                ListElement { label: "Thin"; iconUrl: "" }
            }
        }
    })";

// A closed list is 18 high and each of the three rows adds 14, so the open one is 18 + 42 = 60.
// The rows are created on opening, hence the wait before one is clicked.
TEST_F(PickersTest, DropDownListGrowsByItsRowsAndKeepsTheViewsIndex)
{
    QQuickWindow* window = scene(kDropDownScene);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    QQuickItem* list = item("list");
    QObject* view = list->parentItem();
    EXPECT_EQ(list->width(), 112.0);
    EXPECT_EQ(list->height(), 18.0);
    EXPECT_EQ(list->property("currentText").toString(), "Dark Frame");
    EXPECT_EQ(item("vel-dropdownDelegate0"), nullptr) << "no rows while closed";

    click(window, list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("vel-dropdownDelegate2") != nullptr; }));
    EXPECT_EQ(list->height(), 18.0 + 3 * 14.0);
    EXPECT_NE(item("WideBorder"), nullptr) << "a row's content is named by its label";
    click(window, item("vel-dropdownDelegate2"));
    // The handler logs the index together with currentText, so Thin shows that the text had
    // already moved to the new row when the signal came.
    EXPECT_EQ(view->property("log").toString(), "2:Thin;") << "activated after the row is shown";
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->height() == 18.0; }));

    // The view's binding still moves the selection.
    view->setProperty("viewIndex", 1);
    EXPECT_EQ(list->property("currentText").toString(), "Wide Border");
    EXPECT_EQ(list->property("currentIcon").toString(), "qrc:/app/res/images/icon-close.svg");
    EXPECT_EQ(view->property("log").toString(), "2:Thin;") << "a view's write is no choice";

    // The keys choose as the mouse does.
    view->setProperty("log", "");
    // The key has to reach the combo box inside the list, so that inner control is found by class
    // and given the focus.
    QQuickItem* field = findByClass(list, "QQuickComboBox");
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Down);
    // The view stands at row 1, so one press of Down reaches row 2. The log was cleared before,
    // which makes this a new entry and not the one left by the mouse.
    EXPECT_EQ(view->property("log").toString(), "2:Thin;");
    EXPECT_EQ(list->property("currentIndex").toInt(), 2);
}

// The row name is built from the role given by textRole: spaces are dropped and DropdownItem is
// appended, so Film Grain becomes FilmGrainDropdownItem.
TEST_F(PickersTest, ComboBoxRowsAreNamedFromTheirText)
{
    QQuickWindow* window = scene(R"(
        VelCombobox {
            objectName: "combo"
            width: 120; height: 20
            textRole: "uiName"
            model: ListModel {
                ListElement { uiName: "Film Grain" }
                ListElement { uiName: "Toning" }
            }
        })");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    click(window, item("combo"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return item("FilmGrainDropdownItem") != nullptr; }));
    EXPECT_NE(item("ToningDropdownItem"), nullptr);
    // Nothing sets a current row in this scene, so the closed field shows the first entry.
    EXPECT_EQ(item("dropDown")->findChild<QQuickItem*>("Label")->property("text").toString(), "Film Grain");
}

} // namespace
} // namespace widgets_test
