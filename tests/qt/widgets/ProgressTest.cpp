// The progress display driven by the application's real progress
// controller: the popup while a modal display is requested, its text and
// line, the minimum display time, the busy square of a display that is not
// modal and its linger, and a real save of a generated photograph.
#include "WidgetsFixture.h"

#include "image/ImageContainerUIController.h"
#include "window/ProgressBarPopupController.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <set>

namespace widgets_test {
namespace {

// The loader and the busy indicator are looked up once per test and stay in the scene. The popup
// comes and goes with each display, so popup() asks the loader for it every time and no test
// should keep that pointer across a change.
class ProgressTest : public WidgetsFixture {
protected:
    void SetUp() override
    {
        // The cast yields null when the context has no object of that name or one of another type.
        // A fatal failure in SetUp keeps the test body from running on null pointers.
        progress = qobject_cast<ui::window::ProgressBarPopupController*>(contextObject("ProgressBarPopupController"));
        ASSERT_NE(progress, nullptr);
        // The mouse area lies below the loader and fills the preview, so its counter shows which
        // clicks get past the popup. The indicator's running is bound to both properties of the
        // controller, so a modal display stops it even though the progress stays visible.
        scene(R"(
            Item {
                objectName: "preview"
                anchors.fill: parent
                MouseArea {
                    objectName: "under"
                    property int clicks: 0
                    anchors.fill: parent
                    onClicked: ++clicks
                }
                VelProgressBarPopupLoader {}
                VelBusyIndicator {
                    objectName: "busy"
                    anchors.right: parent.right; anchors.bottom: parent.bottom
                    running: ProgressBarPopupController.visible && !ProgressBarPopupController.modal
                }
            })", 600, 400);
        loader = item(QStringLiteral("imageProgressBarLoader"));
        busy = item(QStringLiteral("busy"));
        ASSERT_NE(loader, nullptr);
        ASSERT_NE(busy, nullptr);
        // The tests watch the content item, because the square outlasts running while it lingers.
        square = busy->property("contentItem").value<QQuickItem*>();
    }
    QObject* popup() const { return loader->property("item").value<QObject*>(); }
    template <typename T>
    T* inPopup(const char* name) const
    {
        // Looks through the items of the popup's background first, then through the popup's child
        // objects. It returns null when no popup is loaded, when the name is unknown or when the
        // object is not a T, so the tests can use it to prove absence too.
        QObject* shown = popup();
        if (!shown)
            return nullptr;
        auto* inItems = findItem(shown->property("background").value<QQuickItem*>(), QString::fromLatin1(name));
        return inItems ? qobject_cast<T*>(inItems) : shown->findChild<T*>(QString::fromLatin1(name));
    }

    ui::window::ProgressBarPopupController* progress = nullptr;
    QQuickItem* loader = nullptr;
    QQuickItem* busy = nullptr;
    QQuickItem* square = nullptr;
};

TEST_F(ProgressTest, ModalDisplayKeepsItsPopupForTheMinimumTime)
{
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(loader->property("source").toString(), QString());
    QElapsedTimer clock;
    // Started before the display is requested, so the time measured cannot be shorter than the
    // time the popup was really up.
    clock.start();
    progress->showModal(QStringLiteral("Saving..."), false, 1000, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup() != nullptr; }));
    // Either state will do, as a popup that is still opening is visible but not yet opened.
    EXPECT_TRUE(popup()->property("opened").toBool() || popup()->property("visible").toBool());
    auto* text = inPopup<QQuickItem>("progressBarPopupText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Saving..."));
    EXPECT_EQ(text->property("textFormat").toInt(), 0); // plain text
    EXPECT_FALSE(square->isVisible());
    // On the loader's rectangle, centred in the preview.
    auto* box = inPopup<QQuickItem>("progressBarPopupBackground");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width(), 214);
    EXPECT_EQ(box->height(), 55);
    EXPECT_EQ(box->mapToScene({0, 0}), loader->mapToScene({0, 0}));
    // Centred, on whole pixels.
    EXPECT_NEAR(loader->mapToScene({0, 0}).x(), 193, 0.5);
    // In the preview of 600 by 400, x is (600 - 214) / 2 = 193 and y is (400 - 55) / 2 = 172.5.
    // The half pixel is rounded, so the tolerance admits both 172 and 173.
    EXPECT_NEAR(loader->mapToScene({0, 0}).y(), 172.5, 0.5);

    progress->setProgress(0.5f);
    auto* line = inPopup<QQuickItem>("progressLine");
    ASSERT_NE(line, nullptr);
    // The width may take a moment to follow the progress. 82.5 has an exact binary form, so it can
    // be compared with ==.
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->width() == 82.5; })) << line->width();
    EXPECT_EQ(line->x(), 1);
    // The tags must come back untouched, which goes with the plain text format checked above: a
    // file name is not to be read as markup.
    progress->setText(QStringLiteral("<b>photo</b>.tif"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->property("text").toString() == "<b>photo</b>.tif"; }));

    // 300 ms is well inside the minimum of 1000 ms, so the request to hide comes too early and has
    // to be held back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.elapsed() >= 300; }));
    progress->requestHide();
    // Gives a popup that wrongly closes at once the chance to do so before it is checked.
    QCoreApplication::processEvents();
    EXPECT_NE(popup(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup() == nullptr; }, 10000));
    // The minimum display time is a coarse timer: to within 5 %.
    EXPECT_GE(clock.elapsed(), 950);
    EXPECT_EQ(loader->property("source").toString(), QString());
    EXPECT_FALSE(square->isVisible());
}

// The loader deletes its popup only later: the popup closes the moment the
// display ends, or it would take the next click that the window gets.
TEST_F(ProgressTest, AModalPopupTakesClicksOnlyWhileItsDisplayLasts)
{
    QQuickItem* under = item(QStringLiteral("under"));
    ASSERT_NE(under, nullptr);
    const QPoint centre = loader->mapToScene({loader->width() / 2, loader->height() / 2}).toPoint();
    QTest::mouseClick(loader->window(), Qt::LeftButton, {}, centre);
    // Proves that the point reaches the mouse area when no popup is there; without this, an
    // unchanged count later would say nothing.
    ASSERT_EQ(under->property("clicks").toInt(), 1);
    // With a minimum time of 0, nothing holds the display back when it is ended below.
    progress->showModal(QStringLiteral("Loading..."), false, 0, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup() && popup()->property("opened").toBool(); }));
    // Each click a second after the one before: no double click.
    QTest::mouseClick(loader->window(), Qt::LeftButton, {}, centre, 1000);
    EXPECT_EQ(under->property("clicks").toInt(), 1) << "a click went past the modal popup";

    // There is no wait for popup() to become null here: the click has to get through whatever the
    // loader still holds.
    progress->setVisible(false);
    QTest::mouseClick(loader->window(), Qt::LeftButton, {}, centre, 1000);
    EXPECT_EQ(under->property("clicks").toInt(), 2) << "the ended display's popup took the click";
}

TEST_F(ProgressTest, DisplayThatIsNotModalShowsOnlyTheBusySquareWhichLingers)
{
    EXPECT_FALSE(square->isVisible());
    progress->showNonModal(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return square->isVisible(); }));
    // The loader must stay empty for this kind of display, not merely hide its popup.
    EXPECT_EQ(popup(), nullptr);
    auto* spinner = item(QStringLiteral("busyIndicatorSpinner"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->width(), 20);
    EXPECT_EQ(spinner->height(), 21);
    // The path without its suffix finds the stored drawing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return spinner->property("status").toInt() == 1; }));
    // Any change of the angle is enough to show that the spinner turns.
    const double turned = spinner->rotation();
    EXPECT_TRUE(QTest::qWaitFor([&] { return spinner->rotation() != turned; }));

    QElapsedTimer clock;
    progress->hideUnlessModal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !busy->property("running").toBool(); }));
    // Started once running is seen to be false, a little after the linger began, so the clock may
    // read slightly less than the full linger. The lower bound leaves room for that.
    clock.start();
    EXPECT_TRUE(square->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !square->isVisible(); }));
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_EQ(popup(), nullptr);

    // A modal display taking over: the square goes, the popup comes.
    progress->showNonModal(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return square->isVisible(); }));
    progress->showModal(QStringLiteral("Loading..."), true, 0, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup() != nullptr; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !square->isVisible(); }));
    // This display passes true as the second argument where the first test passes false, and the
    // popup shows bullets in place of the line.
    EXPECT_EQ(inPopup<QQuickItem>("progressLine"), nullptr);
    EXPECT_NE(inPopup<QQuickItem>("progressBullet4"), nullptr);
    // No hide is requested: reaching 1.0 ends this display by itself, and the minimum time of 0
    // lets the popup go without delay.
    progress->setProgress(1.0f);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup() == nullptr; }));
}

TEST_F(ProgressTest, ABusySquareMadeIdleStaysHidden)
{
    // The test uses just the item it looks up after this second scene, not the fixture's pointers
    // from SetUp.
    scene("VelBusyIndicator { objectName: \"idle\"; running: false }");
    QQuickItem* idle = item(QStringLiteral("idle"));
    ASSERT_NE(idle, nullptr);
    // Read without waiting, since the square has to be hidden from the start and not after a
    // linger.
    EXPECT_FALSE(idle->property("contentItem").value<QQuickItem*>()->isVisible());
}

TEST_F(ProgressTest, ARealSaveShowsItsTextsThenNoPopup)
{
    const auto photo = generatedPhoto(folder / "photos", "tiff");
    auto* images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
    ASSERT_NE(images, nullptr);
    controller->openImages({QUrl::fromLocalFile(QString::fromStdString(photo.string()))});
    // Loading has its own progress display. Waiting until its popup has gone keeps its texts out
    // of the set collected below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return images->imageLoaded() && popup() == nullptr; }, 60000));

    // What the popup's label shows, each time the controller changes it.
    std::set<QString> shown;
    const auto record = [&] {
        if (auto* text = inPopup<QQuickItem>("progressBarPopupText"))
            shown.insert(text->property("text").toString());
    };
    // Queued, so that the label has taken over the new text by the time it is read. The loader as
    // context ends the connection should it be destroyed.
    const auto texts = QObject::connect(progress, &ui::window::ProgressBarPopupController::textChanged, loader,
                                        record, Qt::QueuedConnection);
    const QString output = QString::fromStdString((folder / "saved.jpg").string());
    images->save(QUrl::fromLocalFile(output));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Recording at each poll as well catches a text that was set before the popup existed,
            // when the signal found no label to read.
            record();
            // The file may exist while it is still being written, so the display has to have ended
            // as well.
            return QFile::exists(output) && !progress->isVisible() && popup() == nullptr;
        },
        60000));
    // The lambda refers to local variables of this test, whereas the controller and the loader
    // outlive them.
    QObject::disconnect(texts);
    EXPECT_TRUE(shown.count(QStringLiteral("Saving...")));
    // One of the two texts is enough, as a text that is replaced quickly may be gone before the
    // label is read.
    EXPECT_TRUE(shown.count(QStringLiteral("Processing image")) || shown.count(QStringLiteral("Saving image")))
        << shown.size();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(square->isVisible());
}

} // namespace
} // namespace widgets_test
