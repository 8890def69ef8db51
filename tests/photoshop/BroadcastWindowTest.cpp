// The hidden window of a plug-in: the class name it takes beside another
// plug-in's, and the functions posted to its thread.
#include <photoshopUtils/BroadcastWindow.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace {

using vel::photoshop::BroadcastWindow;
using vel::photoshop::ClassRegistration;

// A process's class names, some taken already.
ClassRegistration registry(std::set<std::u16string>& names, int otherError = 0)
{
    // The set is held by reference, so it has to outlive the returned function; what one window
    // registers stays taken for whoever uses the same set next.
    return [&names, otherError](const std::u16string& name) {
        // A nonzero otherError answers for every name before the set is looked at, so no name is
        // ever registered.
        if (otherError)
            return otherError;
        // insert() reports false for a name already in the set, which becomes the answer for a
        // taken class.
        return names.insert(name).second ? 0 : vel::photoshop::kClassAlreadyExists;
    };
}

TEST(BroadcastWindow, TakesTheFirstFreeClassName)
{
    const std::u16string base = u"broadcast_window_";
    struct Case {
        const char* name;
        std::set<std::u16string> taken;
        std::u16string expected;
    };
    // The suffix is one code unit with the value 1 or 2, not the digit '1' or '2'. With base and
    // base + 1 taken, two attempts fail and base + 2 is registered.
    const Case cases[] = {
        {"alone in the process", {}, base},
        {"beside the other plug-in", {base}, base + char16_t(1)},
        {"beside two", {base, base + char16_t(1)}, base + char16_t(2)},
    };
    // Each case is copied because the cases are const and registering a name inserts into taken.
    for (auto c : cases) {
        BroadcastWindow window(registry(c.taken));
        EXPECT_EQ(window.className(), c.expected) << c.name;
        EXPECT_NE(window.handle(), 0u) << c.name;
    }
    // Error 5 is returned even though no name is taken, so the window must end up with neither a
    // name nor a handle.
    std::set<std::u16string> none;
    BroadcastWindow failed(registry(none, 5));
    EXPECT_TRUE(failed.className().empty());
    EXPECT_EQ(failed.handle(), 0u);
}

TEST(BroadcastWindow, APostedFunctionRunsWhenTheWindowsThreadDispatches)
{
    std::set<std::u16string> names;
    BroadcastWindow window(registry(names));
    const auto owner = std::this_thread::get_id();
    std::atomic<bool> ran{false}, returned{false};
    // The poster blocks inside runOnWindowThread until the loop below dispatches, so the owner
    // must not join before that loop.
    std::thread poster([&] {
        window.runOnWindowThread([&] { ran = std::this_thread::get_id() == owner; });
        returned = true;
    });
    // Until the owner dispatches, the poster waits.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!returned && std::chrono::steady_clock::now() < deadline) {
        BroadcastWindow::dispatchThreadMessages();
        std::this_thread::yield();
    }
    poster.join();
    EXPECT_TRUE(ran) << "the function runs on the window's thread";
}

TEST(BroadcastWindow, AFunctionNeverRunBreaksItsWaitersPromiseAtTheEnd)
{
    std::set<std::u16string> names;
    auto window = std::make_unique<BroadcastWindow>(registry(names));
    bool ran = false;
    std::thread poster([&] { window->runOnWindowThread([&] { ran = true; }); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The window may only be destroyed once the function is queued; otherwise the test would not
    // reach the case of a waiting poster.
    while (!window->taskPending() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(window->taskPending());
    // The window ends before its thread dispatched: the poster is released.
    window.reset();
    // An exception leaving the thread's function would terminate the process, so the poster has to
    // come back from runOnWindowThread normally.
    poster.join();
    EXPECT_FALSE(ran);
}

} // namespace
