#pragma once

// The parameter editors over an application's real controllers: a
// generated photograph opened and rendered into the provider's preview, the
// undo stack as the history holds it, and the pointer and keys as a person
// uses them, on a clock of the test's own.

#include "ControlsScene.h"

#include <history/HistoryCommandController.h>
#include <testsupport/QtMessageCapture.h>

#include <QImage>
#include <QPoint>
#include <QStringList>
#include <functional>

namespace parameditors_test {

using widgets_test::activate;
using widgets_test::centreOf;
using widgets_test::VirtualClock;

class EditorsFixture : public widgets_test::ControlsFixture {
protected:
    explicit EditorsFixture(ui::common::ApplicationConfiguration::ApplicationType type =
                                ui::common::ApplicationConfiguration::Tamber);
    // Every edit that was opened was closed: no store ever came without its command.
    void TearDown() override;

    // Opens a generated photograph and waits for its first preview.
    void openPhotograph(const char* size = "480x320");
    // Waits for the provider's preview to be one the condition accepts,
    // which then is `frame`.
    bool nextFrame(const std::function<bool(const QImage&)>& accepted);
    bool frameBecomes(const QImage& expected);
    bool frameLeaves(const QImage& former);

    ui::history::HistoryCommandController& history() const;
    // The undo steps after the photograph's own first row, oldest first.
    QStringList steps() const;
    int undoneSteps() const;

    // The pointer pressed at `from`, moved in steps to `to`, released there.
    void drag(QPoint from, QPoint to, int moves = 6);
    // A key press or release; `repeat` marks a held key's automatic repeats.
    void key(QEvent::Type type, Qt::Key key, bool repeat = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void tap(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    QQuickWindow* shown = nullptr;
    QImage frame;
    testsupport::QtMessageCapture messages;
};

} // namespace parameditors_test
