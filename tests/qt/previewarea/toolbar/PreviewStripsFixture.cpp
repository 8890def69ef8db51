/*
 * Builds a QML window around a test's strip and drives it with real mouse and key events. A test
 * calls stripScene first; the window it stores is the one that shown() returns and that the clicks
 * and keys are sent to. Before input, the helpers wait until no modal window or progress box is in
 * the way, and positions are taken only after a fresh frame. The waits run the event loop, so
 * loading and bindings proceed meanwhile.
 */
#include "PreviewStripsFixture.h"

#include "image/ImageContainerUIController.h"

#include <common/CommandLineParser.h>
#include <testsupport/Popups.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlContext>
#include <QTest>

namespace previewarea_test {

PreviewStripsFixture::PreviewStripsFixture(ui::common::ApplicationConfiguration::ApplicationType type)
    : WidgetsFixture(type)
{
    // The notice about what TIFF and JPEG files allow would come up over
    // the scenes at the first open, at a moment of its own.
    store->setValue(QStringLiteral("showJpegOrTiff"), false);
}

// The body is pasted inside the Window element, so its parent is the window's content. The result
// is null when no window came up, which callers must check.
QQuickWindow* PreviewStripsFixture::stripScene(const QByteArray& body, int width, int height)
{
    window = create("import QtQuick\nimport QtQuick.Controls.Basic\nimport QtQuick.Window\nimport app\n"
                    "import velControls\nimport commonQml as Common\nimport multi_app as Multi\n"
                    "Window { visible: true; color: \"#232323\"; width: " +
                    QByteArray::number(width) + "; height: " + QByteArray::number(height) + "\n" + body + "\n}\n");
    QQuickWindow* scene = shown();
    if (scene) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(scene));
        // Key events and active focus need an active window, not just a visible one.
        scene->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(scene));
    }
    return scene;
}

QQuickWindow* PreviewStripsFixture::shown() const
{
    return qobject_cast<QQuickWindow*>(window.get());
}

void PreviewStripsFixture::openPhoto(const std::filesystem::path& photo)
{
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(photo.string()));
    auto* images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
    ASSERT_NE(images, nullptr);
    controller->openImages({url});
    // Both conditions are needed: right after the call the previous photograph may still count as
    // loaded, and the path tells the two apart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return images->imageLoaded() && images->currentFilePath() == url; }, 60000));
}

void PreviewStripsFixture::waitForInput() const
{
    // The progress box of a load or a save disables the strips; as a modal
    // window it blocks the scene's input too.
    QObject* progress = contextObject("ProgressBarPopupController");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QGuiApplication::modalWindow() == nullptr && !progress->property("visible").toBool(); }, 30000));
}

QPoint PreviewStripsFixture::centreOf(QQuickItem* item) const
{
    waitForInput();
    // Where the layouts put it in the next frame, which runs them.
    QQuickWindow* scene = item->window();
    // The flag is connected before the update is requested, so the frame cannot be missed; the
    // request makes even a still scene draw one. The connection is cut before returning because it
    // refers to this local flag.
    bool framed = false;
    const auto connection = QObject::connect(scene, &QQuickWindow::frameSwapped, [&] { framed = true; });
    scene->update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return framed; }));
    QObject::disconnect(connection);
    // In the coordinates of the item's own window: an item 40 by 20 placed at (100, 10) gives
    // (120, 20).
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void PreviewStripsFixture::click(const QString& objectName)
{
    QQuickItem* target = item(objectName);
    ASSERT_NE(target, nullptr) << objectName.toStdString();
    // The point is sent to the scene's window, so the item must belong to that window.
    QTest::mouseClick(shown(), Qt::LeftButton, {}, centreOf(target));
}

void PreviewStripsFixture::press(const QString& objectName)
{
    QQuickItem* target = item(objectName);
    ASSERT_NE(target, nullptr) << objectName.toStdString();
    QTest::mousePress(shown(), Qt::LeftButton, {}, centreOf(target));
}

// Ends a press. The centre is worked out again, so an item that moved in between is released at
// its new place.
void PreviewStripsFixture::release(const QString& objectName)
{
    QQuickItem* target = item(objectName);
    ASSERT_NE(target, nullptr) << objectName.toStdString();
    QTest::mouseRelease(shown(), Qt::LeftButton, {}, centreOf(target));
}

void PreviewStripsFixture::typeInto(QQuickItem* field, const QString& text)
{
    ASSERT_NE(field, nullptr);
    waitForInput();
    field->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }));
    // With the old content selected, the first key replaces it. An empty text sends Enter alone
    // and leaves the content as it was.
    QMetaObject::invokeMethod(field, "selectAll");
    // One key click per character, which limits the text to Latin-1.
    for (const QChar c : text)
        QTest::keyClick(shown(), c.toLatin1());
    QTest::keyClick(shown(), Qt::Key_Return);
}

} // namespace previewarea_test
