import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import kestrel2.logic
import "qrc:/velControls/res/qml/VelControls" as VelControls

// The about card: product, application name, legal notice and version, and
// the acknowledgments. The controller opens it in the screen's centre; a
// click on the card closes it and hands the focus back to the palette.
Window {
    id: splash
    property bool opened: false

    color: Constants.colorTransparent
    modality: Qt.ApplicationModal
    flags: Qt.Window | Qt.FramelessWindowHint
    visible: false

    function showInCenter() {
        setCardState("shown")
        opened = true
    }
    function hideSplash() {
        setCardState("hidden")
        opened = false
    }

    // Applied on every call, also when it is the state already: the
    // controller shows and hides the window between calls.
    function setCardState(name) {
        cardState.state = name
        if (cardState.state === "shown") {
            x = Screen.virtualX + (Screen.width - card.width) / 2
            y = Screen.virtualY + (Screen.height - card.height) / 2
            width = card.width
            height = card.height
            visible = true
            card.visible = true
        } else {
            card.visible = false
            // The size goes before the window does.
            width = 0
            height = 0
            visible = false
        }
    }

    StateGroup {
        id: cardState
        state: "hidden"
        states: [
            State { name: "hidden" },
            State { name: "shown" }
        ]
    }
    Component.onCompleted: setCardState("hidden")

    VelControls.SvgImage {
        id: card
        objectName: "splashscreen-root"
        width: Geometry.splashScreen.aboutWindowWidth
        height: Geometry.splashScreen.aboutWindowHeight
        source: "qrc:/kestrel2/logic/res/images/splashscreen-background.svg"

        SplashScreenMouseArea {
            objectName: "splashscreen-click-area"
            anchors.fill: parent
            onClicked: {
                splash.setCardState("hidden")
                splash.opened = false
                KestrelControl.returnFocusToRootWindow()
            }
        }

        Label {
            objectName: "vel3-about-txt1"
            anchors.horizontalCenter: parent.horizontalCenter
            y: Geometry.splashScreen.aboutWindowText1Y
            height: Geometry.splashScreen.aboutWindowText1Height
            text: qsTr("%1 by %2").arg(settings.productName).arg(settings.organizationName)
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.splashScreen.aboutWindowText1FontSize
        }
        // The name at its full size where it fits the card's width beside
        // its mark, smaller where it does not; the mark at its right edge.
        Label {
            id: applicationName
            objectName: "vel3-about-txt2"
            anchors.centerIn: parent
            width: card.width - 2 * Geometry.splashScreen.aboutWindowText2SideMargin - registeredMark.implicitWidth
            height: Geometry.splashScreen.aboutWindowText2Height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Geometry.splashScreen.aboutWindowText1FontSize
            text: Qt.application.displayName
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.splashScreen.aboutWindowText2FontSize
        }
        Label {
            id: registeredMark
            objectName: "vel3-about-txt2"
            x: applicationName.x + (applicationName.width + applicationName.contentWidth) / 2
            y: applicationName.y + (applicationName.height - applicationName.contentHeight) / 2
            text: "®"
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.splashScreen.aboutWindowText2RSize
        }
        Label {
            objectName: "vel3-about-txt7"
            x: Geometry.splashScreen.aboutWindowText7X
            y: Geometry.splashScreen.aboutWindowText7Y
            width: Geometry.splashScreen.aboutWindowText7Width
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.StyledText
            text: KestrelControl.copyright + " " + KestrelControl.version
            color: Constants.colorLightGrey
            linkColor: Constants.colorVelYellow
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.splashScreen.aboutWindowText7FontSize
        }
        Label {
            objectName: "vel3-about-acknowledgments"
            anchors.horizontalCenter: parent.horizontalCenter
            y: Geometry.splashScreen.acknowledgmentsLinkY
            text: qsTr("Acknowledgments")
            color: Constants.colorVelYellow
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.splashScreen.aboutWindowText7FontSize
            font.underline: true

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: if (typeof acknowledgmentsPath !== "undefined")
                               Qt.openUrlExternally(acknowledgmentsPath)
            }
        }
    }
}
