#pragma once

#include "tasks/TaskTypes.h"

#include "orv/Geometry.h"
#include "orv/Progress.h"

#include <cstdint>
#include <fmt/ostream.h>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>

namespace Orv {
class Dictionary;
}

namespace vel::plugin::logic {

class ProcessingEngine;

// One unit of work that a dispatch queue runs on an engine's worker thread.
// A task has one owner at a time (its creator, the queue, the worker); its
// group progress reports to every caller whose request it serves.
class IRunnable {
public:
    struct Params {
        ImageType type = ImageType::Input;
        ProcessingTarget target = ProcessingTarget::Input;
        std::uint32_t scale = 0;
        // How many levels coarser than scale the low-scale series of the
        // request may go; the scaled-down tasks align their area to that level.
        std::int32_t maxLowScaleAddition = 0;
        // This task renders at level scale + lowScaleAddition.
        std::int32_t lowScaleAddition = 0;
        Orv::Size scaledSize;
        // Full-resolution output coordinates; empty means the whole image.
        Orv::Rect area;
        std::string customID;
        TaskPriority priority = static_cast<TaskPriority>(65535);
        std::uint64_t extra = 0;
    };

    // The progress of one task: its own, plus every caller's progress it
    // reports to. Cancel and AddCurrentProgress reach all of them. The task
    // counts as cancelled when the group is, or when every caller has given
    // up on it (a caller cancelling its own progress must stop a render that
    // serves nobody else). The group of an interrupted task that this task
    // runs again is a member too, but no caller: the interruption cancelled
    // it and its callers, and the new run must not stop for that.
    class GroupProgress : public Orv::Progress {
    public:
        using Members = std::set<std::shared_ptr<Orv::Progress>>;

        explicit GroupProgress(const std::shared_ptr<Orv::Progress>& callerProgress);
        ~GroupProgress() override;

        void Cancel() override;
        bool TestCancel() const override;
        const Orv::Testable* GetCancellationTest() const override { return &m_test; }
        void AddCurrentProgress(double amount) override;

        // Changed only while the task is pending, which no thread runs.
        Members group;

    private:
        struct GroupTest final : Orv::Testable {
            explicit GroupTest(const GroupProgress& owner) : owner(owner) {}
            bool Test() const override { return owner.TestCancel(); }
            const GroupProgress& owner;
        };
        GroupTest m_test{*this};
    };

    // How the dispatch queue tells pending tasks of equal priority apart.
    // Tasks of one kind stand for each other (the newer replaces the older);
    // tasks of different kinds never do. A kind that keys its requests by
    // custom id keeps one pending task per id, smaller ids running first.
    // New task kinds that must not be replaced by other kinds of the same
    // priority answer a kind of their own here.
    struct QueueIdentity {
        int kind = 0;
        bool byCustomId = false;
    };

    IRunnable(const Params& params, const std::shared_ptr<Orv::Progress>& callerProgress);
    IRunnable(const IRunnable&) = delete;
    IRunnable& operator=(const IRunnable&) = delete;

    virtual ~IRunnable();
    virtual void run() = 0;
    // Cancels the group progress; a task may answer a replacement to queue instead.
    virtual std::unique_ptr<IRunnable> cancel();
    virtual bool isCancelled() const;
    virtual TaskPriority priority() const;
    // The queue's order: by priority, then by queue identity (see QueueIdentity).
    virtual bool hasLowerPriorityThan(const IRunnable& other) const;
    virtual void print(std::ostream& stream) const = 0;
    virtual bool isLowScale() const;
    // Takes over the callers of the other task.
    virtual void merge(IRunnable& other);
    // Called instead of the rest of run when run ended with an exception:
    // ends the request as the task's own failure path does (its empty result,
    // a buffer it must not leave behind). The task does nothing by default.
    virtual void fail();
    // For a task that will never run, or whose run failed with an exception:
    // brings its callers' progress to its end, so that nobody waits for it forever.
    void releaseCallers();
    virtual QueueIdentity queueIdentity() const;

    // Logs and answers true when the correction engine refuses the parameters.
    bool logInvalidParameters(const Orv::Dictionary& parameters) const;
    // Tells the requester that the request ended without pixels.
    void sendEmptyResult(ProcessingEngine* engine);
    std::string toString() const;

    const Params& getParams() const { return params; }
    const std::shared_ptr<GroupProgress>& getProgress() const { return progress; }

protected:
    std::shared_ptr<GroupProgress> progress;
    Params params;
};

std::ostream& operator<<(std::ostream& stream, const IRunnable::Params& params);
std::ostream& operator<<(std::ostream& stream, const IRunnable& task);

} // namespace vel::plugin::logic

template <>
struct fmt::formatter<vel::plugin::logic::IRunnable::Params> : fmt::ostream_formatter {};
template <>
struct fmt::formatter<vel::plugin::logic::IRunnable> : fmt::ostream_formatter {};
