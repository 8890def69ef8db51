/*
 * Turns what a person does with pointer and keys into events sent to a test window, and finds the
 * items to aim them at. Input goes to scene coordinates computed from an item's current geometry,
 * so the item must be laid out first. The searches walk the visual tree from a given root.
 * holdButton joins these parts: it makes a scene, activates it and leaves its button in the state
 * asked for.
 */
#include "ControlsScene.h"

#include <testsupport/Popups.h>

#include <QCoreApplication>
#include <QTest>

namespace widgets_test {

bool activate(QQuickWindow* window)
{
    if (!window)
        return false;
    // What the start-up queued for the user (a first-run notice) is modal
    // and would block the scene's input.
    testsupport::closeAllPopups();
    window->requestActivate();
    return QTest::qWaitForWindowActive(window);
}

// Once installed, this driver replaces the default one, and animations move only through
// advanceBy.
VirtualClock::VirtualClock()
{
    install();
}

VirtualClock::~VirtualClock()
{
    uninstall();
}

void VirtualClock::advanceBy(int milliseconds)
{
    // The time is raised before advance(), which reads it through elapsed(). onTick comes last, so
    // it sees the effects of that millisecond's events; advanceBy(3) from zero calls it with 1, 2
    // and 3.
    for (int step = 0; step < milliseconds; ++step) {
        ++now;
        advance();
        QCoreApplication::processEvents();
        if (onTick)
            onTick(now);
    }
}

QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QPoint pointIn(QQuickItem* item, qreal x, qreal y)
{
    return item->mapToScene(QPointF(x, y)).toPoint();
}

void click(QQuickWindow* window, QQuickItem* item, Qt::MouseButton button)
{
    QTest::mouseClick(window, button, Qt::NoModifier, centreOf(item));
}

void hover(QQuickWindow* window, QPoint point)
{
    // A pointer arrives moving.
    QTest::mouseMove(window, point + QPoint(1, 0));
    QTest::mouseMove(window, point);
    QCoreApplication::processEvents();
}

void typeText(QQuickWindow* window, const QString& text)
{
    // Sends one key click per character, so the text has to be Latin-1.
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}

// Goes depth first: a child is tested before its own descendants, and those before its next
// sibling. The root itself is not tested.
QQuickItem* findByProperty(QQuickItem* root, const char* property, const QVariant& value)
{
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->property(property) == value)
            return child;
        if (QQuickItem* found = findByProperty(child, property, value))
            return found;
    }
    return nullptr;
}

QQuickItem* findItem(QQuickWindow* window, const QString& objectName)
{
    if (!window)
        return nullptr;
    // Starts at the content item's parent where there is one, so that the content item's siblings
    // are searched too.
    QQuickItem* root = window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem();
    return findByProperty(root, "objectName", objectName);
}

QQuickItem* findByClass(QQuickItem* root, const char* className)
{
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->inherits(className))
            return child;
        if (QQuickItem* found = findByClass(child, className))
            return found;
    }
    return nullptr;
}

// The body must name its button "button" and keep it clear of the bottom right corner, where the
// pointer is parked. Null means that the window did not become active.
QQuickItem* ControlsFixture::holdButton(const QByteArray& body, bool checked, bool enabled, Hold hold)
{
    QQuickWindow* shown = scene(body, 200, 100);
    if (!activate(shown))
        return nullptr;
    QQuickItem* button = item("button");
    button->setProperty("checked", checked);
    button->setProperty("enabled", enabled);
    // Parks the pointer off the button, so that None and KeyPress are not hovered by chance.
    QTest::mouseMove(shown, QPoint(190, 90));
    switch (hold) {
    case Hold::None: break;
    case Hold::Hover: hover(shown, centreOf(button)); break;
    case Hold::MousePress:
        hover(shown, centreOf(button));
        // No release follows, here or for the key, so the caller sees the button still held.
        QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, centreOf(button));
        break;
    case Hold::KeyPress:
        button->forceActiveFocus();
        QTest::keyPress(shown, Qt::Key_Space);
        break;
    }
    QCoreApplication::processEvents();
    return button;
}

} // namespace widgets_test
