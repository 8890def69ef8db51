/*
 * Holds one visibility flag that QML reads and that the show and hide calls change through a
 * common setter, which signals only when the value differs, so repeated calls cause no update.
 */
#include "window/SplashUIController.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace ui::window {

SplashUIController::SplashUIController(bool showAtOnce, QObject* parent) : QObject(parent), visible(showAtOnce) {}

void SplashUIController::showSplashScreen()
{
    setVisible(true);
}

void SplashUIController::hideSplashScreen()
{
    setVisible(false);
}

void SplashUIController::setVisible(bool value)
{
    if (visible == value)
        return;
    visible = value;
    Q_EMIT isSplashScreenVisibleChanged();
}

void SplashUIController::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}

} // namespace ui::window
