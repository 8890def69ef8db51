import QtQuick
import QtQuick.Layouts
import app
import velControls
import multi_app

// The printer resolution: a drop-down of the usual resolutions whose
// user-defined entry shows one or two fields to type it in.
ColumnLayout {
    id: root

    property string uitype: "singleDropdown"
    readonly property var resolutionModel: state === "Inkjet" ? InkjetPrinterResolution : ContinuousPrinterResolution

    spacing: 0
    state: uitype === "singleDropdown" ? "Continous Tone" : "Inkjet"

    states: [
        State {
            name: "Inkjet"
            PropertyChanges {
                resolutionsFields.numberValidator: /[1-9][0-9]{0,4}/
                resolutionsFields.showSecondField: true
            }
        },
        State {
            name: "Continous Tone"
            PropertyChanges {
                resolutionsFields.numberValidator: /[1-9][0-9]{0,2}/
                resolutionsFields.showSecondField: false
            }
        }
    ]

    RowLayout {
        Layout.fillWidth: true
        Layout.preferredHeight: Geometry.dropDownSectionList.height
        Layout.bottomMargin: Geometry.rightSideBar.itemMarginBottom
        spacing: Geometry.dropDownSectionList.horizontalSpacing

        SharpLabel {
            text: qsTr("Printer Resolution")
            wrapMode: Text.WordWrap
        }
        VelDropDownSectionList {
            id: dropDown
            objectName: "printerResolutionCombobox"
            Layout.preferredWidth: Geometry.slidersSection.sliderWidth
            Layout.preferredHeight: Geometry.dropDownSectionList.height
            model: root.resolutionModel
            currentIndex: root.resolutionModel.selectedIndex
            onActivated: (index, value, viaHover) => {
                if (!viaHover)
                    FilterParametersControl.setPrinterResModelSelectedIndex(index, root.resolutionModel.modelName())
            }
        }
    }

    RowLayout {
        id: resolutionsFields

        property var numberValidator: /[1-9][0-9]{0,4}/
        property bool showSecondField: true

        // The field's text as typed, or element i of the stored pair.
        function stored(i) {
            const data = root.resolutionModel.customFieldsCurrentData
            return data && data.length > i && data[i] !== undefined ? String(data[i]) : ""
        }

        objectName: "resolutionsFields"
        visible: root.resolutionModel.isUserDefinedSection
        Layout.leftMargin: OutSharpGeometry.customDropDownValue.leftMargin
        Layout.preferredHeight: Geometry.filterList.defaultElementHeight
        Layout.maximumWidth: Geometry.slidersSection.sliderWidth
        spacing: OutSharpGeometry.customDropDownValue.spacing

        Repeater {
            model: resolutionsFields.showSecondField ? 2 : 1
            delegate: RowLayout {
                required property int index
                spacing: OutSharpGeometry.customDropDownValue.spacing

                Text {
                    text: "x"
                    color: Constants.colorWhite
                    font.pixelSize: Geometry.slidersSection.textPixelSize
                    visible: index === 1
                }
                PrinterResolutionField {
                    objectName: index === 0 ? "fieldX" : "fieldY"
                    text: resolutionsFields.stored(index)
                    Layout.fillWidth: true
                    Layout.maximumWidth: OutSharpGeometry.customDropDownValue.maximumWidth
                    Layout.preferredHeight: OutSharpGeometry.customDropDownValue.height
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    validator: RegularExpressionValidator { regularExpression: resolutionsFields.numberValidator }
                    Keys.onReturnPressed: dropDown.forceActiveFocus()
                    Keys.onEnterPressed: dropDown.forceActiveFocus()
                    onEditingFinished: FilterParametersControl.setCustomData(index, root.resolutionModel.modelName(),
                                                                             displayText)
                }
            }
        }
    }
}
