#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QPointer>
#include <QWindow>

#include <QScreen>

namespace ui::screenUtils {

// Tells when the watched window moved to another screen, and when the
// display's color profile is to be checked again: at the release that ends
// a drag of the window by its title bar, so a drag across several screens
// asks once.
class ScreenChangedWatcher : public QObject {
    Q_OBJECT

public:
    // The window managers of this system draw the title bar, so the window
    // never sees a release in its non-client area; the check is then asked
    // for once the screen has not changed for this long.
    static constexpr int kQuietPeriodMs = 500;

    explicit ScreenChangedWatcher(QObject* parent = nullptr);

    // Finds the application's window of that object name and watches it; false when there is none.
    bool startMonitoring(const QString& windowName);
    QWindow* window() const { return m_window; }
    // The platform handle of the watched window, 0 before monitoring started.
    WId windowId() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void screenChanged(QScreen* newScreen);
    void colorProfileShouldBeChecked();

private Q_SLOTS:
    void onScreenChanged(QScreen* screen);

private:
    void endWaiting();

    // The window may go first (the engine that made it ends before the controller).
    QPointer<QWindow> m_window;
    QTimer quietPeriod;
};

} // namespace ui::screenUtils
