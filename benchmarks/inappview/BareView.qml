import QtQuick
import QtWebEngine

WebEngineView {
    url: "qrc:/res/offline_webpages/iav_vel/en.html"
    onLoadingChanged: (loading) => {
        if (loading.status === WebEngineLoadingInfo.LoadSucceededStatus)
            console.info("loaded")
    }
}
