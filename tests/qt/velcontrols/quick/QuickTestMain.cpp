// Qt Quick Test runner for the basic controls: every tst_*.qml file of this
// folder, with the application's native types, the popup queue and fonts,
// the modules as an application carries them, and two screens side by side.
#include "common/ApplicationFonts.h"
#include "ui/UiController.h"

#include <testsupport/OffscreenScreens.h>
#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QPointingDevice>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>
#include <QtQuickTest>
#include <QtTest/qtestspontaneevent.h>
#include <map>
#include <memory>

namespace {

// Input that QML tests cannot make themselves.
class TestEvents : public QObject {
    Q_OBJECT

public:
    // A wheel event over the item from a device of that type
    // (QInputDevice::DeviceType), delivered through the item's window.
    Q_INVOKABLE void wheel(QQuickItem* item, int deviceType, qreal x, qreal y, int dx, int dy, int modifiers)
    {
        const QPointingDevice* from = device(static_cast<QInputDevice::DeviceType>(deviceType));
        QQuickWindow* window = item->window();
        const QPointF scene = item->mapToScene({x, y});
        QWheelEvent event(scene, window->mapToGlobal(scene), QPoint(), QPoint(dx, dy), Qt::NoButton,
                          Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized,
                          from);
        // As the window system's: Qt Quick delivers only those.
        event.setTimestamp(static_cast<quint64>(clock.elapsed()) + 1000000);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QCoreApplication::sendEvent(window, &event);
    }

    // A pinch on a touchpad as macOS reports it: a begin, one zoom gesture
    // per scale (each relative to the one before, as the platform sends
    // them), an end; at the point of the item.
    Q_INVOKABLE void pinch(QQuickItem* item, qreal x, qreal y, const QList<qreal>& scales)
    {
        const QPointingDevice* touchpad = device(QInputDevice::DeviceType::TouchPad);
        QQuickWindow* window = item->window();
        const QPointF scene = item->mapToScene({x, y});
        const auto send = [&](Qt::NativeGestureType type, qreal value) {
            QNativeGestureEvent event(type, touchpad, 2, scene, scene, window->mapToGlobal(scene), value, QPointF());
            event.setTimestamp(static_cast<quint64>(clock.elapsed()) + 1000000);
            QSpontaneKeyEvent::setSpontaneous(&event);
            QCoreApplication::sendEvent(window, &event);
        };
        send(Qt::BeginNativeGesture, 0);
        qreal previous = 1;
        for (const qreal scale : scales) {
            send(Qt::ZoomNativeGesture, scale / previous - 1);
            previous = scale;
        }
        send(Qt::EndNativeGesture, 0);
    }

private:
    const QPointingDevice* device(QInputDevice::DeviceType type)
    {
        auto& made = devices[type];
        if (!made) {
            made = std::make_unique<QPointingDevice>(
                QStringLiteral("test device"), 9000 + static_cast<int>(type), type, QPointingDevice::PointerType::Generic,
                QInputDevice::Capability::Position | QInputDevice::Capability::Scroll, 2, 3);
        }
        return made.get();
    }

    std::map<QInputDevice::DeviceType, std::unique_ptr<QPointingDevice>> devices;
    QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
};

} // namespace

class Setup : public QObject {
    Q_OBJECT

public:
    Setup()
    {
        // Made before the application object, which reads the screens.
        const QString screens = QDir::current().filePath(QStringLiteral("velcontrols-screens.json"));
        testsupport::useOffscreenScreens(
            screens, R"({"screens": [
                {"name": "left", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
                {"name": "right", "x": 1280, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }

public Q_SLOTS:
    void applicationAvailable()
    {
        ui::UiController::registerCommonQmlTypes();
        ui::registerApplicationFonts();
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        ui::velControls::PopupController::instance().registerContextProperty(engine, QStringLiteral("PopupController"));
        engine->rootContext()->setContextProperty(QStringLiteral("TestEvents"), &events);
    }

private:
    TestEvents events;
};

QUICK_TEST_MAIN_WITH_SETUP(velcontrols, Setup)

#include "QuickTestMain.moc"
