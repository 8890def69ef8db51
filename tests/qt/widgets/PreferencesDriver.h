#pragma once

// The preferences window of an application's main window, driven by the
// mouse as a person drives it: opened from the File menu, its tabs and
// their controls clicked where they are drawn. A click on a control that is
// not in sight (outside the window, clipped away, without area) fails the
// test instead of landing on whatever lies there.

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

namespace widgets_test {

class PreferencesDriver {
public:
    explicit PreferencesDriver(QQuickWindow& mainWindow) : main(mainWindow) {}

    // "File", then "Preferences"; the window once it shows, else null.
    QQuickWindow* open();
    QQuickWindow* window() const { return preferences; }
    // A click on the tab, then the section it shows; null when it does not
    // show with that object name.
    QQuickItem* openTab(int index, const QString& sectionName);
    // The named item of the preferences (or its popups) once it is in sight:
    // shown, with area, inside the window and every clipping item above it.
    QQuickItem* inSight(const QString& name) const;
    // A click on the item's centre; false when it is not in sight.
    bool click(const QString& name) const;
    bool click(QQuickItem* target) const;
    // The row's combo box opened by a click, then a click on its entry.
    bool choose(const QString& row, int entry) const;
    // The entry the row's combo box shows, and how many it offers.
    int chosen(const QString& row) const;
    int entries(const QString& row) const;
    // The row's "Browse..." clicked, then, in the folder dialog it opens,
    // a click on the listed folder of that name and one on "Open".
    bool chooseFolder(const QString& row, const QString& folderName) const;
    // By the title bar's close button, as the window has no frame.
    bool close();
    // What went wrong first, for the test's message; empty while all went well.
    const QString& failure() const { return failed; }

private:
    QQuickItem* comboBox(const QString& row) const;
    bool clickIn(QQuickItem* target, const QString& what) const;
    bool fail(const QString& what) const;

    QQuickWindow& main;
    QQuickWindow* preferences = nullptr;
    mutable QString failed;
};

} // namespace widgets_test
