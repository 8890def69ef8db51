#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Hands work from the logic service's threads to the GUI thread. Once the
// palette's shutdown has begun, the GUI thread waits for the calls in
// progress, so a handler that waits for the GUI thread gives up then.
class GuiThread {
public:
    // The context lives on the GUI thread; work runs in its thread.
    explicit GuiThread(QObject* context) : m_context(context) {}

    // Runs the work later; the caller does not wait.
    void post(std::function<void()> work) const;

    // Runs the work and gives its result; none when the shutdown began
    // before the GUI thread took the work up.
    template <class T> std::optional<T> call(std::function<T()> work) const;

    void beginShutdown() { m_shuttingDown = true; }
    bool shuttingDown() const { return m_shuttingDown.load(); }

private:
    QPointer<QObject> m_context;
    std::atomic<bool> m_shuttingDown{false};
};

template <class T> std::optional<T> GuiThread::call(std::function<T()> work) const
{
    struct Shared {
        std::mutex lock;
        std::condition_variable done;
        bool started = false;
        bool abandoned = false;
        std::optional<T> result;
    };
    auto shared = std::make_shared<Shared>();
    QObject* context = m_context.data();
    if (!context || shuttingDown())
        return std::nullopt;
    QMetaObject::invokeMethod(
        context,
        [shared, work = std::move(work)] {
            {
                std::lock_guard lock(shared->lock);
                if (shared->abandoned)
                    return;
                shared->started = true;
            }
            T result = work();
            std::lock_guard lock(shared->lock);
            shared->result = std::move(result);
            shared->done.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(shared->lock);
    while (!shared->result) {
        if (shuttingDown() && !shared->started) {
            shared->abandoned = true;
            return std::nullopt;
        }
        shared->done.wait_for(lock, std::chrono::milliseconds(20));
    }
    return std::move(shared->result);
}
