import QtQuick
import QtQuick.Layouts
import PresetType 1.0
import app
import velControls

// The buttons over a hovered thumbnail's right edge, by the preset's type.
Item {
    id: root

    required property int presetType
    required property string presetName
    required property bool isDefault

    signal markedAsDefault
    signal deleted

    Rectangle {
        anchors.fill: parent
        color: Constants.colorBlack
        opacity: Constants.thumbnailPopupOpacity
    }

    ColumnLayout {
        anchors.top: parent.top
        anchors.topMargin: Geometry.previewSection.thumbnailPopupTopMargin
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Geometry.previewSection.thumbnailPopupElementsSpacing
        visible: root.presetType === PresetType.FILTER

        ThumbnailButton {
            objectName: "defaultButton"
            source: root.isDefault ? "qrc:/app/res/images/thumbnails/icon-bookmark-selected.svg"
                                   : "qrc:/app/res/images/thumbnails/icon-bookmark.svg"
            toolTipText: qsTr("Click to mark this preset as default for filter")
            onClicked: root.markedAsDefault()
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: Geometry.previewSection.thumbnailPopupElementsSpacing
        visible: root.presetType !== PresetType.FILTER

        ThumbnailButton {
            objectName: "exportButton"
            visible: root.presetType !== PresetType.LAST_EDIT
            source: "qrc:/app/res/images/thumbnails/Icon-Export.svg"
            toolTipText: qsTr("Click to export this preset")
            onClicked: folderDialog.exportPreset(root.presetName, root.presetType)
        }
        ThumbnailButton {
            objectName: "updateButton"
            visible: root.presetType === PresetType.CUSTOM
            source: "qrc:/app/res/images/thumbnails/icon-refresh.svg"
            toolTipText: qsTr("Click to update this preset with the current settings")
            onClicked: PresetsController.updateCustomPreset(root.presetName)
        }
        ThumbnailButton {
            objectName: "deleteButton"
            source: "qrc:/app/res/images/thumbnails/icon-bin.svg"
            toolTipText: qsTr("Click to delete this preset")
            onClicked: root.deleted()
        }
    }

    VelFolderDialog {
        id: folderDialog
        objectName: "FolderDialog"
    }
}
