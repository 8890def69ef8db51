/*
 * Drives the editors by synthetic input and reads results back from two places: the picture
 * published by the provider and the undo stack in the history. A test first opens a photograph,
 * which leaves a picture in `frame`, then sets `shown` to its window before it sends a drag or
 * key. The picture waits all go through one polling method that updates `frame` only on success.
 */
#include "EditorsFixture.h"

#include "HistorySteps.h"

#include <image/FilesNavigator.h>
#include <testsupport/PublishedImage.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>

namespace parameditors_test {

EditorsFixture::EditorsFixture(ui::common::ApplicationConfiguration::ApplicationType type) : ControlsFixture(type) {}

void EditorsFixture::TearDown()
{
    EXPECT_FALSE(messages.contains(QtCriticalMsg, QStringLiteral("Imposible to store empty command!")));
}

void EditorsFixture::openPhotograph(const char* size)
{
    auto* navigator = qobject_cast<ui::image::FilesNavigator*>(contextObject("FilesNavigator"));
    ASSERT_NE(navigator, nullptr);
    // The first pictures may be coarse previews: the photograph is on screen
    // once the picture of the engine's final render is.
    ASSERT_TRUE(waitForFinalPicture([&] {
        navigator->setFiles({QUrl::fromLocalFile(
            QString::fromStdString(widgets_test::generatedPhoto(folder / "photo", "jpeg", size).string()))});
    })) << "no picture of the final render";
    QObject* progress = contextObject("ProgressBarPopupController");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !progress->property("visible").toBool(); }, 20000));
    // Accepts whatever picture is published by now, so `frame` is filled before the test starts to
    // compare.
    ASSERT_TRUE(nextFrame([](const QImage&) { return true; }));
}

// Polls the current output for up to 20 seconds. A picture already published counts too, so a
// condition it meets returns at once. On a timeout `frame` keeps its former picture.
bool EditorsFixture::nextFrame(const std::function<bool(const QImage&)>& accepted)
{
    QObject* provider = contextObject("PixmapProvider");
    return QTest::qWaitFor(
        [&] {
            const QImage image = testsupport::publishedImage(*engine, provider->property("output").toString());
            if (image.isNull() || !accepted(image))
                return false;
            frame = image;
            return true;
        },
        20000);
}

bool EditorsFixture::frameBecomes(const QImage& expected)
{
    return nextFrame([&](const QImage& image) { return image == expected; });
}

// Takes the first differing picture, which may be a coarse preview and not the final render.
bool EditorsFixture::frameLeaves(const QImage& former)
{
    return nextFrame([&](const QImage& image) { return image != former; });
}

ui::history::HistoryCommandController& EditorsFixture::history() const
{
    return *qobject_cast<ui::history::HistoryCommandController*>(contextObject("HistoryCommandController"));
}

QStringList EditorsFixture::steps() const
{
    return historySteps(history());
}

// The stack's index counts the applied commands: with 4 commands and index 3, one step is left to
// redo. No stack gives 0.
int EditorsFixture::undoneSteps() const
{
    const QUndoStack* stack = history().getCurrentStackInfo().stack.get();
    return stack ? stack->count() - stack->index() : 0;
}

void EditorsFixture::drag(QPoint from, QPoint to, int moves)
{
    QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= moves; ++step) {
        // From x 100 to 130 in 6 moves the pointer passes 105, 110 and so on to 130. The last move
        // lands on `to` itself, so the release adds no distance.
        const QPointF at = QPointF(from) + QPointF(to - from) * step / moves;
        QMouseEvent move(QEvent::MouseMove, at, shown->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(shown, &move);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier, to);
}

void EditorsFixture::key(QEvent::Type type, Qt::Key key, bool repeat, Qt::KeyboardModifiers modifiers)
{
    // The event carries no text, so this suits keys acted on by their code and not typing into a
    // field.
    QKeyEvent event(type, key, modifiers, QString(), repeat);
    QCoreApplication::sendEvent(shown, &event);
    QCoreApplication::processEvents();
}

void EditorsFixture::tap(Qt::Key pressed, Qt::KeyboardModifiers modifiers)
{
    key(QEvent::KeyPress, pressed, false, modifiers);
    key(QEvent::KeyRelease, pressed, false, modifiers);
}

} // namespace parameditors_test
