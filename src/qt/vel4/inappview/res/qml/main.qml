import QtQuick
import QtQuick.Layouts
import QtWebEngine
import IavDisplayMode 1.0
import velControls
import app

// The in-app message window: the title bar, the maker's page and the row
// that chooses how often the window opens at start-up. The log lines of the
// loads tell what the page did, since the window is drawn by another process.
Rectangle {
    id: root
    objectName: "inappviewRoot"
    color: Constants.colorBlack

    Shortcut {
        sequence: "Escape"
        context: Qt.ApplicationShortcut
        onActivated: Backend.close()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Geometry.inappview.spacing

        VelTitleBar {
            Layout.fillWidth: true
            title: qsTr("Orv Hub")
            parentWindow: ParentWindow
            onCloseButtonClicked: Backend.close()
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            WebEngineView {
                id: webView
                objectName: "webView"
                anchors.fill: parent
                url: Backend.url
                backgroundColor: "transparent"
                settings.showScrollBars: false
                // A failed load goes to the offline page (below): the engine's
                // own error page ("This site can't be reached") never shows.
                settings.errorPageEnabled: false

                onNewWindowRequested: (request) => {
                    if (request.userInitiated)
                        ExternalLinks.open(request.requestedUrl)
                    else
                        console.info("new window not requested by the user:", request.requestedUrl)
                }
                // The offline pages tell what they show on their console.
                onJavaScriptConsoleMessage: (level, message, lineNumber, sourceID) => {
                    if (Backend.offline)
                        console.info("offline page:", message)
                }
                // An HTTP error page counts as a finished load; it is a failure all the same.
                onLoadingChanged: (loading) => {
                    console.info("page load:", loading.status, loading.errorDomain, loading.errorCode, loading.url)
                    const httpError = loading.errorDomain === WebEngineLoadingInfo.HttpStatusCodeDomain
                                      && loading.errorCode >= 400
                    if (loading.status === WebEngineLoadingInfo.LoadFailedStatus || httpError) {
                        Backend.offline = true
                    } else if (loading.status === WebEngineLoadingInfo.LoadSucceededStatus) {
                        const url = loading.url
                        webView.runJavaScript("document.title + '\\t' + (document.querySelector('h1') || {}).textContent",
                                              (text) => console.info("page shown:", url, text))
                    }
                }
            }

            VelBusyIndicator {
                anchors.centerIn: parent
                running: webView.loading
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.margins: Geometry.inappview.margins
            spacing: Geometry.inappview.margins

            Text {
                text: qsTr("Show on startup:")
                color: Constants.colorWhite
                font.pixelSize: Geometry.labeledItem.labelFontSize
                font.family: Fonts.defaultFontName
            }

            SettingsComboBox {
                id: displayModeBox
                objectName: "displayModeBox"
                Layout.preferredHeight: Geometry.labeledItem.labelHeight
                Layout.preferredWidth: Geometry.labeledItem.labelWidth
                valueRole: "value"
                textRole: "title"
                model: [
                    { value: IavDisplayMode.EveryDay, title: qsTr("Every day") },
                    { value: IavDisplayMode.EveryWeek, title: qsTr("Once a week") },
                    { value: IavDisplayMode.UpdatesOnly, title: qsTr("For updates only") },
                    { value: IavDisplayMode.Never, title: qsTr("Never") }
                ]
                Component.onCompleted: {
                    currentIndex = indexOfValue(Backend.displayMode)
                    console.info("display mode shown:", currentText)
                }
                onActivated: Backend.displayMode = currentValue
            }

            VelButton {
                objectName: "closeButton"
                text: qsTr("Close")
                state: "main-resizable"
                Layout.minimumWidth: Geometry.settings.okCancelPrefferedButtonsWidth
                Layout.preferredHeight: Geometry.settings.okCancelPrefferedButtonsHeight
                onClicked: Backend.close()
            }
        }
    }
}
