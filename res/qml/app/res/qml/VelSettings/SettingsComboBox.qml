import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The combo box of the settings window: a white label over the dark field.
// It takes a list model or an array of objects with textRole and valueRole.
ComboBox {
    id: comboBox

    implicitWidth: Geometry.labeledItem.labelWidth
    implicitHeight: Geometry.labeledItem.labelHeight
    font.family: Fonts.defaultFontName
    font.pixelSize: Geometry.labeledItem.labelFontSize

    function rowText(model, modelData) {
        if (!textRole)
            return String(modelData)
        return Array.isArray(comboBox.model) ? modelData[textRole] : model[textRole]
    }

    contentItem: Text {
        objectName: "settingsComboBoxLabel"
        leftPadding: Geometry.dropDownList.dropDownLeftPadding
        rightPadding: comboBox.indicator.width
        text: comboBox.displayText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Constants.colorWhite
        font: comboBox.font
    }

    indicator: SvgImage {
        x: comboBox.width - width - Geometry.dropDownList.dropDownLeftPadding
        y: (comboBox.height - height) / 2
        width: Geometry.dropDownList.arrowSize
        height: width
        source: "qrc:/app/res/images/icon-small-chevron-down.svg"
    }

    background: Rectangle {
        border.width: Geometry.defaultBorderWidth
        border.color: comboBox.hovered ? Constants.colorLightGrey : Constants.colorMediumGrey
        color: Constants.colorDropDownListBackground
        radius: Geometry.dropDownList.radius
    }

    delegate: ItemDelegate {
        id: row

        required property var model
        required property int index

        objectName: "settingsComboBoxItem" + index
        text: comboBox.rowText(model, model.modelData)
        width: comboBox.width
        height: Geometry.velCombobox.delegateHeight
        // The row is lower than the style's paddings: the text keeps its own.
        padding: 0
        highlighted: comboBox.highlightedIndex === index
        hoverEnabled: true

        contentItem: Text {
            objectName: "settingsComboBoxItemText"
            text: row.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            leftPadding: Geometry.dropDownList.dropDownLeftPadding
            color: Constants.colorWhite
            font: comboBox.font
        }
        background: Rectangle {
            color: highlighted ? Constants.menuBarMenuColorBlue : Constants.colorDropDownListBackground
        }
    }

    popup: Popup {
        y: comboBox.height
        width: comboBox.width
        // The list and the border around it: the last entry is not cut.
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        padding: Geometry.defaultBorderWidth

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: comboBox.popup.visible ? comboBox.delegateModel : null
            currentIndex: comboBox.highlightedIndex
        }
        background: Rectangle {
            color: Constants.colorDropDownListBackground
            border.width: Geometry.defaultBorderWidth
            border.color: Constants.colorMediumGrey
            radius: Geometry.dropDownList.radius
        }
    }
}
