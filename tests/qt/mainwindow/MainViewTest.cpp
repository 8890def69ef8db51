// The main view over the real controllers: its panel regions filled from
// the URLs a test names (stand-in panels written by the test), the right
// panel's initial properties, the panel keys and the held compare key.
#include "WidgetsFixture.h"

#include "window/ProgressBarPopupController.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeySequence>
#include <QQmlIncubationController>
#include <QScopeGuard>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <map>

namespace widgets_test {
namespace {

constexpr auto kLeftPanel = R"(import QtQuick
Item {
    objectName: "standInLeftPanel"
    property bool panelExpanded: true
    signal aboutButtonClicked()
    implicitWidth: panelExpanded ? 270 : 15
})";

// The initial properties the main view gives its right panel.
constexpr auto kRightPanelInputs = R"(
    property var previewZoneController
    property var subImageController
    property var imageProvider
    property var luminanceController
    property var histogramController
    property var previewSection
)";

// A right panel of that root type and body, taking the main view's properties.
QByteArray rightPanel(const char* type, const char* body)
{
    // The properties are declared ahead of the body, so any panel made here can take the values
    // the main view hands over and a test can read them back. The app import is what makes a root
    // type such as VelPanel known.
    return QByteArray("import QtQuick\nimport app\n") + type + " {" + kRightPanelInputs + body + "}";
}

// The width differs from the left panel's 270, so a mix-up of the two sides shows in the numbers.
const QByteArray kRightPanel = rightPanel("Item", R"(
    objectName: "standInRightPanel"
    property bool panelExpanded: true
    implicitWidth: panelExpanded ? 240 : 15
)");

class MainViewTest : public WidgetsFixture {
protected:
    // Returns a URL in text form, ready to be pasted into the QML that mainView builds. The file
    // is closed when the local QFile goes out of scope, so its content is on disk before the
    // engine reads it. A second call with the same name overwrites the first file.
    QString writePanel(const char* name, const QByteArray& text)
    {
        const auto path = folder / name;
        QFile file(QString::fromStdString(path.string()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return QUrl::fromLocalFile(file.fileName()).toString();
    }
    // The main view filling a window, its panels from those URLs.
    QQuickItem* mainView(const QString& left, const QString& right)
    {
        // The width of 1000 set here is the base of the width sums in the tests. An empty URL
        // leaves that side without a panel.
        QQuickWindow* shown = scene("VelUI { anchors.fill: parent; leftPanelSource: \"" + left.toUtf8() +
                                        "\"; rightPanelSource: \"" + right.toUtf8() + "\" }",
                                    1000, 700);
        if (!shown)
            return nullptr;
        return item(QStringLiteral("MainUI"));
    }
    QObject* content(QQuickItem* ui) const { return ui->property("contentItem").value<QObject*>(); }
    // Null while the content or the asked-for part does not exist yet, which lets tests use it
    // directly as a waiting condition.
    QObject* panel(QQuickItem* ui, const char* which) const
    {
        QObject* c = content(ui);
        return c ? c->property(which).value<QObject*>() : nullptr;
    }
};

TEST_F(MainViewTest, PanelsTakeTheirWidthsAndTheRightPanelItsInitialProperties)
{
    QQuickItem* ui = mainView(writePanel("Left.qml", kLeftPanel), writePanel("Right.qml", kRightPanel));
    ASSERT_NE(ui, nullptr);
    // Both panels have to be there before anything is measured, since the preview's place depends
    // on them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel(ui, "leftPanel") && panel(ui, "rightPanel"); }));
    // Each side takes its panel's own width.
    EXPECT_EQ(item(QStringLiteral("obj-leftPanel-loader"))->width(), 270);
    QQuickItem* host = item(QStringLiteral("rightPanelHost"));
    // The host takes the panel's own width.
    EXPECT_EQ(host->implicitWidth(), 240);
    EXPECT_EQ(host->width(), 240);
    QObject* right = panel(ui, "rightPanel");
    EXPECT_EQ(right->property("height").toReal(), host->height());
    // These compare pointers: the panel must get the very objects the QML context holds, not
    // others of the same type.
    EXPECT_EQ(right->property("previewZoneController").value<QObject*>(), contextObject("PreviewZoneController"));
    EXPECT_EQ(right->property("subImageController").value<QObject*>(), contextObject("SubImageController"));
    EXPECT_EQ(right->property("imageProvider").value<QObject*>(), contextObject("PixmapProvider"));
    EXPECT_EQ(right->property("luminanceController").value<QObject*>(), contextObject("LuminanceController"));
    EXPECT_EQ(right->property("previewSection").value<QObject*>(), panel(ui, "previewSection"));
    // The preview section, its image section inside, lies between the panels.
    auto* preview = qobject_cast<QQuickItem*>(panel(ui, "previewSection"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return findItem(preview, QStringLiteral("InnerPreviewSection")) != nullptr; }));
    EXPECT_EQ(preview->mapToScene({0, 0}).x(), 270);
    // What the two panels leave: 1000 - 270 - 240 = 490.
    EXPECT_EQ(preview->width(), 1000 - 270 - 240);
}

TEST_F(MainViewTest, MissingOrBrokenPanelsTakeNoWidth)
{
    struct Case {
        const char* name;
        bool write;
    };
    for (const Case c : {Case{"empty", false}, Case{"broken", true}}) {
        SCOPED_TRACE(c.name);
        // Assigning a property that Item does not have makes the component fail to load. The empty
        // case passes no URL at all.
        const QString broken = c.write ? writePanel("Broken.qml", "import QtQuick\nItem { notAProperty: 1 }") : QString();
        QQuickItem* ui = mainView(broken, broken);
        ASSERT_NE(ui, nullptr);
        QQuickItem* left = item(QStringLiteral("obj-leftPanel-loader"));
        // Only the broken file brings the loader to its error state; without a source there is
        // nothing to wait for.
        if (c.write) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return left->property("status").toInt() == 3; })); // Loader.Error
        }
        EXPECT_EQ(left->width(), 0);
        EXPECT_EQ(item(QStringLiteral("rightPanelHost"))->width(), 0);
        // With no width taken on either side, the preview has the full 1000 pixels.
        EXPECT_EQ(qobject_cast<QQuickItem*>(panel(ui, "previewSection"))->width(), 1000);
    }
}

// Shipped-like panels: the common side panel with blocks of the bar's width.
constexpr auto kShapedLeftPanel = R"(import QtQuick
import app
VelPanel {
    signal aboutButtonClicked()
    Item { width: Geometry.leftSideBar.width; height: 10 }
})";

const QByteArray kShapedRightPanel = rightPanel("VelPanel", R"(
    position: Qt.RightToolBarArea
    Item { width: Geometry.rightSideBar.width; height: 10 }
)");

// Holds the asynchronous loaders back until released, as a busy machine
// makes the panels after the preview.
class HeldIncubation : public QQmlIncubationController {
public:
    HeldIncubation()
    {
        // Each timer turn gives the waiting objects up to 5 milliseconds of creation time, so
        // events are still handled in between. The timer does not run until release() is called,
        // and until then asynchronous objects make no progress.
        QObject::connect(&turns, &QTimer::timeout, [this] {
            if (incubatingObjectCount() > 0)
                incubateFor(5);
        });
    }
    // From now on incubates between events, as a window does.
    void release() { turns.start(0); }

private:
    QTimer turns;
};

TEST_F(MainViewTest, ThePreviewKeepsItsSizeWhenThePanelsAndTheStripArriveAfterIt)
{
    HeldIncubation held;
    QQmlIncubationController* before = engine->incubationController();
    engine->setIncubationController(&held);
    // Declared after held and therefore run before held is destroyed, also when an assertion
    // leaves the test early: the engine never keeps a pointer to a controller that is gone.
    const auto restore = qScopeGuard([&] { engine->setIncubationController(before); });

    QQuickItem* ui = mainView(writePanel("Left.qml", kShapedLeftPanel), writePanel("Right.qml", kShapedRightPanel));
    ASSERT_NE(ui, nullptr);
    auto* preview = qobject_cast<QQuickItem*>(panel(ui, "previewSection"));
    ASSERT_NE(preview, nullptr);
    // Confirms that the loaders really are held back; otherwise the size taken next would already
    // include the panels.
    ASSERT_EQ(panel(ui, "leftPanel"), nullptr);
    ASSERT_EQ(panel(ui, "rightPanel"), nullptr);
    // The preview's size while neither side panel exists, the value it has to keep after they
    // arrive.
    const QSizeF waiting = preview->size();

    held.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel(ui, "leftPanel") && panel(ui, "rightPanel"); }));
    // The strip's loader and the strip it makes share a name.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* strip = item(QStringLiteral("BottomPanel"));
        return strip && (!strip->inherits("QQuickLoader") || strip->property("item").value<QObject*>());
    }));
    // Each panel whole, its strip's icon drawn.
    QQuickItem* left = item(QStringLiteral("obj-leftPanel-loader"));
    QQuickItem* right = item(QStringLiteral("rightPanelLoader"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return left->opacity() == 1 && right->opacity() == 1; }));
    // Equal sizes mean that the room for the panels and the strip was already set aside before
    // they were made.
    EXPECT_EQ(preview->size(), waiting) << "laid out at " << waiting.width() << "x" << waiting.height()
                                        << ", then at " << preview->width() << "x" << preview->height();
    // The panels as made: each its blocks and its strip.
    EXPECT_EQ(left->width(), 270);
    EXPECT_EQ(item(QStringLiteral("rightPanelHost"))->width(), 270);
    // Both shaped panels come to 270, which leaves 460 for the preview.
    EXPECT_EQ(preview->width(), 1000 - 270 - 270);
}

TEST_F(MainViewTest, PanelKeysToggleThePanels)
{
    QQuickItem* ui = mainView(writePanel("Left.qml", kLeftPanel), writePanel("Right.qml", kRightPanel));
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel(ui, "leftPanel") && panel(ui, "rightPanel"); }));
    // Looks the panel up and reads its property on each call, so the value is the current one
    // after every key.
    auto expanded = [&](const char* which) { return panel(ui, which)->property("panelExpanded").toBool(); };
    auto* preview = qobject_cast<QQuickItem*>(panel(ui, "previewSection"));
    ASSERT_NE(preview, nullptr);
    // A key and the state of both panels expected after it.
    struct Step {
        Qt::Key key;
        bool left;
        bool right;
    };
    // Tab collapses both unless both are collapsed, then expands both.
    for (const Step& s : {Step{Qt::Key_L, false, true}, Step{Qt::Key_Tab, false, false}, Step{Qt::Key_Tab, true, true},
                          Step{Qt::Key_L, false, true}, Step{Qt::Key_L, true, true}}) {
        QTest::keyClick(ui->window(), s.key);
        EXPECT_EQ(expanded("leftPanel"), s.left) << s.key;
        EXPECT_EQ(expanded("rightPanel"), s.right) << s.key;
        // A folded panel keeps its strip and gives the preview the rest.
        const int width = 1000 - (s.left ? 270 : 15) - (s.right ? 240 : 15);
        EXPECT_EQ(preview->width(), width) << s.key;
        EXPECT_EQ(preview->mapToScene({0, 0}).x(), s.left ? 270 : 15) << s.key;
    }
}

TEST_F(MainViewTest, HeldCompareKeyShowsTheInputUnlessTyping)
{
    QQuickItem* ui = mainView(QString(), QString());
    ASSERT_NE(ui, nullptr);
    QObject* zone = contextObject("PreviewZoneController");
    QObject* typing = contextObject("TextEditStateContoller");
    ASSERT_NE(typing, nullptr);
    // Key events go to the item with active focus, so the view takes it before the first press.
    ui->forceActiveFocus();
    // The mode to come back to is read rather than assumed; the test needs only that it is not 0,
    // the mode of the input.
    const int output = zone->property("mode").toInt();
    ASSERT_NE(output, 0); // not the input already
    // Press and release are sent apart so that the mode can be read while the key is down.
    QTest::keyPress(ui->window(), Qt::Key_P);
    EXPECT_EQ(zone->property("mode").toInt(), 0);
    QTest::keyRelease(ui->window(), Qt::Key_P);
    EXPECT_EQ(zone->property("mode").toInt(), output);

    // Sets the flag directly instead of typing in a field. It is cleared again at the end, so the
    // controller is not left in the editing state.
    typing->setProperty("isEditingInProgress", true);
    QTest::keyPress(ui->window(), Qt::Key_P);
    EXPECT_EQ(zone->property("mode").toInt(), output);
    QTest::keyRelease(ui->window(), Qt::Key_P);
    typing->setProperty("isEditingInProgress", false);
}

TEST_F(MainViewTest, MainWindowHoldsTheViewAndTheFileDialog)
{
    // This window is the real main window with its menu bar, not the bare scene that mainView()
    // sets up.
    window = create(kWidgetImports + "MainWindow {}");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("ApplicationWindow"));
    EXPECT_EQ(window->property("appWindow").value<QObject*>(), window.get());
    EXPECT_TRUE(window->property("inkingEnabled").toBool());
    auto* dialog = window->property("fileDialog").value<QObject*>();
    ASSERT_NE(dialog, nullptr);
    // indexOfMethod() compares the full signature, parentheses included, and gives -1 when there
    // is no such method.
    EXPECT_NE(dialog->metaObject()->indexOfMethod("openImage()"), -1);
    auto* shown = qobject_cast<QQuickWindow*>(window.get());
    ASSERT_NE(shown, nullptr);
    // The window's first frame comes before the view, which is made after it.
    std::optional<bool> viewInFirstFrame;
    // The direct connection runs the lambda within the frame itself; a queued one could run after
    // the view was made and record the wrong answer. Later frames leave the first result alone.
    const QMetaObject::Connection firstFrame = QObject::connect(
        shown, &QQuickWindow::afterAnimating, shown,
        [&] {
            if (!viewInFirstFrame)
                viewInFirstFrame = findItem(shown->contentItem(), QStringLiteral("MainUI")) != nullptr;
        },
        Qt::DirectConnection);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    QQuickItem* ui = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (ui = findItem(shown->contentItem(), QStringLiteral("MainUI"))) != nullptr; }));
    // The lambda refers to a local variable while the window lives on after the test body, so the
    // connection has to end here.
    QObject::disconnect(firstFrame);
    ASSERT_TRUE(viewInFirstFrame.has_value());
    EXPECT_FALSE(*viewInFirstFrame);
    // Under the menu bar, down to the bottom: no host bottom panel standalone.
    auto* menuBar = findItem(shown->contentItem(), QStringLiteral("VelMenuBar"));
    ASSERT_NE(menuBar, nullptr);
    EXPECT_GT(menuBar->height(), 0);
    EXPECT_EQ(ui->mapToScene({0, 0}).y(), menuBar->height());
    // The view's top edge plus its height must reach the window's lower edge exactly, so nothing
    // lies below it.
    EXPECT_EQ(ui->mapToScene({0, 0}).y() + ui->height(), shown->height());
    // The preview's content is made asynchronously.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return findItem(shown->contentItem(), QStringLiteral("ImagePreviewSection")) != nullptr; }));
}

TEST_F(MainViewTest, ShortcutsCarryTheirNativeTexts)
{
    struct Case {
        const char* name;
        const char* nativeText;
    };
    for (const Case c : {Case{"toggleShowAntena", "Shift+E"}, Case{"enableAddingCPs", "Ctrl+Shift+A"},
                         Case{"enableAddingCLs", "Ctrl+L"}, Case{"invertLA", "Ctrl+I"}, Case{"copyCP", "Ctrl+D"},
                         Case{"groupCP", "Ctrl+G"}, Case{"ungroupCP", "Ctrl+Shift+G"},
                         Case{"toggleLeftPanel", "L"}, Case{"togglePanels", "Tab"}}) {
        // Shortcuts is reachable only from QML, so a small object exposes one of its entries as
        // property s for C++ to read.
        const auto holder = create(kWidgetImports + "QtObject { readonly property var s: Shortcuts." + c.name + " }");
        ASSERT_NE(holder, nullptr);
        auto* shortcut = holder->property("s").value<QObject*>();
        ASSERT_NE(shortcut, nullptr) << c.name;
        EXPECT_EQ(shortcut->property("nativeText").toString(), QString::fromLatin1(c.nativeText)) << c.name;
        // Carriers only: the main view binds the keys.
        EXPECT_FALSE(shortcut->property("enabled").toBool()) << c.name;
    }
}

TEST_F(MainViewTest, ProgressBoxIsCentredOverThePreview)
{
    // Only the left side is filled, so the preview's centre is not the window's. The preview spans
    // 270 to 1000 and its centre is at 635, while the window's is at 500: a box centred in the
    // window would fail.
    QQuickItem* ui = mainView(writePanel("Left.qml", kLeftPanel), QString());
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel(ui, "leftPanel") != nullptr; }));
    auto* progress = qobject_cast<ui::window::ProgressBarPopupController*>(contextObject("ProgressBarPopupController"));
    ASSERT_NE(progress, nullptr);
    progress->showModal(QStringLiteral("Saving..."), false, 0, false);
    QQuickItem* loader = item(QStringLiteral("imageProgressBarLoader"));
    // The box inside the loader is made only once progress is shown, and the loader's size is
    // measured after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader->property("item").value<QObject*>() != nullptr; }));
    auto* preview = qobject_cast<QQuickItem*>(panel(ui, "previewSection"));
    const QPointF centre = loader->mapToScene({loader->width() / 2, loader->height() / 2});
    const QPointF previewCentre = preview->mapToScene({preview->width() / 2, preview->height() / 2});
    EXPECT_NEAR(centre.x(), previewCentre.x(), 0.5);
    EXPECT_NEAR(centre.y(), previewCentre.y(), 0.5);
    // The controller is shared through the context, so the progress shown here is taken down
    // again.
    progress->requestHide();
}

TEST_F(MainViewTest, WindowWithoutUserInterfaceIsTheProgressBoxOnTop)
{
    // This window is a QML file of its own and is loaded directly, without the main view or its
    // imports.
    QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/app/res/qml/noUImain.qml")));
    window.reset(component.create());
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    auto* shown = qobject_cast<QQuickWindow*>(window.get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), QStringLiteral("ApplicationWindow"));
    EXPECT_EQ(shown->size(), QSize(214, 55));
    // flags() holds many bits, so each expected one is tested on its own and others may be set as
    // well.
    EXPECT_TRUE(shown->flags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(shown->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_NE(findItem(shown->contentItem(), QStringLiteral("imageProgressBarLoader")), nullptr);
}

// Places both buttons in a Column, which does not resize its children, so the sizes read are the
// buttons' own.
TEST_F(MainViewTest, SmallButtonsTakeTheirSizesAndTexts)
{
    scene(R"(
        Column {
            AboutButton { objectName: "about" }
            QuickExportButton { objectName: "quickExport" }
        })");
    struct Case {
        const char* name;
        int width;
        int height;
    };
    for (const Case c : {Case{"about", 255, 39}, Case{"quickExport", 109, 27}}) {
        QQuickItem* button = item(QString::fromLatin1(c.name));
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->width(), c.width) << c.name;
        EXPECT_EQ(button->height(), c.height) << c.name;
    }
    EXPECT_EQ(item(QStringLiteral("vel4-aboutbtn-txt1"))->property("text").toString(), QStringLiteral("Test App"));
    EXPECT_NE(item(QStringLiteral("vel4-aboutbtn-ico1")), nullptr);
    EXPECT_EQ(item(QStringLiteral("quickExport"))->property("text").toString(), QStringLiteral("Quick Export"));
}

// The menu bar's actions by their locators.
std::map<QString, QObject*> menuActions(QObject* menuBar)
{
    std::map<QString, QObject*> actions;
    // Searches all descendants, however deep. The bar must not be null.
    for (QObject* child : menuBar->findChildren<QObject*>()) {
        const QVariant locator = child->property("locator");
        // A locator alone is not enough, as items that are no actions may carry one too; an action
        // is told by its trigger() method. If two share a locator, the later one found replaces
        // the earlier.
        if (locator.isValid() && child->metaObject()->indexOfMethod("trigger()") >= 0)
            actions[locator.toString()] = child;
    }
    return actions;
}

TEST_F(MainViewTest, MenuEntriesReachTheirControllers)
{
    window = create(kWidgetImports + "MainWindow {}");
    auto* shown = qobject_cast<QQuickWindow*>(window.get());
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    auto actions = menuActions(findItem(shown->contentItem(), QStringLiteral("VelMenuBar")));
    // operator[] on the map adds a null entry for a missing key, so the presence of every action
    // used below without a check of its own is asserted first.
    for (const char* locator : {"Open", "SaveAs", "ExportAs", "Preferences", "Undo", "Redo"})
        ASSERT_TRUE(actions.contains(QString::fromLatin1(locator))) << locator;

    // No history yet: nothing to undo or redo.
    EXPECT_FALSE(actions["Undo"]->property("enabled").toBool());
    EXPECT_FALSE(actions["Redo"]->property("enabled").toBool());

    QObject* settings = contextObject("Settings");
    // The string form has to spell the argument type with its namespaces exactly as the signal
    // declares it, or the spy does not connect.
    QSignalSpy preferences(settings, SIGNAL(showPreferences(ui::settings::Settings::Group)));
    // The action is triggered by name, without opening its menu, so this tests the way from the
    // action to the controller only.
    QMetaObject::invokeMethod(actions["Preferences"], "trigger");
    EXPECT_EQ(preferences.count(), 1);

    // Instant help is offered only by an application that has it.
    QObject* help = contextObject("InstantHelpController");
    // Checks both directions: the entry is there when help is available and absent when it is not.
    ASSERT_EQ(actions.contains(QStringLiteral("InstantHelp")), help->property("available").toBool());
    if (!help->property("available").toBool())
        return;
    const bool shownBefore = help->property("show").toBool();
    // Two triggers, one there and one back. If help starts hidden, the entry reads "Open Instant
    // Help", then "Close Instant Help", and help ends hidden as it began.
    for (const bool expected : {!shownBefore, shownBefore}) {
        EXPECT_EQ(actions["InstantHelp"]->property("text").toString(),
                  help->property("show").toBool() ? QStringLiteral("Close Instant Help")
                                                  : QStringLiteral("Open Instant Help"));
        QMetaObject::invokeMethod(actions["InstantHelp"], "trigger");
        EXPECT_EQ(help->property("show").toBool(), expected);
    }
}

// A menu bar's entry ("File", "Edit") by its title.
QQuickItem* menuBarEntry(QQuickItem* menuBar, const QString& title)
{
    for (QQuickItem* entry : menuBar->findChildren<QQuickItem*>()) {
        // The class is matched by name because QQuickMenuBarItem is a private Qt type. The test
        // also keeps out labels inside an entry that carry the same text.
        if (entry->inherits("QQuickMenuBarItem") && entry->property("text").toString() == title)
            return entry;
    }
    return nullptr;
}

TEST_F(MainViewTest, MenuEntriesShowTheirShortcutsAsThePlatformWritesThem)
{
    window = create(kWidgetImports + "MainWindow {}");
    auto* shown = qobject_cast<QQuickWindow*>(window.get());
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    QQuickItem* menuBar = findItem(shown->contentItem(), QStringLiteral("VelMenuBar"));
    ASSERT_NE(menuBar, nullptr);
    // Redo's first binding differs between the platforms' key schemes.
    const QString redo = QKeySequence::keyBindings(QKeySequence::Redo).value(0).toString(QKeySequence::NativeText);
    ASSERT_FALSE(redo.isEmpty());
    struct Case {
        const char* menu;
        const char* entry;
        QString text;
    };
    for (const Case& c : {Case{"File", "Open", QStringLiteral("Ctrl+O")},
                          Case{"File", "SaveAs", QStringLiteral("Ctrl+Shift+S")},
                          Case{"File", "Quit", QStringLiteral("Ctrl+Q")},
                          Case{"Edit", "Undo", QStringLiteral("Ctrl+Z")}, Case{"Edit", "Redo", redo}}) {
        SCOPED_TRACE(c.entry);
        // The titles are looked up by their English text, so the menus have to be untranslated
        // here.
        QQuickItem* title = menuBarEntry(menuBar, QString::fromLatin1(c.menu));
        ASSERT_NE(title, nullptr) << c.menu;
        QTest::mouseClick(shown, Qt::LeftButton, {}, title->mapToScene({title->width() / 2, title->height() / 2}).toPoint());
        QQuickItem* label = nullptr;
        // The shortcut label's name is built from the entry's: "Open" gives
        // "OpenMenuItemShortcut".
        const QString name = QString::fromLatin1(c.entry) + QStringLiteral("MenuItemShortcut");
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // The search starts at the window's content and not at the menu bar, since an open
            // menu is shown in the window's overlay. The label may exist before the menu is
            // visible, so both are waited for.
            label = findItem(shown->contentItem(), name);
            return label && label->isVisible();
        })) << c.menu << " shows no " << c.entry;
        EXPECT_EQ(label->property("text").toString(), c.text);
        // Closes the menu before the next case. Several cases use the same menu, and a click on
        // the title of an open one would close it instead of opening it.
        QTest::keyClick(shown, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !label->isVisible(); }));
    }
}

// Started by a host, the image comes from it and goes back to it: the menu
// offers no opening or saving of files, and hides their separator.
TEST_F(MainViewTest, MenuOffersFilesOnlyStandalone)
{
    using hostDetector::HostInfo;
    auto& configuration = ui::common::ApplicationConfiguration::instance();
    // A copy, not a reference, because resetHost() replaces the configuration's own value in the
    // loop. It is put back after the last pass.
    const HostInfo before = configuration.host();
    for (const HostInfo::HostType type : {HostInfo::Standalone, HostInfo::Lightroom, HostInfo::Photoshop}) {
        SCOPED_TRACE(type);
        // Set before the window is created, so the menu is built for this host from the start.
        configuration.resetHost(HostInfo(QStringLiteral("Host"), QStringLiteral("Host"), type, false));
        window = create(kWidgetImports + "MainWindow {}");
        auto* shown = qobject_cast<QQuickWindow*>(window.get());
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        QQuickItem* menuBar = findItem(shown->contentItem(), QStringLiteral("VelMenuBar"));
        // Entries removed from the menu may still be waiting for their deferred deletion, and
        // findChildren() would find them. Handling those events now leaves only the entries that
        // are really offered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto actions = menuActions(menuBar);
        const bool standalone = type == HostInfo::Standalone;
        EXPECT_EQ(actions.contains(QStringLiteral("Open")), standalone);
        EXPECT_EQ(actions.contains(QStringLiteral("SaveAs")), standalone);
        EXPECT_TRUE(actions.contains(QStringLiteral("ExportAs")));
        EXPECT_TRUE(actions.contains(QStringLiteral("Preferences")));
        // Quitting is offered with or without a host: it asks first when edits would be lost.
        EXPECT_TRUE(actions.contains(QStringLiteral("Quit")));
        auto* fileMenu = menuBar->findChild<QObject*>(QStringLiteral("FileMenu"));
        ASSERT_NE(fileMenu, nullptr);
        // The two entries fewer are Open and SaveAs. The separator still counts under a host, as
        // it is hidden and not removed: 8 - 2 = 6.
        EXPECT_EQ(fileMenu->property("count").toInt(), standalone ? 8 : 6);
        auto* separator = menuBar->findChild<QQuickItem*>(QStringLiteral("fileSeparator"));
        ASSERT_NE(separator, nullptr);
        // An item in a closed menu is not visible whatever its own setting, so the menu has to be
        // open before the separator's visibility means anything.
        QMetaObject::invokeMethod(fileMenu, "open");
        ASSERT_TRUE(QTest::qWaitFor([&] { return fileMenu->property("opened").toBool(); }));
        EXPECT_EQ(separator->isVisible(), standalone);
        // A hidden separator must also give up its height, or a gap would stay in the menu.
        EXPECT_EQ(separator->height() > 0, standalone);
        // The window goes before the next pass changes the host, so no window lives through a
        // change of host.
        window.reset();
    }
    configuration.resetHost(before);
}

} // namespace
} // namespace widgets_test
