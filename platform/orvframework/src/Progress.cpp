/*
 * Sums fractions of finished work toward 1 and carries a cancellation that the work polls for. The
 * value and the cancel flag are atomics and the step name has a mutex, so threads can report, read
 * and cancel at once. The callback variant also passes each addition on.
 */
#include "orv/Progress.h"

#include <algorithm>

namespace Orv {

Progress::Progress() = default;

Progress::Progress(const Testable* cancellationTest) : m_externalTest(cancellationTest) {}

Progress::~Progress() = default;

bool Progress::OwnTest::Test() const
{
    // The own flag is read first, so after Cancel() the external test is no longer asked.
    return m_owner.m_cancelled.load(std::memory_order_acquire) ||
           (m_owner.m_externalTest && m_owner.m_externalTest->Test());
}

void Progress::Cancel()
{
    m_cancelled.store(true, std::memory_order_release);
}

const Testable* Progress::GetCancellationTest() const
{
    return &m_ownTest;
}

bool Progress::TestCancel() const
{
    return m_ownTest.Test();
}

void Progress::AddCurrentProgress(double amount)
{
    m_value.fetch_add(amount, std::memory_order_acq_rel);
}

void Progress::SetCurrentStep(const std::string& step)
{
    std::lock_guard lock(m_stepMutex);
    m_step = step;
}

void Progress::EndCurrentStep(const std::string& step)
{
    std::lock_guard lock(m_stepMutex);
    // Ending a step that another has replaced changes nothing: the newer name stays.
    if (m_step == step)
        m_step.clear();
}

double Progress::ProgressValue() const
{
    // Additions of parts rounded apart can sum a few ulps past 1.
    return std::min(m_value.load(std::memory_order_acquire), 1.0);
}

std::string Progress::CurrentStep() const
{
    std::lock_guard lock(m_stepMutex);
    return m_step;
}

void Progress::Complete()
{
    // After 0.75 this adds 0.25; at 1 it adds nothing, so a repeated call is harmless.
    const double missing = 1.0 - ProgressValue();
    if (missing > 0.0)
        AddCurrentProgress(missing);
}

ProgressWithCallback::ProgressWithCallback(Callback callback) : m_callback(std::move(callback)) {}

ProgressWithCallback::ProgressWithCallback(Callback callback, const Testable* cancellationTest)
    : Progress(cancellationTest), m_callback(std::move(callback))
{
}

void ProgressWithCallback::AddCurrentProgress(double amount)
{
    // Added first, so that the callback's total includes this amount.
    Progress::AddCurrentProgress(amount);
    if (m_callback)
        m_callback(amount, ProgressValue());
}

} // namespace Orv
