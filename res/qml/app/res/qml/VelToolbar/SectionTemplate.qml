import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls
import InstantHelpID 1.0

// A titled row of joined icon toggles, one per model row; the row's name is
// the button's object name and the key every signal reports.
RowLayout {
    id: template

    // Rows with the roles name, iconSource, iHElementID and toolTipText.
    required property ListModel buttonsModel
    property ButtonGroup groupName: null
    property alias sectionLabelText: label.text
    property alias labelVisibility: label.visible

    signal buttonClicked(string buttonName)
    signal buttonPressed(string buttonName)
    signal buttonReleased(string buttonName)
    signal buttonHoveredChanged(string buttonName)

    // Checks the named button and unchecks the others; buttons not made yet are skipped.
    function checkButton(buttonName) {
        for (let i = 0; i < buttonsModel.count; ++i) {
            const button = buttons.itemAt(i)
            if (button)
                button.checked = button.objectName === buttonName
        }
    }

    spacing: Geometry.defaultMargin
    Layout.preferredHeight: Geometry.toolBar.height

    Label {
        id: label
        Layout.alignment: Qt.AlignVCenter
        color: Constants.colorLightGrey
        font.pixelSize: Geometry.toolBar.fontSize
        font.family: Fonts.defaultFontName
    }

    RowLayout {
        spacing: Geometry.fmlyButton.rowSpacing
        Layout.preferredHeight: Geometry.toolBar.height

        Repeater {
            id: buttons
            model: template.buttonsModel

            delegate: VelFamilyButton {
                id: button

                required property int index
                required property string name
                required property url iconSource
                required property int iHElementID
                required property string toolTipText

                objectName: name
                ButtonGroup.group: template.groupName
                iconPath: iconSource
                displayIconSize: Geometry.rndButton.imageSize
                type: index === 0 ? "left" : index === template.buttonsModel.count - 1 ? "right" : "middle"

                onClicked: template.buttonClicked(objectName)
                onPressed: template.buttonPressed(objectName)
                onReleased: template.buttonReleased(objectName)
                onHoveredChanged: {
                    template.buttonHoveredChanged(objectName)
                    InstantHelpController.currentID = hovered ? iHElementID : InstantHelpID.Invalid
                }

                VelToolTip {
                    text: button.toolTipText
                    visible: button.hovered && text !== ""
                }
            }
        }
    }
}
