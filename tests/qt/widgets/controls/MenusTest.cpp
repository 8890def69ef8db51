// Menus: the menu bar's menus measure their entries, the icon button's list
// is placed by the button's settings and runs only enabled rows, and a right
// click keeps the selection for the context menu.
#include "ControlsScene.h"
#include "WidgetsFixture.h"

#include <QColor>
#include <QQuickItem>
#include <QTest>
#include <cmath>
#include <vector>

namespace widgets_test {
namespace {

// Loads small QML scenes into a window, drives them with clicks, hovers and invoked methods, and
// compares the properties the controls then report. Three tests use the file menu scene and two
// the command list scene, while the right-click test brings its own. Each test activates its
// window before sending input, and looks up menu entries by object name only after opening their
// menu. Explicit waits stand where a popup may need several turns of the event loop to open or
// close.
class MenusTest : public ControlsFixture {
protected:
    MenusTest() : ControlsFixture(ui::common::ApplicationConfiguration::ZozuraLumo) {}

    // Looks an object up by its object name and reads one numeric property, by default the
    // measured width of a TextMetrics. A missing object records a failure and yields 0, so the
    // test runs on and a width sum built from it comes out too small.
    qreal number(const char* name, const char* property = "advanceWidth")
    {
        QObject* object = window->findChild<QObject*>(QString::fromLatin1(name));
        EXPECT_NE(object, nullptr) << name;
        return object ? object->property(property).toReal() : 0;
    }
    // Invokes a method without arguments and then handles the pending events, so that work the
    // method queued is done before the caller reads a result. The assertion returns from this
    // helper only: the calling test carries on after a failure.
    void call(QObject* object, const char* method)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(object, method)) << method;
        QCoreApplication::processEvents();
    }
};

}

// Shared with the instant-help tests of the tooltips.
extern const QByteArray kMenuScene;
// A const at namespace scope is local to its file unless declared extern first, so both the
// declaration above and the place outside the unnamed namespace are needed for sharing. The
// metrics must keep the font and size of the menu entries, since expected widths are computed from
// them. The last action shows Preferences but has the locator Undo, which tells naming by locator
// from naming by text.
const QByteArray kMenuScene = R"(
    Item {
        anchors.fill: parent
        function removeSaveAs() { fileMenu.removeAction(saveAsAction) }
        // The widths the entries' fonts give these texts.
        TextMetrics { objectName: "open"; font.pixelSize: 12; font.family: Fonts.defaultFontName; text: "Open" }
        TextMetrics { objectName: "saveAs"; font.pixelSize: 12; font.family: Fonts.defaultFontName; text: "Save as..." }
        TextMetrics { objectName: "preferences"; font.pixelSize: 12; font.family: Fonts.defaultFontName; text: "Preferences" }
        TextMetrics { objectName: "ctrlO"; font.pixelSize: 12; font.family: Fonts.defaultFontName; text: "Ctrl+O" }
        TextMetrics { objectName: "ctrlShiftS"; font.pixelSize: 12; font.family: Fonts.defaultFontName; text: "Ctrl+Shift+S" }
        VelMenu {
            id: fileMenu
            objectName: "fileMenu"
            delegate: VelMenuItem {}
            Action { objectName: "openAction"; text: "Open"; shortcut: StandardKey.Open; property string locator: "Open"; readonly property int hoverID: 53 }
            VelMenuSeparator {}
            Action { id: saveAsAction; objectName: "saveAsAction"; text: "Save as..."; shortcut: "Ctrl+Shift+S"; property string locator: "SaveAs"; readonly property int hoverID: 56 }
            Action { objectName: "undoAction"; text: "Preferences"; property string locator: "Undo"; readonly property int hoverID: 60 }
        }
        VelMenu {
            objectName: "separatorsMenu"
            delegate: VelMenuItem {}
            VelMenuSeparator {}
            VelMenuSeparator {}
        }
    })";

namespace {

// The longest text and the widest shortcut may belong to different entries: Preferences has no
// shortcut at all, yet its text competes with the texts of the entries that have one.
TEST_F(MenusTest, MenuIsAsWideAsItsLongestTextPlusItsWidestShortcut)
{
    QQuickWindow* window = scene(kMenuScene, 500, 400);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    QObject* menu = window->findChild<QObject*>("fileMenu");
    call(menu, "open");
    const qreal longest = std::max({number("open"), number("saveAs"), number("preferences")});
    struct Case {
        const char* name;
        qreal expected;
    };
    // Label widths are whole pixels: within one pixel of each measured text.
    const auto expectWidth = [&](const char* name, qreal expected) {
        // The tolerance of 2 is one pixel for the text column and one for the shortcut column, as
        // both are rounded.
        EXPECT_NEAR(menu->property("width").toReal(), expected, 2.0) << name;
    };
    expectWidth("three entries", longest + number("ctrlShiftS") + 60);

    // The function belongs to the item that declares the menu, so it is reached through the menu's
    // parent. The menu stays open, which makes this a check that the width follows a removal and
    // is not just computed on opening.
    ASSERT_TRUE(QMetaObject::invokeMethod(menu->parent(), "removeSaveAs"));
    QCoreApplication::processEvents();
    // With Save as gone, Ctrl+O is the one shortcut left, so the shortcut column must shrink to it
    // while the fixed 60 stays.
    expectWidth("after removing the widest shortcut",
                std::max(number("open"), number("preferences")) + number("ctrlO") + 60);

    QObject* separators = window->findChild<QObject*>("separatorsMenu");
    call(separators, "open");
    // Without any text entry the width is a plain 16: the 60 added above does not apply.
    EXPECT_EQ(separators->property("width").toReal(), 16.0);
}

// An entry's object name is its locator followed by MenuItem, and its two texts append Label and
// Shortcut to that. The action with the locator Undo is therefore found as UndoMenuItem although
// it displays Preferences.
TEST_F(MenusTest, ItemsAreNamedAfterTheLocatorAndGreyWhenDisabled)
{
    QQuickWindow* window = scene(kMenuScene, 500, 400);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    call(window->findChild<QObject*>("fileMenu"), "open");
    QQuickItem* undo = item("UndoMenuItem");
    ASSERT_NE(undo, nullptr);
    QQuickItem* label = item("UndoMenuItemLabel");
    QQuickItem* shortcut = item("UndoMenuItemShortcut");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(label->property("text").toString(), "Preferences");
    EXPECT_EQ(shortcut->property("text").toString(), "") << "an action without a shortcut";
    // An empty shortcut takes no room, so it adds nothing to the shortcut column.
    EXPECT_EQ(shortcut->width(), 0.0);
    // A sequence and a standard key, each as the platform writes it.
    EXPECT_EQ(item("SaveAsMenuItemShortcut")->property("text").toString(), "Ctrl+Shift+S");
    EXPECT_EQ(item("OpenMenuItemShortcut")->property("text").toString(), "Ctrl+O");
    EXPECT_EQ(label->property("color").value<QColor>(), QColor("#ffffff"));
    // The action is disabled while the menu is open, and the label and shortcut found earlier are
    // read again. The existing items must change colour in place; the white read just before shows
    // that the grey comes from this change.
    window->findChild<QObject*>("undoAction")->setProperty("enabled", false);
    QCoreApplication::processEvents();
    EXPECT_EQ(label->property("color").value<QColor>(), QColor("#a8a4a5"));
    EXPECT_EQ(shortcut->property("color").value<QColor>(), QColor("#a8a4a5"));
}

TEST_F(MenusTest, HoveringAnItemShowsItsHelpTopicAndLeavingClearsIt)
{
    QQuickWindow* window = scene(kMenuScene, 500, 400);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    call(window->findChild<QObject*>("fileMenu"), "open");
    QObject* help = contextObject("InstantHelpController");
    // The topic checks below depend on the help being available, so the test stops here if it is
    // not.
    ASSERT_TRUE(help->property("available").toBool());
    QObject* menu = window->findChild<QObject*>("fileMenu");
    // Both conditions matter: the menu must have finished opening, and the entry must exist before
    // its centre can be computed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool() && item("SaveAsMenuItem"); }));
    // The list lays its items out on the next polish, so the pointer comes
    // back to where the item now lies, from outside the menu: each try
    // enters the item afresh.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        hover(window, QPoint(490, 390));
        hover(window, centreOf(item("SaveAsMenuItem")));
        return help->property("currentID").toInt() == 56;
    })) << "MenuSaveAs";
    // The number 56 seen above is the hoverID of the Save as action; once the pointer is outside,
    // -1 stands for no topic.
    hover(window, QPoint(490, 390));
    EXPECT_TRUE(QTest::qWaitFor([&] { return help->property("currentID").toInt() == -1; }));
}

// Each command appends the value it receives to the host's calls, so the string shows which rows
// ran and in what order. Only the second row has a menuEnabled function, and it returns false; the
// rows without one count as enabled.
const QByteArray kComboScene = R"(
    Item {
        id: host
        anchors.fill: parent
        property string calls: ""
        VelMenuComboBox {
            objectName: "combo"
            x: 200; y: 20; width: 14; height: 14
            menuPopupWidth: 150
            model: ListModel {
                ListElement { itemText: "Save Preset"; menuAction: function(value) { host.calls += value + ";" } }
                ListElement { itemText: "Export all Custom Presets"; menuAction: function(value) { host.calls += value + ";" };
                              menuEnabled: function() { return false } }
                ListElement { itemText: "Copy Local Adjustments"; menuAction: function(value) { host.calls += value + ";" } }
            }
        }
    })";

// Expected positions are relative to the popup's parent, which is why one is negative. Right of
// the icon gives 14, the button's width. Otherwise the list starts at the offset and moves left by
// its own width of 150: 100 - 150 = -50. A non-zero maximum shift caps that move: 100 - 60 = 40.
TEST_F(MenusTest, CommandListOpensWhereTheButtonSays)
{
    struct Case {
        const char* name;
        bool rightOfIcon;
        int offset;
        qreal maxShift;
        qreal expectedX;
    };
    const std::vector<Case> cases = {
        {"right of the icon", true, 0, 0, 14},
        {"left of the offset", false, 100, 0, -50},
        {"shifted at most 60", false, 100, 60, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is loaded again for each case, so the list starts closed and the three
        // settings are in place before the click opens it.
        QQuickWindow* window = scene(kComboScene, 500, 400);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(activate(window));
        QQuickItem* combo = item("combo");
        combo->setProperty("menuMustBeOpenedAtRightOfIcon", c.rightOfIcon);
        combo->setProperty("menuPopupXDefaultOffset", c.offset);
        combo->setProperty("menuPopupMaxShift", c.maxShift);
        click(window, combo);
        QObject* popup = combo->property("popup").value<QObject*>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
        EXPECT_EQ(popup->property("x").toReal(), c.expectedX);
    }
}

// A row's object name is its text without the spaces, with the case of the letters kept: Export
// all Custom Presets becomes ExportallCustomPresets.
TEST_F(MenusTest, OnlyEnabledRowsRunTheirCommandAndClose)
{
    QQuickWindow* window = scene(kComboScene, 500, 400);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    QQuickItem* combo = item("combo");
    QObject* root = combo->parentItem();
    QObject* popup = combo->property("popup").value<QObject*>();
    click(window, combo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
    // The rows are waited for separately from the popup, since the click below needs a row that
    // exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("ExportallCustomPresets") != nullptr; }));
    QQuickItem* disabled = item("ExportallCustomPresets");
    EXPECT_EQ(disabled->property("color").value<QColor>(), QColor("#414141"));
    click(window, disabled);
    EXPECT_EQ(root->property("calls").toString(), "");
    EXPECT_TRUE(popup->property("visible").toBool()) << "a disabled row closed the list";

    click(window, item("CopyLocalAdjustments"));
    // The command received 2, the zero-based row of Copy Local Adjustments. The disabled row still
    // counts as row 1, and the lone entry confirms that the earlier click ran nothing.
    EXPECT_EQ(root->property("calls").toString(), "2;");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }));
    EXPECT_EQ(item("SavePreset"), nullptr) << "the entries exist only while the list is open";
}

// Characters 2 to 5, the letters cde, are selected before the click. The selection is read after
// the menu has appeared, so neither the press nor the opening may have changed it.
TEST_F(MenusTest, RightClickKeepsTheSelectionForTheContextMenu)
{
    QQuickWindow* window = scene(R"(
        VelTextEditWithMenu {
            id: edit
            objectName: "edit"
            width: 300; height: 40
            text: "abcdefgh"
            menu: Menu { objectName: "context"; parent: edit; MenuItem { text: "Copy" } }
        })",
                                 400, 300);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    QQuickItem* edit = item("edit");
    ASSERT_TRUE(QMetaObject::invokeMethod(edit, "select", Q_ARG(int, 2), Q_ARG(int, 5)));
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, pointIn(edit, 40, 10));
    QObject* menu = window->findChild<QObject*>("context");
    // There is no wait here: the menu has to be visible by the time the simulated click returns.
    // Its parent is the edit, so its position equals the clicked point in the edit's own
    // coordinates, 40 and 10.
    EXPECT_TRUE(menu->property("visible").toBool());
    EXPECT_EQ(menu->property("x").toReal(), 40.0);
    EXPECT_EQ(menu->property("y").toReal(), 10.0);
    EXPECT_EQ(edit->property("selectionStart").toInt(), 2);
    EXPECT_EQ(edit->property("selectionEnd").toInt(), 5);
}

} // namespace
} // namespace widgets_test
