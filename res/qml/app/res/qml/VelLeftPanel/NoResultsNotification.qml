import QtQuick
import app
import velControls

// "0 results for" the search, with the link that clears it.
Rectangle {
    id: root

    required property string searchText
    property string objectsNameSuffix: ""

    signal clearSearch

    color: Constants.colorDarkGrey2
    clip: true
    implicitHeight: content.implicitHeight + 2 * Geometry.presetsSection.noResultsNotificationVerticalSpacing

    Column {
        id: content
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Geometry.previewSection.textLeftPadding
        anchors.rightMargin: Geometry.previewSection.textLeftPadding

        Text {
            objectName: "noResultsHeader" + root.objectsNameSuffix
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: qsTr("%1 results for \"%2\"").arg(0).arg(root.searchText)
            color: Constants.colorLightGrey
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.categorySection.fontSize
        }

        Text {
            objectName: "noResultsText" + root.objectsNameSuffix
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: qsTr("Clear search")
            font.underline: true
            color: Constants.colorLightGrey
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.categorySection.fontSize

            MouseArea {
                objectName: "mouseArea" + root.objectsNameSuffix
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.clearSearch()
            }
        }
    }
}
