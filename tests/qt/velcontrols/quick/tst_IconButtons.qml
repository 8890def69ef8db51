import QtQuick
import QtQuick.Controls.Basic
import QtTest
import velControls

// The icon buttons: the state table of the tinted icon button (its "diabled"
// state included) with its four backgrounds, and the picture button that
// shrinks from press to release.
TestCase {
    id: test
    name: "IconButtons"
    when: windowShown
    visible: true
    width: 300
    height: 200

    readonly property string initialPicture: "qrc:/velControls/res/images/buttons/background-button-grey-default.svg"
    readonly property string hoveredPicture: "qrc:/velControls/res/images/buttons/background-button-grey-hover.svg"
    readonly property string selectedPicture: "qrc:/velControls/res/images/buttons/background-button-main-default.svg"
    readonly property string pressedPicture: "qrc:/velControls/res/images/buttons/background-button-grey-on-click.svg"
    readonly property color grey: "#979797"
    readonly property color white: "#ffffff"
    readonly property color yellow: "#E0A11A"
    readonly property color disabledGrey: "#565656"

    Component {
        id: svgButtonComponent
        VelSvgButton {
            x: 50
            y: 50
            checkable: true
            iconPath: "qrc:/velControls/res/images/icon-navbar-close-win.svg"
            backgroundImageInitial: test.initialPicture
            backgroundImageHovered: test.hoveredPicture
            backgroundImageSelected: test.selectedPicture
            backgroundImagePressed: test.pressedPicture
        }
    }
    Component {
        id: pictureButtonComponent
        VelButtonWithPressAnimation {
            x: 50
            y: 50
            width: 12
            height: 12
            defaultIconPath: "qrc:/velControls/res/images/icon-navbar-close-win.svg"
        }
    }

    function centre(item) { return Qt.point(item.width / 2, item.height / 2) }
    function hover(item) {
        mouseMove(item, item.width / 2, item.height / 2)
        tryCompare(item, "hovered", true)
    }

    function test_states_data() {
        return [
            { tag: "nothing", state: "", picture: initialPicture, icon: grey },
            { tag: "hovered", hovered: true, state: "hovered", picture: hoveredPicture, icon: white },
            { tag: "selected", checked: true, state: "selected", picture: selectedPicture, icon: yellow },
            { tag: "selected&hovered", checked: true, hovered: true, state: "selected&hovered",
              picture: hoveredPicture, icon: yellow },
            { tag: "pressed off the button", pressed: true, state: "pressed", picture: pressedPicture, icon: yellow },
            { tag: "pressed&hovered", checked: true, hovered: true, pressed: true, state: "pressed&hovered",
              picture: selectedPicture, icon: yellow },
            { tag: "unchecked pressed under the pointer", hovered: true, pressed: true, state: "",
              picture: initialPicture, icon: grey },
            { tag: "diabled", enabled: false, state: "diabled", picture: pressedPicture, icon: disabledGrey },
        ]
    }

    function test_states(data) {
        // Without hover detection the press happens off the button as far as the button knows.
        const button = createTemporaryObject(svgButtonComponent, test, {
            checked: !!data.checked, enabled: data.enabled !== false, hoverEnabled: !!data.hovered })
        if (data.hovered)
            hover(button)
        if (data.pressed) {
            mousePress(button, button.width / 2, button.height / 2)
            verify(button.pressed)
        }
        compare(button.state, data.state)
        compare(button.background.source.toString(), data.picture)
        compare(button.icon.color, data.icon)
        if (data.pressed)
            mouseRelease(button, button.width / 2, button.height / 2)
    }

    function test_size_and_icon() {
        const button = createTemporaryObject(svgButtonComponent, test, { displayIconSize: 18.7 })
        compare(button.implicitWidth, 32)
        compare(button.implicitHeight, 27)
        compare(button.icon.width, 18)
        compare(button.icon.height, 18)
        compare(button.display, AbstractButton.IconOnly)
        compare(button.padding, 0)
        compare(createTemporaryObject(svgButtonComponent, test).displayIconSize, 18)
    }

    function test_missing_pictures_mean_no_reaction() {
        const plain = createTemporaryObject(svgButtonComponent, test, {
            backgroundImageHovered: "", backgroundImagePressed: "" })
        hover(plain)
        compare(plain.state, "")
        plain.enabled = false
        compare(plain.state, "")
        compare(plain.background.source.toString(), initialPicture)
        compare(plain.icon.color, grey)
    }

    function test_own_icon_colour_comes_back() {
        const button = createTemporaryObject(svgButtonComponent, test, { hoverEnabled: false })
        button.icon.color = "#123456"
        button.checked = true
        compare(button.icon.color, yellow)
        button.checked = false
        compare(button.icon.color, Qt.color("#123456"))
    }

    function test_picture_button_shrinks_while_pressed() {
        const button = createTemporaryObject(pictureButtonComponent, test)
        compare(button.background.source.toString(), button.defaultIconPath)
        hover(button)
        compare(button.state, "hovered")
        compare(button.background.source.toString(), button.defaultIconPath)
        mousePress(button, 6, 6)
        compare(button.scale, 0.9)
        mouseRelease(button, 6, 6)
        compare(button.scale, 1)
        button.enabled = false
        compare(button.state, "disabled")
        compare(button.background.source.toString(), button.defaultIconPath)
    }

    function test_picture_button_pictures_per_state() {
        const button = createTemporaryObject(pictureButtonComponent, test, {
            hoveredIconPath: hoveredPicture, disabledIconPath: pressedPicture })
        compare(button.state, "normal")
        hover(button)
        compare(button.background.source.toString(), hoveredPicture)
        button.enabled = false
        compare(button.background.source.toString(), pressedPicture)
    }
}
