/*
 * Works out where the palette window belongs and remembers it between runs. The expanded place
 * starts from the settings or a default and then follows the window's moves; the collapsed place
 * is derived from the host window's frame. The "collapsed" property of the window decides which
 * pair of coordinates a move updates. The placement functions work on plain rectangles and screen
 * areas, and the other methods feed them the live window and screens.
 */
#include "window/GuiPositionManager.h"

#include "settings/KestrelSettings.h"
#include "window/HostWindowFrame.h"

#include <QDebug>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QScreen>

#include <algorithm>

namespace {
constexpr const char* kPositionKey = "lastKTposition";
constexpr const char* kScreenKey = "lastKTscreenName";
constexpr int kDefaultOffset = 50;

std::vector<GuiPositionManager::ScreenArea> screenAreas()
{
    std::vector<GuiPositionManager::ScreenArea> screens;
    for (QScreen* each : QGuiApplication::screens())
        screens.push_back({each->name(), each->availableGeometry()});
    return screens;
}

// How far a point lies outside a rectangle (0 inside), squared.
long long distanceSquared(const QPoint& point, const QRect& area)
{
    // right() is the last column inside, so for an area from 0 to 1919 a point at x 2019 is 100
    // outside. The wide type keeps the squares from overflowing an int.
    const long long dx = point.x() < area.left() ? area.left() - point.x() : std::max(0, point.x() - area.right());
    const long long dy = point.y() < area.top() ? area.top() - point.y() : std::max(0, point.y() - area.bottom());
    return dx * dx + dy * dy;
}

// With low 0 and room 1920, a window 300 long at 1800 moves to 1620. At length 2000 the upper
// limit is -80, and the outer max brings it back to 0.
int clamped(int value, int low, int length, int room)
{
    // A window larger than the screen keeps its top-left corner on it.
    return std::max(low, std::min(value, low + room - length));
}
} // namespace

GuiPositionManager::GuiPositionManager(QWindow& window, const QWindow& hostWindow,
                                       std::shared_ptr<KestrelSettings> settings, QObject* parent)
    : QObject(parent), m_window(&window), m_hostWindow(&hostWindow), m_settings(std::move(settings))
{
    // Fills the expanded pair without moving the window, before the handlers below begin to
    // overwrite the pair.
    setWindowPosition();
    // The pair is chosen when the move is reported, so "collapsed" must change before the window
    // moves; otherwise the collapsed place overwrites the expanded one.
    connect(m_window, &QWindow::xChanged, this, [this](int x) { (isWndCollapsed() ? m_collapsedX : m_expandedX) = x; });
    connect(m_window, &QWindow::yChanged, this, [this](int y) { (isWndCollapsed() ? m_collapsedY : m_expandedY) = y; });
}

GuiPositionManager::~GuiPositionManager() = default;

// A window 600 high at x 100 on a screen 1080 high gets (150, 290). Without a screen the height
// counts as 0 and y may be negative, which onScreen corrects later.
QPoint GuiPositionManager::defaultPosition(int windowX, int screenHeight, int windowHeight)
{
    return {windowX + kDefaultOffset, screenHeight / 2 - windowHeight / 2 + kDefaultOffset};
}

// The stored point counts only if a screen of the stored name exists and its available area
// contains the point. A screen since removed or made smaller therefore leads to the default.
QPoint GuiPositionManager::initialPosition(const QPoint& defaultPoint, const QString& storedScreen,
                                           const QPoint& storedPoint, const std::vector<ScreenArea>& screens)
{
    for (const ScreenArea& screen : screens) {
        if (screen.name != storedScreen)
            continue;
        qDebug() << "KT window screen" << screen.name;
        if (screen.available.contains(storedPoint))
            return storedPoint;
    }
    return defaultPoint;
}

// Lines up the bottom-left corners: a host at y 100 with height 900 puts a window 40 high at y
// 960.
QPoint GuiPositionManager::collapsedPosition(const QRect& hostWindow, int windowHeight)
{
    return {hostWindow.x(), hostWindow.y() + hostWindow.height() - windowHeight};
}

// Moves the window into the screen nearest its centre; a centre on a screen has distance 0, and on
// a tie the earlier screen wins. Without screens the position stays as it is.
QPoint GuiPositionManager::keptOnScreen(const QRect& window, const std::vector<ScreenArea>& screens)
{
    const ScreenArea* best = nullptr;
    long long bestDistance = 0;
    for (const ScreenArea& screen : screens) {
        const long long distance = distanceSquared(window.center(), screen.available);
        if (!best || distance < bestDistance) {
            best = &screen;
            bestDistance = distance;
        }
    }
    if (!best)
        return window.topLeft();
    const QRect& area = best->available;
    return {clamped(window.x(), area.x(), window.width(), area.width()),
            clamped(window.y(), area.y(), window.height(), area.height())};
}

QPoint GuiPositionManager::besideWindow(const QRect& palette, const QSize& size,
                                        const std::vector<ScreenArea>& screens)
{
    const auto fits = [&](const QPoint& place) {
        const QRect wanted(place, size);
        return std::any_of(screens.begin(), screens.end(),
                           [&](const ScreenArea& screen) { return screen.available.contains(wanted); });
    };
    // right() is the last column, hence the 1: a palette at x 100, 300 wide, has its neighbour
    // start at 400. The right side is tried first.
    const QPoint right(palette.right() + 1, palette.top()), left(palette.left() - size.width(), palette.top());
    for (const QPoint& place : {right, left}) {
        // A changed x means that this side lacks room. fits() also refuses a size taller than the
        // screen, which keptOnScreen leaves hanging over the bottom.
        const QPoint kept = keptOnScreen(QRect(place, size), screens);
        // Kept on the screen by its height only: still beside the palette.
        if (kept.x() == place.x() && fits(kept))
            return kept;
    }
    // Neither side has room, so the new window covers the palette, centred on it horizontally.
    const QPoint over(palette.center().x() - size.width() / 2, palette.top());
    return keptOnScreen(QRect(over, size), screens);
}

void GuiPositionManager::setWindowPosition()
{
    QScreen* screen = m_window->screen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    const QPoint fallback = defaultPosition(m_window->x(), screenHeight, m_window->height());
    qDebug() << "KT window default" << fallback;

    const std::vector<ScreenArea> screens = screenAreas();
    const QPoint stored = m_settings->value(QString::fromLatin1(kPositionKey), fallback).toPoint();
    const QString storedScreen = m_settings->value(QString::fromLatin1(kScreenKey), QString()).toString();
    const QPoint initial = initialPosition(fallback, storedScreen, stored, screens);
    m_expandedX = initial.x();
    m_expandedY = initial.y();
    qDebug() << "KT window initial" << initial;
}

// A window without this property yields an invalid value, which counts as expanded.
bool GuiPositionManager::isWndCollapsed() const
{
    return m_window && m_window->property("collapsed").toBool();
}

QPoint GuiPositionManager::onScreen(const QPoint& position) const
{
    return keptOnScreen(QRect(position, m_window->size()), screenAreas());
}

// The collapsed place is computed afresh from the host's frame, not taken from m_collapsedX and
// m_collapsedY; those serve as the base for relative moves.
QPoint GuiPositionManager::windowPosition() const
{
    if (isWndCollapsed() && m_hostWindow)
        return onScreen(collapsedPosition(hostWindowFrame(*m_hostWindow), m_window->height()));
    return onScreen({m_expandedX, m_expandedY});
}

int GuiPositionManager::getWindowX() const
{
    return windowPosition().x();
}

int GuiPositionManager::getWindowY() const
{
    return windowPosition().y();
}

// Takes an offset, not a coordinate: -30 from 400 asks for 370. The xChanged handler records the
// place after clamping, so the next offset starts from there.
void GuiPositionManager::setWindowX(int dx)
{
    const int x = dx + (isWndCollapsed() ? m_collapsedX : m_expandedX);
    m_window->setX(onScreen({x, m_window->y()}).x());
    writeWindowPosition();
}

void GuiPositionManager::setWindowY(int dy)
{
    const int y = dy + (isWndCollapsed() ? m_collapsedY : m_expandedY);
    m_window->setY(onScreen({m_window->x(), y}).y());
    writeWindowPosition();
}

QPoint GuiPositionManager::besidePalette(int width, int height) const
{
    return besideWindow(m_window->geometry(), QSize(width, height), screenAreas());
}

// The window system carries out the drag; the new place comes back through xChanged and yChanged,
// and nothing is written to the settings here.
void GuiPositionManager::startWindowMove()
{
    m_window->startSystemMove();
}

// Both keys are written together because initialPosition accepts the point only along with its
// screen's name.
void GuiPositionManager::writeWindowPosition() const
{
    m_settings->setValue(QString::fromLatin1(kPositionKey), m_window->framePosition());
    m_settings->setValue(QString::fromLatin1(kScreenKey), m_window->screen() ? m_window->screen()->name() : QString());
}

// The engine does not take ownership, so this object must outlive the QML that uses it.
void GuiPositionManager::registerProperties(QQmlApplicationEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}
