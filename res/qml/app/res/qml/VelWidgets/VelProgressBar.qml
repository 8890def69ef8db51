import QtQuick
import QtQuick.Controls.Basic
import app

// A thin rounded bar: a yellow line for a known fraction, a train of dots
// sliding through it while the progress is indeterminate.
ProgressBar {
    id: root

    readonly property Component progressLine: Item {
        Rectangle {
            objectName: "progressLine"
            x: Geometry.progressBar.borderSize
            y: Geometry.progressBar.borderSize
            height: Geometry.progressBar.innerHeight
            radius: height / 2
            color: Constants.colorVelYellow
            width: root.visualPosition * (parent.width - 2 * Geometry.progressBar.borderSize)
        }
    }

    readonly property Component runningLine: Item {
        clip: true

        Repeater {
            model: Constants.progressBarBulletCount

            Rectangle {
                id: bullet

                required property int index
                readonly property real startX: Geometry.progressBar.borderSize - root.width / 2
                                               - (index - 2) * 2 * width

                objectName: "progressBullet" + index
                width: Geometry.progressBar.innerHeight
                height: width
                radius: width / 2
                color: Constants.colorVelYellow
                y: Geometry.progressBar.borderSize
                x: startX

                Timer {
                    id: delay
                    interval: Constants.progressBarBulletDelay * bullet.index
                    running: true
                    onTriggered: timer.start()
                }

                Timer {
                    id: timer
                    interval: Constants.progressBarRepeatTime
                    repeat: true
                    triggeredOnStart: true
                    onTriggered: {
                        if (bullet.x > root.width)
                            bullet.x = bullet.startX
                        if (!animation.running) {
                            animation.from = bullet.x
                            animation.to = bullet.x + root.width
                            animation.start()
                        }
                    }
                }

                SmoothedAnimation {
                    id: animation
                    target: bullet
                    property: "x"
                    velocity: Constants.progressAnimationVelocity
                }
            }
        }
    }

    background: Rectangle {
        implicitHeight: Geometry.progressBar.height
        implicitWidth: root.width
        radius: height / 2
        color: Constants.colorMediumGrey
        border.color: Constants.colorLightGrey
        border.width: Geometry.progressBar.borderSize
    }

    contentItem: Loader {
        id: loader
        width: root.width
        height: Geometry.progressBar.innerHeight
        sourceComponent: root.progressLine
    }

    states: State {
        name: "indeterminate"
        when: root.indeterminate
        PropertyChanges {
            loader.sourceComponent: root.runningLine
        }
    }
}
