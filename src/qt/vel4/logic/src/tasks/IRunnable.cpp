/*
 * Gives the queued tasks their shared behaviour: cancellation and progress through one
 * GroupProgress, the order of the queue, and the answer for a request that ends without pixels.
 * The group passes cancel and progress on to its members and reads their cancellation back, so
 * control runs both ways between a task and its callers. Merging widens the group of the surviving
 * task. The log text of a task comes from its own print.
 */
#include "tasks/IRunnable.h"

#include "ProcessingEngine.h"
#include "ProcessingResults.h"

#include "orvengine/Engine.h"
#include "vuz/Log.h"

#include <ostream>
#include <sstream>

namespace vel::plugin::logic {

IRunnable::GroupProgress::GroupProgress(const std::shared_ptr<Orv::Progress>& callerProgress)
{
    // A null caller is left out here because the loops over the group dereference the members
    // unchecked.
    if (callerProgress)
        group.insert(callerProgress);
}

IRunnable::GroupProgress::~GroupProgress() = default;

void IRunnable::GroupProgress::Cancel()
{
    Orv::Progress::Cancel();
    // A member that is itself a group passes the cancel on to its own members in turn.
    for (const auto& member : group)
        member->Cancel();
}

bool IRunnable::GroupProgress::TestCancel() const
{
    if (Orv::Progress::TestCancel())
        return true;
    // A member that is another task's group stands for an interrupted task
    // this one runs again, not for a caller: the interruption cancelled it.
    bool anyCaller = false;
    // With one caller cancelled and another still waiting, the answer is false; once both have
    // cancelled it is true. A group without callers answers false, so only its own cancel stops
    // the task.
    for (const auto& member : group) {
        if (dynamic_cast<const GroupProgress*>(member.get()))
            continue;
        if (!member->TestCancel())
            return false;
        anyCaller = true;
    }
    return anyCaller;
}

void IRunnable::GroupProgress::AddCurrentProgress(double amount)
{
    Orv::Progress::AddCurrentProgress(amount);
    for (const auto& member : group)
        member->AddCurrentProgress(amount);
}

IRunnable::IRunnable(const Params& params, const std::shared_ptr<Orv::Progress>& callerProgress)
    : progress(std::make_shared<GroupProgress>(callerProgress)), params(params)
{
}

IRunnable::~IRunnable() = default;

std::unique_ptr<IRunnable> IRunnable::cancel()
{
    progress->Cancel();
    return nullptr;
}

bool IRunnable::isCancelled() const
{
    return progress->TestCancel();
}

TaskPriority IRunnable::priority() const
{
    return params.priority;
}

bool IRunnable::hasLowerPriorityThan(const IRunnable& other) const
{
    // A strict weak ordering: priority first, then the kind, then (for kinds
    // keyed by id) the custom id, the larger id counting as the lower priority.
    const auto mine = priority();
    const auto theirs = other.priority();
    if (mine != theirs)
        return toNumber(mine) < toNumber(theirs);
    const QueueIdentity myIdentity = queueIdentity();
    const QueueIdentity otherIdentity = other.queueIdentity();
    if (myIdentity.kind != otherIdentity.kind)
        return myIdentity.kind < otherIdentity.kind;
    // Ids compare as strings: "10" sorts before "9", so the task with id "9" has the lower
    // priority. Equal ids give false both ways, which makes the two tasks equivalent.
    if (myIdentity.byCustomId)
        return other.params.customID < params.customID;
    return false;
}

bool IRunnable::isLowScale() const
{
    return false;
}

// The set holds a caller shared by both tasks only once. The other task keeps its members as well,
// so cancelling it afterwards would still cancel the callers taken over here.
void IRunnable::merge(IRunnable& other)
{
    for (const auto& member : other.progress->group)
        progress->group.insert(member);
}

void IRunnable::fail() {}

void IRunnable::releaseCallers()
{
    for (const auto& member : progress->group)
        member->Complete();
}

IRunnable::QueueIdentity IRunnable::queueIdentity() const
{
    return {};
}

bool IRunnable::logInvalidParameters(const Orv::Dictionary& parameters) const
{
    std::string reason;
    if (Orv::Engine::ValidateParameters(parameters, reason))
        return false;
    VUZ_ERROR("Invalid parameters: {} for {}; \n Dictionary: {}", reason, *this, parameters.StringRepr());
    return true;
}

// Only the type and the id are filled in, which is what ties the answer to its request.
void IRunnable::sendEmptyResult(ProcessingEngine* engine)
{
    ProcessingResults results;
    results.type = params.type;
    results.id = params.customID;
    engine->announceResults(std::move(results));
    progress->Complete();
}

std::string IRunnable::toString() const
{
    std::ostringstream stream;
    print(stream);
    return stream.str();
}

std::ostream& operator<<(std::ostream& stream, const IRunnable::Params& params)
{
    return stream << "Params: [ type: " << params.type << " priority: " << params.priority
                  << " target: " << params.target << " customID: " << params.customID << " area: " << params.area
                  << " scale: " << params.scale << " lowScaleAddition: " << params.lowScaleAddition
                  << " scaledSize: " << params.scaledSize << " ]";
}

std::ostream& operator<<(std::ostream& stream, const IRunnable& task)
{
    task.print(stream);
    return stream;
}

} // namespace vel::plugin::logic
