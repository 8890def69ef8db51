/*
 * Drives the editors with simulated mouse input and reads the outcome from their items, the
 * context models and the undo stack. The window in shown is the shared state: showPanel() or a
 * derived SetUp has to set it before anything is clicked, dragged or settled. A choice in a
 * drop-down runs from choose() through openEntries() to clickOn(), which lets a frame pass and
 * scrolls before it works out where to click. The waits are bounded, and some report a failure
 * themselves while others leave that to the caller.
 */
#include "PanelsFixture.h"

#include <testsupport/Popups.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <cmath>

namespace fixededitors_test {

// The id is for the binding in FilmTypes, while the object name is what reveal() searches for;
// without that name nothing would be scrolled into view.
const QByteArray kBlackAndWhitePanel = R"(
    VelRightPanelFlickable {
        id: panel
        objectName: "panel"
        anchors.fill: parent
        Column {
            width: panel.width
            spacing: 6
            ColorFilter { objectName: "colorFilter"; width: parent.width }
            FilmTypes { width: parent.width; rightPanelScrollView: panel }
            Grain { width: parent.width }
            FinishingAdjustments { width: parent.width }
        }
    })";

void PanelsFixture::TearDown()
{
    // The messages are read only after the base class has torn down, so what they have gathered by
    // then counts as well.
    EditorsFixture::TearDown();
    // The leading slash ties a match to the whole file name: "/Grain.qml" is not found in a path
    // ending in "FilmGrain.qml".
    const QStringList editors = {"/ColorFilter.qml",  "/FilmTypes.qml",     "/Grain.qml",
                                 "/FinishingAdjustments.qml", "/VelVaryBorder.qml", "/VelVignetteCenterSection.qml",
                                 "/ToneCompression.qml"};
    for (const auto& [type, text] : messages.messages())
        if (type != QtDebugMsg && type != QtInfoMsg)
            for (const QString& editor : editors)
                if (text.contains(editor))
                    ADD_FAILURE() << text.toStdString();
}

void PanelsFixture::showPanel()
{
    // A notice the start-up queued would keep the scene from the focus.
    testsupport::closeAllPopups();
    // Within the offscreen screen, which takes no input beyond it.
    shown = scene(kBlackAndWhitePanel, 300, 600);
    // A failed assertion leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(widgets_test::activate(shown));
    ASSERT_NE(item(QStringLiteral("finishingAdjustmentsWidget")), nullptr);
}

// Null when either the container or the item below it is absent; the caller has to check.
QQuickItem* PanelsFixture::within(const QString& container, const QString& objectName) const
{
    QQuickItem* outer = item(container);
    return outer ? widgets_test::findItem(outer, objectName) : nullptr;
}

// The open drop-down's list of entries.
static QQuickItem* entriesList(QObject* popup)
{
    // A popup is not an item itself, so the search has to start from its content item.
    QQuickItem* content = popup->property("contentItem").value<QQuickItem*>();
    return content ? widgets_test::findItem(content, QStringLiteral("FT_DropdownValues")) : nullptr;
}

// Without a popup, or if it does not open in time, the result is empty and no failure is recorded
// here. If it opens but its list stays incomplete, a failure is added and whatever was found is
// returned.
std::vector<QQuickItem*> PanelsFixture::openEntries(QQuickItem* box)
{
    std::vector<QQuickItem*> found;
    QObject* popup = box->property("popup").value<QObject*>();
    if (!popup)
        return found;
    // An open drop-down is not clicked again, so choose() can call this a second time and find the
    // list where it scrolled it.
    if (!popup->property("opened").toBool()) {
        clickOn(box);
        if (!QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 5000))
            return found;
    }
    // The entries the list has made, once they are all there or fill its view.
    const bool listed = QTest::qWaitFor(
        [&] {
            // Each poll starts afresh, or rows would be gathered twice and rows the list has since
            // dropped would linger.
            found.clear();
            QQuickItem* list = entriesList(popup);
            QQuickItem* content = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
            if (!content)
                return false;
            // Out-of-range starting values that the first row replaces.
            qreal top = 1e9, bottom = -1e9;
            for (QQuickItem* row : content->childItems())
                if (row->objectName().startsWith("item_") && row->height() > 0) {
                    found.push_back(row);
                    top = std::min(top, row->y());
                    bottom = std::max(bottom, row->y() + row->height());
                }
            // A long list makes only the rows near its view, so waiting for the full count could
            // never end. For a list 200 high scrolled to 100, rows reaching from 100 or above down
            // to 300 or below are enough.
            const qreal shownFrom = list->property("contentY").toReal();
            return !found.empty()
                   && (int(found.size()) == box->property("count").toInt()
                       || (top <= shownFrom && bottom >= shownFrom + list->height()));
        },
        5000);
    if (!listed)
        ADD_FAILURE() << "the drop-down lists no entries";
    // Child items come in stacking order, which need not be their order on screen.
    std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    return found;
}

// Takes the engine key, not the text on display. The key gives the row to scroll to and, without
// its spaces, the entry's object name: "Type 4" is looked for as "item_Type4".
void PanelsFixture::choose(QQuickItem* box, const QString& key)
{
    // Into the list's view first, which scrolls and makes its entries as they come into view.
    openEntries(box);
    QObject* popup = box->property("popup").value<QObject*>();
    auto* choices = qobject_cast<QAbstractItemModel*>(box->property("model").value<QObject*>());
    ASSERT_NE(choices, nullptr);
    const int role = choices->roleNames().key("engineKey", -1);
    int row = 0;
    while (row < choices->rowCount() && choices->data(choices->index(row, 0), role).toString() != key)
        ++row;
    ASSERT_LT(row, choices->rowCount()) << "no entry " << key.toStdString();
    QMetaObject::invokeMethod(entriesList(popup), "positionViewAtIndex", Q_ARG(int, row),
                              Q_ARG(int, 4 /* ListView.Contain */));
    const QString name = QStringLiteral("item_") + QString(key).remove(' ');
    // Read again after the scrolling, which may have made new entries and dropped earlier ones.
    const auto entries = openEntries(box);
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](QQuickItem* candidate) { return candidate->objectName() == name; });
    ASSERT_NE(entry, entries.end()) << "no entry " << key.toStdString() << " in view";
    // The entries answer only while the pointer is over the list.
    QTest::mouseMove(shown, centreOf(*entry) + QPoint(0, 1));
    QTest::mouseMove(shown, centreOf(*entry));
    QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, centreOf(*entry));
    // Waits on visible rather than opened, since opened already turns false when the closing
    // transition starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 5000));
}

// The order matters: the layout settles before reveal() measures, and the centre is taken after
// the scrolling has moved the target.
void PanelsFixture::clickOn(QQuickItem* target)
{
    settle();
    reveal(target);
    QTest::mouseMove(shown, centreOf(target));
    QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, centreOf(target));
}

void PanelsFixture::settle()
{
    // The layouts are polished in the next frame.
    QSignalSpy swapped(shown, &QQuickWindow::frameSwapped);
    // The spy is connected before the frame is requested so that its swap cannot be missed. A wait
    // that runs out is not reported.
    shown->update();
    swapped.wait(2000);
}

// Flips the state rather than setting it, so a second call undoes the first.
void PanelsFixture::toggle(const char* subSection)
{
    QQuickItem* header = item(QString::fromLatin1(subSection));
    ASSERT_NE(header, nullptr) << subSection;
    settle();
    reveal(header);
    const QPoint at = header->mapToScene(QPointF(40, header->height() / 2)).toPoint();
    QTest::mouseMove(shown, at);
    QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, at);
}

void PanelsFixture::reveal(QQuickItem* target)
{
    QQuickItem* panel = item(QStringLiteral("panel"));
    if (!panel || !target || !panel->isAncestorOf(target))
        return;
    // Measured against the visible area, not the content, which is why contentY is added back
    // below.
    const QRectF inPanel = target->mapRectToItem(panel, QRectF(0, 0, target->width(), target->height()));
    if (inPanel.top() >= 0 && inPanel.bottom() <= panel->height())
        return;
    // Not beyond the end of the content, where the panel would spring back.
    const qreal end = std::max<qreal>(0, panel->property("contentHeight").toReal() - panel->height());
    // Aims to put the target's top a third of the way down. With contentY 100, a panel 600 high
    // and a target at 700, that is 100 + 700 - 200 = 600; content 1000 high limits it to 400, and
    // the target then stands at 400, in view.
    const qreal wanted = std::clamp<qreal>(panel->property("contentY").toReal() + inPanel.top() - panel->height() / 3,
                                           0, end);
    panel->setProperty("contentY", wanted);
    // The panel slides there.
    if (!QTest::qWaitFor([&] { return std::abs(panel->property("contentY").toReal() - wanted) < 0.5; }, 5000))
        ADD_FAILURE() << "the panel did not scroll to " << wanted << " but to "
                      << panel->property("contentY").toReal();
}

// An unknown model gives an invalid value, which converts to 0 just as a real zero does.
QVariant PanelsFixture::valueOf(const char* model, int row, const char* role) const
{
    auto* rows = qobject_cast<QAbstractItemModel*>(contextObject(model));
    if (!rows)
        return {};
    const int number = rows->roleNames().key(role, -1);
    return rows->data(rows->index(row, 0), number);
}

QVariant PanelsFixture::propertyOf(const char* object, const char* property) const
{
    QObject* found = contextObject(object);
    return found ? found->property(property) : QVariant();
}

int PanelsFixture::currentCommand() const
{
    // The stack's index stands one past the last applied command: at index 3 the current one is
    // command 2. The result is -1 when nothing is applied, and also for a command that keeps Qt's
    // default id.
    const QUndoStack* stack = history().getCurrentStackInfo().stack.get();
    return stack && stack->index() > 0 ? stack->command(stack->index() - 1)->id() : -1;
}

// Waits for exactly this count, not at least this many, so surplus steps make it run out and
// return false.
bool PanelsFixture::stepsBecome(int count)
{
    return QTest::qWaitFor([&] { return steps().size() == count; }, 30000);
}

} // namespace fixededitors_test
