#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace ui::startup {

// Turns a request to end the process (SIGTERM, SIGINT) into a quit of the
// event loop, so that the application tears down in order and writes its
// settings and logs instead of dying in the middle. One per process, while
// the application object exists.
class TerminationRequest : public QObject {
    Q_OBJECT

public:
    TerminationRequest();
    ~TerminationRequest() override;

private:
    void onSignal();

    std::unique_ptr<QSocketNotifier> notifier;
};

} // namespace ui::startup
