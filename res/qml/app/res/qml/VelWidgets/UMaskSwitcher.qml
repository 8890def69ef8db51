import QtQuick
import QtQuick.Layouts
import app
import LAVersion 1.0

// The choice between the classic and the advanced local adjustments. The tabs
// only ask the correction controller for the other kind; it decides (and may
// ask the user first), and everything here follows its laType.
ColumnLayout {
    id: root

    // Written by the right panel's scroll view: whether the switcher is in sight.
    property bool displayed: false
    readonly property bool classic: FilterParametersControl.laType === LAVersion.Old

    spacing: Geometry.rightSideBar.verticalSpacing

    Text {
        id: explanationText
        objectName: "explanationText"
        Layout.leftMargin: Geometry.localAdjustmentsManager.alternativeMargin
        Layout.maximumWidth: root.width
        font.family: Fonts.defaultFontName
        font.pixelSize: Geometry.tooltipSection.textFontSize
        color: Constants.colorLightGrey
        elide: Text.ElideRight
        wrapMode: Text.WordWrap
        visible: text !== ""
        text: root.classic
              ? qsTr("Classic local adjustments have been applied to the image. Select 'Advanced' to access all newest tools. Select 'Classic' to use inherited local adjustments.")
              : qsTr("Advanced local adjustments have been applied to the image. Select 'Advanced' to access all newest tools. Select 'Classic' to use inherited local adjustments.")
    }

    Rectangle {
        objectName: "tabBarMethodType"
        radius: Geometry.localAdjustmentsManager.addControlPointButtonRadius
        color: Constants.colorMediumGrey3
        border.width: Geometry.localAdjustmentsManager.addControlPointButtonBorderWidth
        border.color: Constants.colorMediumGrey
        Layout.leftMargin: Geometry.localAdjustmentsManager.alternativeMargin
        Layout.preferredWidth: childrenRect.width
        Layout.preferredHeight: childrenRect.height

        Row {
            VelImageButton {
                id: legacyTab
                objectName: "legacyLaTabButton"
                text: qsTr("Classic")
                checked: FilterParametersControl.laType === LAVersion.Old
                imageVisible: checked
                imageSource: "qrc:/app/res/images/rightPanel/localAdjustmentsManager/ButtonLeft-Hover.svg"
                onClicked: FilterParametersControl.laType = LAVersion.Old
            }
            VelImageButton {
                id: newTab
                objectName: "newLaTabButton"
                text: qsTr("Advanced")
                checked: FilterParametersControl.laType === LAVersion.New
                imageVisible: checked
                imageSource: "qrc:/app/res/images/rightPanel/localAdjustmentsManager/ButtonRight-Hover.svg"
                onClicked: FilterParametersControl.laType = LAVersion.New
            }
        }
    }
}
