import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app

// A popup that asks for one line of text: the field starts with the
// content's template and writes every change to the content, whose first
// button is enabled only while the validator takes the text; a warning
// line says why it is not, another what the validator left out of it; the
// tip and the content's check box follow.
VelCheckBoxPopup {
    id: popup

    aboveCheckBox: ColumnLayout {
        spacing: Constants.velPopup.subjectBodySpacing

        PopupTextField {
            id: field
            objectName: "popupTextField"
            Layout.fillWidth: true
            text: popup.content ? popup.content.textTemplate : ""
            validator: popup.content ? popup.content.validator : null
            onDisplayTextChanged: {
                if (popup.content)
                    popup.content.inputText = displayText
            }
            Component.onCompleted: {
                if (popup.content)
                    popup.content.inputText = displayText
                selectAll()
                forceActiveFocus()
            }
        }

        Binding {
            target: popup.content
            when: popup.content !== null
            property: "textValid"
            value: field.acceptableInput && field.text !== ""
        }

        Label {
            objectName: "popupWarning"
            Layout.fillWidth: true
            visible: field.text !== "" && !field.acceptableInput
            text: field.text.trim() === "" ? qsTr("A name cannot be blank.")
                                           : qsTr("This name is already in use or holds characters that are not allowed.")
            wrapMode: Text.WordWrap
            font.pixelSize: Constants.velPopup.showAgainTextFontSize
            font.family: Fonts.defaultFontName
            color: Constants.colorFilterRed
        }

        // What a validator that leaves refused characters out took from the name.
        Label {
            readonly property string leftOut: field.validator && field.validator.leftOut ? field.validator.leftOut : ""

            objectName: "popupLeftOut"
            Layout.fillWidth: true
            visible: leftOut !== ""
            text: qsTr("A name cannot hold these characters, which were left out: %1").arg(Array.from(leftOut).join(" "))
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: Constants.velPopup.showAgainTextFontSize
            font.family: Fonts.defaultFontName
            color: Constants.colorFilterRed
        }

        Label {
            objectName: "popupTip"
            Layout.fillWidth: true
            visible: text !== ""
            text: popup.content ? popup.content.tip : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: Constants.velPopup.showAgainTextFontSize
            font.family: Fonts.defaultFontName
            color: Constants.colorLightGrey
        }
    }
}
