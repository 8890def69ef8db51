import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// A question mark that opens a page of the help site in the browser.
AbstractButton {
    id: helpLinkButton

    property string url: ""

    hoverEnabled: true

    contentItem: SvgImage {
        objectName: "vel-st-help-button-content"
        anchors.fill: parent
        source: helpLinkButton.pressed ? "qrc:/app/res/images/Icon-QuestionMark-yellow.svg"
                                       : helpLinkButton.hovered ? "qrc:/app/res/images/Icon-QuestionMark-white.svg"
                                                                : "qrc:/app/res/images/Icon-QuestionMark-grey.svg"
    }

    // The generator opens only pages of the help site.
    onClicked: UrlGenerator.openHelpLink(url)
}
