/*
 * Records the calls a preview zone makes to its local-adjustment, motion-blur, multilens and
 * view-tool partners, so that a test can check them afterwards. Positions are appended to public
 * vectors in the order they arrive, and nothing is drawn or changed in an image. A test steers the
 * fakes through setters that also emit the change signal, or through plain fields. Qt's
 * meta-object system is needed for the signals and for looking up the interfaces.
 */
#pragma once

// Stand-ins for the controllers the preview zone routes to that other
// subsystems have not built yet: each records what the zone asked of it.

#include "common/ViewController.h"
#include "customTypes/PreviewZoneTargets.h"

#include <QCursor>
#include <QMouseEvent>
#include <QObject>
#include <vector>

namespace quell_test {

using ui::controlPoint::Type;

// Keeps the adding mode as real state, because the zone both reads and resets it. The rest is
// counting and recording.
class FakeLocalAdjustments : public QObject, public ui::velControls::IPreviewLocalAdjustments {
    Q_OBJECT
    Q_INTERFACES(ui::velControls::IPreviewLocalAdjustments)

public:
    Type addingLocalAdjustment() const override { return adding; }
    void resetAddingLocalAdjustment(Type type) override
    {
        // Logs the request, then applies it through setAdding, so listeners are told just as when
        // a test sets the type.
        resets.push_back(type);
        setAdding(type);
    }
    void deselectAllLocalAdjustments() override { ++deselects; }
    int addLocalAdjustment(QPointF position) override
    {
        // The position is kept, but no adjustment is created. The result is a constant that does
        // not depend on the input.
        added.push_back(position);
        return -1;
    }
    void moveOuterPointOfCurrentLine(QPointF position) override { outerMoves.push_back(position); }
    void storeHistoryCommand() override { ++stored; }
    void emitControlLineStored() override { Q_EMIT controlLineStored(); }
    // Empty outside an adding mode, whatever image a test has assigned.
    QString addingCursorImage() const override { return adding == Type::None ? QString() : cursorImage; }
    bool isNeutralAdding() const override { return false; }
    bool isIncompletePolygonPresent() const override { return false; }

    void setAdding(Type type)
    {
        adding = type;
        // Emitted even when the type stays the same. Assigning cursorImage does not signal, so set
        // it before calling this.
        Q_EMIT addingLocalAdjustmentChanged();
    }

    Type adding = Type::None;
    QString cursorImage;
    std::vector<Type> resets;
    std::vector<QPointF> added;
    std::vector<QPointF> outerMoves;
    int deselects = 0;
    int stored = 0;

Q_SIGNALS:
    void addingLocalAdjustmentChanged();
    void controlLineStored();
};

class FakeMotionBlur : public QObject, public ui::velControls::IPreviewMotionBlur {
    Q_OBJECT
    Q_INTERFACES(ui::velControls::IPreviewMotionBlur)

public:
    bool isSelectEnabled() const override { return enabled; }
    void setSelectEnabled(bool on) override
    {
        enabled = on;
        // Emitted without comparing old and new value, so a repeated call signals again.
        Q_EMIT isSelectEnabledChanged();
    }
    void addBlurPoint(QPointF position) override { points.push_back(position); }

    bool enabled = false;
    std::vector<QPointF> points;

Q_SIGNALS:
    void isSelectEnabledChanged();
    void lastPointSelected();
};

class FakeMultilens : public QObject, public ui::velControls::IPreviewMultilens {
    Q_OBJECT
    Q_INTERFACES(ui::velControls::IPreviewMultilens)

public:
    bool isMultilensSelected() const override { return selected; }
    void showDecoration(QPointF position) override { shown.push_back(position); }

    // A plain field without a signal: set it before the mouse event that should see it.
    bool selected = false;
    std::vector<QPointF> shown;

Q_SIGNALS:
    void activeChanged();
    void repostHoverEvent(QHoverEvent* event);
};

// A view tool such as a colour picker.
class RecordingTool : public ui::common::ViewController {
    Q_OBJECT

public:
    void mousePressEvent(QPointF position, QMouseEvent*) override { presses.push_back(position); }
    void mouseReleaseEvent(QPointF position, QMouseEvent*) override { releases.push_back(position); }
    void mouseMoveEvent(QPointF position, QMouseEvent*) override { moves.push_back(position); }
    // A shape that differs from the cross and hand cursors of the zone's other modes, so a test
    // can tell that the tool's cursor is in use.
    QCursor cursor() override { return Qt::PointingHandCursor; }

    std::vector<QPointF> presses;
    std::vector<QPointF> releases;
    std::vector<QPointF> moves;
};

} // namespace quell_test
