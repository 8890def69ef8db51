#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QQmlIncubationController>
#include <chrono>

namespace ui::window {

// Builds what asynchronous loaders make on the GUI thread slice after slice,
// as long as anything is being built, and handles the events that came
// meanwhile (input, the next frame) between two slices. A window's own
// controller rests after each slice and gives building only a third of each
// frame while anything moves, so that a panel held out of sight until it is
// whole took about twice the GUI thread's time to show.
class BuildIncubationController : public QObject, public QQmlIncubationController {
public:
    // The longest a slice holds the GUI thread.
    static constexpr std::chrono::milliseconds kSlice{10};

    explicit BuildIncubationController(std::chrono::milliseconds slice = kSlice, QObject* parent = nullptr);

protected:
    void incubatingObjectCountChanged(int incubatingObjectCount) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // A zero timer: the next slice once the events waiting have been handled.
    QBasicTimer nextSlice;
    std::chrono::milliseconds slice;
};

} // namespace ui::window
