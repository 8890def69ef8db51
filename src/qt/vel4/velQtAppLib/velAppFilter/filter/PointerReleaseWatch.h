#pragma once

#include <QObject>
#include <functional>

// Calls a function after each release of a pointer button in any window of
// the application, once the release has been delivered: the end of a drag,
// whose last move the window has taken by then.
class PointerReleaseWatch final : public QObject {
public:
    explicit PointerReleaseWatch(std::function<void()> released);
    ~PointerReleaseWatch() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> released;
};
