import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// A text-only combo box in the dark style; the view gives size, font, model
// and the role of the field's text ("uiName" to match the rows).
ComboBox {
    id: comboBox

    contentItem: Item {
        objectName: "dropDown"
        width: comboBox.width
        height: comboBox.height

        Label {
            objectName: "Label"
            anchors.fill: parent
            text: comboBox.currentText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            color: Constants.colorLightGrey
            font: comboBox.font
        }
    }

    background: Rectangle {
        width: comboBox.width
        border.width: Geometry.defaultBorderWidth
        border.color: Constants.colorMediumGrey
        color: Constants.colorDropDownListBackground
        radius: Geometry.dropDownList.radius
    }

    delegate: ItemDelegate {
        id: itemDlgt

        objectName: String(model.uiName).replace(/ /g, "") + "DropdownItem"
        width: comboBox.width
        height: Geometry.velCombobox.delegateHeight
        hoverEnabled: true

        contentItem: Row {
            anchors.fill: parent
            spacing: Geometry.dropDownSectionList.headerElementSpacing
            leftPadding: Geometry.dropDownList.dropDownLeftPadding

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: Geometry.toolBar.comboBoxBulletSize
                height: Geometry.toolBar.comboBoxBulletSize
                radius: 4
                color: comboBox.currentIndex === index ? Constants.colorWhite : Constants.colorTransparent
            }

            Label {
                objectName: "Label"
                text: model.uiName
                textFormat: Text.PlainText
                font: comboBox.font
                anchors.verticalCenter: parent.verticalCenter
                width: Geometry.dropDownSectionList.elementWidth
                color: itemDlgt.hovered || comboBox.currentIndex === index ? Constants.colorWhite
                                                                           : Constants.colorLightGrey
            }
        }

        background: Rectangle {
            anchors.left: parent.left
            width: comboBox.width
            color: Constants.colorDropDownListBackground
        }
    }

    popup: Popup {
        width: comboBox.width
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        padding: Geometry.defaultBorderWidth

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: comboBox.delegateModel
        }

        background: Rectangle {
            border.width: Geometry.defaultBorderWidth
            border.color: Constants.colorMediumGrey
            color: Constants.colorDropDownListBackground
            radius: 3
        }
    }

    indicator: SvgImage {
        source: "qrc:/app/res/images/icon-dropdown-list.svg"
        width: Geometry.velCombobox.iconSize
        height: Geometry.velCombobox.iconSize
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }
}
