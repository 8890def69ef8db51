import QtQuick
import "qrc:/velControls/res/qml/VelControls" as VelControls
import kestrel2.logic

// The palette's title bar: logo, name and the expand, mini mode, collapse and
// close buttons; the window's drag handle. It only reports what the user did.
Rectangle {
    id: bar
    objectName: "vel-kt-header-ma"
    width: parent ? parent.width : Geometry.kestrel.width
    height: Geometry.kestrel.headerHeight
    color: Constants.colorBlack

    readonly property bool macStyle: Qt.platform.os === "osx"
    readonly property string imageFolder: "qrc:/kestrel2/logic/res/images/"

    signal closeButtonClicked()
    signal collapseButtonClicked()
    signal expandButtonClicked()
    signal minitoolButtonClicked(bool value)
    signal logoClicked()
    signal dragDX(int dx)
    signal dragDY(int dy)
    signal dragStarted()

    function isPointEquel(a, b) {
        return Math.abs(a.x - b.x) < 0.001 && Math.abs(a.y - b.y) < 0.001
    }
    function cursorAboveTheLogo(x) {
        const rounded = Math.round(x)
        return rounded >= logo.x && rounded <= logo.x + logo.width
    }

    MouseArea {
        id: dragArea
        anchors.fill: parent
        property var pressedGlobalPosOnLogo: undefined
        property int previousX: 0
        property int previousY: 0

        onPressed: (mouse) => {
            previousX = mouse.x
            previousY = mouse.y
            pressedGlobalPosOnLogo = bar.cursorAboveTheLogo(mouse.x) ? mapToGlobal(mouse.x, mouse.y) : undefined
            bar.dragStarted()
        }
        onMouseXChanged: if (pressed) bar.dragDX(Math.trunc(mouseX - previousX))
        onMouseYChanged: if (pressed) bar.dragDY(Math.trunc(mouseY - previousY))
        onReleased: (mouse) => {
            const released = mapToGlobal(mouse.x, mouse.y)
            const pressedOnLogo = pressedGlobalPosOnLogo
            pressedGlobalPosOnLogo = undefined
            if (pressedOnLogo !== undefined && bar.isPointEquel(pressedOnLogo, released))
                bar.logoClicked()
        }
    }

    Item {
        id: logo
        height: Geometry.kestrel.closeButtonSize
        width: logoRow.width
        anchors.verticalCenter: parent.verticalCenter
        anchors.horizontalCenter: parent.horizontalCenter

        Row {
            id: logoRow
            height: parent.height
            spacing: Geometry.kestrel.titleBarLogoSpacing
            VelControls.SvgImage {
                width: Geometry.kestrel.titleIconSize
                height: Geometry.kestrel.titleIconSize
                anchors.verticalCenter: parent.verticalCenter
                source: bar.imageFolder + "icon-logo-side-panel-vel-zuradezudi.svg"
            }
            Text {
                id: logoText
                objectName: "logoText"
                anchors.verticalCenter: parent.verticalCenter
                text: Qt.application.displayName
                color: Constants.colorLightGrey
                font.pixelSize: Geometry.kestrel.titleBarFontSize
                font.family: Fonts.defaultFontName
            }
        }
    }

    Row {
        id: buttons
        anchors.verticalCenter: parent.verticalCenter
        spacing: Geometry.kestrel.titleBarButtonsSpacing
        LayoutMirroring.enabled: bar.macStyle
        LayoutMirroring.childrenInherit: false
        Component.onCompleted: {
            if (bar.macStyle)
                anchors.left = bar.left
            else
                anchors.right = bar.right
        }

        TitleBarButton {
            id: expandButton
            objectName: "expandButton"
            visible: false
            iconSource: bar.imageFolder + "icon-mini-maximise.svg"
            onClicked: {
                expandButton.visible = false
                collapseButton.visible = true
                bar.expandButtonClicked()
            }
        }
        TitleBarButton {
            id: miniModeButton
            objectName: "minimodeButton"
            checkable: true
            checked: settings.booleanValue("MiniMode", false)
            iconSource: bar.imageFolder + (checked ? "icon-mini-expanded-tool.svg" : "icon-mini-mini-tool.svg")
            onClicked: bar.minitoolButtonClicked(checked)
        }
        TitleBarButton {
            id: collapseButton
            objectName: "collapseButton"
            iconSource: bar.imageFolder + "icon-mini-minimize.svg"
            onClicked: {
                collapseButton.visible = false
                expandButton.visible = true
                bar.collapseButtonClicked()
            }
        }
        TitleBarButton {
            objectName: "closeButton"
            iconSource: bar.imageFolder + "icon-mini-cross.svg"
            onClicked: bar.closeButtonClicked()
        }
        Item {
            width: Geometry.kestrel.titleBarLogoSpacing
            height: 1
        }
    }

    states: [
        State {
            name: "Default"
            PropertyChanges { target: miniModeButton; checked: false }
        },
        State {
            name: "Collapsed"
            PropertyChanges { target: miniModeButton; visible: false }
        },
        State {
            name: "Mini"
            PropertyChanges { target: logoText; visible: false }
            PropertyChanges { target: miniModeButton; checked: true }
            AnchorChanges {
                target: logo
                anchors.horizontalCenter: undefined
                anchors.left: bar.macStyle ? undefined : bar.left
                anchors.right: bar.macStyle ? bar.right : undefined
            }
            PropertyChanges {
                target: logo
                anchors.leftMargin: Geometry.kestrel.titleBarLogoSpacing
                anchors.rightMargin: Geometry.kestrel.titleBarLogoSpacing
            }
        }
    ]
}
