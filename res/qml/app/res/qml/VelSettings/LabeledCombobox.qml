import QtQuick
import app

// A settings row whose control is a combo box over the "title" of its model.
LabeledSettingsItem {
    id: root

    required property var model
    required property int currentIndex

    signal activated(int index)

    control: SettingsComboBox {
        objectName: "labeledComboBox"
        model: root.model
        textRole: "title"
        currentIndex: root.currentIndex
        onActivated: (index) => root.activated(index)
    }
}
