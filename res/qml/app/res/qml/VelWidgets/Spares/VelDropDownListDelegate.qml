import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// A row of VelDropDownList: a dot, or the row's picture in a thin frame,
// then its text; white while hovered or current.
ItemDelegate {
    id: root

    property int currentIndex: 0
    readonly property bool __lit: hovered || index === currentIndex

    width: parent ? parent.width : 0
    height: Geometry.dropDownSectionList.height
    hoverEnabled: true

    contentItem: Row {
        id: itemRow
        objectName: String(model.label).replace(/ /g, "")
        anchors.fill: parent
        spacing: Geometry.dropDownSectionList.headerElementSpacing

        Rectangle {
            id: selector
            anchors.verticalCenter: parent.verticalCenter
            width: Geometry.toolBar.comboBoxBulletSize
            height: Geometry.toolBar.comboBoxBulletSize
            radius: 4
            color: index === root.currentIndex ? Constants.colorWhite : Constants.colorTransparent

            SvgImage {
                id: image
                anchors.centerIn: parent
            }
        }

        Label {
            clip: true
            text: model.label
            textFormat: Text.PlainText
            font.pixelSize: Geometry.toolBar.comboBoxFontSize
            font.family: Fonts.defaultFontName
            anchors.verticalCenter: parent.verticalCenter
            width: Geometry.dropDownSectionList.elementWidth
            color: root.__lit ? Constants.colorWhite : Constants.colorLightGrey
        }
    }

    states: State {
        name: "iconPresent"
        when: !!model.iconUrl
        PropertyChanges {
            target: image
            source: model.iconUrl
            sourceSize: undefined
            width: implicitWidth
            height: implicitHeight
        }
        PropertyChanges {
            target: selector
            radius: 0
            width: image.implicitWidth + 2 * Geometry.dropDownSectionList.iconBorderWidth
            height: image.implicitHeight + 2 * Geometry.dropDownSectionList.iconBorderWidth
            color: root.__lit ? Constants.colorWhite : Constants.colorTransparent
        }
    }
}
