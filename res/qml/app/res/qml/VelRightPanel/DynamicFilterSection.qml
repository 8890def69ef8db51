import QtQuick
import QtQuick.Controls.Basic
import app
import velControls
import InstantHelpID 1.0
import FilterByVisibleParamsModel 1.0
import ActiveDecorationType 1.0
import ui.appconfig 1.0
import "DynamicFilter2Source.js" as DynamicFilter2Source

// One filter of the stack: a header with the filter's switches, dragged to
// reorder the stack, over the editors of the filter's visible parameter
// groups, each loaded by its UI type.
VelRightPanelAccordion {
    id: root

    property var histogramController
    property var dragableHeader
    property int controlPointHeight: 0
    property bool dragActive: false
    property alias itemsModel: visibleGroups.sourceModel
    property string filterName: ""
    property bool filterEnabled: true
    property string filterEngineKey: ""
    property bool filterRemovable: true
    property bool toBeInserted: false
    property bool filterActive: false
    property bool isLastElement: false
    property int filterIndex: 0
    readonly property bool isSwitchItemChecked: !!switcherItem && switcherItem.checked
    readonly property real childOpacity: dragActive ? Constants.disabledOpacityValue : Constants.enabledOpacityLevel
    readonly property string __strippedName: filterName.replace(/[^A-Za-z0-9_]/g, "")

    signal removeClicked

    objectName: __strippedName + "FilterSection" + filterIndex
    selfAlignEnabled: filterActive && !!scrollView && scrollView.isContentChangingEnabled
    // Only the active filter brings itself into view, also when it opens.
    alignWhenOpened: filterActive
    anyPressCounts: true
    color: filterActive ? Constants.colorMediumGrey3 : Constants.colorTransparent
    model: visibleGroups

    FilterByVisibleParamsModel {
        id: visibleGroups
    }

    function __updateInstantHelp(header) {
        if (!(InstantHelpController.available && InstantHelpController.show))
            return
        if (header.resetButtonHovered)
            InstantHelpController.currentID = InstantHelpID.ResetFilter
        else if (header.sectionEffectHovered)
            InstantHelpController.currentID = InstantHelpID.EnableDisableFilter
        else if (header.hovered)
            InstantHelpController.currentID = InstantHelpController.getFiltersID(root.filterEngineKey)
        else
            InstantHelpController.currentID = InstantHelpID.Invalid
    }

    switcher: VelPanelSectionSwitch {
        id: header

        readonly property var localAdjustmentsController: FilterParametersControl.localAdjustmentsController

        objectName: root.__strippedName + "FilterSwitchRight"
        text: root.filterName
        showCheckbox: true
        showRemoveButton: true
        enableRemoveButton: root.filterRemovable
        showHandleIcon: AppConfig.type === Config.ColorLumo
        showEffectOverlayCheckbox: AppConfig.type === Config.ColorLumo
        showSubmenuButton: !!root.itemsModel
                           && DynamicFiltersListController.isFilterHaveItemWithUiType(root.filterIndex, "ControlPoints")
        showResetButton: !showSubmenuButton
        highlighted: root.filterActive
        sectionEffectChecked: root.filterEnabled
        checked: true
        opacity: root.childOpacity
        state: "baseRightPanel"
        hoverEnabled: true
        // A list model: the menu's delegates read their rows by role.
        subMenuModel: ListModel {
            ListElement {
                itemText: qsTr("Reset filter (keep Local adjustments)")
                iHElementID: InstantHelpID.ResetFilter
                menuEnabled: function () {
                    return true
                }
                menuAction: function () {
                    FilterParametersControl.resetDynamicFilter(root.filterIndex, true)
                }
            }
            ListElement {
                itemText: qsTr("Reset filter (delete Local adjustments)")
                iHElementID: InstantHelpID.ResetFilter
                menuEnabled: function () {
                    return true
                }
                menuAction: function () {
                    FilterParametersControl.resetDynamicFilter(root.filterIndex, false)
                }
            }
            ListElement {
                itemText: qsTr("Copy Local Adjustments")
                iHElementID: InstantHelpID.Invalid
                // The property first, so that a change of the selection is seen.
                menuEnabled: function () {
                    return !!header.localAdjustmentsController
                            && header.localAdjustmentsController.selectedCpAmount !== 0
                            && header.localAdjustmentsController.selectedCpsAmountInFilter(root.filterIndex) !== 0
                }
                menuAction: function () {
                    header.localAdjustmentsController.copyFilterSelectedCps(root.filterIndex)
                }
            }
            ListElement {
                itemText: qsTr("Paste Local Adjustments")
                iHElementID: InstantHelpID.Invalid
                menuEnabled: function () {
                    return !!header.localAdjustmentsController && header.localAdjustmentsController.copyingEnabled === true
                }
                menuAction: function () {
                    header.localAdjustmentsController.pastFilterSelectedCps(root.filterIndex)
                }
            }
        }

        onEnableClicked: FilterParametersControl.setDynamicFilterEnabled(root.filterIndex, !sectionEffectChecked)
        onResetClicked: {
            FilterParametersControl.resetDynamicFilter(root.filterIndex, false)
            if (root.filterEngineKey === "MultiDirectionalBlur")
                MotionBlurDecorationController.reset()
            else if (root.filterEngineKey === "DoubleExposure" && DoubleExposureController.isSecondExposureSelected)
                DoubleExposureController.secondExposureUrl = ""
        }
        onRemoveClicked: root.removeClicked()
        onHoveredChanged: root.__updateInstantHelp(header)

        DragHandler {
            id: dragHandler
            objectName: "filterDragHandler"
            // The floating header is placed by the stack, under the pointer.
            target: null
            xAxis.enabled: false
            enabled: !DynamicFiltersListController.uniqueFilterMode
            onActiveChanged: {
                if (root.scrollView)
                    root.scrollView.interactive = true
                root.dragActive = active
            }
            onCentroidChanged: {
                const floating = root.dragableHeader
                if (active && floating && floating.parent) {
                    const at = floating.parent.mapFromItem(null, centroid.scenePosition.x, centroid.scenePosition.y)
                    floating.y = at.y - floating.height / 2
                }
            }
        }

        TapHandler {
            id: tapHandler
            property var activationPoint: null
            objectName: "filterTapHandler"
            enabled: !DynamicFiltersListController.uniqueFilterMode && !dragHandler.active
            gesturePolicy: TapHandler.DragThreshold
            grabPermissions: PointerHandler.ApprovesTakeOverByAnything
            onPressedChanged: {
                if (pressed) {
                    activationPoint = point.position
                    return
                }
                activationPoint = null
                // A long press that ends without a drag gives the panel its scrolling back.
                if (root.scrollView)
                    root.scrollView.interactive = true
            }
            onCanceled: {
                activationPoint = null
                if (root.scrollView)
                    root.scrollView.interactive = true
            }
            onLongPressed: {
                if (activationPoint && root.scrollView && point.position.x === activationPoint.x
                        && point.position.y === activationPoint.y)
                    root.scrollView.interactive = false
            }
            // The header's handlers keep the press from the check box itself, so
            // the tap is the one toggle; in unique-filter mode, with the handlers
            // off, the check box's own click is.
            onTapped: {
                header.checked = !header.checked
                if (!dragHandler.active)
                    header.forceActiveFocus()
            }
        }
    }

    delegate: Loader {
        id: editorLoader

        readonly property int instantHelpHeight: root.controlPointHeight !== 0
                                                 ? ListView.view.height - (root.controlPointHeight + 2 * ListView.view.spacing)
                                                 : ListView.view.height
        // A row on its way out, while the stack is made again, reads its roles
        // as undefined for its last evaluations.
        readonly property string __uiType: model.uiType ?? ""
        readonly property int __proxyRow: index

        objectName: "filterItemsListLoader" + index
        width: root.width
        enabled: model.enabledParams !== false
        opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
        source: DynamicFilter2Source[__uiType] || ""

        function __set(name, value) {
            if (item && name in item)
                item[name] = value
        }

        onLoaded: {
            __set("elemsModel", Qt.binding(() => model.elemsModel))
            __set("modelName", Qt.binding(() => root.filterName))
            __set("width", Qt.binding(() => editorLoader.width))
            __set("opacity", Qt.binding(() => root.childOpacity))
            __set("filterIndex", Qt.binding(() => root.filterIndex))
            __set("sectionIndex", visibleGroups.mapToSourceIndex(__proxyRow))
            if (__uiType === "ControlPoints") {
                root.controlPointHeight = Qt.binding(() => editorLoader.item ? editorLoader.item.height : 0)
            } else if (__uiType === "LAC") {
                __set("rightPanelScrollView", root.scrollView)
                __set("histogramController", root.histogramController)
                if (root.scrollView) {
                    root.scrollView.trackIsObjDisplayedArr.push(item)
                    root.scrollView.checkForObjectsOnTheScreen()
                }
            } else if (__uiType === "Sliders") {
                __set("filterEngineName", root.filterEngineKey)
            }
        }

        Component.onDestruction: if (__uiType === "ControlPoints") root.controlPointHeight = 0

        Loader {
            active: editorLoader.__proxyRow === 0 && InstantHelpController.available
            anchors.top: parent.top
            width: editorLoader.width
            height: editorLoader.instantHelpHeight
            sourceComponent: InstantHelpHover {
                hoverId: InstantHelpController.getFiltersID(root.filterEngineKey)
            }
        }
    }

    footer: VelHorizontalLine {
        objectName: "filterBottomLine" + root.filterIndex
        state: root.toBeInserted ? "highlighted" : "default"
        visible: !root.isLastElement || root.toBeInserted
    }

    Connections {
        target: root.filterActive ? DynamicFiltersListController : null
        function onAboutToResetFilter() { root.showAccordion() }
        function onFilterAdded() { root.showAccordion() }
    }

    Component.onCompleted: {
        if (filterEngineKey === "DoubleExposure")
            DoubleExposureController.setupDecoration()
    }

    Component.onDestruction: {
        if (filterEngineKey === "MultiDirectionalBlur")
            MotionBlurDecorationController.reset()
        else if (filterEngineKey === "DoubleExposure")
            DoubleExposureController.activeDecorationType = ActiveDecorationType.Rectangle
        // A section taken away by a rebuilt stack may go after the multilens
        // section that replaces it has given its own layout: that one stands.
        else if (filterEngineKey === "Multilens" && !DynamicFiltersListController.holdsFilter("Multilens"))
            MultilensController.selectedLayout = 0
    }
}
