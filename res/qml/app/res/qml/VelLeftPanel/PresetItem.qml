import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import PresetType 1.0
import InstantHelpID 1.0
import app
import velControls

// One preset of a grid: the open photograph rendered with it, its star, its
// name (editable for the user's presets) and, while hovered, the buttons of
// its type. A click applies it.
Column {
    id: root

    property int presetId: 0
    property alias presetName: image.presetName
    property alias presetIndex: image.presetIndex
    property alias presetType: image.presetType
    property alias isDefault: instruments.isDefault
    property var presetUIName
    property var categoryIds: []
    property ButtonGroup groupName
    property bool isThumbnailShouldBeLoaded: false
    property bool thumbnailLoaded: false
    property alias favoriteButtonVisible: favoriteImage.visible
    property alias isFavoriteItem: favoriteImage.checked
    property alias favoriteButton: favoriteImage
    property alias isApplied: imageButton.checked
    property var thumbnailsUpdateQueuedAtTime: 0
    property var thumbnailUpdatedAtTime: 0
    property var nameHighlightPattern: undefined
    readonly property real previewHeight: mainRect.height
    property bool __complete: false
    readonly property bool __editableName: presetType !== PresetType.DEFAULT && presetType !== PresetType.LAST_EDIT
                                           && presetType !== PresetType.FILTER

    signal presetSelected
    signal favoriteClicked
    signal markedAsDefault
    signal deleted
    signal categoriesChanged(var ids)

    function update() {
        image.refresh()
    }

    function reloadThumbnail() {
        thumbnailLoaded = true
        thumbnailUpdatedAtTime = Date.now()
        image.refresh()
    }

    spacing: Geometry.previewSection.thumbnailLabelSpacing

    // The menu's own choices replace its list; the row's list still reaches it.
    onCategoryIdsChanged: categoriesMenu.currentCategoriesIds = categoryIds
    Component.onCompleted: __complete = true

    onIsThumbnailShouldBeLoadedChanged: {
        if (isThumbnailShouldBeLoaded && ImageContainer.imageReady && !thumbnailLoaded)
            reloadThumbnail()
    }
    onThumbnailsUpdateQueuedAtTimeChanged: {
        if (!ImageContainer.imageReady || thumbnailsUpdateQueuedAtTime <= thumbnailUpdatedAtTime)
            return
        if (isThumbnailShouldBeLoaded)
            reloadThumbnail()
        else
            thumbnailLoaded = false
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
            root.presetSelected()
            event.accepted = true
        }
    }

    Connections {
        target: ImageContainer
        function onImagePreprocessed() {
            imageButton.checked = false
            ImageRefreshController.removeCorrectionInfo(image)
            if (root.isThumbnailShouldBeLoaded)
                image.refresh()
            root.thumbnailLoaded = root.isThumbnailShouldBeLoaded
        }
    }

    Connections {
        target: PresetsController
        function onCustomPresetUpdated(id) {
            if (id === root.presetId)
                root.reloadThumbnail()
        }
    }

    Item {
        id: mainRect
        height: PresetsController.portraitMode
                ? Geometry.previewSection.thumbnailHeight
                : Math.min(Geometry.previewSection.thumbnailWidth / PresetsController.imageProportion,
                           Geometry.previewSection.thumbnailHeight)
        width: favoriteImage.width + (PresetsController.portraitMode
                                      ? Math.min(Geometry.previewSection.thumbnailHeight * PresetsController.imageProportion,
                                                 Geometry.previewSection.thumbnailPortraitMaxWidth)
                                      : Geometry.previewSection.thumbnailWidth)

        FavoriteButton {
            id: favoriteImage
            objectName: "favoriteImage"
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            width: visible ? Geometry.previewSection.favoriteButtonSize : 0
            height: visible ? Geometry.previewSection.favoriteButtonSize : 0
            checkable: false
            hoverEnabled: InstantHelpController.available && InstantHelpController.show
            onClicked: root.favoriteClicked()
            onHoveredChanged: InstantHelpController.currentID = hovered ? InstantHelpID.PresetFavorite
                                                                        : InstantHelpID.Invalid
        }

        Button {
            id: imageButton

            function chooseHoverID() {
                if (root.presetType === PresetType.CUSTOM)
                    return InstantHelpID.CustomPreset
                if (root.presetType === PresetType.IMPORTED)
                    return InstantHelpID.ImportPreset
                return InstantHelpID.DefaultPreset
            }

            objectName: "Button"
            checkable: true
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            ButtonGroup.group: root.groupName
            width: mainRect.width - favoriteImage.width
            height: mainRect.height
            anchors.left: favoriteImage.right
            anchors.leftMargin: Geometry.previewSection.favoriteButtonLeftMargin
            padding: 0

            background: PresetThumbnail {
                id: image
                objectName: "presetVelImage"
                presetType: PresetType.INVALID
                presetName: ""
                presetIndex: -1
                inLoadingWindow: root.isThumbnailShouldBeLoaded
            }
            contentItem: Item {}

            onClicked: root.presetSelected()
            onHoveredChanged: InstantHelpController.currentID = hovered ? chooseHoverID() : InstantHelpID.Invalid

            ThumbnailPopup {
                id: instruments
                objectName: "presetInstruments"
                anchors.right: parent.right
                width: Geometry.previewSection.thumbnailPopupWidth
                height: imageButton.height
                visible: imageButton.hovered && root.presetType !== PresetType.DEFAULT
                presetType: root.presetType
                presetName: root.presetName
                isDefault: false
                onMarkedAsDefault: root.markedAsDefault()
                onDeleted: root.deleted()
            }
        }
    }

    RowLayout {
        width: imageButton.width
        height: Geometry.previewSection.textHeight
        x: favoriteImage.visible ? Geometry.previewSection.tooltipThumbnailLabelLeftMargin
                                 : Geometry.previewSection.favoriteButtonLeftMargin
        spacing: Constants.zeroSpacing

        Loader {
            id: presetNameLoader
            objectName: "presetNameLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: root.__editableName ? textInputComponent : labelComponent
        }

        UpdateInclusionIntoCategoryKebabMenu {
            id: categoriesMenu
            objectName: "categoryInclusionMenu"
            visible: root.presetType === PresetType.DEFAULT || root.presetType === PresetType.CUSTOM
                     || root.presetType === PresetType.IMPORTED
            Layout.preferredWidth: Geometry.categorySection.plusIconSize
            Layout.preferredHeight: Geometry.categorySection.plusIconSize
            Layout.alignment: Qt.AlignVCenter
            currentCategoriesIds: root.categoryIds
            // The menu replaces the list; the row's answer comes back here.
            onCurrentCategoriesIdsChanged: {
                if (!root.__complete || holdsSameAs(root.categoryIds))
                    return
                root.categoriesChanged(__ids())
                // A refused list gives way to the row's own.
                if (!holdsSameAs(root.categoryIds))
                    currentCategoriesIds = root.categoryIds
            }
        }
    }

    Component {
        id: textInputComponent
        PresetNameTextInput {
            objectName: "presetInteractiveName"
            text: root.presetUIName
            highlightPattern: root.nameHighlightPattern
            tooltipText: qsTr("Apply preset ") + root.presetUIName
            onRenamePreset: (newName) => PresetsController.renamePreset(root.presetName, newName, root.presetType)
        }
    }

    Component {
        id: labelComponent
        LabelWithTooltipAndHighlight {
            objectName: "presetInteractiveLabel"
            property alias textColor: label.color
            id: label
            leftPadding: Geometry.previewSection.nameSideMargin
            text: root.presetUIName
            highlightPattern: root.nameHighlightPattern
            tooltipText: qsTr("Apply preset ") + root.presetUIName
            color: Constants.colorWhite
            font.pixelSize: Geometry.previewSection.fontSize
            font.family: Fonts.defaultFontName
            verticalAlignment: Text.AlignVCenter
        }
    }

    states: [
        State {
            name: "default"
            when: !imageButton.checked && !imageButton.hovered && ImageContainer.imageLoaded
            PropertyChanges {
                image.borderColor.color: Constants.colorTransparent
            }
        },
        State {
            name: "selected"
            when: imageButton.checked
            PropertyChanges {
                image.borderColor.color: Constants.colorVelDarkYellow
            }
        },
        State {
            name: "hovered"
            when: imageButton.hovered && !imageButton.checked
            PropertyChanges {
                image.borderColor.color: Constants.colorWhite
            }
        },
        State {
            name: "empty"
            when: !ImageContainer.imageLoaded
            PropertyChanges {
                image.borderColor.color: Constants.colorLightGrey
            }
        }
    ]
}
