import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// A compact picker of rows with a small picture and a text. The open list
// grows the bordered, shadowed box downward around the field. The current
// row is the view's: a choice, by mouse or keys, is shown at once and
// reported by activated, and the view's binding on currentIndex stays.
Item {
    id: root

    readonly property string currentText: __current.label
    readonly property string currentIcon: __current.iconUrl
    property int currentIndex: 0
    property alias model: combobox.model

    // The shown row: kept when the model cannot give it.
    property var __current: ({ label: "", iconUrl: "" })

    signal activated(int index)

    function getPictureWidth() {
        return Geometry.dropDownList.pictureWidth - 2 * Geometry.dropDownList.imageBorderWidth
    }
    function getPictureHeight() {
        return Geometry.dropDownList.pictureHeight - 2 * Geometry.dropDownList.imageBorderWidth
    }
    function getCurrentText() {
        const row = __row(combobox.currentIndex)
        return row ? row.label : currentText
    }
    function getCurrentIcon() {
        const row = __row(combobox.currentIndex)
        return row ? row.iconUrl : currentIcon
    }
    function __row(index) {
        if (!combobox.model || typeof combobox.model.get !== "function" || index < 0 || index >= combobox.count)
            return null
        return combobox.model.get(index)
    }
    function __refresh() {
        const row = __row(combobox.currentIndex)
        if (row)
            __current = { label: row.label ? String(row.label) : "", iconUrl: row.iconUrl ? String(row.iconUrl) : "" }
    }

    width: Geometry.dropDownList.width
    height: Geometry.dropDownList.height + popupMenu.height

    Rectangle {
        id: comboboxBorder
        anchors.fill: parent
        radius: Geometry.dropDownList.radius
        color: Constants.colorDropDownListBackground
        border.color: Constants.colorMediumGrey
        border.width: Geometry.dropDownList.borderWidth
        clip: true

        ColumnLayout {
            anchors.fill: parent
            spacing: Constants.zeroSpacing

            ComboBox {
                id: combobox

                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.margins: 2 * Geometry.dropDownList.borderWidth
                Layout.preferredHeight: Geometry.dropDownList.height - 4 * Geometry.dropDownList.borderWidth
                font.pixelSize: Geometry.dropDownList.dropDownListFontSize
                font.family: Fonts.defaultFontName
                currentIndex: root.currentIndex

                onCurrentIndexChanged: root.__refresh()
                onCountChanged: root.__refresh()
                onModelChanged: root.__refresh()
                // Mouse and keys alike; then the view's index rules again.
                onActivated: index => {
                    root.__refresh()
                    root.activated(index)
                    currentIndex = Qt.binding(() => root.currentIndex)
                }

                indicator: SvgImage {
                    id: indicatorIcon
                    source: "qrc:/app/res/images/icon-dropdown-list.svg"
                    smooth: true
                    sourceSize: Qt.size(Geometry.dropDownList.arrowSize, Geometry.dropDownList.arrowSize)
                    width: Geometry.dropDownList.arrowSize
                    height: Geometry.dropDownList.arrowSize
                    x: combobox.width - width
                    anchors.verticalCenter: parent.verticalCenter
                }

                contentItem: Rectangle {
                    color: Constants.colorTransparent
                    clip: true

                    RowLayout {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: Geometry.dropDownList.spacing + Geometry.dropDownList.imageBorderWidth

                        SvgImage {
                            Layout.preferredWidth: root.getPictureWidth()
                            Layout.preferredHeight: root.getPictureHeight()
                            Layout.leftMargin: Geometry.dropDownList.popupLeftPadding
                                               + Geometry.dropDownList.imageBorderWidth
                            sourceSize: Qt.size(root.getPictureWidth(), root.getPictureHeight())
                            source: root.currentIcon
                        }

                        Label {
                            text: root.currentText
                            textFormat: Text.PlainText
                            color: Constants.colorLightGrey
                            font: combobox.font
                        }
                    }
                }

                background: Rectangle {
                    color: Constants.colorDropDownListBackground
                }

                popup: Popup {
                    id: popupMenu

                    y: combobox.height
                    width: combobox.width
                    implicitHeight: listView.implicitHeight
                    height: visible ? implicitHeight : 0
                    topPadding: 0
                    bottomPadding: 0
                    leftPadding: Geometry.dropDownList.popupLeftPadding

                    contentItem: ListView {
                        id: listView
                        clip: true
                        interactive: false
                        height: contentHeight
                        implicitHeight: contentHeight
                        model: popupMenu.visible ? combobox.delegateModel : null
                    }

                    background: Rectangle {
                        color: Constants.colorDropDownListBackground
                    }

                    onOpened: shadow.visible = true
                    onClosed: shadow.visible = false
                }

                delegate: VelDropDownListDelegate {
                    objectName: "vel-dropdownDelegate" + index
                    width: popupMenu.width
                    height: combobox.height
                    currentIndex: combobox.currentIndex
                }
            }
        }
    }

    VelDropShadow {
        id: shadow
        // Below the box that casts it.
        z: -1
        anchors.fill: comboboxBorder
        source: comboboxBorder
        visible: false
    }
}
