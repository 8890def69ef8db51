#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace Orv {

// A test that a long operation polls to learn whether it should stop.
class Testable {
public:
    virtual ~Testable() = default;
    // True when the operation should stop.
    virtual bool Test() const = 0;
};

// Progress of a long operation: a value that grows from 0 to 1 by additions,
// a current-step text and cancellation. Every operation is thread-safe: the
// worker adds progress while another thread cancels or reads the value.
class Progress {
public:
    Progress();
    // The test is polled in addition to this object's own cancellation; it
    // must outlive the progress.
    explicit Progress(const Testable* cancellationTest);
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    virtual ~Progress();
    // Marks the operation cancelled; there is no way back.
    virtual void Cancel();
    // The test that TestCancel answers; never null, valid while this object lives.
    virtual const Testable* GetCancellationTest() const;
    // True after Cancel, or when the test given at construction says so.
    virtual bool TestCancel() const;
    // Adds to the value; ProgressValue shows the addition once this returns.
    virtual void AddCurrentProgress(double amount);
    virtual void SetCurrentStep(const std::string& step);
    virtual void EndCurrentStep(const std::string& step);

    double ProgressValue() const;
    std::string CurrentStep() const;
    // Brings the value to 1 through AddCurrentProgress, so that subclasses see
    // the completing addition (and release whoever waits for it); does
    // nothing when the value is already 1 or more.
    void Complete();

private:
    class OwnTest final : public Testable {
    public:
        explicit OwnTest(const Progress& owner) : m_owner(owner) {}
        bool Test() const override;

    private:
        const Progress& m_owner;
    };

    std::atomic<double> m_value{0.0};
    std::atomic<bool> m_cancelled{false};
    const Testable* m_externalTest = nullptr;
    OwnTest m_ownTest{*this};
    mutable std::mutex m_stepMutex;
    std::string m_step;
};

// A progress that reports every addition to a callback, on the thread that
// adds: the callback gets the amount just added and the new value.
class ProgressWithCallback : public Progress {
public:
    using Callback = std::function<void(double added, double value)>;

    explicit ProgressWithCallback(Callback callback);
    ProgressWithCallback(Callback callback, const Testable* cancellationTest);

    void AddCurrentProgress(double amount) override;

private:
    Callback m_callback;
};

} // namespace Orv
