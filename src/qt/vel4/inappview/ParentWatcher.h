#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <sys/types.h>

namespace inappview {

// Watches the process that owns the parent window and emits exit() once, on
// the thread it lives in, when that process has ended. A thread of its own
// waits on a process descriptor, which a reused process id cannot fool, and
// on a stop event that the destructor sets.
class ParentWatcher : public QObject {
    Q_OBJECT

public:
    // Throws StartupError when the window's owner cannot be opened or the
    // stop event cannot be made.
    explicit ParentWatcher(std::uint64_t window, QObject* parent = nullptr);
    // Stops the watch and waits for its thread.
    ~ParentWatcher() override;

Q_SIGNALS:
    void exit();

private:
    struct Worker;
    std::unique_ptr<Worker> worker;
};

} // namespace inappview
