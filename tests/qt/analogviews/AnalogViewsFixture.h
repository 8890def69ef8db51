#pragma once

// The film-effects application's main window as the real controller makes
// it, with a generated photograph open and one shipped analog filter put on
// it through the real stack: its decorator over the preview, its editors in
// the right panel, the real decoration controllers and history behind them.

#include "RightPanelFixture.h"

#include "history/HistoryCommandController.h"

#include <QImage>
#include <QPointF>
#include <QStringList>

namespace analogviews_test {

using rightpanel_test::waitFor;
using testsupport::findItem;

class AnalogViewsFixture : public rightpanel_test::RightPanelFixture {
protected:
    AnalogViewsFixture();

    // The window with the photograph open and the filter of that engine key
    // on it, its decorator loaded and the pointer over the preview.
    void start(const QString& engineKey, int width = 1200, int height = 800);
    // The decorator the loader holds, or null.
    QQuickItem* decorator() const;
    QQuickItem* loader() const { return item(QStringLiteral("decorationLoader")); }
    // An item of the decoration layer by its object name.
    QQuickItem* part(const QString& objectName) const;
    // The scene point of a normalised point of the shown photograph.
    QPointF onImage(QPointF relative) const;
    // The normalised photograph point under a scene point.
    QPointF toImage(QPointF scene) const;
    // The pointer moved there without a button, as hovering does.
    void hover(QPointF scene);
    // A drag through the points, the pointer over the preview before and after.
    void dragHandle(QPointF from, QPointF to, int steps = 8);
    void doubleClick(QPointF scene);
    // Sets a slider of the active filter, as one edit.
    void setSlider(const char* name, float value);

    // A click on the item once a pointer at its middle reaches it. Settled is
    // not enough: while a section above is still opening, the next section
    // lies over the end of its content until the list moves it down.
    void click(QQuickItem* target, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Waits until the panel's editors are loaded and its sections stand
    // still: they load one after another, each section growing with them
    // and the later ones moving down.
    void panelSettled();

    // The undo steps after the photograph's own, as "category: text".
    QStringList steps() const;
    void undo();
    void redo();
    // The picture the preview shows now.
    QImage current() const;
    // Waits until the picture the preview shows meets the condition (renders
    // arrive coarse first, then final), and gives that picture.
    QImage waitForPicture(const std::function<bool(const QImage&)>& condition);
    // The picture of the state in force: rendered again until the pictures
    // of two final renders in a row agree, so that a render still on its
    // way cannot pass for it.
    QImage settledPicture();
    // Waits until the preview shows exactly that picture again.
    bool showsAgain(const QImage& picture);

    ui::history::HistoryCommandController* history = nullptr;
    // The photograph as the preview showed it before the filter was put on.
    QImage plain;
};

// The mean absolute difference of two pictures in a square of side 2r + 1
// around a normalised point, over the three channels.
double differenceAt(const QImage& a, const QImage& b, QPointF relative, int r = 6);

} // namespace analogviews_test
