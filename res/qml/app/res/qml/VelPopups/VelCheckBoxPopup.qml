import QtQuick
import QtQuick.Layouts
import velControls
import app

// The standard popup with a check box of its content's ("Remember my choice
// for the next time." and the like) under the message. The views that
// extend it put their controls above or below the box.
VelPopup {
    id: popup

    property Component aboveCheckBox: null
    property Component belowCheckBox: null

    extraContent: ColumnLayout {
        spacing: Constants.velPopup.contentSpacing

        Loader {
            Layout.fillWidth: true
            Layout.leftMargin: Constants.velPopup.textSideMargin
            Layout.rightMargin: Constants.velPopup.textSideMargin
            visible: popup.aboveCheckBox !== null
            sourceComponent: popup.aboveCheckBox
        }

        VelPopupCheckBox {
            objectName: "popupCheckBox"
            Layout.fillWidth: true
            Layout.leftMargin: Constants.velPopup.textSideMargin
            Layout.rightMargin: Constants.velPopup.textSideMargin
            visible: text !== ""
            text: popup.content ? popup.content.checkBoxText : ""
            textColor: Constants.colorWhite
            font.pixelSize: Constants.velPopup.checkboxTextFontSize
            font.family: Fonts.defaultFontName
            checked: popup.content ? popup.content.checkBoxValue : false
            onCheckedChanged: {
                if (popup.content)
                    popup.content.checkBoxValue = checked
            }
        }

        Loader {
            Layout.fillWidth: true
            Layout.leftMargin: Constants.velPopup.textSideMargin
            Layout.rightMargin: Constants.velPopup.textSideMargin
            visible: popup.belowCheckBox !== null
            sourceComponent: popup.belowCheckBox
        }
    }
}
