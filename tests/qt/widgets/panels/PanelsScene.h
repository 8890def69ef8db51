#pragma once

// The widget base's scene for the panel widgets, with a restart: the same
// settings file read by a new controller and engine, as the next run does.

#include "ControlsScene.h"

namespace widgets_test {

// A scene item that keeps the animation clock running, so that an animation
// starting later on the test's clock does not take the idle time as its own.
extern const QByteArray kClockKeeper;

// The first item below the root made from the QML type of that name.
QQuickItem* findByQmlType(QQuickItem* root, const char* typeName);

class PanelsFixture : public ControlsFixture {
protected:
    using ControlsFixture::ControlsFixture;
    // Drops the scene, the engine and the controller and starts the
    // application again on the same settings file, under that display name
    // (the tests' own when empty).
    void restart(const QString& displayName = {});
    // The key under which this application stores a section's state.
    static QString sectionKey(const QString& objectName);
};

} // namespace widgets_test
