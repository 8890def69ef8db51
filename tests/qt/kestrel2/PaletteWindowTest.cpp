// The palette's views: the module's description and shared definitions, and
// the root window over the real controller, list model and settings with the
// shipped descriptor files.
#include "PaletteWindowFixture.h"

#include "window/GuiPositionManager.h"

#include <kestrel2/KestrelApplication.h>

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using wrappers::KestrelController;

namespace {

// Compares the module's qmldir as text, so a type that is added, renamed or moved in the module
// must be changed at the same place in the list below.
TEST(PaletteModule, DescribesItsTypesFromTheResourcesInTheirOrder)
{
    QFile file(QStringLiteral(":/kestrel2/logic/qmldir"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Fatal, because the three header lines are read by index next and at least one type entry
    // must follow them. Blank lines were dropped by the split and do not count.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("module kestrel2.logic"));
    EXPECT_EQ(lines[1], QStringLiteral("typeinfo Kestrel2Logic.qmltypes"));
    EXPECT_EQ(lines[2], QStringLiteral("prefer :/kestrel2/logic/"));

    QStringList entries;
    for (const QString& line : lines.mid(3)) {
        EXPECT_TRUE(line.contains(QStringLiteral(" 254.0 "))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("kestrelWnd"))) << line.toStdString();
        entries << line;
    }
    // Every type of the module, each with its file, in the module's order.
    const QStringList types{
        "Constants", "VelRoundButton", "VelButton", "VelDropShadow", "VelDropperButton",
        "VelButtonWithPressAnimation", "KestrelDelegate", "VelScrollBar", "KestrelTitleBar", "VelBrushTool",
        "VelImageWithTwoLineLabels", "BrushToolButtonsRow", "FavoritesButton", "FavoritesButtonRow",
        "BrushToolRadioButton", "PhotoshopButton", "VelShadow", "KestrelButton", "Fonts", "Geometry",
        "HelpLinkButton", "TooltipArea", "ProgressBarWindow", "SplashScreen", "SplashScreenMouseArea",
        "TitleBarButton", "KestrelSettings", "PsCombobox", "LabeledCombobox", "LightTitleBar", "UnderlinedText",
        "HorisontalLine", "InAppMessage", "VelGeneratingEventButton", "InAppMessageCaption",
        "InAppMessageIndicator", "LabelWithTooltip", "FilterSectionDelegate", "MetaPresetSectionDelegate"};
    // VelButton becomes "VelButton 254.0 res/qml/widgets/VelButton.qml" and Fonts becomes
    // "singleton Fonts 254.0 res/qml/Fonts.qml". Only Constants names a script file.
    QStringList expected;
    for (const QString& type : types) {
        if (type == "Constants")
            expected << "Constants 254.0 res/qml/Constants.js";
        else if (type == "Fonts" || type == "Geometry")
            expected << "singleton " + type + " 254.0 res/qml/" + type + ".qml";
        else
            expected << type + " 254.0 res/qml/widgets/" + type + ".qml";
    }
    // Comparing the whole lists also catches a duplicate, a surplus entry or a changed order.
    EXPECT_EQ(entries, expected);
    // The path is the last word of an entry, whether or not the line begins with "singleton", and
    // it counts from the folder of the qmldir.
    for (const QString& entry : entries)
        EXPECT_TRUE(QFile::exists(":/kestrel2/logic/" + entry.split(' ').last())) << entry.toStdString();
}

// The palette's views read its own constants although the basic controls'
// module defines a library of the same name. On this Qt 6.4 a script library's
// name means the earlier import's, and any import of the controls' module
// under a qualifier hides the palette's library altogether; so the views take
// the controls from their folder, which brings no library.
TEST(PaletteModule, NamesThatBothModulesDefineMeanThePalettesOwnInItsViews)
{
    // One small QML document: the import lines placed at its top, the expression bound to a string
    // property, and the text that property must then hold. Numbers arrive as text, so a true
    // condition is written as 1.
    struct Case {
        const char* imports;
        const char* expression;
        const char* expected;
    };
    const char* views = "import kestrel2.logic\nimport \"qrc:/velControls/res/qml/VelControls\" as VelControls\n";
    // Where a name resolves to a library without the constant, the expression is wrapped in
    // String(), because undefined itself cannot be assigned to a string property and would leave
    // it empty instead of reading "undefined".
    const Case cases[] = {
        {views, "Constants.colorMediumGrey2a", "#282828"},
        {views, "Qt.createQmlObject('import \"qrc:/velControls/res/qml/VelControls\" as V; V.SvgImage {}', this) ? 1 : 0",
         "1"},
        {views, "Qt.createQmlObject('import kestrel2.logic; VelScrollBar {}', this).contentItem.objectName",
         "scrollHandle"},
        {views, "Geometry.kestrel.width + ' ' + Geometry.kestrelDelegate.itemMinimizedHeight", "227 42"},
        {views, "Fonts.defaultFontName", "HelveticaNeue"},
        // What the views avoid.
        {"import velControls\nimport kestrel2.logic\n", "String(Constants.colorMediumGrey2a)", "undefined"},
        {"import kestrel2.logic\nimport velControls as VelControls\n", "String(Constants.colorMediumGrey2a)",
         "undefined"},
        {"import kestrel2.logic\nimport velControls\n", "Constants.colorMediumGrey2a", "#282828"},
    };
    KestrelApplication::registerViewTypes();
    for (const Case& c : cases) {
        // A new engine for each case keeps the types and imports one document has loaded from
        // influencing the next.
        QQmlEngine engine;
        // With this path the import kestrel2.logic is looked up as qrc:/kestrel2/logic/qmldir, the
        // resource the first test reads.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // Each imports text ends with a line break, so QtObject starts on a line of its own. No
        // file has to exist at the URL; it is the base for relative paths and the name shown in
        // errors.
        component.setData(QByteArray("import QtQuick\n") + c.imports + "QtObject { property string value: " +
                              c.expression + " }\n",
                          QUrl(QStringLiteral("qrc:/kestrel2/test.qml")));
        // The caller owns what create() returns. Declared last, the object is destroyed before its
        // component and engine.
        std::unique_ptr<QObject> object(component.create());
        ASSERT_TRUE(object) << component.errorString().toStdString();
        EXPECT_EQ(object->property("value").toString().toStdString(), c.expected) << c.imports << c.expression;
    }
}

using palettetest::PaletteWindow;

TEST_F(PaletteWindow, IsAsHighAsItsFoldedSectionsAndHoldsTheWindowsTheStartUpLooksFor)
{
    // A fatal assertion inside load() only leaves load() itself; this wrapper ends the test too,
    // before the window is used.
    ASSERT_NO_FATAL_FAILURE(load());
    // Guards the height check below, which would say nothing about sections if the model were
    // empty.
    ASSERT_GT(model->rowCount(), 0);
    EXPECT_EQ(window->title(), QStringLiteral("Kestrel Tool"));
    EXPECT_EQ(window->width(), 227);
    EXPECT_EQ(window->height(), foldedHeight());
    EXPECT_EQ(window->color(), QColor(QStringLiteral("#282828")));
    EXPECT_TRUE(window->findChild<QWindow*>(QStringLiteral("kestrelSplashScreen")));
    EXPECT_TRUE(window->findChild<QWindow*>(QStringLiteral("kestrelProgressBar")));
    auto* bottom = window->findChild<QObject*>(QStringLiteral("vel-kt-bottom-bar"));
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->property("color").value<QColor>(), QColor(QStringLiteral("#323232")));
    EXPECT_EQ(bottom->property("height").toInt(), 28);
    EXPECT_EQ(window->property("state").toString(), QStringLiteral("DefaultState"));
}

TEST_F(PaletteWindow, WithoutSectionsIsTitleAndBottomBarOnly)
{
    ASSERT_NO_FATAL_FAILURE(load(false));
    // The title bar's 24, which is also the collapsed height, plus the bottom bar's 28.
    EXPECT_EQ(window->height(), 52);
}

// The five layouts: collapsed wins over brush mode and over mini mode.
TEST_F(PaletteWindow, TakesTheLayoutOfTheFirstStateWhoseConditionHolds)
{
    ASSERT_NO_FATAL_FAILURE(load());
    struct Case {
        bool collapsed;
        bool mini;
        bool apply;
        const char* state;
        int width;
        int height; // -1: the folded list's height; -2: the brush panel's and the bars'
        const char* titleBarState;
    };
    // The rows run in sequence on one window, so each starts from the layout the row before left.
    // The last row repeats the first to show that the default layout comes back after brush mode.
    const Case cases[] = {
        {false, false, false, "DefaultState", 227, -1, "Default"},
        {true, false, false, "CollapsedState", 227, 24, "Collapsed"},
        {true, true, false, "CollapsedState", 227, 24, "Collapsed"},
        {true, false, true, "CollapsedState", 227, 24, "Collapsed"},
        {false, true, false, "MiniModeState", 52, -1, "Mini"},
        {false, true, true, "BrushEditMiniModeState", 52, 252, "Mini"},
        {false, false, true, "BrushEditState", 227, -2, ""},
        {false, false, false, "DefaultState", 227, -1, "Default"},
    };
    auto* titleBar = window->findChild<QObject*>(QStringLiteral("vel-kt-header"));
    ASSERT_TRUE(titleBar);
    for (const Case& c : cases) {
        // The three inputs change one at a time, so the window can pass through other layouts on
        // the way. From the fourth row to the fifth it can go from collapsed to brush edit, then
        // brush edit mini, and only then mini mode. That is why the state is awaited and not read
        // at once.
        window->setProperty("collapsed", c.collapsed);
        window->setProperty("miniMode", c.mini);
        controller->setState(c.apply ? KestrelController::KPStateApplyFilter : KestrelController::KPStateSelectFilter);
        ASSERT_TRUE(palettetest::eventually([&] { return window->property("state").toString() == c.state; }))
            << c.state << " got " << window->property("state").toString().toStdString();
        // Read without another wait: the size must already fit the layout when the state's name
        // has changed.
        EXPECT_EQ(window->width(), c.width) << c.state;
        if (c.height == -2) {
            auto* panel = window->findChild<QQuickItem*>(QStringLiteral("vel-kt-brush-tool"));
            ASSERT_TRUE(panel);
            // Rules out an empty or barely laid out panel, with which the sum in the next check
            // could hold and still prove little. The 52 in that sum is the title bar and the
            // bottom bar.
            EXPECT_GT(panel->height(), 52);
            EXPECT_EQ(window->height(), 52 + panel->height()) << c.state;
        } else {
            // Only -1 is still possible among the negative values here, as -2 took the other
            // branch.
            EXPECT_EQ(window->height(), c.height < 0 ? foldedHeight() : c.height) << c.state;
        }
        EXPECT_EQ(titleBar->property("state").toString().toStdString(), c.titleBarState) << c.state;
    }
}

TEST(PalettePlacement, StartsBesideTheScreensLeftEdgeOrWhereTheUserLeftItOnTheSameScreen)
{
    // The expected x is the screen's left edge plus 50. The expected y fits half the screen height
    // less half the window height plus 50, each half rounded down: 540 - 300 + 50 = 290, also for
    // 1081 and 601. For 397 it is 540 - 198 + 50 = 392, whereas halving the difference of 683 and
    // rounding down would end at 391.
    EXPECT_EQ(GuiPositionManager::defaultPosition(0, 1080, 600), QPoint(50, 290));
    EXPECT_EQ(GuiPositionManager::defaultPosition(0, 1081, 601), QPoint(50, 290));
    EXPECT_EQ(GuiPositionManager::defaultPosition(-30, 1080, 397), QPoint(20, 392));

    // Two areas side by side with different heights: the left one ends at y 1040, the right one at
    // 1024, and they meet at x 1920.
    const std::vector<GuiPositionManager::ScreenArea> screens{{"left", QRect(0, 0, 1920, 1040)},
                                                              {"right", QRect(1920, 0, 1280, 1024)}};
    const QPoint fallback(50, 290);
    struct Case {
        const char* screen;
        QPoint stored;
        QPoint expected;
    };
    const Case cases[] = {
        {"right", QPoint(2000, 100), QPoint(2000, 100)},
        {"left", QPoint(10, 1000), QPoint(10, 1000)},
        {"left", QPoint(10, 1050), fallback},   // under the task bar
        {"left", QPoint(2000, 100), fallback},  // on another screen than stored
        {"gone", QPoint(10, 10), fallback},     // a screen no longer connected
        {"", QPoint(10, 10), fallback},
    };
    for (const Case& c : cases) {
        // Only the stored point has to lie in the named screen's area, not the whole window, whose
        // size is not passed: (10, 1000) is kept although just 40 pixels remain below it.
        EXPECT_EQ(GuiPositionManager::initialPosition(fallback, QString::fromLatin1(c.screen), c.stored, screens),
                  c.expected)
            << c.screen;
    }
    // The collapsed bar sits on the inside of the host's lower left corner: 200 + 600 - 24 = 776.
    // QRect::bottom() would give 799 and put it one pixel higher.
    EXPECT_EQ(GuiPositionManager::collapsedPosition(QRect(100, 200, 800, 600), 24), QPoint(100, 776));

    // Whole on the screen that holds the window's centre, else the nearest one.
    const struct {
        const char* name;
        QRect window;
        QPoint kept;
    } kept[] = {
        {"inside", QRect(100, 200, 227, 24), QPoint(100, 200)},
        {"above the top", QRect(0, -24, 227, 24), QPoint(0, 0)},
        {"below the task bar", QRect(200, 1030, 227, 24), QPoint(200, 1016)},
        {"across the right screen's edge", QRect(3100, 500, 227, 483), QPoint(3200 - 227, 500)},
        {"over both, its centre on the right", QRect(1850, 100, 227, 24), QPoint(1920, 100)},
        {"far off to the left", QRect(-5000, 300, 227, 24), QPoint(0, 300)},
        {"taller than the screen", QRect(10, 10, 227, 2000), QPoint(10, 0)},
    };
    // The window at x 1850 has its centre at about 1963, past 1920, so it moves right onto the
    // second screen and not back onto the first. The one at 3100 would end at 3327, beyond 3200,
    // and is pulled back. A window taller than its screen keeps its top edge visible and overhangs
    // at the bottom.
    for (const auto& c : kept)
        EXPECT_EQ(GuiPositionManager::keptOnScreen(c.window, screens), c.kept) << c.name;
    // With no screens known the position comes back unchanged, even a negative one.
    EXPECT_EQ(GuiPositionManager::keptOnScreen(QRect(5, -9, 10, 10), {}), QPoint(5, -9));

    // Another window of the palette's: on its right where it fits, else on its left, else over it.
    const struct {
        const char* name;
        QRect palette;
        QPoint place;
    } beside[] = {
        {"room on the right", QRect(50, 209, 227, 483), QPoint(277, 209)},
        {"no room on the right", QRect(1600, 100, 227, 483), QPoint(1100, 100)},
        {"near the bottom", QRect(50, 800, 227, 24), QPoint(277, 1040 - 397)},
    };
    // At x 50 the neighbour starts at 50 + 227 = 277. At 1600 it would end at 2327, past the left
    // screen's 1920, so it goes to 1600 - 500 = 1100 and does not spread onto the second screen.
    // Its top follows the palette's unless it would then leave the area: 800 + 397 is over 1040,
    // which gives 643.
    for (const auto& c : beside)
        EXPECT_EQ(GuiPositionManager::besideWindow(c.palette, QSize(500, 397), screens), c.place) << c.name;
    const std::vector<GuiPositionManager::ScreenArea> narrow{{"narrow", QRect(0, 0, 900, 700)}};
    // On the right it would end at 1027, beyond 900, and on the left it would start at -200.
    // Centred over the palette it starts at 163, with 113 being half of 227 rounded down.
    EXPECT_EQ(GuiPositionManager::besideWindow(QRect(300, 100, 227, 483), QSize(500, 397), narrow),
              QPoint(300 + 113 - 250, 100))
        << "no room on either side: over it";
}

// The window over the real position manager: stored per screen, following
// the host window while collapsed, drags that accumulate and are stored.
TEST_F(PaletteWindow, StandsWhereThePositionManagerPutsItInEveryLayout)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    // Counted from the available area, so the point lies on the screen whatever its origin or its
    // reserved edges are.
    const QPoint stored = screen->availableGeometry().topLeft() + QPoint(30, 40);
    // Both values are stored before the manager exists, since the window is expected at this place
    // as soon as the manager has registered itself.
    settings->setValue("lastKTposition", stored);
    settings->setValue("lastKTscreenName", screen->name());
    ASSERT_NO_FATAL_FAILURE(load());

    QWindow host;
    host.setGeometry(100, 200, 800, 600);
    // The manager takes the window and the host by reference. Declared after the host, it is
    // destroyed first. The host is never shown; its geometry is enough.
    GuiPositionManager manager(*window, host, settings);
    manager.registerProperties(*engine, QStringLiteral("guiPositionManager"));
    EXPECT_EQ(window->position(), stored);

    window->setProperty("collapsed", true);
    // The lower left corner of the host again: 200 + 600 - 24 = 776.
    ASSERT_TRUE(palettetest::eventually([&] { return window->position() == QPoint(100, 776); }))
        << window->x() << "," << window->y();
    // While collapsed the value leaves the window at the host's left edge, 100; in the open layout
    // below the same call moves it by an offset.
    manager.setWindowX(0); // the remembered collapsed x
    EXPECT_EQ(window->x(), 100);

    window->setProperty("collapsed", false);
    // Going back to the stored place shows that the collapsed position did not overwrite it.
    ASSERT_TRUE(palettetest::eventually([&] { return window->position() == stored; }));
    // The values are offsets from the current position, so two calls with 5 add up to 10.
    manager.setWindowX(5);
    manager.setWindowX(5);
    manager.setWindowY(-3);
    EXPECT_EQ(window->position(), stored + QPoint(10, -3));
    // The stored point is that of the window's frame, which differs from position() where the
    // platform draws a border or a title bar.
    EXPECT_EQ(settings->value("lastKTposition").toPoint(), window->framePosition());
    EXPECT_EQ(settings->value("lastKTscreenName").toString(), screen->name());
}

using palettetest::clickItem;

// The title bar's buttons act on the window: mini mode is stored, and the
// close button in brush mode only warns, so the palette stays open.
TEST_F(PaletteWindow, TitleBarButtonsSwitchMiniModeAndCloseOnlyOutsideBrushMode)
{
    ASSERT_NO_FATAL_FAILURE(load());
    // Set by hand so that the checks below mean something: it must stay true when closing is
    // refused and turn false when the palette really closes.
    window->setProperty("opened", true);
    window->show();
    // The clicks need a window that is on screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    clickItem(window, "minimodeButton");
    ASSERT_TRUE(palettetest::eventually([&] { return window->width() == 52; }));
    // The default handed in is the opposite of the expected value, here and after the second
    // click, so a setting that was never stored fails the check.
    EXPECT_TRUE(settings->booleanValue("MiniMode", false));
    clickItem(window, "minimodeButton");
    ASSERT_TRUE(palettetest::eventually([&] { return window->width() == 227; }));
    EXPECT_FALSE(settings->booleanValue("MiniMode", true));

    controller->setState(KestrelController::KPStateApplyFilter);
    ASSERT_TRUE(palettetest::eventually([&] { return window->property("state").toString() == "BrushEditState"; }));
    clickItem(window, "closeButton");
    auto* warning = window->findChild<QObject*>(QStringLiteral("closeWarning"));
    ASSERT_TRUE(warning);
    EXPECT_TRUE(palettetest::eventually([&] { return warning->property("visible").toBool(); }));
    // Checked only after the warning has appeared. Earlier, the window would be visible simply
    // because the click had not been handled yet.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->property("opened").toBool());
    // Closed before the next click on the close button, which an open warning could otherwise
    // intercept.
    QMetaObject::invokeMethod(warning, "close");

    controller->setState(KestrelController::KPStateSelectFilter);
    ASSERT_TRUE(palettetest::eventually([&] { return window->property("state").toString() == "DefaultState"; }));
    clickItem(window, "closeButton");
    EXPECT_TRUE(palettetest::eventually([&] { return !window->isVisible(); }));
    EXPECT_FALSE(window->property("opened").toBool());
}

// The host's progress through the controller: one window whose title is the
// latest, and a fill that is the value's share of the inner width, clamped.
TEST_F(PaletteWindow, TheProgressWindowShowsTheLatestTitleAndAClampedFill)
{
    ASSERT_NO_FATAL_FAILURE(load());
    auto* splash = window->findChild<QWindow*>(QStringLiteral("kestrelSplashScreen"));
    auto* progress = window->findChild<QWindow*>(QStringLiteral("kestrelProgressBar"));
    ASSERT_TRUE(splash && progress);
    // The controller is given the windows before the first progress call, which has to find them.
    controller->setRootWindows(window, 0, splash, progress);

    controller->ShowProgressBar("Merging");
    // No hide comes between the two calls, so the second has to reuse the window that is already
    // up.
    controller->ShowProgressBar("Tone mapping");
    ASSERT_TRUE(palettetest::eventually([&] { return progress->isVisible(); }));
    EXPECT_EQ(progress->title(), QStringLiteral("Tone mapping"));
    EXPECT_EQ(progress->size(), QSize(214, 55));
    int windows = 0;
    // The application's list includes hidden windows, so a second progress window would be counted
    // even if it never appeared.
    for (QWindow* each : QGuiApplication::topLevelWindows())
        windows += each->objectName() == QStringLiteral("kestrelProgressBar") ? 1 : 0;
    EXPECT_EQ(windows, 1);

    auto* fill = progress->findChild<QQuickItem*>(QStringLiteral("progressFill"));
    ASSERT_TRUE(fill);
    const struct {
        float value;
        double width;
    } cases[] = {{0.5f, 82.5}, {0.0f, 0.0}, {1.0f, 165.0}, {-0.5f, 0.0}, {2.0f, 165.0}};
    // The inner width is 165, so 0.5 gives 82.5. The order matters: -0.5 follows 1.0 and 2.0
    // follows -0.5, so a value that was ignored instead of clamped would leave the previous width
    // and fail.
    for (const auto& c : cases) {
        controller->UpdateProgressBar(c.value);
        EXPECT_TRUE(palettetest::eventually([&] { return qAbs(fill->width() - c.width) < 0.01; }))
            << c.value << " gives " << fill->width();
    }

    // The host's title is text, never markup: an image tag shows as it is written.
    auto* title = progress->findChild<QQuickItem*>(QStringLiteral("progressTitle"));
    ASSERT_TRUE(title);
    controller->ShowProgressBar("<img src=x>");
    // Waiting for the window's title makes sure the new text has arrived before the label is
    // measured.
    ASSERT_TRUE(palettetest::eventually([&] { return progress->title() == QStringLiteral("<img src=x>"); }));
    // Rendered as markup, the tag would leave no letters to measure. A width above 40 on a single
    // line shows that its characters are drawn.
    EXPECT_GT(title->property("contentWidth").toReal(), 40.0);
    EXPECT_EQ(title->property("lineCount").toInt(), 1);

    controller->HideProgressBar();
    EXPECT_TRUE(palettetest::eventually([&] { return !progress->isVisible(); }));
}

} // namespace
