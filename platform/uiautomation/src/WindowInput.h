#pragma once

#include "ItemPath.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

class QQuickItem;

namespace spix {

// Whether a person could see some of the item, at most after scrolling a
// view it lies in: shown, and not cut away whole by an ancestor that clips
// and that no one can scroll (the other pages of a swipe view one cannot
// swipe, the content of a folded section).
bool withinSight(const QQuickItem& item);

// Mouse, key and drop events for items and windows, as a person makes them:
// through the window system's entry of the application (the one Qt's test
// library uses), delivered at once on the GUI thread. Each operation
// returns an empty text when done, else why it could not be done.
class WindowInput {
public:
    // The modifiers a key may be pressed with.
    static constexpr Qt::KeyboardModifiers kModifiers = Qt::ShiftModifier | Qt::ControlModifier |
                                                        Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier;

    WindowInput();

    // The centre of an item, as fractions of its width and height.
    static constexpr QPointF kCentre{0.5, 0.5};

    // A left click at a point of the item (fractions of its width and
    // height, the centre unless told): moved there, pressed, released.
    // Clicks never join into a double click, however quickly they follow.
    QString click(const Target& target, QPointF at = kCentre);
    // Presses the left button at the centre and keeps it down.
    QString beginDrag(const Target& target);
    // Moves the held button to the centre a few pixels at a time, then releases it.
    QString endDrag(const Target& target);
    // Drags the URLs in from outside and drops them at the centre;
    // accepted tells whether the item took them.
    QString dropUrls(const Target& target, const QList<QUrl>& urls, bool& accepted);
    // Gives the item the keyboard focus, then types each character.
    QString typeText(const Target& target, const QString& text);
    // Gives the item the keyboard focus, then presses and releases the key
    // with the modifiers (of kModifiers) held.
    QString pressKey(const Target& target, int key, Qt::KeyboardModifiers modifiers);

private:
    struct Point {
        QPointer<QWindow> window;
        QPointF position;
    };

    // The window point of the item's point at (fractions of its size).
    std::optional<Point> pointOf(const Target& target, QPointF at, QString& error) const;
    std::optional<Point> centreOf(const Target& target, QString& error) const { return pointOf(target, kCentre, error); }
    // Moves to the target's point and presses the left button there.
    std::optional<Point> pressAt(const Target& target, QPointF at, QString& error);
    void release(const Point& point);
    QString focus(const Target& target, QWindow*& window) const;
    void mouse(const Point& point, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type);
    void key(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text);
    void keyClick(QWindow* window, int key, Qt::KeyboardModifiers modifiers, const QString& text);
    int nextTimestamp(int step = 1);

    QElapsedTimer m_clock;
    qint64 m_timestamp = 0;
    std::optional<Point> m_drag;
};

} // namespace spix
