// The preview section over the real controllers: each render replaces the
// picture in one frame and never by an older one; the wheel, the touchpad,
// a double-click and the 100 % shortcut; the navigator's cursor and its
// corners; the split line's proportion; side by side; the drop target.
#include "FinalPreviews.h"
#include "PreviewFixture.h"

#include "image/DroppedFiles.h"
#include "image/ImageContainerUIController.h"
#include "settings/Settings.h"

#include <testsupport/ChildProcess.h>
#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QQmlContext>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <vector>

namespace previewarea_test {
namespace {

using Level = ui::image::ZoomModelItem::ZoomLevel;
using Mode = ui::image::ImagePreviewZoneController::Mode;

class PreviewSectionTest : public PreviewFixture {
protected:
    // The photograph open at 100 %, its navigator shown.
    void openAtOriginal(const std::string& size = "3000x2000")
    {
        preview();
        open(photo(size));
        const QString before = provider->output();
        zoom->zoomUI(Level::ORIGINAL);
        ASSERT_TRUE(waitForOutputAfter(before));
        QQuickItem* nav = item(QStringLiteral("navigatorWidget"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return nav->isVisible() && nav->width() > 10; }));
    }
    QPointF cursorPosition() const { return navigator->cursorPosition(); }
    QPointF centredCursor() const
    {
        const QSizeF background = navigator->backgroundImageSize();
        const QSizeF cursor = navigator->cursorSize();
        return {(background.width() - cursor.width()) / 2, (background.height() - cursor.height()) / 2};
    }
};

TEST_F(PreviewSectionTest, EachRenderReplacesThePictureInOneFrameAndNeverByAnOlderOne)
{
    preview();
    open(photo("1200x800"));
    // As URLs: the item's source spells the provider's name in lower case.
    std::vector<QUrl> published{QUrl(provider->output())};
    // The connections end with the test's own state.
    QObject scope;
    QObject::connect(provider, &ui::image::PixmapImageProvider::outputChanged, &scope,
                     [&] { published.push_back(QUrl(provider->output())); });
    int frames = 0;
    int emptyFrames = 0;
    int olderFrames = 0;
    std::size_t lastShown = 0;
    QObject::connect(window(), &QQuickWindow::afterRendering, &scope, [&] {
        ++frames;
        QQuickItem* image = outputImage();
        if (!image || image->property("status").toInt() != 1 || image->width() <= 0) {
            ++emptyFrames;
            return;
        }
        const QUrl source = image->property("source").toUrl();
        const auto found = std::find(published.begin(), published.end(), source);
        const auto index = static_cast<std::size_t>(found - published.begin());
        if (found == published.end() || index < lastShown)
            ++olderFrames;
        else
            lastShown = index;
    });
    // Twenty renders: zoom steps back and forth.
    for (int render = 0; render < 20; ++render) {
        const QString before = provider->output();
        zoom->zoomUI(render % 2 ? Level::RATIO_50 : Level::RATIO_75);
        ASSERT_TRUE(waitForOutputAfter(before)) << "render " << render << " at level " << int(zoom->zoomLevel());
        ASSERT_TRUE(QTest::qWaitFor([&] { return outputImage()->property("source").toUrl() == published.back(); }));
    }
    EXPECT_GT(frames, 20);
    EXPECT_EQ(emptyFrames, 0);
    EXPECT_EQ(olderFrames, 0);
}

// Run with QT_SCALE_FACTOR=2 by a test entry of its own.
TEST_F(PreviewSectionTest, ImagesAreLaidOutInDeviceIndependentPixels)
{
    preview(1400, 800);
    const qreal ratio = window()->devicePixelRatio();
    if (ratio != 2)
        GTEST_SKIP() << "for a device pixel ratio of 2";
    open(photo("2000x1000"));
    const QString before = provider->output();
    zoom->zoomUI(Level::ORIGINAL);
    ASSERT_TRUE(waitForOutputAfter(before));
    QQuickItem* loader = item(QStringLiteral("ImagePreviewOutputSection"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outputImage()->property("sourceSize").toSize().width() == 2000; }));
    EXPECT_EQ(outputImage()->property("sourceSize").toSize(), QSize(2000, 1000));
    EXPECT_EQ(QSizeF(loader->width(), loader->height()), QSizeF(2000 / ratio, 1000 / ratio));
    EXPECT_EQ(item(QStringLiteral("ImagePreviewSection"))->size(), loader->size());
}

TEST_F(PreviewSectionTest, WheelZoomsTouchpadPansAndDoubleClickOrShortcutGoesTo100PercentCentred)
{
    openAtOriginal();
    QQuickItem* area = section();
    const QPointF centre = centreOf(area);

    // A touchpad pans: the cursor moves, the zoom stays.
    navigator->moveCursorTo(centredCursor());
    const QPointF start = cursorPosition();
    wheel(centre, QInputDevice::DeviceType::TouchPad, {-60, -60});
    ASSERT_TRUE(QTest::qWaitFor([&] { return cursorPosition() != start; }));
    EXPECT_EQ(zoom->zoomLevel(), Level::ORIGINAL);

    // A mouse wheel zooms out, back down to the fitted picture.
    for (int notch = 0; notch < 20 && navigator->enabled(); ++notch)
        wheel(centre, QInputDevice::DeviceType::Mouse, {0, -120});
    EXPECT_NE(zoom->zoomLevel(), Level::ORIGINAL);
    EXPECT_FALSE(navigator->enabled());

    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Case> cases{
        {"double-click on the image", [&] { QTest::mouseDClick(window(), Qt::LeftButton, {}, centre.toPoint()); }},
        {"the 100 % shortcut", [&] { QMetaObject::invokeMethod(area, "zoomOriginal"); }},
    };
    for (const Case& c : cases) {
        // From the fitted picture, after the top-left corner was shown.
        zoom->zoomUI(Level::ORIGINAL);
        ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->enabled(); })) << c.name;
        navigator->moveCursorTo({0, 0});
        zoom->zoomUI(Level::FIT);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !navigator->enabled(); })) << c.name;
        c.act();
        ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->enabled(); })) << c.name;
        EXPECT_EQ(zoom->zoomLevel(), Level::ORIGINAL) << c.name;
        // Centred with the sizes of the new zoom, not the fitted ones.
        EXPECT_NEAR(cursorPosition().x(), centredCursor().x(), 1) << c.name;
        EXPECT_NEAR(cursorPosition().y(), centredCursor().y(), 1) << c.name;
        EXPECT_GT(cursorPosition().x(), 1) << c.name;
    }
}

// The zoom a double-click left at 100 % is the next run's: the navigator,
// shown from the photograph's first picture on, draws the photograph and
// not the empty picture it had before any.
TEST_F(PreviewSectionTest, ARunStartedAtTheZoomTheLastOneLeftDrawsThePhotographInTheNavigator)
{
    preview();
    open(photo("3000x2000"));
    QTest::mouseDClick(window(), Qt::LeftButton, {}, centreOf(section()).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->enabled() && zoom->zoomLevel() == Level::ORIGINAL; }));

    restart();
    preview();
    open(photo("3000x2000"));
    ASSERT_EQ(zoom->zoomLevel(), Level::ORIGINAL) << "the zoom is not the last run's";
    QQuickItem* nav = item(QStringLiteral("navigatorWidget"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->isVisible() && nav->width() > 10; }));
    // The overview as the provider serves it, as wide as the navigator's picture.
    QImage overview;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            overview = served(provider->navigator());
            return overview.width() >= int(navigator->backgroundImageSize().width()) - 1;
        },
        30000))
        << "the navigator's picture is " << overview.width() << "x" << overview.height() << " for "
        << navigator->backgroundImageSize().width() << " pixels";
    ASSERT_TRUE(nextFrame());
    const QImage shown = screenShot("preview-navigator-restarted.png");
    const QRectF at = nav->mapRectToScene(QRectF(4, 4, nav->width() - 8, nav->height() - 8));
    int dark = 0;
    int all = 0;
    for (int y = int(at.top()); y < int(at.bottom()); ++y)
        for (int x = int(at.left()); x < int(at.right()); ++x, ++all)
            dark += qGray(shown.pixel(x, y)) < 40 ? 1 : 0;
    EXPECT_LT(dark, all / 3) << "the navigator is a dark box";
}

TEST_F(PreviewSectionTest, DraggingTheNavigatorCursorRendersThatRegion)
{
    openAtOriginal();
    QQuickItem* nav = item(QStringLiteral("navigatorWidget"));
    // The cursor: the thumbnail's white frame, the navigator's grandchild.
    QQuickItem* thumbnail = findItem(nav, QStringLiteral("VelImage"));
    ASSERT_NE(thumbnail, nullptr);
    QQuickItem* cursor = nullptr;
    for (QQuickItem* child : thumbnail->childItems())
        if (child->property("border").isValid() && child->width() == navigator->cursorSize().width())
            cursor = child;
    ASSERT_NE(cursor, nullptr);
    const QString before = provider->output();
    // To the top-left corner and beyond: the cursor stops at the edges.
    drag(centreOf(cursor), centreOf(cursor) - QPointF(400, 400));
    EXPECT_EQ(cursor->position(), QPointF(0, 0));
    EXPECT_EQ(cursorPosition(), QPointF(0, 0));
    ASSERT_TRUE(waitForOutputAfter(before));
    EXPECT_EQ(navigator->currentImageRect().topLeft(), QPoint(0, 0));
    // The rendered part is the photograph's top left: the sky, bluish.
    const QImage shown = served(provider->output());
    ASSERT_FALSE(shown.isNull());
    const QColor corner = shown.pixelColor(10, 10);
    EXPECT_GT(corner.blue(), corner.red());
}

TEST_F(PreviewSectionTest, NavigatorSnapsToTheCornerItIsDroppedIn)
{
    openAtOriginal();
    QQuickItem* nav = item(QStringLiteral("navigatorWidget"));
    QQuickItem* area = section();
    const auto centre = [&] { return area->mapFromScene(centreOf(nav)); };
    const QPointF topRight = centre();
    EXPECT_GT(topRight.x(), area->width() / 2);
    EXPECT_LT(topRight.y(), area->height() / 2);
    const QPointF frame(1, nav->height() / 2);
    struct Case {
        const char* name;
        QPointF target; // the pointer's last point, as a fraction of the preview
        bool left;
        bool bottom;
    };
    for (const Case c : {Case{"bottom left", {0.1, 0.9}, true, true}, Case{"middle: back to the last corner", {0.5, 0.5}, true, true},
                         Case{"top left", {0.12, 0.1}, true, false}, Case{"bottom right", {0.9, 0.9}, false, true}}) {
        const QPointF grip = nav->mapToScene(frame);
        const QPointF to = area->mapToScene(
            {area->width() * c.target.x() - nav->width() / 2 + 1, area->height() * c.target.y()});
        drag(grip, to, Qt::NoModifier, 30);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return (centre().x() < area->width() / 2) == c.left && (centre().y() < area->height() / 2) != c.bottom;
        })) << c.name;
        // Centred on its corner's drop area, 30 pixels from both edges.
        const qreal x = c.left ? 30 + nav->width() / 2 : area->width() - 30 - nav->width() / 2;
        const qreal y = c.bottom ? area->height() - 30 - nav->height() / 2 : 30 + nav->height() / 2;
        EXPECT_NEAR(centre().x(), x, 1) << c.name;
        EXPECT_NEAR(centre().y(), y, 1) << c.name;
    }
}

TEST_F(PreviewSectionTest, SplitLineKeepsItsProportionOnResizeAndReturnsToTheMiddleOnRotate)
{
    preview();
    open(photo("1200x800"));
    zone->setMode(Mode::SPLIT_VERTICAL);
    QQuickItem* separator = item(QStringLiteral("splitSeparator"));
    QQuickItem* output = item(QStringLiteral("ImagePreviewOutputSection"));
    QQuickItem* handle = item(QStringLiteral("separatorHandle"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return separator->isVisible() && handle->width() > 0; }));
    ASSERT_TRUE(nextFrame());
    EXPECT_NEAR(separator->x(), output->width() / 2, 0.5);
    const QPointF grip = centreOf(handle);
    const QPointF quarter = output->mapToScene({output->width() / 4, 0});
    drag(grip, {quarter.x(), grip.y()});
    const qreal proportion = separator->property("positionProportion").toReal();
    EXPECT_LT(proportion, 0.4);
    EXPECT_NEAR(separator->x(), output->width() * proportion, 0.5);

    // A smaller window: a smaller picture, the line at the same proportion.
    const qreal before = output->width();
    window()->resize(700, 500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return output->width() < before; }, 30000));
    ASSERT_TRUE(nextFrame());
    EXPECT_NEAR(separator->x(), output->width() * proportion, 1);

    // The far edges: the first column and one before the last.
    drag(centreOf(handle), {output->mapToScene({-200, 0}).x(), centreOf(handle).y()});
    EXPECT_EQ(separator->x(), 0);
    drag(centreOf(handle), {output->mapToScene({output->width() + 200, 0}).x(), centreOf(handle).y()});
    EXPECT_EQ(separator->x(), output->width() - 1);

    // Rotating turns the split and puts the line in the middle.
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item(QStringLiteral("rotateButton"))).toPoint());
    EXPECT_EQ(zone->mode(), Mode::SPLIT_HORIZONTAL);
    EXPECT_EQ(separator->state(), QStringLiteral("horizontal"));
    EXPECT_EQ(separator->property("positionProportion").toReal(), 0.5);
    EXPECT_NEAR(separator->y(), output->height() / 2, 0.5);
}

// Side by side: the input on one side of the middle line, the output on
// the other, neither crossing it; the turn button changes the arrangement
// and takes a fitted or filled half to the other orientation's, while a
// percentage stays.
TEST_F(PreviewSectionTest, SideBySideKeepsEachPictureOnItsSideOfTheLineAndItsTurnMapsTheHalfZoom)
{
    preview();
    open(photo("1200x800"));
    QQuickItem* inner = item(QStringLiteral("InnerPreviewSection"));
    QQuickItem* images = item(QStringLiteral("ImagePreviewSection"));
    QQuickItem* separator = item(QStringLiteral("sideBySideSeparator"));
    QQuickItem* input = item(QStringLiteral("ImagePreviewInputSection"));
    QQuickItem* output = item(QStringLiteral("ImagePreviewOutputSection"));
    ASSERT_TRUE(inner && images && separator && input && output);
    QQuickItem* turn = findItem(separator, QStringLiteral("rotateButton"));
    ASSERT_NE(turn, nullptr);
    const auto sceneRect = [](const QQuickItem* of) { return of->mapRectToScene(QRectF(0, 0, of->width(), of->height())); };
    // Both pictures shown and apart: left and right of a vertical line
    // through the preview's centre, or above and below a horizontal one.
    const auto laidOut = [&](Mode mode) {
        const bool leftRight = mode == Mode::SIDE_BY_SIDE_HORIZONTAL;
        const QRectF area = sceneRect(inner);
        const QRectF in = sceneRect(input);
        const QRectF out = sceneRect(output);
        const qreal line = leftRight ? area.center().x() : area.center().y();
        const QPointF mark = separator->mapToScene({0, 0});
        return images->state() == (leftRight ? QLatin1String("sideBySideHorizontal") : QLatin1String("sideBySideVertical"))
               && input->isVisible() && output->isVisible() && in.width() > 10 && out.width() > 10
               && std::abs((leftRight ? mark.x() : mark.y()) - line) <= 1
               && (leftRight ? in.right() <= line + 0.5 && out.left() >= line - 0.5
                             : in.bottom() <= line + 0.5 && out.top() >= line - 0.5)
               && area.contains(in) && area.contains(out);
    };
    struct Case {
        const char* name;
        Mode from;
        Level level;
        Mode to;
        Level turned;
    };
    const std::vector<Case> cases{
        {"fitted left and right", Mode::SIDE_BY_SIDE_HORIZONTAL, Level::FIT_H_HALF, Mode::SIDE_BY_SIDE_VERTICAL,
         Level::FIT_V_HALF},
        {"fitted above and below", Mode::SIDE_BY_SIDE_VERTICAL, Level::FIT_V_HALF, Mode::SIDE_BY_SIDE_HORIZONTAL,
         Level::FIT_H_HALF},
        {"filled above and below", Mode::SIDE_BY_SIDE_VERTICAL, Level::FILL_V_HALF, Mode::SIDE_BY_SIDE_HORIZONTAL,
         Level::FILL_H_HALF},
        {"filled left and right", Mode::SIDE_BY_SIDE_HORIZONTAL, Level::FILL_H_HALF, Mode::SIDE_BY_SIDE_VERTICAL,
         Level::FILL_V_HALF},
        {"a percentage stays", Mode::SIDE_BY_SIDE_HORIZONTAL, Level::RATIO_50, Mode::SIDE_BY_SIDE_VERTICAL,
         Level::RATIO_50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zone->setMode(c.from);
        zoom->zoomUI(c.level);
        ASSERT_TRUE(QTest::qWaitFor([&] { return laidOut(c.from); }, 30000));
        ASSERT_TRUE(nextFrame());
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(turn).toPoint());
        EXPECT_EQ(zone->mode(), c.to);
        EXPECT_EQ(zoom->zoomLevel(), c.turned);
        EXPECT_TRUE(QTest::qWaitFor([&] { return laidOut(c.to); }, 30000));
    }
}

// The photograph's preparation may end after its first pictures showed and
// as the person turns to side by side, each picture fitted in its half: the
// two pictures still come for that layout, though the engine would render
// the same pixels as before.
TEST_F(PreviewSectionTest, SideBySideComesThoughThePreparationEndsAsItIsChosen)
{
    preview();
    open(photo("1200x800"));
    QQuickItem* images = item(QStringLiteral("ImagePreviewSection"));
    ASSERT_NE(images, nullptr);
    auto* container = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
    ASSERT_NE(container, nullptr);
    auto* processing = engine->rootContext()
                           ->contextProperty(QStringLiteral("ProcessingEngine"))
                           .value<vel::plugin::logic::IGeneralProcessingEngine*>();
    ASSERT_NE(processing, nullptr);
    FinalPreviews seen(*processing);
    const struct {
        Mode mode;
        Level half;
        const char* state;
    } cases[] = {{Mode::SIDE_BY_SIDE_HORIZONTAL, Level::FIT_H_HALF, "sideBySideHorizontal"},
                 {Mode::SIDE_BY_SIDE_VERTICAL, Level::FIT_V_HALF, "sideBySideVertical"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        zone->setMode(Mode::OUTPUT);
        zoom->zoomUI(Level::FIT);
        ASSERT_TRUE(QTest::qWaitFor([&] { return images->state() == QLatin1String("output"); }, 30000));
        // Nothing asked before is still on its way to make the pictures ready.
        ASSERT_TRUE(nextFrame());
        ASSERT_TRUE(seen.engineIdle());
        QCoreApplication::processEvents();
        container->announcePrepared();
        zone->setMode(c.mode);
        zoom->zoomUI(c.half);
        EXPECT_TRUE(QTest::qWaitFor([&] { return images->state() == QLatin1String(c.state); }, 30000))
            << images->state().toStdString();
    }
}

TEST_F(PreviewSectionTest, DropHintShowsWithNothingOpen)
{
    preview();
    QQuickItem* label = item(QStringLiteral("openImageLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Drag and drop your picture here or use Ctrl+O"));
    open(photo("600x400"));
    EXPECT_FALSE(label->isVisible());
}

TEST_F(PreviewSectionTest, DropOpensOnlyLocalRegularFilesOfASupportedTypeAndRemembersTheFolder)
{
    const std::filesystem::path tiff = photo("600x400");
    const std::filesystem::path other = folder / "notes.txt";
    QFile(QString::fromStdString(other.string())).open(QIODevice::WriteOnly);
    const auto url = [](const std::filesystem::path& p) { return QUrl::fromLocalFile(QString::fromStdString(p.string())); };
    struct Case {
        const char* name;
        QUrl url;
        bool openable;
    };
    const std::vector<Case> cases{
        {"a TIFF photograph", url(tiff), true},
        {"a folder", url(tiff.parent_path()), false},
        {"another type", url(other), false},
        {"a missing file", url(folder / "gone.jpg"), false},
        {"a remote URL", QUrl(QStringLiteral("https://example.org/photo.jpg")), false},
        {"a network share", QUrl(QStringLiteral("file://server/share/photo.jpg")), false},
    };
    for (const Case& c : cases) {
        testsupport::QtMessageCapture log;
        const QList<QUrl> openable = ui::image::openableDroppedFiles({c.url});
        EXPECT_EQ(openable.size(), c.openable ? 1 : 0) << c.name;
        EXPECT_EQ(log.contains(QtWarningMsg, QStringLiteral("Refused dropped url")), !c.openable) << c.name;
    }

    // A real drop on the preview: the files that can be opened are opened,
    // the folder of the first is the open dialog's next one.
    preview();
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls({url(other), url(tiff)});
    const QPointF at = centreOf(section());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &drop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outputImage() && outputImage()->width() > 0; }, 60000));
    auto* settings = qobject_cast<ui::settings::Settings*>(contextObject("Settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->lastLoadDialogPath(), url(tiff.parent_path()).toString());
}

// A FIFO and a device among dropped files: each is named in a popup, its
// name as text and not markup, and the photograph beside them opens.
TEST_F(PreviewSectionTest, DroppedFilesThatAreNotOpenedAreNamedInAPopup)
{
    const std::filesystem::path tiff = photo("600x400");
    testsupport::NamedPipe pipe(folder / "<b>pipe &amp; x.jpg");
    const auto url = [](const std::filesystem::path& p) { return QUrl::fromLocalFile(QString::fromStdString(p.string())); };
    // The device is only looked at, never opened; the FIFO is not waited on.
    const QList<QUrl> urls{url(pipe.path()), url("/dev/null"), url(tiff)};
    ASSERT_TRUE(pipe.returnsWithin(30, [&] { ui::image::openableDroppedFiles(urls); }));
    preview();
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls(urls);
    const QPointF at = centreOf(section());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &enter);
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &drop);

    const auto* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), QStringLiteral("Unable to open images"));
    EXPECT_EQ(testsupport::shownText(*popup).toStdString(),
              "These files were not opened: they are missing, or they are no JPEG or TIFF image files:\n"
              "<b>pipe &amp; x.jpg\nnull");
    EXPECT_TRUE(popup->text().contains(QStringLiteral("&lt;b&gt;pipe &amp;amp; x.jpg"))) << popup->text().toStdString();
    testsupport::answerPopup(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outputImage() && outputImage()->width() > 0; }, 60000));
}

} // namespace
} // namespace previewarea_test
