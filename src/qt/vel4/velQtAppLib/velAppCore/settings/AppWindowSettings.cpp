/*
 * Reads the main window's state from the settings once, at construction, and works out from it the
 * screen to open on. The setters change only the members and signal real changes;
 * writeApplicationWindowSettings puts all three values back into the store.
 */
#include "settings/AppWindowSettings.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QSettings>

namespace ui::settings {

namespace {

const QString kIsFullScreenKey = QStringLiteral("isFullScreen");
const QString kWindowSizeKey = QStringLiteral("lastAppWindowSize");
const QString kWindowPositionKey = QStringLiteral("lastAppWindowPosition");

} // namespace

// The values are read through the parameter because the member `store` is initialised last. With
// nothing stored the window starts full screen.
AppWindowSettings::AppWindowSettings(QSettings& store_)
    : QObject(nullptr), fullScreen(store_.value(kIsFullScreenKey, true).toBool()),
      windowSize(store_.value(kWindowSizeKey, QSizeF()).toSizeF()),
      windowPosition(store_.value(kWindowPositionKey, QPointF(0, 0)).toPointF()), store(&store_)
{
    QScreen* chosen = QGuiApplication::primaryScreen();
    // A position of exactly 0,0 counts as none stored and keeps the primary screen.
    if (!windowSize.isNull() && (windowPosition.x() != 0 || windowPosition.y() != 0)) {
        // The centre decides, not the corner, so a window across two screens goes to the one
        // holding its middle. Size 800x600 at 2000,100 gives 2400,400.
        const QPoint centre(static_cast<int>(windowSize.width() * 0.5 + windowPosition.x()),
                            static_cast<int>(windowSize.height() * 0.5 + windowPosition.y()));
        if (QScreen* atCentre = QGuiApplication::screenAt(centre))
            chosen = atCentre;
        else
            fullScreen = true; // the screen it was on is gone
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    const qsizetype index = screens.indexOf(chosen);
    screen = static_cast<int>(index < 0 ? screens.size() : index);
}

void AppWindowSettings::setIsFullScreen(bool value)
{
    // Returning on an equal value keeps QML bindings in both directions from signalling in a
    // circle.
    if (value == fullScreen)
        return;
    fullScreen = value;
    Q_EMIT isFullScreenChanged();
}

void AppWindowSettings::setAppWindowSize(const QSizeF& value)
{
    // QSizeF compares with a tolerance, so a tiny rounding difference is not a change.
    if (value == windowSize)
        return;
    windowSize = value;
    Q_EMIT appWindowSizeChanged();
}

void AppWindowSettings::setAppWindowPosition(const QPointF& value)
{
    if (value == windowPosition)
        return;
    windowPosition = value;
    Q_EMIT appWindowPositionChanged();
}

void AppWindowSettings::writeApplicationWindowSettings()
{
    store->setValue(kIsFullScreenKey, fullScreen);
    store->setValue(kWindowSizeKey, windowSize);
    store->setValue(kWindowPositionKey, windowPosition);
}

} // namespace ui::settings
