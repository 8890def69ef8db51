#include "common/TaskQueue.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <atomic>
#include <exception>
#include <mutex>
#include <semaphore>
#include <vector>

namespace common {

namespace {
constexpr int kStopWaitMs = 5000;
}

struct TaskQueue::Impl {
    std::unique_ptr<QThread> thread = std::make_unique<QThread>();
    QObject* worker = new QObject; // lives in the worker thread, deleted there when it finishes
    std::atomic<bool> stopped{false};

    ~Impl()
    {
        // Only reached once the thread has finished (stopQueue waited for it).
        thread->wait();
    }
};

namespace {

// A queue whose worker is still busy when its owner stops it keeps its state
// here until the process ends: the thread finishes the function at hand and
// then its event loop quits by itself. The list stays reachable on purpose.
void keepUntilExit(std::shared_ptr<TaskQueue::Impl> impl)
{
    static std::mutex mutex;
    static auto* abandoned = new std::vector<std::shared_ptr<TaskQueue::Impl>>();
    std::lock_guard lock(mutex);
    abandoned->push_back(std::move(impl));
}

} // namespace

TaskQueue::TaskQueue() : m_impl(std::make_shared<Impl>())
{
    std::binary_semaphore started(0);
    QObject* worker = m_impl->worker;
    worker->moveToThread(m_impl->thread.get());
    QObject::connect(m_impl->thread.get(), &QThread::started, worker, [&started] { started.release(); });
    QObject::connect(m_impl->thread.get(), &QThread::finished, worker, &QObject::deleteLater);
    m_impl->thread->start(QThread::InheritPriority);
    started.acquire();
    // The start-up connection refers to the local semaphore; it must not fire again.
    QObject::disconnect(m_impl->thread.get(), &QThread::started, worker, nullptr);
}

TaskQueue::~TaskQueue()
{
    stopQueue();
}

void TaskQueue::enqueue(std::function<void()> function)
{
    if (m_impl->stopped.load())
        return;
    QMetaObject::invokeMethod(
        m_impl->worker,
        [function = std::move(function)] {
            try {
                function();
            } catch (const std::exception& e) {
                qCritical() << e.what();
            } catch (...) {
                qCritical() << "Unknown exception in a queued task";
            }
        },
        Qt::QueuedConnection);
}

void TaskQueue::stopQueue()
{
    if (m_impl->stopped.load())
        return;

    // Runs after every function posted before it; what comes later is never run.
    QMetaObject::invokeMethod(
        m_impl->worker,
        [weakImpl = std::weak_ptr<Impl>(m_impl)] {
            if (auto impl = weakImpl.lock())
                impl->thread->quit();
        },
        Qt::QueuedConnection);

    if (!m_impl->thread->wait(QDeadlineTimer(kStopWaitMs))) {
        qWarning() << QString("Waiting time %1 ms is over but tasks have not finished yet").arg(kStopWaitMs);
        // Terminating the thread could leave a database or a lock of the
        // running function broken, so the thread is left to finish instead.
        keepUntilExit(m_impl);
    }
    m_impl->stopped.store(true);
}

} // namespace common
