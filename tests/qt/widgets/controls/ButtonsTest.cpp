// Buttons: the looks their states pick, the editable value box, help links
// that open only pages of the help site, the radio grid's report for the
// edit history and the switch strip that selects nothing by itself.
#include "ControlsScene.h"
#include "WidgetsFixture.h"

#include <QColor>
#include <QDesktopServices>
#include <QQmlProperty>
#include <QTest>
#include <QUrl>
#include <vector>

namespace widgets_test {
namespace {

// Adds nothing to ControlsFixture but the suite name. The state tables below make a fresh scene
// per row through holdButton, so no hover, press or focus carries over from the row before; the
// other tests build one scene and drive it step by step.
class ButtonsTest : public ControlsFixture {};

// Picture and tint are chosen separately. A checked button under the pointer shows the "hovered"
// picture but keeps the tint of a checked one, #E0A11A. Holding Space gives the "pressed" picture,
// while holding the mouse button leaves the picture the button has at rest, "initial" or
// "selected". Disabled, it expects "pressed" with #565656, checked or not.
TEST_F(ButtonsTest, FamilyButtonPicksItsPictureAndTintFromItsState)
{
    struct Case {
        bool enabled;
        bool checked;
        Hold hold;
        // File name of the background picture, without folder or extension.
        const char* picture;
        const char* tint;
    };
    const std::vector<Case> cases = {
        {true, false, Hold::None, "initial", "#979797"},      {true, false, Hold::Hover, "hovered", "#ffffff"},
        {true, true, Hold::None, "selected", "#E0A11A"},      {true, true, Hold::Hover, "hovered", "#E0A11A"},
        {true, false, Hold::KeyPress, "pressed", "#E0A11A"},  {true, true, Hold::KeyPress, "pressed", "#E0A11A"},
        {true, false, Hold::MousePress, "initial", "#979797"}, {true, true, Hold::MousePress, "selected", "#E0A11A"},
        {false, false, Hold::Hover, "pressed", "#565656"},    {false, true, Hold::None, "pressed", "#565656"},
    };
    for (const Case& c : cases) {
        // The assertions are the same for each row, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(c.picture) + " enabled " + std::to_string(c.enabled) + " checked " +
                     std::to_string(c.checked) + " hold " + std::to_string(int(c.hold)));
        QQuickItem* button = holdButton(R"(
            VelFamilyButton { objectName: "button"; x: 10; y: 10; type: "middle"
                              iconPath: "qrc:/app/res/images/icons-toolbar/icon-toolbar-compare-1.svg" })",
                                        c.checked, c.enabled, c.hold);
        ASSERT_NE(button, nullptr);
        auto* background = button->property("background").value<QQuickItem*>();
        // The "middle" folder matches the type set in the scene, and the state fills in the rest:
        // "initial" expects .../middle/initial.svg.
        EXPECT_EQ(background->property("source").toUrl().toString(),
                  QString("qrc:/app/res/images/buttons/familyButtonBg/middle/%1.svg").arg(c.picture));
        // icon.color is a grouped property, which QObject::property cannot reach by a dotted name;
        // QQmlProperty resolves it.
        EXPECT_EQ(QQmlProperty::read(button, "icon.color").value<QColor>(), QColor(c.tint));
    }
}

// Follows one editing session: click, type, Return, then loss of focus. The two commits are told
// apart by the text the host column gathers, and the application-wide editing flag has to be down
// again at the end.
TEST_F(ButtonsTest, EditableBoxTakesFiveCharactersAndReportsEveryEndOfEditing)
{
    // The column appends each reported text with a semicolon, so repeated reports stay countable.
    // The box's vertical anchor is cleared because a Column places its children vertically itself.
    // The plain rectangle is there only to take the focus away later.
    QQuickWindow* window = scene(R"(
        Column {
            id: host
            property string finished: ""
            VelEditableTextButtonWithIcon { objectName: "box"; anchors.verticalCenter: undefined
                                            onEditingFinished: text => host.finished += text + ";" }
            Rectangle { objectName: "plain"; width: 50; height: 20; activeFocusOnTab: true }
        })");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    QQuickItem* box = item("box");
    auto* field = box->property("label").value<QQuickItem*>();
    ASSERT_NE(field, nullptr);
    // The box's parent item is the column, which holds the gathered text.
    QObject* column = box->parentItem();
    click(window, field);
    EXPECT_TRUE(contextObject("TextEditStateContoller")->property("isEditingInProgress").toBool());
    EXPECT_EQ(box->property("state").toString(), "hovered") << "the pointer rests on the box";
    // A point near the far corner of the default 400x300 scene, away from the box, so that only
    // the editing still holds its look.
    QTest::mouseMove(window, QPoint(390, 290));
    EXPECT_EQ(box->property("state").toString(), "pressed") << "editing, the pointer elsewhere";
    // Six characters are typed and the last is dropped: "1234%6" leaves "1234%".
    typeText(window, "1234%6");
    EXPECT_EQ(box->property("labelText").toString(), "1234%");
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(column->property("finished").toString(), "1234%;");
    // Moving the focus appends a second "1234%;" to the one from Return, although the text has not
    // changed in between.
    item("plain")->forceActiveFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(column->property("finished").toString(), "1234%;1234%;") << "losing the focus commits too";
    EXPECT_FALSE(contextObject("TextEditStateContoller")->property("isEditingInProgress").toBool());
}

// Records the addresses handed to the system's browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // In the order of opening; the test empties it before each address.
    std::vector<QString> opened;
public Q_SLOTS:
    // QDesktopServices invokes this by the name given at registration, so it has to stay a slot
    // called "open" that takes a QUrl.
    void open(const QUrl& url) { opened.push_back(url.toString()); }
};

// Gives one button a series of addresses and clicks it for each. What counts is what reaches the
// recorder, not what the button looks like.
TEST_F(ButtonsTest, HelpLinkOpensOnlyPagesOfTheHelpSite)
{
    UrlRecorder recorder;
    // Schemes that are expected to be refused are registered too: an address opened by mistake
    // then lands in the recorder and fails its case, instead of going to the desktop unnoticed.
    for (const char* scheme : {"https", "http", "file", "ftp", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    QQuickWindow* window = scene(R"(
        HelpLinkButton { objectName: "button"; width: 14; height: 14 })");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    QQuickItem* button = item("button");
    // The accepted address is taken from the application itself, so this case follows the guide's
    // address when it changes.
    const QString userGuide = contextObject("UrlGenerator")->property("userGuideNondestrutive").toString();
    ASSERT_TRUE(userGuide.startsWith("https://"));
    struct Case {
        QString url;
        bool opened;
    };
    const std::vector<Case> cases = {
        {userGuide, true},
        {"", false},
        {"http://www.orv.example/en/redirect/Vel7/userguide", false},
        {"https://www.orv.example.attacker.example/page", false},
        {"https://attacker.example/?www.orv.example", false},
        {"https://user@www.orv.example/page", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        recorder.opened.clear();
        button->setProperty("url", c.url);
        click(window, button);
        // Compares the whole list, so opening the right page twice fails as well as not opening
        // it.
        EXPECT_EQ(recorder.opened, c.opened ? std::vector<QString>{c.url} : std::vector<QString>{});
    }
    // The handlers apply to the whole process, so they are taken out again for the tests that run
    // after this one.
    for (const char* scheme : {"https", "http", "file", "ftp", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// The mouse press also leaves the pointer on the button, so "yellow" shows that being pressed
// outranks being hovered.
TEST_F(ButtonsTest, HelpLinkShowsTheImageOfItsState)
{
    struct Case {
        Hold hold;
        const char* image;
    };
    for (const Case& c : std::vector<Case>{{Hold::None, "grey"}, {Hold::Hover, "white"}, {Hold::MousePress, "yellow"}}) {
        QQuickItem* button = holdButton(R"(HelpLinkButton { objectName: "button"; x: 10; y: 10; width: 14; height: 14 })",
                                        false, true, c.hold);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(item("vel-st-help-button-content")->property("source").toUrl().toString(),
                  QString("qrc:/app/res/images/Icon-QuestionMark-%1.svg").arg(c.image));
    }
}

// Pressing outranks being checked: a checked button held with Space reports "pressed" and the fill
// #bd8305, not #E0A11A. Hovering a checked button changes only its border, from #6F551F to
// #ffffff.
TEST_F(ButtonsTest, RoundButtonColoursFollowItsFiveStates)
{
    struct Case {
        bool checked;
        Hold hold;
        const char* state;
        const char* fill;
        const char* border;
        const char* tint;
    };
    const std::vector<Case> cases = {
        {false, Hold::None, "default", "transparent", "#414141", "#979797"},
        {false, Hold::Hover, "hovered", "transparent", "#ffffff", "#ffffff"},
        {true, Hold::None, "selected", "#E0A11A", "#6F551F", "#ffffff"},
        {true, Hold::Hover, "selected&hovered", "#E0A11A", "#ffffff", "#ffffff"},
        {false, Hold::MousePress, "pressed", "#bd8305", "#ffffff", "#ffffff"},
        {true, Hold::KeyPress, "pressed", "#bd8305", "#ffffff", "#ffffff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        QQuickItem* button = holdButton(R"(VelRoundButton { objectName: "button"; x: 10; y: 10 })", c.checked, true,
                                        c.hold);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->property("state").toString(), c.state);
        auto* background = button->property("background").value<QQuickItem*>();
        // Both sides are compared as QColor, so "transparent" and the letter case of the hex names
        // make no difference.
        EXPECT_EQ(background->property("color").value<QColor>(), QColor(c.fill));
        EXPECT_EQ(QQmlProperty::read(background, "border.color").value<QColor>(), QColor(c.border));
        // The overlay is looked up by name in the button's visual tree, at whatever depth it lies.
        QObject* overlay = findByProperty(button, "objectName", QStringLiteral("roundButtonIconColour"));
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->property("color").value<QColor>(), QColor(c.tint));
    }
}

// The chip has no state name to read here, so its look is checked through fill, border, caption
// and opacity. Checked at rest it has no visible border; hovering adds a white one and turns the
// caption white, and pressing then changes the fill alone.
TEST_F(ButtonsTest, CategoryChipColoursFollowItsStatesAndDimWhenDisabled)
{
    struct Case {
        bool enabled;
        bool checked;
        Hold hold;
        const char* fill;
        const char* border;
        const char* caption;
    };
    const std::vector<Case> cases = {
        {true, false, Hold::None, "#1b1b1b", "#414141", "#979797"},
        {true, false, Hold::Hover, "#1b1b1b", "#ffffff", "#ffffff"},
        {true, true, Hold::None, "#E0A11A", "transparent", "#08090d"},
        {true, true, Hold::Hover, "#E0A11A", "#ffffff", "#ffffff"},
        {true, true, Hold::MousePress, "#bd8305", "#ffffff", "#ffffff"},
        // No hover tracking while disabled: the base look, dimmed.
        {false, false, Hold::Hover, "#1b1b1b", "#414141", "#979797"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fill) + " " + c.border + " " + c.caption);
        QQuickItem* chip = holdButton(R"(VelRoundTextButton { objectName: "button"; x: 10; y: 10; label: "Favorites" })",
                                      c.checked, c.enabled, c.hold);
        ASSERT_NE(chip, nullptr);
        auto* background = chip->property("background").value<QQuickItem*>();
        EXPECT_EQ(background->property("color").value<QColor>(), QColor(c.fill));
        EXPECT_EQ(QQmlProperty::read(background, "border.color").value<QColor>(), QColor(c.border));
        EXPECT_EQ(chip->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>(),
                  QColor(c.caption));
        // Dimming is on the chip as a whole: the disabled row expects the same three colours as
        // the first row, at an opacity of 0.4.
        EXPECT_EQ(chip->opacity(), c.enabled ? 1.0 : 0.4);
    }
}

// The reported text starts empty, so finding the new path in it proves that the signal was sent
// and carried that path.
TEST_F(ButtonsTest, RoundButtonReportsANewIconPath)
{
    QQuickWindow* window = scene(R"(
        VelRoundButton { objectName: "button"; property string reported: ""; onIconChanged: path => reported = path })");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    QQuickItem* button = item("button");
    button->setProperty("iconPath", QUrl("qrc:/app/res/images/buttons/colorMode/button-R.svg"));
    EXPECT_EQ(button->property("reported").toString(), "qrc:/app/res/images/buttons/colorMode/button-R.svg");
}

// Hovers each channel's button in turn and reads the tooltip that belongs to it.
TEST_F(ButtonsTest, ChannelSelectorTellsEachChannelInItsTooltip)
{
    // Each delegate keeps its tooltip in a property, since a popup is not an item that a search of
    // the visual tree would return. Button names are put together from the channel: "R" gives
    // "colorModeButtonR".
    QQuickWindow* window = scene(R"(
        Row {
            spacing: 5
            ButtonGroup { id: group; objectName: "ColorModeButtonGroup" }
            Repeater {
                model: ListModel {
                    ListElement { channel: "RGB"; tip: "Show all channels" }
                    ListElement { channel: "R"; tip: "Show red channel" }
                    ListElement { channel: "G"; tip: "Show green channel" }
                    ListElement { channel: "B"; tip: "Show blue channel" }
                    ListElement { channel: "L"; tip: "Show luminance channel" }
                }
                VelRoundButton {
                    id: channelButton
                    objectName: "colorModeButton" + channel
                    buttonSize: 24; displayIconSize: 24
                    ButtonGroup.group: group
                    checked: index === 0
                    iconPath: "qrc:/app/res/images/buttons/colorMode/button-" + channel + ".svg"
                    property var tooltip: VelToolTip { text: tip; visible: channelButton.hovered }
                }
            }
        })",
                                 400, 100);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    const std::vector<std::pair<const char*, const char*>> channels = {{"RGB", "Show all channels"},
                                                                       {"R", "Show red channel"},
                                                                       {"G", "Show green channel"},
                                                                       {"B", "Show blue channel"},
                                                                       {"L", "Show luminance channel"}};
    for (const auto& [channel, tip] : channels) {
        SCOPED_TRACE(channel);
        hover(window, centreOf(item(QString("colorModeButton") + channel)));
        QObject* tooltip = item(QString("colorModeButton") + channel)->property("tooltip").value<QObject*>();
        ASSERT_NE(tooltip, nullptr);
        // A popup counts as opened only once its enter transition has ended, so this has to wait
        // rather than read the property at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return tooltip->property("opened").toBool(); }));
        EXPECT_EQ(tooltip->property("text").toString(), tip);
    }
}

} // namespace
} // namespace widgets_test

#include "ButtonsTest.moc"
