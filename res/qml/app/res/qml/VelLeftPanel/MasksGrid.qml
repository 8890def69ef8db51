import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import InstantHelpID 1.0
import app
import velControls

// "Filter by:" with the favourites and recently-used switches of a list.
ColumnLayout {
    id: root

    property alias favoriteChecked: favorites.checked
    property alias recentChecked: recent.checked

    objectName: "presetsFilterBy"
    spacing: Geometry.categorySection.columnSpasing

    Text {
        text: qsTr("Filter by:")
        textFormat: Text.PlainText
        color: Constants.colorLightGrey
        font.family: Fonts.defaultFontName
        font.pixelSize: Geometry.categorySection.fontSize
    }

    RowLayout {
        spacing: Geometry.categorySection.buttonsSpacing

        MaskPill {
            id: favorites
            objectName: "presetsFavorites"
            text: qsTr("Favorites")
            onHoveredChanged: InstantHelpController.currentID = hovered ? InstantHelpID.FavoritesFilter
                                                                        : InstantHelpID.Invalid
        }
        MaskPill {
            id: recent
            objectName: "presetsRecent"
            text: qsTr("Recently used")
            onHoveredChanged: InstantHelpController.currentID = hovered ? InstantHelpID.RecentlyFilter
                                                                        : InstantHelpID.Invalid
        }
    }

    component MaskPill: AbstractButton {
        id: pill
        checkable: true
        hoverEnabled: true
        implicitHeight: Geometry.categorySection.buttonsSectionHeight
        implicitWidth: pillText.implicitWidth + 2 * Geometry.categorySection.buttonRadius
        background: Rectangle {
            radius: Geometry.categorySection.buttonRadius
            color: pill.checked ? Constants.colorLightGrey : "transparent"
            border.width: 1
            border.color: Constants.colorLightGrey
        }
        contentItem: Text {
            id: pillText
            text: pill.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: pill.checked ? Constants.colorDarkGrey2 : Constants.colorLightGrey
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.categorySection.fontSize
        }
    }
}
