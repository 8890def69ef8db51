import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// Arms the motion-blur decoration, which adds a blur point where the
// photograph is clicked next and records the step itself.
FilterList {
    id: root

    delegate: RowLayout {
        id: row

        width: ListView.view.width - 2 * Geometry.slidersSection.leftMargin
        x: Geometry.slidersSection.leftMargin
           - (width - (label.x + addButton.x + Geometry.motionBlur.buttonSize)) / 2
        spacing: Geometry.localAdjustmentsManager.controlPointLineSpacing

        Label {
            id: label

            Layout.fillHeight: true
            Layout.alignment: Qt.AlignRight
            Layout.maximumWidth: row.width - Geometry.motionBlur.buttonSize
                                 - Geometry.localAdjustmentsManager.controlPointLineSpacing
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Geometry.motionBlur.labelPixelSize
            font.family: Fonts.defaultFontName
            color: Constants.colorWhite
            text: qsTr("Add Blur Point")
        }

        VelButtonWithPressAnimation {
            id: addButton

            objectName: "MotionBlurAddButton"
            Layout.alignment: Qt.AlignLeft
            Layout.preferredWidth: Geometry.motionBlur.buttonSize
            Layout.preferredHeight: Geometry.motionBlur.buttonSize
            defaultIconPath: "qrc:/app/res/images/buttons/blur-arrow.svg"
            hoveredIconPath: "qrc:/app/res/images/buttons/blur-arrow-hover.svg"
            onClicked: MotionBlurDecorationController.isSelectEnabled = true
        }
    }

    Component.onCompleted: MotionBlurDecorationController.updateMotionArrows()

    // Blur points restored with a photograph get their arrows when the
    // motion-blur filter becomes the active one.
    Connections {
        target: DynamicFiltersListController
        function onActiveFilterEngineKeyChanged() {
            if (DynamicFiltersListController.activeFilterEngineKey === "MultiDirectionalBlur")
                MotionBlurDecorationController.updateMotionArrows()
        }
    }
}
