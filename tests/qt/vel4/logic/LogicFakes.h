#pragma once

// Test doubles of the logic layer's neighbours: a GUI thread that the test
// drains itself, an image container and view controllers with settable
// state, and render tasks that block on a gate until the test opens it.

#include "IContext.h"
#include "IImageContainer.h"
#include "INavigatorController.h"
#include "ISubImageController.h"
#include "IZoomController.h"
#include "ProcessingEngine.h"
#include "tasks/IRunnable.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace logictest {

using namespace vel::plugin::logic;

// The "GUI thread" is the test's own: posted functions wait until drain().
class TestContext : public IContext {
public:
    void invokeAsync(const std::function<void()>& function) override
    {
        std::lock_guard lock(mutex);
        posted.push_back(function);
        condition.notify_all();
    }
    int invokeSync(const std::function<void()>& function) override
    {
        function();
        return 0;
    }
    // Runs every posted function on the calling thread; answers how many ran.
    int drain()
    {
        int count = 0;
        for (;;) {
            std::function<void()> next;
            {
                std::lock_guard lock(mutex);
                if (posted.empty())
                    return count;
                next = std::move(posted.front());
                posted.pop_front();
            }
            next();
            ++count;
        }
    }
    // Blocks until at least count functions are waiting.
    void waitForPosted(std::size_t count)
    {
        std::unique_lock lock(mutex);
        condition.wait(lock, [&] { return posted.size() >= count; });
    }
    std::size_t postedCount()
    {
        std::lock_guard lock(mutex);
        return posted.size();
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    std::deque<std::function<void()>> posted;
};

class FakeImageContainer : public IImageContainer {
public:
    std::shared_ptr<Orv::PixelData> resizePixelData(ImageType type, const Orv::Size& size,
                                                    Orv::SampleType sampleType) override
    {
        std::lock_guard lock(mutex);
        if (type == ImageType::Input || type == ImageType::Output || type == ImageType::FullScaleInput ||
            type == ImageType::FullScaleOutput)
            return std::make_shared<Orv::PixelData>(sampleType, Orv::kSampleLayoutRGB, size, "");
        auto& stored = store[type];
        if (!stored || stored->Size() != size)
            stored = std::make_shared<Orv::PixelData>(sampleType, Orv::kSampleLayoutRGB, size, "");
        // Another party resizing the stored buffer between allocation and use.
        if (raceWith)
            return std::exchange(raceWith, nullptr);
        return stored;
    }
    void setOutputPixelData(std::shared_ptr<Orv::PixelData> pixelData) override
    {
        std::lock_guard lock(mutex);
        output = std::move(pixelData);
    }
    std::uint32_t getFullScale() const override { return fullScale; }

    std::shared_ptr<Orv::PixelData> outputPixelData()
    {
        std::lock_guard lock(mutex);
        return output;
    }

    std::uint32_t fullScale = 0;
    std::shared_ptr<Orv::PixelData> raceWith;

private:
    std::mutex mutex;
    std::shared_ptr<Orv::PixelData> output;
    std::map<ImageType, std::shared_ptr<Orv::PixelData>> store;
};

class FakeZoomController : public IZoomController {
public:
    std::uint32_t getScaleLevel() const override { return scaleLevel; }
    std::uint32_t scaleLevel = 0;
};

class FakeNavigatorController : public INavigatorController {
public:
    bool isNavigatorVisible() const override { return visible; }
    Orv::Rect getCurrentImageRect() const override { return rect; }
    std::uint32_t getScaleLevel() const override { return scaleLevel; }
    bool visible = false;
    Orv::Rect rect;
    std::uint32_t scaleLevel = 0;
};

class FakeSubImageController : public ISubImageController {
public:
    const Orv::Rect& getRect() const override { return rect; }
    Orv::Rect rect;
};

// What the fake tasks did, in order: "run <name>", "cancel <name>".
class Journal {
public:
    void record(const std::string& event)
    {
        std::lock_guard lock(mutex);
        events.push_back(event);
        condition.notify_all();
    }
    std::vector<std::string> take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(events, {});
    }
    std::vector<std::string> snapshot()
    {
        std::lock_guard lock(mutex);
        return events;
    }
    void waitFor(const std::string& event)
    {
        std::unique_lock lock(mutex);
        condition.wait(lock, [&] { return std::find(events.begin(), events.end(), event) != events.end(); });
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    std::vector<std::string> events;
};

// Holds a running task until the test opens it or the task is cancelled.
class Gate {
public:
    void open()
    {
        std::lock_guard lock(mutex);
        opened = true;
        condition.notify_all();
    }
    void wake()
    {
        std::lock_guard lock(mutex);
        condition.notify_all();
    }
    template <typename Predicate>
    void pass(Predicate cancelled)
    {
        std::unique_lock lock(mutex);
        condition.wait(lock, [&] { return opened || cancelled(); });
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool opened = false;
};

// A task that records its run and cancellation; with a gate it blocks in
// run until the gate opens or the task is cancelled.
class FakeTask : public IRunnable {
public:
    FakeTask(const std::string& taskName, TaskPriority priority, std::shared_ptr<Journal> journal,
             std::shared_ptr<Gate> gate = nullptr, std::shared_ptr<Orv::Progress> callerProgress = nullptr,
             QueueIdentity identity = {}, std::string customId = {})
        : IRunnable(paramsFor(priority, std::move(customId)), callerProgress),
          name(taskName),
          journal(std::move(journal)),
          gate(std::move(gate)),
          identity(identity)
    {
    }

    ~FakeTask() override { journal->record("destroyed " + name); }

    void run() override
    {
        journal->record("run " + name);
        if (gate)
            gate->pass([this] { return !ignoresCancel && isCancelled(); });
        if (isCancelled())
            journal->record("ended cancelled " + name);
    }
    std::unique_ptr<IRunnable> cancel() override
    {
        journal->record("cancel " + name);
        auto replacement = IRunnable::cancel();
        if (gate)
            gate->wake();
        if (requeue)
            return std::make_unique<FakeTask>(name + "'", priority(), journal, nullptr, progress, identity);
        return replacement;
    }
    void print(std::ostream& stream) const override { stream << "FakeTask " << name; }
    QueueIdentity queueIdentity() const override { return identity; }

    // Return a fresh copy of the task from cancel (as an interrupted full-scale render does).
    bool requeue = false;
    // Keep running until the gate opens, cancelled or not.
    bool ignoresCancel = false;

private:
    static Params paramsFor(TaskPriority priority, std::string customId)
    {
        Params params;
        params.priority = priority;
        params.customID = std::move(customId);
        return params;
    }

    std::string name;
    std::shared_ptr<Journal> journal;
    std::shared_ptr<Gate> gate;
    QueueIdentity identity;
};

} // namespace logictest
