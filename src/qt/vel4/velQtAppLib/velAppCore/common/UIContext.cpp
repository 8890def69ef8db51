#include "common/UIContext.h"

#include "common/FatalError.h"

#include <QDebug>
#include <QMetaObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSurfaceFormat>
#include <QThread>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace ui {

UIContext::UIContext(QObject* target_) : target(target_) {}

void UIContext::invokeAsync(const std::function<void()>& function)
{
    QMetaObject::invokeMethod(
        target,
        [function] {
            // What the logic layer raises here it cannot go on from (an
            // engine that failed to initialise); nor can the event loop.
            try {
                function();
            } catch (const std::exception& error) {
                startup::endWithFatalError(QString::fromStdString(error.what()));
            } catch (...) {
                startup::endWithFatalError(QStringLiteral("Unknown error"));
            }
        },
        Qt::QueuedConnection);
}

int UIContext::invokeSync(const std::function<void()>& function)
{
    if (target->thread() == QThread::currentThread()) {
        function();
        return 0;
    }

    std::list<std::shared_ptr<std::promise<void>>>::iterator entry;
    std::future<void> done;
    {
        std::lock_guard lock(mutex);
        if (stopped)
            return 0;
        entry = waiters.insert(waiters.end(), std::make_shared<std::promise<void>>());
        done = (*entry)->get_future();
    }

    std::weak_ptr<std::promise<void>> weakPromise = *entry;
    QMetaObject::invokeMethod(
        target,
        [weakPromise, &function] {
            // A caller released by shutdown has left, and its function with
            // it: an expired promise means there is nothing left to run.
            const auto promise = weakPromise.lock();
            if (!promise)
                return;
            try {
                function();
                promise->set_value();
            } catch (const std::future_error&) {
                // Already satisfied by shutdown.
            } catch (...) {
                // The waiting caller gets the failure instead of waiting for ever.
                try {
                    promise->set_exception(std::current_exception());
                } catch (const std::future_error&) {
                }
            }
        },
        Qt::QueuedConnection);

    done.wait();
    {
        std::lock_guard lock(mutex);
        waiters.erase(entry);
    }
    done.get(); // rethrows what the function threw
    return 0;
}

void UIContext::shutdown()
{
    std::unique_lock lock(mutex);
    stopped = true;
    while (!waiters.empty()) {
        try {
            waiters.front()->set_value();
        } catch (const std::future_error&) {
            // Already satisfied, its caller is on its way out.
        }
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
    }
}

bool isSoftwareRasterizer(const QByteArray& renderer)
{
    const QByteArray name = renderer.toLower();
    for (const char* software : {"llvmpipe", "softpipe", "software rasterizer", "swiftshader"})
        if (name.contains(software))
            return true;
    return false;
}

OpenGlProbe probeOpenGl()
{
    OpenGlProbe probe;
    QOpenGLContext context;
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setVersion(4, 1);
    format.setProfile(QSurfaceFormat::CoreProfile);
    context.setFormat(format);
    probe.created = context.create();
    if (!probe.created)
        return probe;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (surface.isValid() && context.makeCurrent(&surface)) {
        probe.renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
        context.doneCurrent();
    }
    return probe;
}

bool hasGpuDevice(const std::filesystem::path& devices)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(devices, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0)
            return true;
    }
    return false;
}

namespace {
constexpr const char* kXcbOpenGlIntegration = "QT_XCB_GL_INTEGRATION";
std::atomic<bool> openGlIntegrationAvoided{false};
} // namespace

void avoidOpenGlIntegrationWithoutGpu(bool gpuDevice)
{
    if (gpuDevice || qEnvironmentVariableIsSet(kXcbOpenGlIntegration))
        return;
    qputenv(kXcbOpenGlIntegration, "none");
    openGlIntegrationAvoided = true;
}

QProcessEnvironment webViewEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (openGlIntegrationAvoided)
        environment.remove(QString::fromLatin1(kXcbOpenGlIntegration));
    return environment;
}

void fixOpenGlAbsent()
{
    fixOpenGlAbsent(OpenGlUse::AnyDriver, true, probeOpenGl);
}

void fixOpenGlAbsent(OpenGlUse use, bool gpuDevice, const std::function<OpenGlProbe()>& probeOpenGl)
{
    // Without a GPU the driver draws on the processor, where compiling its
    // shaders alone takes longer than the software renderer takes to draw a
    // whole window, and holds tens of MB more; without a GPU device even
    // the probe would load that driver.
    if (use == OpenGlUse::GpuOnly && !gpuDevice) {
        qInfo() << "No GPU: Qt Quick draws with its software renderer";
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return;
    }
    const OpenGlProbe probe = probeOpenGl();
    if (!probe.created) {
        qWarning() << "Failed to create OpenGl context, fallback to software rendering";
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return;
    }
    if (use == OpenGlUse::GpuOnly && isSoftwareRasterizer(probe.renderer)) {
        qInfo().noquote() << "OpenGL is drawn on the processor (" + QString::fromUtf8(probe.renderer) +
                                 "): Qt Quick draws with its software renderer";
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
}

} // namespace ui
