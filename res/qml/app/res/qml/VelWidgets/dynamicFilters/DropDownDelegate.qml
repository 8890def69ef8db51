import QtQuick
import QtQuick.Layouts
import app
import velControls

// One drop-down row of a stacked filter: a hovered choice is previewed, the
// open list left restores the photograph, a click is one step.
RowLayout {
    id: root

    property int selfIndex: 0
    property int filterIndex: 0
    property int sectionIndex: 0
    property string modelName: ""
    property string name: ""
    property alias currentIndex: dropDown.currentIndex
    property alias model: dropDown.model
    property alias tooltipText: dropDown.tooltipHintText
    // The row's presets flag and the preset property it sets.
    property bool isPresetsList: false
    property string dropdownModelName: ""

    property var activatedHandler: function(modelName, name, filterIndex, sectionIndex, selfIndex, value, viaHover) {
        if (root.isPresetsList)
            FilterParametersControl.setDynamicFilterDropdownPreset(filterIndex, root.dropdownModelName, value, viaHover)
        else
            FilterParametersControl.setDynamicFilterListValue(modelName, name, filterIndex, sectionIndex, selfIndex,
                                                              value, viaHover)
    }
    property var hoverStoppedHandler: function() {
        FilterParametersControl.restoreCachedParametersPreset()
    }

    Loader {
        active: root.name !== ""
        Layout.alignment: Qt.AlignLeft
        Layout.preferredWidth: active ? Geometry.slidersSection.labelWidth - Geometry.slidersSection.verticalSpacing : 0
        Layout.fillHeight: true
        sourceComponent: LabelWithTooltip {
            text: root.name
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            color: Constants.colorWhite
            font.pixelSize: Geometry.slidersSection.textPixelSize
            font.family: Fonts.defaultFontName
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
        }
    }

    VelDropDownSectionList {
        id: dropDown

        objectName: "dropDown" + root.filterIndex + root.sectionIndex
        Layout.alignment: Qt.AlignRight
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        dynamycFilter: true

        onActivated: (index, value, viaHover) => root.activatedHandler(root.modelName, root.name, root.filterIndex,
                                                                       root.sectionIndex, root.selfIndex, value,
                                                                       viaHover)
        onHoverStopped: root.hoverStoppedHandler()
    }
}
