// Small views of module app over the real controllers: the "Switch to"
// button (the applications its list offers, and what choosing one does, in
// order), the about screen that the main view's about signal asks for, and
// the start-up splash window's spinner.
#include "OpenedPhoto.h"

#include "lastEdit/Controller.h"
#include "lastEdit/Model.h"

#include <os/Registry.h>
#include <testsupport/Popups.h>
#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QStringList>
#include <QTest>
#include <cstring>
#include <string>
#include <vector>

namespace widgets_test {
namespace {

// Builds small QML scenes on the fixture's engine and compares what they show and do with the
// controllers behind them. The button tests go through switchButton, which puts a new window into
// the fixture's window member; popup and shownEntries then look inside that window, so they are of
// use only after it. Clicks are sent as real mouse events, and state that follows an animation or
// a loader is polled. The remaining tests emit the main view's signal by name and load the splash
// window straight from the resources.
class AppWidgetsTest : public WidgetsFixture {
protected:
    // A window holding the button over that model; the suite's model needs its module.
    QQuickItem* switchButton(const QByteArray& model)
    {
        // The model is pasted in as QML source, so it can be a whole ListModel literal or just the
        // name of a context object such as AppsModel. Items taken from an earlier window must not
        // be used after this assignment.
        window = create(kWidgetImports + "import QtQuick.Window\nimport VelZuradezudi 1.0\n"
                                         "Window { visible: true; width: 400; height: 400\n"
                                         "SwitchToApp { objectName: \"switchTo\"; model: " +
                        model + " } }");
        auto* shown = qobject_cast<QQuickWindow*>(window.get());
        // A failed creation or cast ends up as null here, and the caller asserts on it.
        if (!shown || !QTest::qWaitForWindowExposed(shown))
            return nullptr;
        shown->requestActivate();
        // EXPECT rather than ASSERT: googletest's fatal assertions return without a value and so
        // do not compile in a function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        return item(QStringLiteral("switchTo"));
    }
    // Clicks the middle of the item in scene coordinates. The assertion leaves only this helper,
    // so after a null target the calling test runs on with a recorded failure.
    void click(QQuickItem* target) const
    {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target->window(), Qt::LeftButton, {},
                          target->mapToScene({target->width() / 2, target->height() / 2}).toPoint());
    }
    // Handled as a QObject because a Qt Quick popup is not itself an item; its visual part is
    // reached through contentItem.
    QObject* popup() const { return window->findChild<QObject*>(QStringLiteral("switchToAppPopup")); }
    // The entries the open list shows, top to bottom.
    QStringList shownEntries() const
    {
        QStringList names;
        auto* list = popup()->property("contentItem").value<QQuickItem*>();
        // The list's children may include items that are no entries, and rows folded to no height.
        // The name prefix and the height sort these out, and "switchToApp-first" is returned as
        // "first".
        for (QQuickItem* entry : list ? list->childItems() : QList<QQuickItem*>{})
            if (entry->isVisible() && entry->height() > 0 && entry->objectName().startsWith("switchToApp-"))
                names << entry->objectName().mid(int(std::strlen("switchToApp-")));
        return names;
    }
};

TEST_F(AppWidgetsTest, ListShowsTheRowsThatAreNotHidden)
{
    struct Case {
        const char* name;
        QByteArray model;
        QStringList shown;
    };
    // Writes the rows as QML text: {"second", true} becomes ListElement { name: "second"; logo:
    // ""; isHidden: true }.
    auto rows = [](std::initializer_list<std::pair<const char*, bool>> apps) {
        QByteArray model = "ListModel {\n";
        for (const auto& [name, hidden] : apps)
            model += QByteArray("ListElement { name: \"") + name + "\"; logo: \"\"; isHidden: " +
                     (hidden ? "true" : "false") + " }\n";
        return model + "}";
    };
    const Case cases[] = {
        {"all shown", rows({{"first", false}, {"second", false}}), {"first", "second"}},
        {"one hidden", rows({{"first", false}, {"second", true}, {"third", false}}), {"first", "third"}},
        {"all hidden", rows({{"first", true}, {"second", true}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* button = switchButton(c.model);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->width(), 85);
        EXPECT_EQ(button->height(), 27);
        EXPECT_EQ(button->property("text").toString(), QStringLiteral("Switch to"));
        ASSERT_NE(popup(), nullptr);
        // A click opens the list, the next one closes it.
        click(button);
        // A popup's opened turns true only when its opening transition is over, and visible turns
        // false only after the closing one, so each click waits for the state that ends its own
        // transition.
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup()->property("opened").toBool(); }));
        EXPECT_EQ(shownEntries(), c.shown);
        click(button);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !popup()->property("visible").toBool(); }));
    }
}

TEST_F(AppWidgetsTest, ChoosingKeepsTheLastEditThenHandsTheImageOver)
{
    auto* images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
    auto* lastEdits = qobject_cast<ui::lastEdit::Controller*>(contextObject("LastEditController"));
    ASSERT_TRUE(images && lastEdits);
    openGeneratedPhoto(*controller, *images, *contextObject("ProgressBarPopupController"), folder / "photos");
    // The list offers only an application that can be started: this one has
    // a program at its recorded path (never started: the switch is cancelled).
    ASSERT_TRUE(os::registry::writeValue(
        os::registry::Hive::LocalMachine, "Software\\WOW6432Node\\Orv\\Vel Zuradezudi 7", "HDRLumoPath",
        QCoreApplication::applicationFilePath().toStdString(), os::registry::WriteMode::CreateKey));

    QQuickItem* button = switchButton("AppsModel");
    ASSERT_NE(button, nullptr);
    click(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup()->property("opened").toBool(); }));

    // Filled by the two connections below in the order in which their signals arrive, which is
    // what the test is about.
    std::vector<std::string> order;
    const int editsBefore = lastEdits->model()->rowCount();
    QObject::connect(lastEdits->model(), &QAbstractItemModel::rowsInserted, button, [&] { order.push_back("last edit"); });
    QObject::connect(&ui::velControls::PopupController::instance(), &ui::velControls::PopupController::contentChanged,
                     button, [&] {
                         // A content change that leaves the popup controller empty is not
                         // recorded; only one that puts something up counts as the switch.
                         if (!ui::velControls::PopupController::instance().isEmpty())
                             order.push_back("switch");
                     });
    click(item(QStringLiteral("switchToApp-hdrlumo")));
    // A standalone image is saved before another application takes it: the user is asked first.
    ui::velControls::PopupContent* asked = nullptr;
    // The lambda assigns the popup it finds to asked, so the checks below work on the one that
    // ended the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (asked = testsupport::shownPopup()) != nullptr; }));
    EXPECT_EQ(asked->settingsKey(), QStringLiteral("switchToChangeOriginImageWarnPopup"));
    EXPECT_EQ(lastEdits->model()->rowCount(), editsBefore + 1);
    // Comparing the whole vector also rules out repeats: one last edit and one popup, in that
    // order.
    EXPECT_EQ(order, (std::vector<std::string>{"last edit", "switch"}));
    EXPECT_FALSE(popup()->property("visible").toBool());
    // Cancelled: nothing is handed over.
    testsupport::answerPopup(1);
}

TEST_F(AppWidgetsTest, AboutSignalShowsTheAboutScreen)
{
    scene("VelUI { anchors.fill: parent }", 800, 600);
    QQuickItem* ui = item(QStringLiteral("MainUI"));
    ASSERT_NE(ui, nullptr);
    QObject* splash = contextObject("SplashController");
    ASSERT_NE(splash, nullptr);
    // The screen has to be hidden beforehand, or the wait below would succeed without the signal.
    ASSERT_FALSE(splash->property("isSplashScreenVisible").toBool());
    // The signal belongs to a QML type, so it is emitted by name; signals can be invoked through
    // the meta-object like methods.
    ASSERT_TRUE(QMetaObject::invokeMethod(ui, "aboutButtonClicked"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash->property("isSplashScreenVisible").toBool(); }));
}

TEST_F(AppWidgetsTest, SplashWindowSpinsCentred)
{
    QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/app/res/qml/VelWidgets/SplashScreenWindow.qml")));
    window.reset(component.create());
    auto* splash = qobject_cast<QQuickWindow*>(window.get());
    // The cast is null when the component failed to load as well as when its root is no window;
    // errorString() tells the first case apart.
    ASSERT_NE(splash, nullptr) << component.errorString().toStdString();
    splash->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    QQuickItem* spinner = findItem(splash->contentItem(), QStringLiteral("splashBusyIndicator"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->property("running").toBool());
    QQuickItem* square = findItem(spinner, QStringLiteral("busyIndicatorSquare"));
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(square->isVisible());
    EXPECT_EQ(square->width(), 38);
    // The middle of the square's top edge is compared with half the window's width. Dividing by
    // 2.0 keeps the half pixel of an odd width, and the tolerance allows for it.
    EXPECT_NEAR(square->mapToScene({square->width() / 2, 0}).x(), splash->width() / 2.0, 0.5);
}

} // namespace
} // namespace widgets_test
