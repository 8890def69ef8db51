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
    // Lives in the worker thread and is deleted there when it finishes; null
    // from then on. Handing a call to it and letting it go exclude each other
    // through postMutex, so nobody posts to a deleted worker.
    QObject* worker = new QObject;
    std::mutex postMutex;
    std::atomic<bool> stopped{false};

    // Queues the call on the worker; drops it once the worker is gone.
    template <typename F>
    void post(F&& call)
    {
        std::lock_guard lock(postMutex);
        if (worker)
            QMetaObject::invokeMethod(worker, std::forward<F>(call), Qt::QueuedConnection);
    }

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
    QObject::connect(
        m_impl->thread.get(), &QThread::finished, worker,
        [impl = m_impl.get()] {
            std::lock_guard lock(impl->postMutex);
            impl->worker->deleteLater(); // with its pending calls, once the thread ends
            impl->worker = nullptr;
        },
        Qt::DirectConnection);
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
    m_impl->post([function = std::move(function)] {
        try {
            function();
        } catch (const std::exception& e) {
            qCritical() << e.what();
        } catch (...) {
            qCritical() << "Unknown exception in a queued task";
        }
    });
}

void TaskQueue::stopQueue()
{
    if (m_impl->stopped.load())
        return;

    // Runs after every function posted before it; what comes later is never run.
    m_impl->post([weakImpl = std::weak_ptr<Impl>(m_impl)] {
        if (auto impl = weakImpl.lock())
            impl->thread->quit();
    });

    if (!m_impl->thread->wait(QDeadlineTimer(kStopWaitMs))) {
        qWarning() << QString("Waiting time %1 ms is over but tasks have not finished yet").arg(kStopWaitMs);
        // Terminating the thread could leave a database or a lock of the
        // running function broken, so the thread is left to finish instead.
        keepUntilExit(m_impl);
    }
    m_impl->stopped.store(true);
}

} // namespace common
