/*
 * Offers the window state to QML as properties that live in memory between one read and an
 * explicit write. Only the screen index is fixed for the object's life.
 */
#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>

class QSettings;

namespace ui::settings {

// The main window's geometry and the screen it opens on. QML edits only this
// object; the store is written by writeApplicationWindowSettings.
class AppWindowSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isFullScreen READ isFullScreen WRITE setIsFullScreen NOTIFY isFullScreenChanged)
    Q_PROPERTY(QSizeF appWindowSize READ appWindowSize WRITE setAppWindowSize NOTIFY appWindowSizeChanged)
    Q_PROPERTY(QPointF appWindowPosition READ appWindowPosition WRITE setAppWindowPosition NOTIFY
                   appWindowPositionChanged)
    Q_PROPERTY(int screenIndex READ screenIndex CONSTANT)

public:
    // The store is kept by pointer and must outlive this object.
    explicit AppWindowSettings(QSettings& store);

    bool isFullScreen() const { return fullScreen; }
    void setIsFullScreen(bool value);
    QSizeF appWindowSize() const { return windowSize; }
    void setAppWindowSize(const QSizeF& value);
    QPointF appWindowPosition() const { return windowPosition; }
    void setAppWindowPosition(const QPointF& value);
    // Does not follow the window when it is moved to another screen later.
    int screenIndex() const { return screen; }

    // Edits since the last call are lost if this is not called before the application ends.
    Q_INVOKABLE void writeApplicationWindowSettings();

Q_SIGNALS:
    void isFullScreenChanged();
    void appWindowSizeChanged();
    void appWindowPositionChanged();

private:
    bool fullScreen;
    QSizeF windowSize;
    QPointF windowPosition;
    // A position in QGuiApplication::screens() as it was at construction.
    int screen = 0;
    // Not owned.
    QSettings* store;
};

} // namespace ui::settings
