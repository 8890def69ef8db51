#pragma once

// Driving the widgets as a person does, on a clock of the test's own.

#include "WidgetsFixture.h"

#include <QAnimationDriver>
#include <QPoint>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariant>
#include <functional>
#include <ostream>

namespace widgets_test {

// Finds items also where only the visual tree holds them: delegates and
// the popup layer.
QQuickItem* findItem(QQuickWindow* window, const QString& objectName);

// How the pointer and the keys hold a button.
enum class Hold { None, Hover, MousePress, KeyPress };

// The widget base's scene, searched through the visual tree as well.
class ControlsFixture : public WidgetsFixture {
protected:
    using WidgetsFixture::WidgetsFixture;
    // The scene's item named "button", checked, enabled and held as asked.
    QQuickItem* holdButton(const QByteArray& body, bool checked, bool enabled, Hold hold);
    QQuickItem* item(const QString& objectName) const
    {
        if (QQuickItem* found = WidgetsFixture::item(objectName))
            return found;
        return findItem(qobject_cast<QQuickWindow*>(window.get()), objectName);
    }
};

// Makes the window the active one, so that its items can take the focus.
bool activate(QQuickWindow* window);

// Drives every QML timer and animation of the process: time passes only
// when the test advances it, so a timeline is exact on a loaded machine.
class VirtualClock : public QAnimationDriver {
public:
    VirtualClock();
    ~VirtualClock() override;
    // Advances in one-millisecond steps, handling the events of each.
    void advanceBy(int milliseconds);
    qint64 elapsed() const override { return now; }
    // Called after every millisecond, with the time.
    std::function<void(qint64)> onTick;

private:
    qint64 now = 0;
};

// The point in the window at the item's centre (or at the given offset in it).
QPoint centreOf(QQuickItem* item);
QPoint pointIn(QQuickItem* item, qreal x, qreal y);
void click(QQuickWindow* window, QQuickItem* item, Qt::MouseButton button = Qt::LeftButton);
void hover(QQuickWindow* window, QPoint point);
void typeText(QQuickWindow* window, const QString& text);

// The first item below the root whose property has that value.
QQuickItem* findByProperty(QQuickItem* root, const char* property, const QVariant& value);
// The first item below the root that is of the class or derives from it.
QQuickItem* findByClass(QQuickItem* root, const char* className);

} // namespace widgets_test

QT_BEGIN_NAMESPACE
// Readable strings in the failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
