import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import PlatformInfo
import velControls

// The title bar of frameless windows and popups: the logo and the title, a
// close button, and dragging the window, kept on the screen the bar is on.
Rectangle {
    id: bar

    property alias title: titleLabel.text
    property var parentWindow: null
    property bool showButtons: true
    readonly property bool macStyle: PlatformInfo.os === "osx"

    signal closeButtonClicked()

    // Centres the window over the application's main window, kept on the bar's screen.
    function recalculateWindowPosition() {
        if (!parentWindow || typeof appWindow === "undefined" || !appWindow)
            return
        const dialogX = appWindow.x + appWindow.width / 2 - parentWindow.width / 2
        const dialogY = appWindow.y + appWindow.height / 2 - parentWindow.height / 2
        parentWindow.x = Math.min(Math.max(dialogX, mainMouseArea.minX), mainMouseArea.maxX - parentWindow.width)
        parentWindow.y = Math.min(Math.max(dialogY, mainMouseArea.minY), mainMouseArea.maxY - parentWindow.height)
    }

    implicitHeight: Constants.velPopup.headerHeight
    gradient: Gradient {
        GradientStop { position: 0.0; color: Constants.colorMediumGrey }
        GradientStop { position: 1.0; color: Constants.colorMediumGrey4 }
    }

    MouseArea {
        id: mainMouseArea

        readonly property int minX: bar.Screen.virtualX
        readonly property int maxX: bar.Screen.virtualX + bar.Screen.width
        readonly property int minY: bar.Screen.virtualY
        readonly property int maxY: bar.Screen.virtualY + bar.Screen.height
        property point previousPosition

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: (mouse) => previousPosition = Qt.point(mouse.x, mouse.y)
        onPositionChanged: (mouse) => {
            if (!bar.parentWindow)
                return
            const window = bar.parentWindow
            const dx = mouse.x - previousPosition.x
            const dy = mouse.y - previousPosition.y
            window.x = Math.min(maxX - window.width, Math.max(minX, window.x + dx))
            window.y = Math.min(maxY - window.height, Math.max(minY, window.y + dy))
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Constants.velPopup.titleBarCloseButtonOffset
        anchors.rightMargin: Constants.velPopup.titleBarCloseButtonOffset
        layoutDirection: bar.macStyle ? Qt.RightToLeft : Qt.LeftToRight

        // Balances the buttons, so that the logo and the title stay centred.
        Item {
            Layout.fillWidth: true
            Layout.maximumWidth: buttons.width
            visible: bar.showButtons
        }

        RowLayout {
            spacing: Constants.velPopup.titleBarLogoSpacing
            Layout.alignment: Qt.AlignCenter

            SvgImage {
                Layout.preferredWidth: Constants.velPopup.titleIconSize
                Layout.preferredHeight: Constants.velPopup.titleIconSize
                source: "qrc:/velControls/res/images/logo/icon-logo-side-panel-vel-zuradezudi.svg"
            }

            Text {
                id: titleLabel
                objectName: "logoText"
                Layout.fillWidth: true
                // A fractional width must not elide a title that fits.
                Layout.maximumWidth: Math.ceil(implicitWidth)
                elide: Text.ElideRight
                color: Constants.colorLightGrey
                font.pixelSize: Constants.velPopup.titleBarFontSize
                font.family: Constants.defaultFontName
            }
        }

        RowLayout {
            id: buttons
            spacing: Constants.velPopup.titleBarButtonsSpacing
            Layout.alignment: Qt.AlignRight
            visible: bar.showButtons
            LayoutMirroring.enabled: bar.macStyle
            LayoutMirroring.childrenInherit: false

            SvgImage {
                id: inertFirst
                Layout.preferredWidth: Constants.velPopup.titleBarButtonSize
                Layout.preferredHeight: Constants.velPopup.titleBarButtonSize
                source: "qrc:/velControls/res/images/icon-navbar-disabled-mac.svg"
            }

            SvgImage {
                id: inertSecond
                Layout.preferredWidth: Constants.velPopup.titleBarButtonSize
                Layout.preferredHeight: Constants.velPopup.titleBarButtonSize
                source: "qrc:/velControls/res/images/icon-navbar-disabled-mac.svg"
            }

            VelButtonWithPressAnimation {
                id: closeButton
                objectName: "closeButton"
                Layout.preferredWidth: Constants.velPopup.titleBarButtonSize
                Layout.preferredHeight: Constants.velPopup.titleBarButtonSize
                onClicked: bar.closeButtonClicked()
            }
        }
    }

    states: [
        State {
            name: "Windows"
            when: !bar.macStyle
            PropertyChanges {
                closeButton.defaultIconPath: "qrc:/velControls/res/images/icon-navbar-close-win.svg"
                inertFirst.visible: false
                inertSecond.visible: false
            }
        },
        State {
            name: "Mac"
            when: bar.macStyle
            PropertyChanges {
                closeButton.defaultIconPath: "qrc:/velControls/res/images/icon-navbar-close-mac.svg"
                inertFirst.visible: true
                inertSecond.visible: true
            }
        }
    ]
}
