import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import CorrectionRoles 1.0
import app
import velControls

// The value picker of the parameter panels: a list grouped under headers
// that reports every row the pointer reaches (for a preview) and every
// click, and when the pointer has left the list. The view applies the value;
// the box only shows the current entry.
ComboBox {
    id: root

    readonly property int contentWidth: Math.floor(width - Geometry.dropDownList.arrowSize)
    property bool dynamycFilter: false
    property string tooltipHintText: ""
    readonly property QtObject shadowState: QtObject {
        readonly property string showBothShadows: "showBothShadows"
        readonly property string showOnlyTopShadow: "showOnlyTopShadow"
        readonly property string showOnlyBottomShadow: "showOnlyBottomShadow"
        readonly property string doNotShowAnyShadows: "doNotShowAnyShadows"
    }

    signal activated(int index, string value, bool viaHover)
    signal hoverStopped

    // The right panel's scroll view, when the view the box sits in has one.
    function __scrollView() {
        try {
            return contentScrollView
        } catch (error) {
            return null
        }
    }

    function __measureLongestLabel() {
        if (model === null || model === undefined)
            return
        const isArray = Array.isArray(model)
        const count = isArray ? model.length : (typeof model.rowCount === "function" ? model.rowCount() : 0)
        let widest = -1
        let longest = ""
        for (let i = 0; i < count; ++i) {
            const label = isArray ? model[i].label : model.data(model.index(i, 0), CorrectionRoles.Label)
            textMetrics.text = label === undefined || label === null ? "" : String(label)
            if (textMetrics.width > widest) {
                widest = textMetrics.width
                longest = textMetrics.text
            }
        }
        longestLabelTextMetrics.text = longest
    }

    topPadding: Geometry.dropDownList.dropDownVerticalPadding
    bottomPadding: Geometry.dropDownList.dropDownVerticalPadding
    font.pixelSize: Geometry.toolBar.comboBoxFontSize
    font.family: Fonts.defaultFontName
    textRole: "label"
    hoverEnabled: true

    onModelChanged: __measureLongestLabel()
    Component.onCompleted: __measureLongestLabel()
    // After the base control has made the clicked row current.
    onActivated: (index, value, viaHover) => {
                     if (!viaHover)
                         Qt.callLater(popup.close)
                 }

    function __count() {
        if (model === null || model === undefined)
            return 0
        return Array.isArray(model) ? model.length : (typeof model.rowCount === "function" ? model.rowCount() : 0)
    }

    // A row's value: by name in an element list or a QML list model, by role
    // number in the controllers' item models.
    function __entry(i, role, name) {
        if (Array.isArray(model))
            return model[i][name]
        if (typeof model.get === "function")
            return model.get(i)[name === "engineValue" ? "engineKey" : name]
        return model.data(model.index(i, 0), role)
    }

    // Keys that pick a row report it as a click, so that the view applies it
    // and the box shows only values the view has applied.
    function __pickByKey(i) {
        if (i < 0 || i >= __count())
            return
        activated(i, String(__entry(i, CorrectionRoles.EngineKey, "engineValue")), false)
    }

    function __typeAhead(text) {
        const count = __count()
        const wanted = text.toLowerCase()
        for (let step = 1; step <= count; ++step) {
            const i = (Math.max(currentIndex, popup.visible ? highlightedIndex : -1) + step) % count
            const label = String(__entry(i, CorrectionRoles.Label, "label"))
            if (label.toLowerCase().startsWith(wanted))
                return i
        }
        return -1
    }

    // Up and Down never step the entry: a value changes only through the view.
    Keys.onUpPressed: event => event.accepted = true
    Keys.onDownPressed: event => event.accepted = true
    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Home) {
                            __pickByKey(0)
                        } else if (event.key === Qt.Key_End) {
                            __pickByKey(__count() - 1)
                        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && popup.visible) {
                            __pickByKey(highlightedIndex)
                        } else if (event.text.length === 1 && event.text.trim() !== ""
                                   && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))) {
                            __pickByKey(__typeAhead(event.text))
                        } else {
                            return
                        }
                        event.accepted = true
                    }

    TextMetrics {
        id: longestLabelTextMetrics
        font: root.font
    }

    TextMetrics {
        id: textMetrics
        font: root.font
    }

    background: Rectangle {
        color: Constants.colorDropDownListBackground
        radius: Geometry.dropDownList.radius
        border.width: Geometry.dropDownList.borderWidth
        border.color: Constants.colorMediumGrey
    }

    indicator: SvgImage {
        x: root.width - width
        anchors.verticalCenter: parent.verticalCenter
        width: Geometry.dropDownList.arrowSize
        height: Geometry.dropDownList.arrowSize
        smooth: true
        source: "qrc:/app/res/images/icon-dropdown-list.svg"
    }

    contentItem: Row {
        id: contentRow

        readonly property var iconUrl: {
            const m = root.model
            if (m === null || m === undefined)
                return ""
            if (typeof m.getIconRoleId === "function") {
                const value = m.data(m.index(root.currentIndex, 0), m.getIconRoleId())
                return value ? value : ""
            }
            if (Array.isArray(m) && root.currentIndex >= 0 && root.currentIndex < m.length && m[root.currentIndex].iconUrl)
                return m[root.currentIndex].iconUrl
            return ""
        }

        leftPadding: Geometry.dropDownSectionList.contentLeftPadding
        spacing: Geometry.dropDownSectionList.headerElementSpacing

        SvgImage {
            id: boxIcon
            anchors.verticalCenter: parent.verticalCenter
            width: Geometry.dropDownSectionList.iconWidth
            height: Geometry.dropDownSectionList.iconHeight
            visible: String(contentRow.iconUrl) !== ""
            source: contentRow.iconUrl
        }

        Label {
            id: boxText

            // What the row leaves of the box left of its arrow: the text
            // never runs under the arrow.
            readonly property int availableWidth: Math.floor(root.availableWidth - contentRow.leftPadding
                                                             - (boxIcon.visible ? boxIcon.width + contentRow.spacing
                                                                                : 0))

            objectName: "Label"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(availableWidth, longestLabelTextMetrics.width + 2)
            color: Constants.colorWhite
            font: root.font
            // The eliding keeps the text within the width. A clip of its own
            // drew nothing at times once the width had followed the rows
            // (a stale clip rectangle), although the text was set.
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: root.currentText

            // Cut short, the whole entry shows while the box is hovered
            // (unless the box has a hint of its own).
            ElisionToolTip {
                label: boxText
                over: root
                hovered: root.hovered && root.tooltipHintText === "" && !popupMenu.visible
            }

            // Frozen while the list is open: a preview changes the current
            // entry, not what the box says.
            Connections {
                target: popupMenu
                function onVisibleChanged() {
                    if (popupMenu.visible)
                        boxText.text = boxText.text
                    else
                        boxText.text = Qt.binding(() => root.currentText)
                }
            }
        }
    }

    VelDeferredToolTip {
        text: root.tooltipHintText
        fontPixelSize: Geometry.slidersSection.textPixelSize
        fontFamily: Fonts.defaultFontName
        shown: root.hovered && root.tooltipHintText !== ""
    }

    // Closing on an undo, a redo or a new history step.
    Connections {
        target: HistoryCommandController
        enabled: popupMenu.opened
        function onCurrentIndexChanged() {
            popupMenu.close()
        }
    }

    // Closing when the panel scrolls the box's top edge out of view.
    Connections {
        target: popupMenu.opened ? root.__scrollView() : null
        ignoreUnknownSignals: true
        function onContentYChanged() {
            const view = root.__scrollView()
            const top = root.mapToItem(view, 0, view.contentY).y
            if (top < view.contentY || top > view.contentY + view.height)
                popupMenu.close()
        }
    }

    popup: Popup {
        id: popupMenu

        property bool sectionsPresent: false
        property alias hovered: listHover.hovered
        property var __frozenView: null
        property bool __formerContentChanging: true

        function calculatePopupSize() {
            return Math.min(valuesList.contentHeight + Geometry.dropDownList.dropDownTopPadding
                            + Geometry.dropDownList.dropDownBottomPadding,
                            Geometry.dropDownSectionList.listItemsHeight)
        }

        y: root.height
        width: root.width + (valuesScrollBar.visible ? Geometry.dropDownList.sliderWidth : 0)
        height: contentItem.implicitHeight
        padding: Constants.zeroSpacing
        clip: true

        onVisibleChanged: {
            if (!visible)
                sectionsPresent = false
        }
        onOpenedChanged: {
            if (opened) {
                const view = root.__scrollView()
                if (view) {
                    __frozenView = view
                    __formerContentChanging = view.isContentChangingEnabled
                    view.isContentChangingEnabled = false
                }
                valuesList.updateShadowState()
            } else if (__frozenView) {
                __frozenView.isContentChangingEnabled = __formerContentChanging
                __frozenView = null
            }
        }

        background: Rectangle {
            color: Constants.colorDropDownListBackground
            radius: Geometry.dropDownList.radius
            border.width: Geometry.dropDownList.borderWidth
            border.color: Constants.colorMediumGrey
        }

        contentItem: Rectangle {
            objectName: "popupMenu"
            color: Constants.colorDropDownListBackground
            radius: Geometry.dropDownList.radius
            border.width: Geometry.dropDownList.borderWidth
            border.color: Constants.colorMediumGrey
            implicitHeight: popupMenu.visible ? popupMenu.calculatePopupSize() : 0

            HoverHandler {
                id: listHover
                onHoveredChanged: {
                    if (!hovered)
                        root.hoverStopped()
                }
            }

            ListView {
                id: valuesList

                function updateShadowState() {
                    const overflow = contentHeight - height
                    const margin = Geometry.dropDownList.offsetToShowShadow
                    if (overflow <= 0)
                        state = root.shadowState.doNotShowAnyShadows
                    else if (overflow < margin || contentY < margin)
                        state = root.shadowState.showOnlyBottomShadow
                    else if (contentY > overflow - margin)
                        state = root.shadowState.showOnlyTopShadow
                    else
                        state = root.shadowState.showBothShadows
                }

                objectName: "FT_DropdownValues"
                anchors.fill: parent
                anchors.topMargin: Geometry.dropDownList.dropDownTopPadding
                anchors.bottomMargin: Geometry.dropDownList.dropDownBottomPadding
                clip: true
                model: popupMenu.visible ? root.delegateModel : null
                boundsBehavior: Flickable.StopAtBounds

                onContentHeightChanged: updateShadowState()
                onHeightChanged: updateShadowState()
                onContentYChanged: updateShadowState()

                section.property: "header"
                section.criteria: ViewSection.FullString
                section.delegate: ItemDelegate {
                    width: root.width
                    height: Geometry.dropDownSectionList.headerHeight
                    background: null
                    Component.onCompleted: popupMenu.sectionsPresent = true

                    Label {
                        id: headerLabel
                        anchors.fill: parent
                        text: section
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: Geometry.toolBar.comboBoxFontSize
                        font.family: Fonts.defaultFontName
                        color: Constants.colorLightGrey
                        leftPadding: Geometry.dropDownSectionList.headerTextLeftPadding

                        HoverHandler {
                            id: headerHover
                        }

                        ElisionToolTip {
                            label: headerLabel
                            hovered: headerHover.hovered
                        }
                    }
                }

                ScrollBar.vertical: ScrollBar {
                    id: valuesScrollBar
                    rightPadding: Geometry.dropDownList.sliderRightOffset
                    active: true
                    orientation: Qt.Vertical
                    visible: popupMenu.contentItem.implicitHeight === Geometry.dropDownSectionList.listItemsHeight
                    contentItem: Rectangle {
                        objectName: "imageBordersScroll"
                        implicitWidth: Geometry.dropDownList.sliderWidth
                        implicitHeight: Geometry.dropDownList.sliderHeight
                        radius: width / 2
                        color: Constants.colorMediumGrey
                    }
                }

                states: [
                    State {
                        name: root.shadowState.showBothShadows
                        PropertyChanges { topShadow.visible: true; bottomShadow.visible: true }
                    },
                    State {
                        name: root.shadowState.showOnlyTopShadow
                        PropertyChanges { topShadow.visible: true; bottomShadow.visible: false }
                    },
                    State {
                        name: root.shadowState.showOnlyBottomShadow
                        PropertyChanges { topShadow.visible: false; bottomShadow.visible: true }
                    },
                    State {
                        name: root.shadowState.doNotShowAnyShadows
                        PropertyChanges { topShadow.visible: false; bottomShadow.visible: false }
                    }
                ]
            }

            SvgImage {
                id: topShadow
                objectName: "topShadow"
                visible: false
                x: Geometry.dropDownList.borderWidth
                y: Geometry.dropDownList.borderWidth
                width: parent.width - 2 * Geometry.dropDownList.borderWidth
                height: Geometry.dropDownList.dropDownShadowHeight
                source: "qrc:/app/res/images/Gradient-Scroll-Top.svg"
            }

            SvgImage {
                id: bottomShadow
                objectName: "bottomShadow"
                visible: false
                x: Geometry.dropDownList.borderWidth
                y: parent.height - height - Geometry.dropDownList.borderWidth
                width: parent.width - 2 * Geometry.dropDownList.borderWidth
                height: Geometry.dropDownList.dropDownShadowHeight
                source: "qrc:/app/res/images/Gradient-Scroll-Bottom.svg"
            }
        }
    }

    delegate: ItemDelegate {
        id: row

        required property int index
        required property var model
        readonly property var entry: root.dynamycFilter ? modelData : model
        property var modelData: model.modelData
        readonly property string key: String(root.dynamycFilter ? modelData.engineValue : model.engineKey)
        readonly property bool sectionSeparator: ListView.nextSection !== "" && ListView.nextSection !== ListView.section
        readonly property bool current: index === root.currentIndex

        objectName: "item_" + key.replace(/ /g, "")
        width: ListView.view ? ListView.view.width : root.width
        height: Geometry.dropDownSectionList.height
                + (sectionSeparator ? Geometry.dropDownSectionList.separatorHeight : Constants.zeroSpacing)
        enabled: popupMenu.hovered
        hoverEnabled: true
        padding: 0
        background: null
        state: String(contentRow.iconUrl) !== "" ? "iconPresent" : ""

        onHoveredChanged: {
            if (hovered)
                root.activated(index, key, true)
        }
        onClicked: root.activated(index, key, false)

        contentItem: ColumnLayout {
            spacing: 0

            Row {
                id: innerRow

                property real textMargin: popupMenu.sectionsPresent ? Geometry.dropDownSectionList.textLeftMargin
                                                                    : Geometry.dropDownSectionList.contentLeftPadding

                objectName: row.key.replace(/ /g, "")
                Layout.fillWidth: true
                Layout.preferredHeight: Geometry.dropDownSectionList.height
                spacing: 5
                leftPadding: textMargin

                Rectangle {
                    id: marker
                    objectName: "marker"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Geometry.toolBar.comboBoxBulletSize
                    height: Geometry.toolBar.comboBoxBulletSize
                    radius: 4
                    color: row.current ? Constants.colorWhite : Constants.colorTransparent

                    SvgImage {
                        id: rowIcon
                        anchors.centerIn: parent
                        width: 0
                        height: 0
                    }
                }

                Label {
                    id: rowLabel
                    objectName: "elementLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    width: root.contentWidth - innerRow.leftPadding
                    clip: true
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: String(row.entry.label)
                    font.pixelSize: Geometry.toolBar.comboBoxFontSize
                    font.family: Fonts.defaultFontName
                    verticalAlignment: Text.AlignVCenter
                    color: rowHover.hovered || row.current ? Constants.colorWhite : Constants.colorLightGrey

                    HoverHandler {
                        id: rowHover
                    }

                    ElisionToolTip {
                        label: rowLabel
                        hovered: rowHover.hovered
                    }
                }
            }

            VelHorizontalLine {
                visible: row.sectionSeparator
                Layout.fillWidth: true
                Layout.leftMargin: Geometry.dropDownSectionList.sectionSeparatorHorizontalPadding
                Layout.rightMargin: Geometry.dropDownSectionList.sectionSeparatorHorizontalPadding
            }
        }

        states: State {
            name: "iconPresent"
            PropertyChanges {
                innerRow.leftPadding: Geometry.dropDownList.rowIconLeftPadding
                marker.width: rowIcon.width + 2 * Geometry.dropDownSectionList.iconBorderWidth
                marker.height: rowIcon.height + 2 * Geometry.dropDownSectionList.iconBorderWidth
                marker.radius: 0
                marker.color: Constants.colorTransparent
                marker.border.width: Geometry.dropDownSectionList.iconBorderWidth
                marker.border.color: row.current ? Constants.colorWhite : Constants.colorTransparent
                rowIcon.width: Geometry.dropDownSectionList.iconWidth
                rowIcon.height: Geometry.dropDownSectionList.iconHeight
                rowIcon.source: root.dynamycFilter ? row.modelData.iconUrl : row.model.iconUrl
            }
        }
    }
}
