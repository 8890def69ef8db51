import QtQuick
import velControls
import app

// The save-preset popup: the name, "with local adjustments" and, while a
// custom category is selected, whether the preset joins it.
VelTextInputPopup {
    id: popup

    belowCheckBox: popup.content && popup.content.enableSaveToCategory ? saveToCategory : null

    Component {
        id: saveToCategory

        VelPopupCheckBox {
            objectName: "saveToCategoryCheckBox"
            text: qsTr("Add to the selected category")
            textColor: Constants.colorWhite
            font.pixelSize: Constants.velPopup.checkboxTextFontSize
            font.family: Fonts.defaultFontName
            checked: popup.content ? popup.content.saveToCategory : false
            onCheckedChanged: {
                if (popup.content)
                    popup.content.saveToCategory = checked
            }
        }
    }
}
