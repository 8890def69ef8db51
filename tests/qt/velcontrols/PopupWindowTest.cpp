// The popup window over a main window of its own: made anew for each popup
// of the queue, frameless and application-modal; how it ends a popup (keys,
// buttons, the close button); the standard view's layout; and the names and
// links that a message carries from outside.
#include "WindowTools.h"

#include "image/OpenSavePopups.h"

#include <testsupport/NoXServer.h>
#include <testsupport/Popups.h>
#include <testsupport/TestRoot.h>
#include <velControls/PopupController.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace velcontrols_test {
namespace {

using ui::velControls::PopupContent;
using ui::velControls::PopupController;

// Gives each test a main window with its own popup window, fed by the one PopupController of the
// process. A test queues contents, drives the window that appears and reads the values its popups
// ended with from answers. Because the controller outlives the fixture, SetUp and TearDown must
// connect it to, and release it from, the objects that live here.
class PopupWindow : public testing::Test {
protected:
    void SetUp() override
    {
        if (!haveDisplay())
            VZ_NO_X_SERVER("no X server");
        popups.setEnabled(true);
        popups.setSettings(&store);
        // With this path, "import velControls" in the QML below resolves to the module's qmldir
        // under :/velControls. The path and the context property must be in place before the
        // component is created, as imports and names are looked up then.
        engine.addImportPath(QStringLiteral("qrc:/"));
        popups.registerContextProperty(&engine, QStringLiteral("PopupController"));
        QQmlComponent component(&engine);
        // The tests lean on details of this scene: maximumHeight 160 is the limit at which a long
        // message starts to scroll, the clicks counter shows whether input reached the main
        // window, and allowSaving is bound to the popup window so that a test can switch it from
        // C++.
        component.setData(R"(
            import QtQuick
            import velControls
            Window {
                id: main
                objectName: "MainStandIn"
                readonly property Window appWindow: main
                property bool allowSaving: true
                x: 100; y: 100; width: 900; height: 600
                color: "#1e1e1e"
                visible: true
                MouseArea {
                    objectName: "mainArea"
                    property int clicks: 0
                    anchors.fill: parent
                    onClicked: clicks++
                }
                VelPopupWindow {
                    maximumHeight: 160
                    transientParent: main
                    allowSaving: main.allowSaving
                }
            })",
                          QUrl(QStringLiteral("qrc:/velcontrols-test/Main.qml")));
        // The cast gives null both when the QML does not load and when its root is no window; the
        // assertion then prints the component's errors. The created window belongs to the
        // unique_ptr.
        main.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(main) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }

    void TearDown() override
    {
        // A test that stopped at a failed assertion may leave popups queued. Each close brings the
        // next one forward, so the loop runs until the queue is empty, while answers, which
        // recorded popups write to, still exists.
        while (!popups.isEmpty())
            popups.close(PopupContent::CLOSE_BUTTON);
        noPopupWindowLeft();
        // The store is a member and goes with the fixture, but the controller stays for the next
        // test and must not keep a pointer to it.
        popups.setSettings(nullptr);
    }

    // Queues a popup that adds its ending to answers. The controller takes the content over and
    // nothing here deletes it, so the returned pointer is for use while the popup is still open.
    RecordedPopup* queue(const QString& title, const QStringList& buttons, const QString& text = QStringLiteral("Text"))
    {
        auto* content = new RecordedPopup(title, buttons, answers, text);
        popups.showPopup(content);
        return content;
    }

    // The main window and the view keep the messages apart from the rest.
    QQuickItem* message(QQuickWindow* window) { return findItem(window, QStringLiteral("textLabel")); }

    PopupController& popups = PopupController::instance();
    // A file under the test root, so that choices saved by popups stay out of real settings. Its
    // name is the same for each test of the fixture.
    QSettings store{QString::fromStdString((testRoot().path() / "popup-window.ini").string()), QSettings::IniFormat};
    // The engine stands before the main window because members are destroyed in reverse order: the
    // window has to go before the engine that runs its QML.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> main;
    std::vector<int> answers;
};

TEST_F(PopupWindow, IsAFramelessModalWindowAsTallAsItsView)
{
    queue(QStringLiteral("Warning"), {QStringLiteral("OK"), QStringLiteral("Cancel")});
    QQuickWindow* window = shownPopupWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), "Warning");
    EXPECT_EQ(window->flags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    EXPECT_EQ(window->modality(), Qt::ApplicationModal);
    EXPECT_EQ(window->transientParent(), main.get());
    EXPECT_EQ(window->width(), 420);
    EXPECT_EQ(window->color(), QColor("#232323"));
    QQuickItem* bar = findItem(window, QStringLiteral("PopupTitleBar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->height(), 22);
    EXPECT_EQ(bar->width(), 420);
    EXPECT_EQ(findItem(bar, QStringLiteral("logoText"))->property("text").toString(), "Warning");
    // The buttons end 20 above the bottom; the text starts 20 from the left,
    // and a spacing on from where an icon would be.
    QQuickItem* button = findItem(window, QStringLiteral("button0"));
    ASSERT_TRUE(button);
    EXPECT_EQ(qRound(button->mapToScene({0, button->height()}).y()), window->height() - 20);
    EXPECT_EQ(qRound(message(window)->mapToScene({0, 0}).x()), 20 + 5);
    EXPECT_EQ(findItem(window, QStringLiteral("subjectLabel"))->property("text").toString(), "Subject");

    // The main window takes no input while the popup is open.
    QQuickItem* mainArea = findItem(main.get(), QStringLiteral("mainArea"));
    // The point is the middle of the 900 x 600 window, which the mouse area fills; without the
    // popup's modality this click would raise the counter to 1.
    QTest::mouseClick(main.get(), Qt::LeftButton, {}, {450, 300});
    EXPECT_EQ(mainArea->property("clicks").toInt(), 0);
    EXPECT_TRUE(answers.empty());
}

// One way to end a popup and what it should record: the index of the chosen button, -1 for closing
// without a choice, or an empty list when the popup must stay open.
struct Ending {
    const char* name;
    std::function<void(QQuickWindow*)> act;
    std::vector<int> answers;
};

// GoogleTest finds this by its name and argument type and prints the case's name in messages, as
// the function member has no readable form.
void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.name;
}

class PopupEnding : public PopupWindow, public testing::WithParamInterface<Ending> {};

TEST_P(PopupEnding, EndsWithItsValue)
{
    queue(QStringLiteral("Three buttons"), {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Later")});
    QQuickWindow* window = shownPopupWindow();
    ASSERT_TRUE(window);
    GetParam().act(window);
    // Lets pending events run first, so that an answer given late is seen too. This matters most
    // for the cases that expect none.
    QTest::qWait(0);
    EXPECT_EQ(answers, GetParam().answers);
    if (!GetParam().answers.empty())
        EXPECT_TRUE(noPopupWindowLeft());
    else
        EXPECT_TRUE(window->isVisible());
}

// The values pair each action with its answers: Escape and the close button give -1, Return gives
// 0, the third button gives its index 2, and Enter on the keypad leaves the popup open. The last
// function turns the case names into parts of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    KeysAndButtons, PopupEnding,
    testing::Values(
        Ending{"Escape", [](QQuickWindow* w) { QTest::keyClick(w, Qt::Key_Escape); }, {-1}},
        Ending{"Return", [](QQuickWindow* w) { QTest::keyClick(w, Qt::Key_Return); }, {0}},
        Ending{"KeypadEnter", [](QQuickWindow* w) { QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier); }, {}},
        Ending{"CloseButton", [](QQuickWindow* w) { clickCentre(w, findItem(w, QStringLiteral("closeButton"))); }, {-1}},
        Ending{"FirstButton", [](QQuickWindow* w) { clickCentre(w, findItem(w, QStringLiteral("button0"))); }, {0}},
        Ending{"ThirdButton", [](QQuickWindow* w) { clickCentre(w, findItem(w, QStringLiteral("button2"))); }, {2}},
        Ending{"ReturnOnAFocusedButton",
               [](QQuickWindow* w) {
                   // Focus moves to "No", at index 1, yet Return is expected to record 0: the key
                   // stands for the first button wherever the focus is.
                   QQuickItem* second = findItem(w, QStringLiteral("button1"));
                   second->forceActiveFocus();
                   QTest::keyClick(w, Qt::Key_Return);
               },
               {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupWindow, ReturnDoesNothingWhileSavingIsNotAllowed)
{
    // Reaches the popup window through the binding in the main window's QML.
    main->setProperty("allowSaving", false);
    queue(QStringLiteral("Unsaved"), {QStringLiteral("Save"), QStringLiteral("Cancel")});
    QQuickWindow* window = shownPopupWindow();
    ASSERT_TRUE(window);
    QTest::keyClick(window, Qt::Key_Return);
    QTest::qWait(0);
    EXPECT_TRUE(answers.empty());
    // Escape must still work while Return is off. The single -1 also shows that the earlier Return
    // left nothing behind to be recorded late.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(answers, (std::vector<int>{-1}));
}

// A disabled first button cannot be chosen, by Return any more than by a click.
TEST_F(PopupWindow, ReturnLeavesAPopupWhoseFirstButtonIsOff)
{
    RecordedPopup* content = queue(QStringLiteral("Name"), {QStringLiteral("Save"), QStringLiteral("Cancel")});
    QAbstractItemModel* buttons = content->buttons();
    // The first button is switched off through the model before the window is waited for, and the
    // view has to follow the role.
    buttons->setData(buttons->index(0, 0), false, PopupContent::ButtonsModel::ButtonEnabledRole);
    QQuickWindow* window = shownPopupWindow();
    ASSERT_TRUE(window);
    QQuickItem* save = findItem(window, QStringLiteral("button0"));
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClick(window, Qt::Key_Return);
    QTest::qWait(0);
    ASSERT_TRUE(answers.empty());
    clickCentre(window, save);
    QTest::qWait(0);
    ASSERT_TRUE(answers.empty());
    EXPECT_TRUE(window->isVisible());
    // The same window stays open while the role changes back, so this also checks that the view
    // follows the model live: Return, ignored a moment ago, now records 0.
    buttons->setData(buttons->index(0, 0), true, PopupContent::ButtonsModel::ButtonEnabledRole);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(answers, (std::vector<int>{0}));
}

TEST_F(PopupWindow, EachPopupGetsAWindowOfItsOwn)
{
    queue(QStringLiteral("First"), {QStringLiteral("OK")});
    queue(QStringLiteral("Second"), {QStringLiteral("OK")});
    // A QPointer turns null when its object is destroyed, so the wait below proves that the first
    // window is really deleted and not just hidden.
    QPointer<QQuickWindow> first = shownPopupWindow();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title(), "First");
    QTest::keyClick(first, Qt::Key_Escape);
    // The first window goes, and the second popup opens in a new one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 10000));
    QQuickWindow* second = shownPopupWindow();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title(), "Second");
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(answers, (std::vector<int>{-1, 0}));
    EXPECT_TRUE(noPopupWindowLeft());
}

TEST_F(PopupWindow, ButtonsRunFromTheRightInTheirStyles)
{
    queue(QStringLiteral("Three"), {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Later")});
    QQuickWindow* window = shownPopupWindow();
    ASSERT_TRUE(window);
    std::vector<QQuickItem*> buttons;
    for (int i = 0; i < 3; ++i)
        buttons.push_back(findItem(window, QStringLiteral("button%1").arg(i)));
    EXPECT_EQ(buttons[0]->property("state").toString(), "main");
    EXPECT_EQ(buttons[1]->property("state").toString(), "secondary");
    EXPECT_EQ(buttons[2]->property("state").toString(), "secondary");
    // Scene coordinates make the edges comparable, whichever items the buttons are nested in.
    const auto left = [](QQuickItem* item) { return item->mapToScene({0, 0}).x(); };
    EXPECT_GT(left(buttons[0]), left(buttons[1]));
    EXPECT_GT(left(buttons[1]), left(buttons[2]));
    EXPECT_EQ(qRound(buttons[0]->mapToScene({buttons[0]->width(), 0}).x()), 420 - 20);
    // The gap between neighbours is 20. If both buttons were 80 wide, the first would span 320 to
    // 400 and the second 220 to 300, giving 320 - (220 + 80) = 20.
    EXPECT_NEAR(left(buttons[0]) - (left(buttons[1]) + buttons[1]->width()), 20, 0.5);
    for (QQuickItem* button : buttons) {
        EXPECT_GE(button->width(), 80);
        EXPECT_EQ(findItem(button, QStringLiteral("MergeSettingsButton"))->property("font").value<QFont>().pixelSize(), 11);
    }
}

TEST_F(PopupWindow, WithoutTheBoxTheButtonsStillSitRight)
{
    // A plain PopupContent in place of the recorded one: here the box is present but hidden,
    // whereas an empty subject creates no label at all. The button must keep its right edge at 400
    // in either case.
    auto* content = new PopupContent(QStringLiteral("Plain"), QString(), QStringLiteral("Text"),
                                      {QStringLiteral("OK")}, true);
    popups.showPopup(content);
    QQuickWindow* window = shownPopupWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(findItem(window, QStringLiteral("doNotShowAgain"))->isVisible());
    QQuickItem* ok = findItem(window, QStringLiteral("button0"));
    EXPECT_EQ(qRound(ok->mapToScene({ok->width(), 0}).x()), 420 - 20);
    // No subject: no label is made.
    EXPECT_EQ(findItem(window, QStringLiteral("subjectLabel")), nullptr);
}

TEST_F(PopupWindow, LongMessagesScrollShortOnesDoNot)
{
    queue(QStringLiteral("Short"), {QStringLiteral("OK")}, QStringLiteral("A few words."));
    QQuickWindow* window = shownPopupWindow();
    ASSERT_TRUE(window);
    QQuickItem* text = message(window);
    // The message area is two levels above the text, and the scroll bar is found as the parent of
    // its handle. A change of nesting in the view breaks these steps.
    auto* area = text->parentItem()->parentItem();
    QQuickItem* bar = findItem(area, QStringLiteral("scrollHandle"))->parentItem();
    EXPECT_FALSE(bar->isVisible());
    // The text leaves 6 free at the side even with the bar hidden, and the same width is expected
    // of the long message below.
    EXPECT_EQ(text->width(), area->width() - 6);
    EXPECT_EQ(area->height(), text->implicitHeight());
    // Both heights are kept from the short popup, as its window is gone by the time the long one
    // is measured.
    const int shortHeight = window->height();
    const qreal shortArea = area->height();
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(noPopupWindowLeft());

    QStringList lines;
    // Forty lines joined by line breaks are far taller than the limit of 160, so the area has to
    // stop there and show its bar.
    for (int i = 0; i < 40; ++i)
        lines.append(QStringLiteral("Line %1 of a message that goes on and on.").arg(i));
    queue(QStringLiteral("Long"), {QStringLiteral("OK")}, lines.join(QStringLiteral("<br>")));
    window = shownPopupWindow();
    ASSERT_TRUE(window);
    text = message(window);
    area = text->parentItem()->parentItem();
    bar = findItem(area, QStringLiteral("scrollHandle"))->parentItem();
    EXPECT_EQ(area->height(), 160);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(text->width(), area->width() - 6);
    // The popup stops growing with the message area.
    EXPECT_EQ(window->height(), qRound(shortHeight - shortArea + 160));
}

TEST_F(PopupWindow, BoldSubjectIsTheLargerSizeOnly)
{
    for (const bool bold : {true, false}) {
        // The two rounds differ in the last argument alone: true gives 15 pixels and false 12,
        // with normal weight in both. Each popup is closed before the next is queued, so the
        // window found belongs to the current round.
        popups.showPopup(new PopupContent(QStringLiteral("Subject"), QStringLiteral("The subject"),
                                          QStringLiteral("Text"), {QStringLiteral("OK")}, bold));
        QQuickWindow* window = shownPopupWindow();
        ASSERT_TRUE(window);
        const QFont font = findItem(window, QStringLiteral("subjectLabel"))->property("font").value<QFont>();
        EXPECT_EQ(font.pixelSize(), bold ? 15 : 12);
        EXPECT_EQ(font.weight(), QFont::Normal);
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(noPopupWindowLeft());
    }
}

TEST_F(PopupWindow, TheBoxWritesTheContentsChoice)
{
    RecordedPopup* content = queue(QStringLiteral("Hint"), {QStringLiteral("OK")});
    QQuickWindow* window = shownPopupWindow();
    ASSERT_TRUE(window);
    QQuickItem* box = findItem(window, QStringLiteral("doNotShowAgain"));
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(findItem(box, QStringLiteral("doNotShowAgainText"))->property("text").toString(), "Do not show again");
    // The click lands 7 from the left edge at mid height. The box and the value run opposite ways:
    // checked means showAgainValue is false, and a second click restores true, all while the popup
    // is still open.
    click(window, box, {7, box->height() / 2});
    EXPECT_TRUE(box->property("checked").toBool());
    EXPECT_FALSE(content->showAgainValue());
    click(window, box, {7, box->height() / 2});
    EXPECT_TRUE(content->showAgainValue());
}

// A message built from outside names shows them as written: no markup, no
// link. Links of the application's own texts open only for the web and mail.
TEST_F(PopupWindow, OutsideNamesShowAsWrittenAndOnlyWebAndMailLinksOpen)
{
    LinkRecorder links;
    // Holds a tag, a link and a bare ampersand. After richTextOf these must come back character
    // for character as shown text, and no point of the message may act as a link.
    const QString crafted = QStringLiteral("<b>Portrait</b> <a href=\"vzcustom:run\">Soft</a> & Warm");
    popups.showPopup(new PopupContent(QStringLiteral("Presets"), QString(),
                                      PopupContent::richTextOf(QStringLiteral("Could not import %1.").arg(crafted)),
                                      {QStringLiteral("OK")}, true));
    QQuickWindow* window = shownPopupWindow();
    ASSERT_TRUE(window);
    QQuickItem* text = message(window);
    EXPECT_EQ(testsupport::shownText(*popups.getContent()), QStringLiteral("Could not import %1.").arg(crafted));
    EXPECT_FALSE(linkPoint(text));
    click(window, text, {text->width() / 2, text->height() / 2});
    EXPECT_TRUE(links.opened.isEmpty());

    // Emits the label's signal directly, so that each kind of address reaches the handler without
    // a message that contains it. Of the seven, the https, http and mailto ones are to be opened,
    // in this order; file, custom, script and relative addresses are dropped.
    for (const QString link : {"https://orv.example/help", "http://orv.example", "mailto:support@orv.example",
                               "file:///etc/passwd", "vzcustom:run", "javascript:alert(1)", "help/page.html"})
        QMetaObject::invokeMethod(text, "linkActivated", Q_ARG(QString, link));
    EXPECT_EQ(links.opened,
              (QStringList{"https://orv.example/help", "http://orv.example", "mailto:support@orv.example"}));
}

// File names of the user reach the message escaped, their lines kept.
TEST_F(PopupWindow, FileListsShowTheNamesAsWritten)
{
    // Both names hold characters that rich text would read as markup, the second an ampersand as
    // well. The folder is not expected in the message, just the last part of each path.
    const std::vector<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/photos/<b>sunset.jpg")),
                                  QUrl::fromLocalFile(QStringLiteral("/photos/a&b <a href=x>.jpg"))};
    popups.showPopup(ui::image::makeFileListPopup(QStringLiteral("Unable to open images"),
                                                  QStringLiteral("Images format or size not supported"), files, {}));
    QQuickWindow* window = shownPopupWindow();
    ASSERT_TRUE(window);
    QQuickItem* text = message(window);
    EXPECT_EQ(testsupport::shownText(*popups.getContent()),
              QStringLiteral("Images format or size not supported:\n<b>sunset.jpg\na&b <a href=x>.jpg"))
        << testsupport::shownText(*popups.getContent()).toStdString();
    // One line for the reason and one for each of the two files; a name taken as markup or a lost
    // line break would change the count or the text above.
    EXPECT_EQ(text->property("lineCount").toInt(), 3);
}

} // namespace
} // namespace velcontrols_test

