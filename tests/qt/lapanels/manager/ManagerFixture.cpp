/*
 * Shows the manager in a window of its own and lets tests find and work its rows by adjustment id.
 * An id is turned into the model's row number, that number into the row's object name, and the
 * parts of a row are searched below it. These look-ups give null while something is missing, so
 * they can be polled. Clicks go through settled, which compares positions across the frames
 * nextFrame waits for, so the mouse does not aim at a row still sliding. The helpers need the
 * window that SetUp makes.
 */
#include "ManagerFixture.h"

#include <atomic>

namespace lapanels_test {

using testsupport::findItem;

void ManagerFixture::SetUp()
{
    LocalAdjustmentsFixture::SetUp();
    // A fatal failure in the base's SetUp only leaves that function. Without this check the panel
    // would be built over a fixture that is half set up.
    if (HasFatalFailure())
        return;
    panel = create("import QtQuick\nimport QtQuick.Window\nimport app\n"
                   "Window { visible: true; color: \"#232323\"; width: 300; height: 700\n"
                   "    LocalAdjustmentsLoader { objectName: \"newLocalAdjustmentsLoader\"; width: 255 }\n}\n");
    ASSERT_NE(panelWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panelWindow()));
    // Without an active window no field gets the active focus, and typed names would go nowhere.
    panelWindow()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panelWindow()));
    // The manager is made asynchronously: ready once its loader holds it.
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* loader = panelItem(QStringLiteral("newLocalAdjustmentsLoader"));
        return loader && loader->property("item").value<QObject*>() != nullptr;
    }));
}

void ManagerFixture::TearDown()
{
    // The panel goes first, because its items still use the controller and the model that the base
    // takes down.
    panel.reset();
    LocalAdjustmentsFixture::TearDown();
}

QQuickWindow* ManagerFixture::panelWindow() const
{
    return qobject_cast<QQuickWindow*>(panel.get());
}

QQuickItem* ManagerFixture::panelItem(const QString& objectName) const
{
    return panelWindow() ? findItem(panelWindow()->contentItem(), objectName) : nullptr;
}

QQuickItem* ManagerFixture::row(int id) const
{
    const int at = rowOf(id);
    // An adjustment in row 3 is the item CPListItem3. The name belongs to the place and not to the
    // adjustment, so the element must be looked up again once rows have moved.
    return at < 0 ? nullptr : panelItem(QStringLiteral("CPListItem%1").arg(at));
}

QQuickItem* ManagerFixture::nameField(int id) const
{
    QQuickItem* element = row(id);
    return element ? findItem(element, QStringLiteral("CpNameTextInput")) : nullptr;
}

bool ManagerFixture::nextFrame()
{
    // Frames are swapped on the render thread: count them there, wait here.
    std::atomic<int> swapped{0};
    const auto connection =
        QObject::connect(panelWindow(), &QQuickWindow::frameSwapped, panelWindow(), [&] { ++swapped; },
                         Qt::DirectConnection);
    // An idle window draws nothing, so a frame has to be asked for or the wait would run into its
    // limit.
    panelWindow()->update();
    const bool shown = waitFor([&] { return swapped.load() > 0; }, 10000);
    // The counter is a local of this call, so the connection is cut on a timeout too.
    QObject::disconnect(connection);
    return shown;
}

bool ManagerFixture::settled(QQuickItem* target)
{
    // The list slides when a row is added or selected: the target must stay
    // put from one frame to the next.
    QPointF before = target->mapToScene(QPointF(0, 0));
    // A target at rest needs one frame. One that never stops gives false after 600 frames instead
    // of hanging the test.
    for (int frame = 0; frame < 600; ++frame) {
        if (!nextFrame())
            return false;
        const QPointF now = target->mapToScene(QPointF(0, 0));
        if (now == before)
            return true;
        before = now;
    }
    return false;
}

void ManagerFixture::click(QQuickItem* target, Qt::KeyboardModifiers modifiers)
{
    // A failed assertion leaves this function only; the calling test goes on with the failure
    // recorded.
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(settled(target));
    const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(panelWindow(), Qt::LeftButton, modifiers, at.toPoint());
}

void ManagerFixture::doubleClick(QQuickItem* target)
{
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(settled(target));
    const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    // Two presses and releases close together.
    QTest::mouseDClick(panelWindow(), Qt::LeftButton, Qt::NoModifier, at);
}

bool ManagerFixture::clickPending(int id) const
{
    QQuickItem* element = row(id);
    QQuickItem* name = element ? findItem(element, QStringLiteral("nameTextInput")) : nullptr;
    if (!name)
        return false;
    // Qt's Timer type has no public class, so it is recognised by its class name. A row without
    // one counts as not pending.
    for (QObject* child : name->findChildren<QObject*>())
        if (child->inherits("QQmlTimer"))
            return child->property("running").toBool();
    return false;
}

std::vector<int> ManagerFixture::addEllipses(int count)
{
    std::vector<int> ids;
    // Spreads the points evenly and keeps them off the edges: four on a width of 1000 lie at 200,
    // 400, 600 and 800.
    for (int i = 0; i < count; ++i)
        ids.push_back(add(ui::controlPoint::EllipticalPoint,
                          QPointF(output->width() * (i + 1) / (count + 1), output->height() / 2)));
    return ids;
}

} // namespace lapanels_test
