/*
 * Scales the progress of a stage into that of its parent and lets a thread block until a progress
 * is complete. An addition first raises the object's own value and then, times the weight, the
 * parent's, and so on up through nested stages. The waiting classes pair a promise with its
 * future: the addition that completes the value fulfils the promise, and wait blocks on the
 * future.
 */
#include "common/RelativeProgress.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace vel::plugin::logic {

RelativeProgress::RelativeProgress(std::shared_ptr<Orv::Progress> parentProgress, double stageWeight)
    : Orv::Progress(nullptr),
      parent(parentProgress ? std::move(parentProgress) : std::make_shared<Orv::Progress>()),
      weight(stageWeight)
{
    // Written as a negation because comparisons with NaN are false, so a NaN weight throws as
    // well.
    if (!(weight >= 0.0 && std::abs(weight) >= std::numeric_limits<double>::epsilon()))
        throw std::runtime_error("Incorrect parameters provided to RelativeProgress");
}

RelativeProgress::~RelativeProgress() = default;

void RelativeProgress::Cancel()
{
    parent->Cancel();
}

const Orv::Testable* RelativeProgress::GetCancellationTest() const
{
    return parent->GetCancellationTest();
}

bool RelativeProgress::TestCancel() const
{
    return parent->TestCancel();
}

void RelativeProgress::AddCurrentProgress(double amount)
{
    Orv::Progress::AddCurrentProgress(amount);
    // With a weight of 0.25, an addition of 0.5 moves the parent by 0.125.
    parent->AddCurrentProgress(amount * weight);
}

bool isProgressComplete(double value)
{
    // Leaves room for rounding in summed steps: 0.9995 is complete, 0.998 is not.
    return 1.0 - value < 0.001;
}

namespace {

void waitFor(const std::future<void>& future)
{
    if (!future.valid())
        throw std::future_error(std::future_errc::no_state);
    future.wait();
}

void signalOnce(std::atomic<bool>& signalled, std::promise<void>& completion)
{
    // Only the first caller sees false from the exchange; a second set_value on the promise would
    // throw.
    if (!signalled.exchange(true))
        completion.set_value();
}

} // namespace

WaitingRelativeProgress::WaitingRelativeProgress(std::shared_ptr<Orv::Progress> parentProgress, double stageWeight)
    : RelativeProgress(std::move(parentProgress), stageWeight), completed(completion.get_future())
{
}

WaitingRelativeProgress::~WaitingRelativeProgress() = default;

void WaitingRelativeProgress::AddCurrentProgress(double amount)
{
    // The parent is advanced before the signal, so a released waiter already finds this stage's
    // share there.
    RelativeProgress::AddCurrentProgress(amount);
    if (isProgressComplete(ProgressValue()))
        signalOnce(signalled, completion);
}

void WaitingRelativeProgress::wait()
{
    waitFor(completed);
}

WaitingProgress::WaitingProgress() : completed(completion.get_future()) {}

WaitingProgress::~WaitingProgress() = default;

void WaitingProgress::AddCurrentProgress(double amount)
{
    // Once complete, neither the value nor the hook sees another addition.
    if (isProgressComplete(ProgressValue()))
        return;
    Orv::Progress::AddCurrentProgress(amount);
    onProgressAdded(amount);
    if (isProgressComplete(ProgressValue()))
        signalOnce(signalled, completion);
}

void WaitingProgress::wait()
{
    waitFor(completed);
}

void WaitingProgress::onProgressAdded(double) {}

} // namespace vel::plugin::logic
