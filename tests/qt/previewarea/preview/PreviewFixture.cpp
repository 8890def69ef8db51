/*
 * Finds the main window's items by object name, opens photographs in it, waits for renders and
 * frames, and sends it wheel and mouse input. The waits run the event loop, so rendering and
 * asynchronous loading go on meanwhile, and each gives up at a time limit. preview() has to come
 * first, and again after restart(): it sets the window that item(), nextFrame(), wheel() and
 * drag() work on. The controller pointers are fetched by name from the QML context at construction
 * and at each restart.
 */
#include "PreviewFixture.h"

#include <testsupport/Popups.h>

#include <algorithm>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace previewarea_test {

PreviewFixture::PreviewFixture(ui::common::ApplicationConfiguration::ApplicationType type,
                               std::shared_ptr<ui::UiController::UiControllerFactory> factory)
    : WidgetsFixture(type, std::move(factory))
{
    takeControllers();
}

PreviewFixture::PreviewFixture(ui::common::ApplicationConfiguration::ApplicationType type, ControllerMaker make)
    : WidgetsFixture(type, std::move(make))
{
    takeControllers();
}

// Drops the window pointer first, so item() and what builds on it give null until preview() finds
// the new run's window. The controllers are looked up last, from the context of the restarted
// application.
void PreviewFixture::restart()
{
    mainWindow = nullptr;
    WidgetsFixture::restart();
    takeControllers();
}

// A cast yields null when the context object has another type; nothing is checked here, so such a
// mismatch shows only at the first use of the pointer.
void PreviewFixture::takeControllers()
{
    provider = qobject_cast<ui::image::PixmapImageProvider*>(contextObject("PixmapProvider"));
    zoom = qobject_cast<ui::image::ZoomUIController*>(contextObject("ZoomController"));
    navigator = qobject_cast<ui::image::NavigatorUIController*>(contextObject("NavigatorController"));
    zone = qobject_cast<ui::image::ImagePreviewZoneController*>(contextObject("PreviewZoneController"));
}

QQuickWindow* PreviewFixture::preview(int width, int height)
{
    for (QObject* root : engine->rootObjects())
        if (auto* shown = qobject_cast<QQuickWindow*>(root); shown && shown->objectName() == "ApplicationWindow")
            mainWindow = shown;
    EXPECT_NE(mainWindow, nullptr) << "no main window";
    if (!mainWindow)
        return nullptr;
    mainWindow->resize(width, height);
    mainWindow->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(mainWindow));
    mainWindow->requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(mainWindow));
    // The content is made asynchronously after the section.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("navigatorWidget")) != nullptr; }, 30000));
    // Between the side panels, once those that load have their widths.
    const auto sides = [&] {
        // A panel that isn't there adds nothing. With a window 1000 wide and panels of 200 and
        // 150, the section has to become exactly 650 wide.
        qreal taken = 0;
        for (const char* name : {"obj-leftPanel-loader", "rightPanelHost"})
            if (QQuickItem* side = item(QString::fromLatin1(name)))
                taken += side->width();
        return taken;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* host = item(QStringLiteral("rightPanelHost"));
        QQuickItem* right = item(QStringLiteral("rightPanelLoader"));
        // Settled means no host, a host of no width, or a loader whose status is 1, Loader.Ready.
        // A host that has its width while its content still loads does not count yet.
        const bool rightSettled = !host || host->width() == 0 || (right && right->property("status").toInt() == 1);
        return rightSettled && section() && section()->width() == width - sides();
    }, 30000));
    return mainWindow;
}

QQuickItem* PreviewFixture::section() const
{
    QQuickItem* ui = item(QStringLiteral("MainUI"));
    QObject* content = ui ? ui->property("contentItem").value<QObject*>() : nullptr;
    return content ? content->property("previewSection").value<QQuickItem*>() : nullptr;
}

QQuickItem* PreviewFixture::item(const QString& objectName) const
{
    return mainWindow ? findItem(mainWindow->contentItem(), objectName) : nullptr;
}

std::filesystem::path PreviewFixture::photo(const std::string& size, const std::string& format)
{
    return widgets_test::generatedPhoto(folder / ("photo-" + size + "-" + format), format, size);
}

// A failed ASSERT leaves only this function: the calling test runs on unless it checks for the
// failure itself.
void PreviewFixture::open(const std::filesystem::path& file)
{
    controller->openImages({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The item is looked up anew on each poll, as it may not exist yet; status 1 is
            // Image.Ready.
            QQuickItem* image = outputImage();
            return image && image->property("status").toInt() == 1 && image->width() > 0;
        },
        60000));
    // The loading box holds the input until it is gone; a hint about the
    // file type would lie over the preview.
    QObject* progress = contextObject("ProgressBarPopupController");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !progress->property("visible").toBool(); }, 180000));
    testsupport::closeAllPopups();
}

// Read `url` before asking for the render. If the output already differs, this returns at once; an
// empty URL does not count as an output.
bool PreviewFixture::waitForOutputAfter(const QString& url)
{
    return QTest::qWaitFor([&] { return provider->output() != url && !provider->output().isEmpty(); }, 60000);
}

QImage PreviewFixture::served(const QString& url) const
{
    const QUrl parsed(url);
    auto* images = dynamic_cast<QQuickImageProvider*>(engine->imageProvider(parsed.host()));
    if (!images)
        return {};
    QSize size;
    return images->requestImage(parsed.path().mid(1), &size, QSize());
}

QQuickItem* PreviewFixture::outputImage() const
{
    // Searched below the output's loader, because the input and the navigator have a VelImage too.
    QQuickItem* loader = item(QStringLiteral("ImagePreviewOutputSection"));
    return loader ? findItem(loader, QStringLiteral("VelImage")) : nullptr;
}

QPointF PreviewFixture::centreOf(const QQuickItem* of) const
{
    return of->mapToScene({of->width() / 2, of->height() / 2});
}

QImage PreviewFixture::screenShot(const char* keepAs)
{
    // A frame already being drawn when the scene changed may be the next one
    // swapped: the picture is taken after the frame that follows it.
    EXPECT_TRUE(nextFrame());
    EXPECT_TRUE(nextFrame());
    const QImage picture =
        window()->screen()->grabWindow(window()->winId()).toImage().convertToFormat(QImage::Format_RGB888);
    picture.save(QString::fromLatin1(keepAs));
    return picture;
}

bool PreviewFixture::nextFrame()
{
    // The spy listens before the update is asked for, so the swap can't be missed; the update
    // brings a frame even when nothing in the scene changed.
    QSignalSpy frames(window(), &QQuickWindow::frameSwapped);
    window()->update();
    return frames.wait(10000);
}

void PreviewFixture::wheel(QPointF scene, QInputDevice::DeviceType device, QPoint angleDelta)
{
    // One device per type, made at first use and kept by the fixture, so events of a type share a
    // device that outlives them.
    auto& made = devices[device];
    if (!made)
        made = std::make_unique<QPointingDevice>(QStringLiteral("preview test device"), 9100 + static_cast<int>(device),
                                                 device, QPointingDevice::PointerType::Generic,
                                                 QInputDevice::Capability::Position | QInputDevice::Capability::Scroll,
                                                 1, 3);
    QQuickWindow* shown = window();
    QWheelEvent event(scene, shown->mapToGlobal(scene), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, made.get());
    // Stamped as the window system does: a flickable takes no wheel event
    // that comes no later than the one before.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    static qint64 last = 0;
    // Strictly increasing even within one millisecond: two events at 50 are stamped 50 and 51.
    // Both values are static, so the order also holds across the fixtures of one process.
    last = std::max(last + 1, clock.elapsed());
    event.setTimestamp(static_cast<ulong>(last));
    // Qt Quick's wheel handlers take only the window system's events.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(shown, &event);
}

void PreviewFixture::drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers, int steps)
{
    QQuickWindow* shown = window();
    QTest::mousePress(shown, Qt::LeftButton, modifiers, from.toPoint());
    for (int step = 1; step <= steps; ++step) {
        // From 0 to 80 in 8 steps the moves land on 10, 20 and so on to 80, the last exactly on
        // `to`. Events are processed after each, so the scene follows the pointer before the next
        // move.
        const QPointF at = from + (to - from) * step / steps;
        QMouseEvent move(QEvent::MouseMove, at, shown->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(shown, &move);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(shown, Qt::LeftButton, modifiers, to.toPoint());
}

} // namespace previewarea_test
