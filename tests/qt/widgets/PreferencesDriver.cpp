/*
 * Finds items in the main window and the preferences window, waits until they can be clicked and
 * sends real mouse clicks to their centres. open() must succeed first: it stores the preferences
 * window that the lookups by name search, and close() forgets it again. The lookups poll through
 * inSight(), while clickIn() checks the target once more just before the click. Steps that fail
 * record a message through fail(), which keeps the first one, so a test can go through several
 * steps and then report where things began to go wrong.
 */
#include "PreferencesDriver.h"

#include <testsupport/Popups.h>
#include <testsupport/QuickItems.h>

#include <QTest>

namespace widgets_test {

namespace {

constexpr int kWaitMs = 30000;

// The window's items with those of its popups, which lie in its overlay
// beside the content item.
QQuickItem* top(QQuickWindow& window)
{
    return window.contentItem()->parentItem() ? window.contentItem()->parentItem() : window.contentItem();
}

// Shown with an area, its centre inside the window and every clipping item
// above it: a press there reaches it.
bool shownWithArea(const QQuickItem* item)
{
    // An item outside a scene has no window, so this is tested before the window's size is read.
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0 || !item->window())
        return false;
    // The centre decides, not the whole item. In a window 800 wide, an item at x 780 passes with
    // width 30 (centre 795) and is refused with width 60 (centre 810).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    if (!QRectF(QPointF(0, 0), item->window()->size()).contains(centre))
        return false;
    // Ancestors that do not clip are passed over, since their children are drawn beyond their
    // bounds too.
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem())
        if (up->clip() && !up->contains(up->mapFromScene(centre)))
            return false;
    return true;
}

// Scene coordinates are the window's own, so the mapped centre can be used as the click position.
// The target must be non-null and in a window, which clickIn() checks first.
void clickAt(QQuickItem* target)
{
    QTest::mouseClick(target->window(), Qt::LeftButton, {},
                      target->mapToScene({target->width() / 2, target->height() / 2}).toPoint());
}

} // namespace

// Returns false in every case, so callers can write "return fail(...)". Later messages are
// dropped, as they tend to follow from the first; the message is mutable so that const steps can
// record it.
bool PreferencesDriver::fail(const QString& what) const
{
    if (failed.isEmpty())
        failed = what;
    return false;
}

// Does not wait: callers that expect the target to appear poll for it beforehand. A null target is
// allowed and is reported as not there.
bool PreferencesDriver::clickIn(QQuickItem* target, const QString& what) const
{
    if (!shownWithArea(target))
        return fail(what + (target ? QStringLiteral(" is not in sight") : QStringLiteral(" is not there")));
    clickAt(target);
    return true;
}

// Goes from the File menu to its entry to the new window. The results of the polls are dropped on
// purpose: the state is tested again after each, so that the message names the step that failed.
QQuickWindow* PreferencesDriver::open()
{
    // A click into the window gives it the focus where a window manager runs.
    main.requestActivate();
    if (!QTest::qWaitForWindowActive(&main)) {
        fail(QStringLiteral("the main window does not take the focus"));
        return nullptr;
    }
    QQuickItem* fileMenu = nullptr;
    QQuickItem* entry = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // Searched anew at each poll, as the menu bar may still be under construction. The
            // item is known by its type and its text, so the text has to be the English one.
            fileMenu = testsupport::firstBelow(top(main), [](QQuickItem* below) {
                return below->inherits("QQuickMenuBarItem") && below->property("text").toString() == "File";
            });
            return shownWithArea(fileMenu);
        },
        kWaitMs);
    // The menu itself is a popup, not an item, so it is looked up among the window's child
    // objects.
    auto* menu = main.findChild<QObject*>(QStringLiteral("FileMenu"));
    if (!menu) {
        fail(QStringLiteral("the window has no File menu"));
        return nullptr;
    }
    if (!clickIn(fileMenu, QStringLiteral("the File menu")))
        return nullptr;
    // The menu slides open: its entries take a click once it has opened.
    (void)QTest::qWaitFor(
        [&] {
            // Fetched before the menu's state is tested, so the pointer is fresh even while the
            // menu is still sliding.
            entry = testsupport::findItem(top(main), QStringLiteral("PreferencesMenuItem"));
            return menu->property("opened").toBool() && shownWithArea(entry);
        },
        kWaitMs);
    // A shown notice may be what blocks the menu, so its text goes into the message. An opened
    // menu whose entry is not in sight is left to clickIn() below.
    if (!menu->property("opened").toBool()) {
        const auto* notice = testsupport::shownPopup();
        fail(QStringLiteral("the File menu does not open") +
             (notice ? QStringLiteral(" under the notice ") + testsupport::shownText(*notice) : QString()));
        return nullptr;
    }
    if (!clickIn(entry, QStringLiteral("the menu's Preferences")))
        return nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // The window may be created by the click, so it is looked up until it is exposed, that
            // is, until it is really on screen and not merely marked visible.
            preferences = main.findChild<QQuickWindow*>(QStringLiteral("SettingsWindow"));
            return preferences && preferences->isExposed();
        },
        kWaitMs);
    if (!preferences || !preferences->isExposed()) {
        fail(QStringLiteral("the preferences do not show"));
        return nullptr;
    }
    return preferences;
}

// Polls for up to kWaitMs and records no failure when the item does not come: the caller knows
// best how to word it. Before open() and after close() it returns null at once.
QQuickItem* PreferencesDriver::inSight(const QString& name) const
{
    if (!preferences)
        return nullptr;
    QQuickItem* found = nullptr;
    (void)QTest::qWaitFor([&] { return shownWithArea(found = testsupport::findItem(top(*preferences), name)); },
                          kWaitMs);
    return shownWithArea(found) ? found : nullptr;
}

// Index 2 clicks "settingsTab2". The window's currentSection must then carry the expected object
// name and have a height, as a section without one has not been laid out yet.
QQuickItem* PreferencesDriver::openTab(int index, const QString& sectionName)
{
    if (!click(QStringLiteral("settingsTab%1").arg(index)))
        return nullptr;
    QQuickItem* section = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            section = preferences->property("currentSection").value<QQuickItem*>();
            return section && section->objectName() == sectionName && section->height() > 0;
        },
        kWaitMs);
    if (!section || section->objectName() != sectionName || section->height() <= 0) {
        fail(QStringLiteral("tab %1 shows no %2 with a height").arg(index).arg(sectionName));
        return nullptr;
    }
    return section;
}

bool PreferencesDriver::click(const QString& name) const
{
    // inSight() has done the waiting. When it gives up, a last search tells an item that exists
    // but is hidden or clipped from one that does not exist.
    if (QQuickItem* target = inSight(name))
        return clickIn(target, name);
    const bool there = preferences && testsupport::findItem(top(*preferences), name);
    return fail(name + (there ? QStringLiteral(" is not in sight") : QStringLiteral(" is not there")));
}

bool PreferencesDriver::click(QQuickItem* target) const
{
    return clickIn(target, target ? target->objectName() : QStringLiteral("nothing"));
}

// The row has to come into sight, but the box inside it is not tested here. Null means that either
// was not found, and nothing is recorded.
QQuickItem* PreferencesDriver::comboBox(const QString& row) const
{
    QQuickItem* found = inSight(row);
    return found ? testsupport::findItem(found, QStringLiteral("labeledComboBox")) : nullptr;
}

// Succeeds when the box, read again after its popup has gone, shows the requested entry.
bool PreferencesDriver::choose(const QString& row, int entry) const
{
    QQuickItem* box = comboBox(row);
    if (!clickIn(box, row))
        return false;
    auto* popup = box->property("popup").value<QObject*>();
    if (!popup || !QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, kWaitMs))
        return fail(row + QStringLiteral(" does not open"));
    // The entries are named by index, not by row. That is why the step below waits for the popup
    // to vanish: otherwise the next choose() could meet the entries of this list.
    if (!click(QStringLiteral("settingsComboBoxItem%1").arg(entry)))
        return false;
    if (!QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, kWaitMs))
        return fail(row + QStringLiteral(" stays open"));
    return chosen(row) == entry || fail(row + QStringLiteral(" shows entry %1").arg(chosen(row)));
}

// -1 stands for a box that was not found as well as for a box without a current entry.
int PreferencesDriver::chosen(const QString& row) const
{
    QQuickItem* box = comboBox(row);
    return box ? box->property("currentIndex").toInt() : -1;
}

int PreferencesDriver::entries(const QString& row) const
{
    QQuickItem* box = comboBox(row);
    return box ? box->property("count").toInt() : 0;
}

bool PreferencesDriver::chooseFolder(const QString& row, const QString& folderName) const
{
    QQuickItem* browse = inSight(row);
    // A row that never came into sight is passed on as a null button, so clickIn() records the
    // failure.
    if (!clickIn(browse ? testsupport::findItem(browse, QStringLiteral("browseFolderButton")) : nullptr,
                 row + QStringLiteral("'s Browse...")))
        return false;
    QQuickItem* list = inSight(QStringLiteral("folderDialogListView"));
    if (!list)
        return fail(row + QStringLiteral(" opens no folder dialog"));
    QQuickItem* listed = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // The delegates share a name prefix, so the fileName property picks the folder. The
            // list fills after the dialog opens, hence the polling.
            listed = testsupport::firstBelow(list, [&](QQuickItem* below) {
                return below->objectName().startsWith(QLatin1String("folderDialogDelegate")) &&
                       below->property("fileName").toString() == folderName;
            });
            return shownWithArea(listed);
        },
        kWaitMs);
    if (!clickIn(listed, folderName))
        return false;
    // The dialog's box of buttons has no names: its accepting one by its text.
    QQuickItem* dialog = list->parentItem();
    // Climbing to the popup's root item keeps the search for "Open" inside this dialog, away from
    // buttons elsewhere in the window.
    while (dialog && !dialog->inherits("QQuickPopupItem"))
        dialog = dialog->parentItem();
    QQuickItem* accept = testsupport::firstBelow(dialog, [](QQuickItem* below) {
        return below->inherits("QQuickAbstractButton") && below->property("text").toString() == QLatin1String("Open");
    });
    if (!clickIn(accept, QStringLiteral("the folder dialog's Open")))
        return false;
    return QTest::qWaitFor([&] { return !list->isVisible(); }, kWaitMs) ||
           fail(QStringLiteral("the folder dialog stays open"));
}

bool PreferencesDriver::close()
{
    if (!click(QStringLiteral("closeButton")))
        return false;
    const bool closed = QTest::qWaitFor([&] { return !preferences->isVisible(); }, kWaitMs);
    // Cleared after the wait, which still reads the pointer, and also when the window stays open.
    // From here on window() is null until open() is called again.
    preferences = nullptr;
    return closed || fail(QStringLiteral("the preferences stay open"));
}

} // namespace widgets_test
