#include "WindowInput.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QtGui/qevent.h>
#include <algorithm>
#include <array>
#include <cmath>

QT_BEGIN_NAMESPACE
// The window system's entries that Qt GUI exports for its test library: the
// event goes through QGuiApplication at once, as one from the platform does
// (button state, grabs, modal blocking, shortcuts, then the window).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);
QT_END_NAMESPACE

namespace spix {

namespace {

// A drag moves a few pixels at a time, as a hand does, each step this
// much later than the one before.
constexpr qreal kDragStepPixels = 4;
constexpr int kMinDragSteps = 10;
constexpr int kMaxDragSteps = 100;
constexpr int kDragStepMs = 16;

QString dragUnderWay()
{
    return QStringLiteral("a drag is under way (mouseEndDrag ends it)");
}

// The text a key makes, as a keyboard sends it; none with a command modifier.
QString keyText(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Delete: return QStringLiteral("\x7f");
    default: break;
    }
    // Qt's codes of printable Latin-1 keys are the characters' own (letters upper case).
    if ((key >= 0x20 && key <= 0x7e) || (key >= 0xa0 && key <= 0xff)) {
        const QChar c(static_cast<char16_t>(key));
        return QString(modifiers & Qt::ShiftModifier ? c.toUpper() : c.toLower());
    }
    return {};
}

// The key that types the character.
int keyOf(const QString& character)
{
    if (character == u"\n" || character == u"\r")
        return Qt::Key_Return;
    if (character == u"\t")
        return Qt::Key_Tab;
    if (character.size() == 1) {
        const char16_t u = QChar(character.front()).toUpper().unicode();
        if ((u >= 0x20 && u <= 0x7e) || (u >= 0xa0 && u <= 0xff))
            return u;
    }
    return Qt::Key_unknown;
}

} // namespace

bool withinSight(const QQuickItem& item)
{
    if (!item.isVisible())
        return false;
    // Edges, so that an item without area still lies somewhere.
    const auto edgesOf = [](const QQuickItem& of) {
        const QRectF rect = of.mapRectToScene(QRectF(0, 0, of.width(), of.height()));
        return std::array<qreal, 4>{rect.left(), rect.top(), rect.right(), rect.bottom()};
    };
    auto seen = edgesOf(item);
    const bool hasArea = item.width() > 0 && item.height() > 0;
    for (const QQuickItem* ancestor = item.parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (!ancestor->clip())
            continue;
        const auto bounds = edgesOf(*ancestor);
        // Scrolled, the item may come into the view, but never beyond it.
        if (ancestor->inherits("QQuickFlickable") && ancestor->property("interactive").toBool()) {
            seen = bounds;
            continue;
        }
        seen = {std::max(seen[0], bounds[0]), std::max(seen[1], bounds[1]), std::min(seen[2], bounds[2]),
                std::min(seen[3], bounds[3])};
        // Edges that only touch show nothing of an item with area.
        if (hasArea ? seen[0] >= seen[2] || seen[1] >= seen[3] : seen[0] > seen[2] || seen[1] > seen[3])
            return false;
    }
    return true;
}

WindowInput::WindowInput()
{
    m_clock.start();
}

int WindowInput::nextTimestamp(int step)
{
    m_timestamp = std::max(m_timestamp + step, m_clock.elapsed());
    return static_cast<int>(m_timestamp);
}

std::optional<WindowInput::Point> WindowInput::pointOf(const Target& target, QPointF at, QString& error) const
{
    QWindow* window = target.window;
    if (!window || !window->isVisible()) {
        error = QStringLiteral("its window is not shown");
        return std::nullopt;
    }
    if (target.object == window)
        return Point{window, QPointF(window->width() * at.x(), window->height() * at.y())};
    QQuickItem* item = target.item();
    if (!item) {
        error = QStringLiteral("it is not an item");
        return std::nullopt;
    }
    if (!item->isVisible() || item->window() != window) {
        error = QStringLiteral("it is not visible");
        return std::nullopt;
    }
    if (item->width() <= 0 || item->height() <= 0) {
        error = QStringLiteral("it has no area");
        return std::nullopt;
    }
    // Layouts, positioners and views (a menu's entries are a list view's)
    // place their items when the window next draws: until then an item just
    // shown may still lie where it was made, over its neighbour. They place
    // them now, top down, so that the point, and the item the window finds
    // there, are those of the next frame.
    QList<QQuickItem*> chain;
    for (QQuickItem* level = item; level; level = level->parentItem())
        chain.prepend(level);
    for (QQuickItem* level : chain)
        if (level->inherits("QQuickLayout") || level->inherits("QQuickBasePositioner") ||
            level->inherits("QQuickItemView"))
            level->ensurePolished();
    const QString what = at == kCentre ? QStringLiteral("its centre") : QStringLiteral("the point");
    const QPointF point = item->mapToScene(QPointF(item->width() * at.x(), item->height() * at.y()));
    if (!QRectF(0, 0, window->width(), window->height()).contains(point)) {
        error = what + QStringLiteral(" lies outside its window");
        return std::nullopt;
    }
    // A page of a swipe view or a row scrolled away still counts as visible,
    // but a press there lands on whatever is shown in its place.
    for (const QQuickItem* ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (ancestor->clip() && !ancestor->contains(ancestor->mapFromScene(point))) {
            error = what + QStringLiteral(" is clipped out of sight");
            return std::nullopt;
        }
    }
    return Point{window, point};
}

void WindowInput::mouse(const Point& point, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type)
{
    if (!point.window)
        return;
    qt_handleMouseEvent(point.window, point.position, point.window->mapToGlobal(point.position), buttons, button,
                        type, Qt::NoModifier, nextTimestamp());
}

std::optional<WindowInput::Point> WindowInput::pressAt(const Target& target, QPointF at, QString& error)
{
    if (m_drag) {
        error = dragUnderWay();
        return std::nullopt;
    }
    const auto point = pointOf(target, at, error);
    if (point) {
        mouse(*point, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
        mouse(*point, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    }
    return point;
}

void WindowInput::release(const Point& point)
{
    mouse(point, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    // The next press is never taken for the second half of a double click.
    m_timestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1;
}

QString WindowInput::click(const Target& target, QPointF at)
{
    QString error;
    if (const auto point = pressAt(target, at, error))
        release(*point);
    return error;
}

QString WindowInput::beginDrag(const Target& target)
{
    QString error;
    if (const auto point = pressAt(target, kCentre, error))
        m_drag = point;
    return error;
}

QString WindowInput::endDrag(const Target& target)
{
    if (!m_drag)
        return QStringLiteral("no drag is under way (mouseBeginDrag starts one)");
    const Point start = *std::exchange(m_drag, std::nullopt);
    QString error;
    auto end = centreOf(target, error);
    if (end && end->window != start.window)
        error = QStringLiteral("it is in another window than the drag's start");
    if (!error.isEmpty()) {
        // The button goes up where it went down, so that nothing stays held.
        release(start);
        return error;
    }
    const QPointF way = end->position - start.position;
    const int steps = std::clamp(static_cast<int>(std::ceil(std::hypot(way.x(), way.y()) / kDragStepPixels)),
                                 kMinDragSteps, kMaxDragSteps);
    for (int step = 1; step <= steps; ++step) {
        m_timestamp += kDragStepMs;
        const QPointF position = start.position + way * step / steps;
        mouse(Point{start.window, position}, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    }
    release(*end);
    return {};
}

QString WindowInput::dropUrls(const Target& target, const QList<QUrl>& urls, bool& accepted)
{
    accepted = false;
    if (m_drag)
        return dragUnderWay();
    QString error;
    const auto point = centreOf(target, error);
    if (!point)
        return error;
    QMimeData data;
    data.setUrls(urls);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const QPoint position = point->position.toPoint();
    // The events the application gets from the platform for a drag that
    // comes in from another program, in their order.
    QDragEnterEvent enter(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(point->window, &enter);
    if (point->window && enter.isAccepted()) {
        QDragMoveEvent move(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(point->window, &move);
        if (point->window && move.isAccepted()) {
            QDropEvent drop(position, actions, &data, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(point->window, &drop);
            accepted = drop.isAccepted();
            return {};
        }
    }
    if (point->window) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(point->window, &leave);
    }
    return {};
}

QString WindowInput::focus(const Target& target, QWindow*& window) const
{
    if (m_drag)
        return dragUnderWay();
    window = target.window;
    if (!window || !window->isVisible())
        return QStringLiteral("its window is not shown");
    if (target.object == window)
        return {};
    QQuickItem* item = target.item();
    if (!item)
        return QStringLiteral("it is not an item");
    if (!item->isVisible() || item->window() != window)
        return QStringLiteral("it is not visible");
    item->forceActiveFocus(Qt::OtherFocusReason);
    auto* quickWindow = qobject_cast<QQuickWindow*>(window);
    QQuickItem* focused = quickWindow ? quickWindow->activeFocusItem() : nullptr;
    if (focused != item && !item->isAncestorOf(focused))
        return QStringLiteral("it does not take the keyboard focus");
    return {};
}

void WindowInput::key(QWindow* window, QEvent::Type type, int code, Qt::KeyboardModifiers modifiers,
                      const QString& text)
{
    qt_handleKeyEvent(window, type, code, modifiers, text, false, 1);
}

void WindowInput::keyClick(QWindow* window, int code, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // The modifiers go down first and come up last, as on a keyboard.
    static const std::pair<Qt::KeyboardModifier, int> kModifierKeys[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                                                                         {Qt::ControlModifier, Qt::Key_Control},
                                                                         {Qt::AltModifier, Qt::Key_Alt},
                                                                         {Qt::MetaModifier, Qt::Key_Meta}};
    Qt::KeyboardModifiers held;
    for (const auto& [modifier, modifierKey] : kModifierKeys) {
        if (modifiers & modifier) {
            key(window, QEvent::KeyPress, modifierKey, held, {});
            held |= modifier;
        }
    }
    const QPointer<QWindow> alive(window);
    key(window, QEvent::KeyPress, code, modifiers, text);
    if (alive)
        key(window, QEvent::KeyRelease, code, modifiers, text);
    for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys) && alive; ++it) {
        if (modifiers & it->first) {
            key(window, QEvent::KeyRelease, it->second, held, {});
            held &= ~it->first;
        }
    }
}

QString WindowInput::typeText(const Target& target, const QString& text)
{
    QWindow* window = nullptr;
    if (QString error = focus(target, window); !error.isEmpty())
        return error;
    const QPointer<QWindow> alive(window);
    for (qsizetype i = 0; i < text.size() && alive; ++i) {
        // A character beyond the basic plane is one key with both halves.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QString character = text.mid(i, length);
        i += length - 1;
        const int code = keyOf(character);
        if (character == u"\n")
            character = QStringLiteral("\r");
        keyClick(window, code, Qt::NoModifier, character);
    }
    return alive ? QString() : QStringLiteral("its window closed while the text was typed");
}

QString WindowInput::pressKey(const Target& target, int code, Qt::KeyboardModifiers modifiers)
{
    QWindow* window = nullptr;
    if (QString error = focus(target, window); !error.isEmpty())
        return error;
    keyClick(window, code, modifiers, keyText(code, modifiers));
    return {};
}

} // namespace spix
