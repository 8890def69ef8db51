import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app

// All numeric parameters of one model as a column of parameter rows, with
// separators and group titles; the rows' edits come out with the row index
// and the parameter's name. Up and Down move between the rows.
Item {
    id: root

    property alias slidersModel: listView.model
    property string sliderToolTipText: "%1"
    property bool isStepSlider: false
    property bool trackSlidersDiverges: false
    property bool displayRangeValues: false
    property real unitsMultiplifier: 1.0
    property string sliderNamePostfix: ""
    readonly property alias listView: listView

    signal changeSliderValue(int index, string name, real value)
    signal createHistoryCommand(int index, string name, real value, string units)
    signal storeHistoryCommand(bool forceStore)
    signal sliderInteracted(bool interacted, string name)

    implicitWidth: listView.contentWidth
    implicitHeight: listView.contentHeight

    ListView {
        id: listView

        objectName: "globalAdjustmentsWidget"
        anchors.fill: parent
        spacing: Geometry.slidersSection.verticalSpacing
        keyNavigationEnabled: true
        interactive: false
        // Draws no highlight: the view's own would otherwise slide after the
        // current row, a frame at a time, whenever that row changes size.
        highlightFollowsCurrentItem: false

        // The panel scrolls the row that takes the focus into view; the key
        // travels on to the list's own navigation.
        Keys.priority: Keys.BeforeItem
        Keys.onPressed: event => {
            if (event.key !== Qt.Key_Up && event.key !== Qt.Key_Down)
                return
            const candidate = currentIndex + (event.key === Qt.Key_Up ? -1 : 1)
            if (typeof RightPanelFocusController !== "undefined")
                RightPanelFocusController.focusedItem = listView.itemAtIndex(candidate)
            event.accepted = false
        }

        delegate: ColumnLayout {
            id: row

            required property int index
            required property var model
            readonly property string parameterName: model.name !== undefined ? model.name : ""

            function labelFor(role, limit) {
                if (root.displayRangeValues)
                    return Number(limit).toFixed(1)
                return role
            }
            function tooltipPattern() {
                const prefix = row.model.tooltipPrefix
                return prefix !== undefined && prefix !== "" ? prefix + " %1" : root.sliderToolTipText
            }

            width: ListView.view.width
            spacing: Geometry.slidersSection.verticalSpacing
            onActiveFocusChanged: {
                if (activeFocus && editorLoader.item)
                    editorLoader.item.forceActiveFocus()
            }

            VelHorizontalLine {
                visible: !!row.model.separatorOnTop
                Layout.fillWidth: true
                Layout.leftMargin: Geometry.rightSideBar.separatorPadding
                Layout.maximumWidth: Geometry.rightSideBar.separatorWidth
                Layout.topMargin: Geometry.slidersSection.separatorVerticalPadding
                Layout.bottomMargin: Geometry.slidersSection.separatorVerticalPadding
            }

            Label {
                visible: !!row.model.groupTitle
                text: row.model.groupTitle ? row.model.groupTitle : ""
                objectName: text.replace(/\s/g, "")
                textFormat: Text.PlainText
                Layout.leftMargin: Geometry.rightSideBar.separatorPadding
                Layout.bottomMargin: Geometry.slidersSection.separatorVerticalPadding
                color: Constants.colorLightGrey
                font.pixelSize: Geometry.slidersSection.textPixelSize
                font.family: Fonts.defaultFontName
            }

            // Only the editor the list shows is made: a row's editor is the
            // costliest part of a panel to build.
            Loader {
                id: editorLoader

                Layout.leftMargin: Geometry.slidersSection.leftMargin
                sourceComponent: root.isStepSlider ? stepEditor : plainEditor
            }

            Component {
                id: plainEditor

                VelParameterSlider {
                    objectName: listView.objectName + "Slider" + row.parameterName
                    enabled: visible && (row.model.isEnabled === undefined || !!row.model.isEnabled)
                    opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
                    // Within the list: the margin comes off the row's width.
                    implicitWidth: listView.width - Geometry.slidersSection.leftMargin
                    isStepSlider: root.isStepSlider
                    focus: true
                    sliderIndex: row.index
                    unitsMultiplifier: root.unitsMultiplifier
                    sliderValue: row.model.currentValue ? row.model.currentValue : 0
                    sliderMinValue: row.model.minValue ? row.model.minValue : 0
                    sliderMaxValue: row.model.maxValue ? row.model.maxValue : 0
                    sliderDefaultValue: row.model.defaultValue ? row.model.defaultValue : 0
                    sliderName: (row.model.UIname !== undefined ? row.model.UIname : "") + root.sliderNamePostfix
                    sliderUnits: row.model.units ? row.model.units : ""
                    sliderToolTipText: row.tooltipPattern()
                    sliderColored: row.model.colored
                    sliderLabelLeft: row.labelFor(row.model.leftLabel, sliderMinValue)
                    sliderLabelRight: row.labelFor(row.model.rightLabel, sliderMaxValue)
                    sliderValuesDiverges: root.trackSlidersDiverges && !!row.model.valueDiverges
                    sliderBackgroundImage: row.model.backgroundImage ? row.model.backgroundImage : ""
                    sliderDecimalFormat: row.model.decimalFormat === true
                    sliderNeutralValue: row.model.neutralPositionValue

                    onElemActivated: listView.currentIndex = row.index
                    onChangeValue: value => root.changeSliderValue(row.index, row.parameterName, value)
                    onCreateHistoryCommand: value => root.createHistoryCommand(row.index, row.model.UIname, value,
                                                                               sliderUnits)
                    onStoreHistoryCommand: forceStore => root.storeHistoryCommand(forceStore)
                    onSliderInteracted: interacted => root.sliderInteracted(interacted, row.parameterName)
                }
            }

            Component {
                id: stepEditor

                VelParameterStepSlider {
                    objectName: listView.objectName + "StepSlider" + row.parameterName
                    // Within the list: the margin comes off the row's width.
                    implicitWidth: listView.width - Geometry.slidersSection.leftMargin
                    isStepSlider: root.isStepSlider
                    focus: true
                    sliderIndex: row.index
                    sliderValue: row.model.currentValue ? row.model.currentValue : 0
                    sliderMinValue: row.model.minValue ? row.model.minValue : 0
                    sliderMaxValue: row.model.maxValue ? row.model.maxValue : 0
                    sliderDefaultValue: row.model.defaultValue ? row.model.defaultValue : 0
                    sliderName: row.model.UIname !== undefined ? row.model.UIname : ""
                    sliderToolTipText: row.tooltipPattern()

                    onElemActivated: listView.currentIndex = row.index
                    onChangeValue: value => root.changeSliderValue(row.index, row.parameterName, value)
                    onCreateHistoryCommand: value => root.createHistoryCommand(row.index, row.model.UIname, value,
                                                                               row.model.units ? row.model.units : "")
                    onStoreHistoryCommand: forceStore => root.storeHistoryCommand(forceStore)
                }
            }
        }
    }
}
