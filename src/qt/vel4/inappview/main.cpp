// The in-app message window: a web view that an application embeds in a tool
// window of its own ("--wnd=<id>") and that ends when the user closes it or
// the application's process ends.
#include "ExternalLinks.h"
#include "PageHostCheck.h"
#include "ParentWatcher.h"
#include "StartupError.h"
#include "X11Window.h"

#include <common/Languages.h>
#include <common/QmlImportPath.h>
#include <common/TranslationController.h>
#include <common/UIContext.h>
#include <crashreporter/CrashReporter.h>
#include <iav/Backend.h>
#include <iav/DisplayMode.h>
#include <iav/ViewSettings.h>
#include <logging/LogInitializer.h>
#include <logging/Logging.h>
#include <settings/SettingsFiles.h>
#include <common/ApplicationFonts.h>
#include <velControls/PlatformInfo.h>
#include <vuz/ProgramLocation.h>
#include <vuz/Utf8.h>

#include <QCommandLineParser>
#include <QDebug>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickView>
#include <QSettings>
#include <QWindow>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <spdlog/spdlog.h>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <cstdlib>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using inappview::StartupError;

const QUrl kView(QStringLiteral("qrc:/inappview/res/qml/main.qml"));
// How long the view waits for the online page's host to be looked up; a
// slower answer leaves the outcome to the web engine.
constexpr std::chrono::milliseconds kHostLookupPatience{2000};

std::unique_ptr<crashreporter::CrashReporter> startCrashReporter()
{
    std::wstring folder;
    try {
        folder = vuz::getExecutableFolder();
    } catch (const std::exception&) {
    }
    const QString shown = QString::fromStdString(vuz::toUtf8(folder));
    if (folder.empty()) {
        qCritical().noquote() << "CrashReporter could not be found at path: " + shown;
        return nullptr;
    }
    qInfo().noquote() << "CrashReporter found at path: " + shown;
    auto reporter = crashreporter::CrashReporter::create("7.0.4.1", "Inappview", folder, 1, {});
    if (!reporter)
        qCritical() << "CrashReporter not created!";
    return reporter;
}

// The web engine's sandbox cannot run as root; for everyone else it stays on.
void allowWebEngineAsRoot()
{
    if (::geteuid() != 0)
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qInfo() << "running as root: the web engine's sandbox is switched off";
}

std::uint64_t parentWindowId(const QString& value)
{
    bool number = false;
    const qulonglong id = value.toULongLong(&number, 10);
    if (!number || value.isEmpty() || !value.front().isDigit())
        throw StartupError(inappview::kParentWindowFormatInvalid, "Parent window format is invalid");
    return id;
}

int showView(QGuiApplication& application, QSettings& settings, const QString& windowValue)
{
    const std::uint64_t id = parentWindowId(windowValue);
    const auto parentSize = inappview::X11Window(id).size();
    std::unique_ptr<QWindow> parentWindow(parentSize ? QWindow::fromWinId(static_cast<WId>(id)) : nullptr);
    if (!parentWindow)
        throw StartupError(inappview::kParentWindowInvalid, "Parent window is invalid");

    inappview::ParentWatcher watcher(id);
    QObject::connect(&watcher, &inappview::ParentWatcher::exit, &application, [] { QCoreApplication::exit(0); });

    iav::ViewSettings viewSettings(settings);
    iav::Backend backend(viewSettings);
    QObject::connect(&backend, &iav::Backend::closeRequested, &application, [] { QCoreApplication::exit(0); });
    // Looks the online page's host up while the view is made.
    const inappview::PageHostCheck pageHost(backend.url());
    inappview::ExternalLinks links;

    QQmlEngine engine;
    ui::setupQmlImportPath(engine);
    iav::registerDisplayModeType();
    ui::velControls::PlatformInfo::registerQmlSingleton();
    engine.rootContext()->setContextProperty(QStringLiteral("Backend"), &backend);
    engine.rootContext()->setContextProperty(QStringLiteral("ParentWindow"), parentWindow.get());
    engine.rootContext()->setContextProperty(QStringLiteral("ExternalLinks"), &links);
    ui::registerApplicationFonts();

    // A host without an address fails the online page's load: its offline
    // page is shown at once instead. The view waits for the lookup's answer,
    // which the web engine's own lookup would wait for just as long, so that
    // the online page never starts to load towards a failure.
    if (pageHost.unreachable(kHostLookupPatience)) {
        qInfo().noquote() << "no address for" << backend.url().host() + ": the offline page at once";
        backend.setOffline(true);
    }
    QQuickView view(&engine, parentWindow.get());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(kView);
    if (view.status() != QQuickView::Ready) {
        for (const auto& error : view.errors())
            qCritical().noquote() << error.toString();
        throw StartupError(inappview::kViewNotLoaded, "the view could not be loaded");
    }
    view.resize(*parentSize);
    view.show();
    return application.exec();
}

} // namespace

int main(int argc, char** argv)
{
    // The xcb platform aborts the process where there is no X display, and
    // the window cannot show without one: the program says so in one line,
    // before anything else is set up, and ends.
    if (std::string reason; !inappview::xDisplayReachable(reason)) {
        std::fprintf(stderr, "inappview: No X display: %s; the in-app message window shows only on one\n",
                     reason.c_str());
        return inappview::kNoXDisplay;
    }
    const std::unique_ptr<QSettings> store =
        settings::openUserSettings(QStringLiteral("Orv"), QStringLiteral("Vel Zuradezudi 7"));
    QSettings& settings = *store;
    std::shared_ptr<ui::logging::LogInitializer> logging =
        ui::logging::createFileLogger(ui::logging::getLogFilePath("inappview"), settings);
    spdlog::flush_on(spdlog::level::trace);
    std::unique_ptr<crashreporter::CrashReporter> crashReporter = startCrashReporter();
    // There are no critical-error or fault dialogs to switch off on this system.

    // The view lives inside a foreign X window, which only the xcb platform can do.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The parent's end takes the view's window with it at any moment; a frame
    // of the threaded render loop caught mid-way then crashes in the GL driver,
    // so the view renders on the GUI thread, between the window system's events.
    qputenv("QSG_RENDER_LOOP", "basic");
    allowWebEngineAsRoot();
    // Without a GPU, OpenGL draws on the processor, where compiling the
    // view's shaders takes longer than the whole page takes to show: the
    // view then draws with Qt Quick's software renderer, the web engine
    // composites its page on the processor too, and no OpenGL driver is
    // loaded at all, as in the applications' windows.
    const bool gpuDevice = ui::hasGpuDevice();
    ui::avoidOpenGlIntegrationWithoutGpu(gpuDevice);
    QtWebEngineQuick::initialize();
    int result = 0;
    {
        QGuiApplication application(argc, argv);
        ui::TranslationController translator(common::readCurrentLanguage(settings));
        QCoreApplication::installTranslator(&translator);
        ui::fixOpenGlAbsent(ui::OpenGlUse::GpuOnly, gpuDevice, ui::probeOpenGl);

        QCommandLineParser parser;
        QCommandLineOption window(QStringLiteral("wnd"), QStringLiteral("parent window"), QStringLiteral("wid"));
        window.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(window);
        parser.process(application);
        if (!parser.isSet(window)) {
            qCritical() << "Parent window not set";
            result = inappview::kParentWindowNotSet;
        } else {
            try {
                result = showView(application, settings, parser.value(window));
            } catch (const StartupError& error) {
                qCritical().noquote() << error.what();
                result = error.code();
            }
        }
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver goes with the application object, with allocations
        // that a check at exit can neither attribute nor suppress: check
        // while it is loaded, and not again at exit.
        if (__lsan_do_recoverable_leak_check() != 0 && result == 0)
            result = 1;
#endif
    }
    qInfo() << "inappview ends with" << result;
    logging.reset();
    crashReporter.reset();
#if defined(__SANITIZE_ADDRESS__)
    std::fflush(nullptr);
    std::_Exit(result);
#endif
    return result;
}
