import QtQuick
import app
import velControls

// The left side panel: a top slot (the search), the categories, the
// application's sections as an accordion and an optional footer. It takes
// no input while a polygon is being drawn on the photograph.
VelPanel {
    id: root

    property alias topContent: topSlot.children
    property alias categoriesBlock: categoriesLoader.sourceComponent
    property alias model: accordionList.children
    property alias footer: footerLoader.sourceComponent

    signal aboutButtonClicked

    objectName: "VelPanelLeft"
    position: Qt.LeftToolBarArea
    enabled: !FilterParametersControl.localAdjustmentsController.geometries.controlPolygon.incompletePolygonPresent

    // VelPanel measures its children from the third on: this order is fixed.
    Item {
        id: topSlot
        anchors.top: parent.top
        width: Geometry.leftSideBar.width
        height: childrenRect.height
    }

    Loader {
        id: categoriesLoader
        anchors.top: topSlot.bottom
        anchors.topMargin: Geometry.categorySection.topMargin
        x: Geometry.categorySection.leftMargin
        width: Geometry.leftSideBar.width
        height: item && item.visible ? item.implicitHeight : 0
        asynchronous: true
    }

    AccordionList {
        id: accordionList
        anchors.top: categoriesLoader.bottom
        anchors.bottom: footerLoader.item ? footerLoader.top : footerLoader.bottom
        width: Geometry.leftSideBar.width
    }

    Loader {
        id: footerLoader
        objectName: "leftPanelFooterLoader"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Geometry.leftSideBar.emptyFooterHeight
        width: item ? item.implicitWidth : 0
        // In a short window the footer gives way, down to its least height,
        // until the open section has the room to show its first row.
        height: item ? Math.max(Math.min(item.implicitHeight, footerRoom), item.leastHeight || item.implicitHeight) : 0

        readonly property real footerRoom: root.height - anchors.bottomMargin - accordionList.y
                                           - accordionList.headersHeight - Geometry.leftSideBar.leastOpenSectionHeight
    }
}
