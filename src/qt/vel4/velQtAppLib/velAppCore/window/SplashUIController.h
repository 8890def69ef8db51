#pragma once

#include <QObject>
#include <QString>

class QQmlEngine;

namespace ui::window {

// The state that the shared splash and about popup reads as "SplashController".
class SplashUIController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isSplashScreenVisible READ isSplashScreenVisible NOTIFY isSplashScreenVisibleChanged)

public:
    // showAtOnce false: the controller never shows a splash screen of its own
    // (the splash process draws its own window).
    explicit SplashUIController(bool showAtOnce, QObject* parent = nullptr);

    bool isSplashScreenVisible() const { return visible; }
    Q_INVOKABLE void showSplashScreen();
    Q_INVOKABLE void hideSplashScreen();

    void registerContextProperty(QQmlEngine& engine, const QString& name);

Q_SIGNALS:
    void isSplashScreenVisibleChanged();

private:
    void setVisible(bool value);

    bool visible;
};

} // namespace ui::window
