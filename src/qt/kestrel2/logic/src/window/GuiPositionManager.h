#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWindow>

#include <memory>
#include <vector>

class KestrelSettings;
class QQmlApplicationEngine;

// Where the palette window stands: beside the left edge of its screen at
// first, where the user left it when that place is still on the same screen,
// and at the host window's bottom-left corner while collapsed; always whole
// on a screen. Title-bar drags move it and store the new place.
class GuiPositionManager : public QObject {
    Q_OBJECT

public:
    // A screen as placement sees it.
    struct ScreenArea {
        QString name;
        QRect available;
    };

    GuiPositionManager(QWindow& window, const QWindow& hostWindow, std::shared_ptr<KestrelSettings> settings,
                       QObject* parent = nullptr);
    ~GuiPositionManager() override;

    Q_INVOKABLE int getWindowX() const;
    Q_INVOKABLE void setWindowX(int dx);
    Q_INVOKABLE int getWindowY() const;
    Q_INVOKABLE void setWindowY(int dy);
    Q_INVOKABLE void startWindowMove();
    // Where another window of the palette's opens: beside the palette (to its
    // right, else to its left) with the same top, else over it; on a screen.
    Q_INVOKABLE QPoint besidePalette(int width, int height) const;

    void writeWindowPosition() const;
    void registerProperties(QQmlApplicationEngine& engine, const QString& name);

    // 50 px right of the window's x, vertically centred on its screen and 50 px lower.
    static QPoint defaultPosition(int windowX, int screenHeight, int windowHeight);
    // The stored point when the stored screen is among the screens and its
    // available area holds the point; otherwise the default.
    static QPoint initialPosition(const QPoint& defaultPoint, const QString& storedScreen, const QPoint& storedPoint,
                                  const std::vector<ScreenArea>& screens);
    // The palette's bottom edge on the host window's bottom edge, at its left.
    static QPoint collapsedPosition(const QRect& hostWindow, int windowHeight);
    // A window of that size beside the palette's area, within the screens.
    static QPoint besideWindow(const QRect& palette, const QSize& size, const std::vector<ScreenArea>& screens);
    // The window's place moved the least that puts it whole on the screen
    // that holds its centre (else the nearest screen); unchanged without screens.
    static QPoint keptOnScreen(const QRect& window, const std::vector<ScreenArea>& screens);

private:
    void setWindowPosition();
    bool isWndCollapsed() const;
    // Where the window stands in its current layout, kept on a screen.
    QPoint windowPosition() const;
    QPoint onScreen(const QPoint& position) const;

    QPointer<QWindow> m_window;
    QPointer<const QWindow> m_hostWindow;
    int m_expandedX = 0;
    int m_expandedY = 0;
    int m_collapsedX = 0;
    int m_collapsedY = 0;
    std::shared_ptr<KestrelSettings> m_settings;
};
