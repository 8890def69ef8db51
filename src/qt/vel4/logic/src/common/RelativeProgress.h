#pragma once

#include "orv/Progress.h"

#include <atomic>
#include <future>
#include <memory>

namespace vel::plugin::logic {

// One stage of an operation: a full run of this progress (0 to 1) adds
// `weight` to the parent. Cancellation is the parent's.
class RelativeProgress : public Orv::Progress {
public:
    // An empty parent is replaced by a fresh progress of its own. Throws
    // std::runtime_error for a weight that is negative, NaN or below the
    // machine epsilon.
    RelativeProgress(std::shared_ptr<Orv::Progress> parent, double weight);
    ~RelativeProgress() override;

    void Cancel() override;
    const Orv::Testable* GetCancellationTest() const override;
    bool TestCancel() const override;
    void AddCurrentProgress(double amount) override;

private:
    std::shared_ptr<Orv::Progress> parent;
    double weight;
};

// True once a progress value has come within 0.001 of 1. A value that
// overshoots 1 counts as complete too, so a waiter is never left behind.
bool isProgressComplete(double value);

// A stage that another thread can wait for: released when the stage's own
// value completes.
class WaitingRelativeProgress : public RelativeProgress {
public:
    WaitingRelativeProgress(std::shared_ptr<Orv::Progress> parent, double weight);
    ~WaitingRelativeProgress() override;

    void AddCurrentProgress(double amount) override;
    // Blocks until complete (or until this object is destroyed unsatisfied).
    // Throws std::future_error (no_state) when the future is no longer valid.
    void wait();

private:
    std::promise<void> completion;
    std::future<void> completed;
    std::atomic<bool> signalled{false};
};

// A stand-alone progress that another thread can wait for; additions after
// completion are ignored.
class WaitingProgress : public Orv::Progress {
public:
    WaitingProgress();
    ~WaitingProgress() override;

    void AddCurrentProgress(double amount) override;
    void wait();

protected:
    // Called after every accepted addition, before completion is signalled;
    // ProgressValue already includes the amount.
    virtual void onProgressAdded(double amount);

private:
    std::promise<void> completion;
    std::future<void> completed;
    std::atomic<bool> signalled{false};
};

} // namespace vel::plugin::logic
