import QtQuick
import app
import velControls

// The about button over the search field. A new search opens the first
// visible section when no visible section is open.
Item {
    id: root

    property alias searchText: searchField.searchText
    property alias inputText: searchField.inputText
    property string searchedText: ""
    property var expandOneFromModel: undefined

    signal aboutButtonClicked

    function findItem(model, criteria) {
        for (let i = 0; i < model.length; ++i) {
            if (criteria(model[i]))
                return model[i]
        }
        return null
    }

    function expandOne(model) {
        if (model === undefined || model === null)
            return
        if (findItem(model, item => item.visible && !!item.switcher && item.switcher.checked))
            return
        const first = findItem(model, item => item.visible && !!item.switcher)
        if (first)
            first.switcher.checked = true
    }

    objectName: "globalSearchBlock"

    // After every other reaction to the new text: the sections have hidden
    // or shown themselves by then.
    Binding on searchedText {
        value: root.searchText
        delayed: true
    }

    onSearchedTextChanged: {
        if (searchedText !== "")
            expandOne(expandOneFromModel)
    }

    AboutButton {
        id: aboutButton
        objectName: "vel4-aboutButton"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.leftMargin: Geometry.searchBlock.horizontalMargin
        width: root.width
        onClicked: root.aboutButtonClicked()
    }

    Rectangle {
        objectName: "searchBackground"
        anchors.top: aboutButton.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        color: Constants.colorWhite
        opacity: searchField.cursorVisible ? Constants.searchBackgroundOpacity : Constants.searchBackgroundOpacityInit

        Behavior on opacity {
            NumberAnimation {
                duration: Constants.searchTransitionDuration
            }
        }
    }

    VelSearchField {
        id: searchField
        objectName: "searchField"
        closeSearchIconObjectName: "globalSearchCloseIcon"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Geometry.searchBlock.horizontalMargin
        anchors.rightMargin: Geometry.searchBlock.horizontalMargin
        y: aboutButton.height + (root.height - aboutButton.height - height) / 2
    }
}
