/*
 * Tests queue tasks without a queue: how progress and cancellation pass between a task and its
 * callers, how merging joins the callers of two tasks, and how tasks are ordered and printed. The
 * tests build FakeTask objects through one helper and call them directly, so no worker thread
 * takes part.
 */
#include "LogicFakes.h"

#include <gtest/gtest.h>

using namespace logictest;

namespace {

// Each task gets a journal of its own and no gate; without a caller its progress group stays
// empty.
std::unique_ptr<FakeTask> task(TaskPriority priority, std::shared_ptr<Orv::Progress> caller = nullptr,
                               IRunnable::QueueIdentity identity = {}, std::string id = {})
{
    return std::make_unique<FakeTask>("t", priority, std::make_shared<Journal>(), nullptr, std::move(caller),
                                      identity, std::move(id));
}

} // namespace

TEST(IRunnable, WithoutCallerProgressCancellingReachesOnlyTheTaskItself)
{
    auto t = task(TaskPriority::OutputImage);
    EXPECT_TRUE(t->getProgress()->group.empty());
    EXPECT_FALSE(t->isCancelled());
    // The qualified call bypasses virtual dispatch, so the base cancel runs and not an override.
    EXPECT_EQ(t->IRunnable::cancel(), nullptr);
    EXPECT_TRUE(t->isCancelled());
}

TEST(IRunnable, MergedTaskReportsToTheCallersOfBoth)
{
    auto first = std::make_shared<Orv::Progress>();
    auto second = std::make_shared<Orv::Progress>();
    auto older = task(TaskPriority::OutputImage, first);
    auto newer = task(TaskPriority::OutputImage, second);
    newer->merge(*older);
    // Merging the same task again must not add its caller twice: the group stays at two, not
    // three.
    newer->merge(*older);
    EXPECT_EQ(newer->getProgress()->group.size(), 2u);
    EXPECT_EQ(older->getProgress()->group.size(), 1u);

    // One report of 0.25 on the merged progress reaches both callers as 0.25, undivided.
    newer->getProgress()->AddCurrentProgress(0.25);
    EXPECT_DOUBLE_EQ(first->ProgressValue(), 0.25);
    EXPECT_DOUBLE_EQ(second->ProgressValue(), 0.25);
    EXPECT_DOUBLE_EQ(newer->getProgress()->ProgressValue(), 0.25);

    newer->IRunnable::cancel();
    EXPECT_TRUE(first->TestCancel());
    EXPECT_TRUE(second->TestCancel());
    // The older task's own group was not touched; it only sees that its one
    // caller has given up.
    EXPECT_FALSE(older->getProgress()->Orv::Progress::TestCancel());
}

TEST(IRunnable, ATaskStopsOnceEveryCallerHasCancelled)
{
    auto first = std::make_shared<Orv::Progress>();
    auto second = std::make_shared<Orv::Progress>();
    auto older = task(TaskPriority::ResultImage, first);
    auto newer = task(TaskPriority::ResultImage, second);
    newer->merge(*older);
    // Fetched once, before the cancels, so the same test object must follow later changes in the
    // callers.
    const Orv::Testable* test = newer->getProgress()->GetCancellationTest();

    first->Cancel();
    EXPECT_FALSE(newer->isCancelled()) << "the second caller still waits for the render";
    EXPECT_FALSE(test->Test());
    second->Cancel();
    EXPECT_TRUE(newer->isCancelled());
    EXPECT_TRUE(test->Test());
}

TEST(IRunnable, OrderIsByPriorityThenKindThenCustomId)
{
    auto a = task(TaskPriority::OutputImage);
    auto b = task(TaskPriority::OutputImage);
    // False both ways makes two separate tasks equivalent in the order.
    EXPECT_FALSE(a->hasLowerPriorityThan(*b));
    EXPECT_FALSE(b->hasLowerPriorityThan(*a));

    auto low = task(TaskPriority::InputImage);
    EXPECT_TRUE(low->hasLowerPriorityThan(*a));
    EXPECT_FALSE(a->hasLowerPriorityThan(*low));

    // Two kinds of priority 0 never stand for each other, whatever their ids.
    auto plain = task(TaskPriority::Default, nullptr, {}, "x");
    auto keyedA = task(TaskPriority::Default, nullptr, {1, true}, "a");
    auto keyedB = task(TaskPriority::Default, nullptr, {1, true}, "b");
    auto keyedA2 = task(TaskPriority::Default, nullptr, {1, true}, "a");
    // Unequal results mean that exactly one direction holds: the kinds are strictly ordered, but
    // which comes first is left open.
    EXPECT_NE(plain->hasLowerPriorityThan(*keyedA), keyedA->hasLowerPriorityThan(*plain));
    EXPECT_NE(plain->hasLowerPriorityThan(*keyedB), keyedB->hasLowerPriorityThan(*plain));
    // Within a keyed kind the smaller id comes first; equal ids are equivalent.
    EXPECT_TRUE(keyedB->hasLowerPriorityThan(*keyedA));
    EXPECT_FALSE(keyedA->hasLowerPriorityThan(*keyedB));
    EXPECT_FALSE(keyedA->hasLowerPriorityThan(*keyedA2));
    EXPECT_FALSE(keyedA2->hasLowerPriorityThan(*keyedA));
    // Priority still decides first.
    auto keyedHigh = task(TaskPriority::CPColors, nullptr, {1, true}, "z");
    // By id alone "a" would come before "z"; the lower priority of keyedA outweighs that.
    EXPECT_TRUE(keyedA->hasLowerPriorityThan(*keyedHigh));
}

TEST(IRunnable, PrintsThroughItsPrintOperation)
{
    auto t = task(TaskPriority::OutputImage);
    EXPECT_EQ(t->toString(), "FakeTask t");
    // Formatting through a base reference must still give the text of the derived task.
    EXPECT_EQ(fmt::format("{}", static_cast<const IRunnable&>(*t)), "FakeTask t");
}
