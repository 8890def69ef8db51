#pragma once

#include <QByteArray>
#include <IContext.h>

#include <QObject>
#include <QProcessEnvironment>
#include <filesystem>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>

namespace ui {

// The logic layer's way to the GUI thread: functions are delivered to the
// target object's thread.
class UIContext : public vel::plugin::logic::IContext {
public:
    explicit UIContext(QObject* target);

    // Queues a copy of the function; it never runs inside this call. An
    // exception the function throws is fatal: the application ends in order
    // with its text shown.
    void invokeAsync(const std::function<void()>& function) override;
    // Runs the function on the GUI thread and returns when it has run (at
    // once on the GUI thread). An exception of the function reaches the
    // caller. After shutdown, calls from other threads return at once.
    int invokeSync(const std::function<void()>& function) override;

    // Releases every caller blocked in invokeSync and refuses further
    // synchronous calls from other threads. GUI thread only.
    void shutdown();

private:
    QObject* target;
    std::mutex mutex;
    bool stopped = false;
    std::list<std::shared_ptr<std::promise<void>>> waiters;
};

// What a probe of OpenGL found: whether a 4.1 core context could be
// created, and the name of the driver's renderer (GL_RENDERER).
struct OpenGlProbe {
    bool created = false;
    QByteArray renderer;
};

// Whether the renderer named draws on the processor (Mesa's llvmpipe and
// softpipe, and the like): a machine without a GPU.
bool isSoftwareRasterizer(const QByteArray& renderer);

// Creates an OpenGL 4.1 core context of the default format and reads its renderer.
OpenGlProbe probeOpenGl();

// Which OpenGL drivers Qt Quick may draw with: any, or only one on a GPU
// (the applications' windows and the in-app message window, drawn faster by
// the software renderer than by a driver on the processor).
enum class OpenGlUse { AnyDriver, GpuOnly };

// Whether the folder of devices (/dev/dri) holds a GPU's card or render node.
bool hasGpuDevice(const std::filesystem::path& devices = "/dev/dri");

// Without a GPU device, keeps the window system's OpenGL integration from
// loading the driver that draws on the processor (about 50 MB of it stays
// resident; the graphical effects' module opens a context to read its
// limits): the windows draw with the software renderer then. Unless the
// environment names an integration already. Call before the application
// object exists. The in-app message window's program is started without
// it: it makes the same choice itself.
void avoidOpenGlIntegrationWithoutGpu(bool gpuDevice);
// The environment for the in-app message window's process.
QProcessEnvironment webViewEnvironment();

// Switches Qt Quick to its software renderer when no OpenGL 4.1 core
// context can be created, or, for GpuOnly, when there is no GPU device or
// the context created draws on the processor (the probe is not run then).
// Call before the first Qt Quick window exists.
void fixOpenGlAbsent();
void fixOpenGlAbsent(OpenGlUse use, bool gpuDevice, const std::function<OpenGlProbe()>& probeOpenGl);

} // namespace ui
