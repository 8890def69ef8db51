// The left panel as the X server draws it. The colour-filter window's
// thumbnails show the photograph, the selected one and the current category
// are framed in their colours. In the film-effects window at 1280 x 800 the
// wheel brings the category's last camera into view, drawn, and a click
// chooses it. The pictures are kept in the test's folder.

#include "LeftPanelFixture.h"

#include <testsupport/NoXServer.h>
#include <testsupport/Popups.h>

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

namespace previewarea_test {
extern bool g_haveDisplay;
}

namespace leftpanel_test {
namespace {

class ScreenTest : public LeftPanelFixture {
protected:
    explicit ScreenTest(Type type = Type::ColorLumo) : LeftPanelFixture(type) {}
    void SetUp() override
    {
        if (!previewarea_test::g_haveDisplay)
            VZ_NO_X_SERVER("no X server");
    }
    QRect sceneRect(const QQuickItem* of) const
    {
        return of->mapRectToScene(QRectF(0, 0, of->width(), of->height())).toAlignedRect();
    }
};

// The luminance steps to the right and below each pixel.
std::vector<double> gradients(const QImage& picture)
{
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    std::vector<double> steps;
    for (int y = 0; y + 1 < gray.height(); ++y)
        for (int x = 0; x + 1 < gray.width(); ++x) {
            const int here = qGray(gray.pixel(x, y));
            steps.push_back(std::abs(qGray(gray.pixel(x + 1, y)) - here) + std::abs(qGray(gray.pixel(x, y + 1)) - here));
        }
    return steps;
}

// How far the edges of two pictures of one size lie at the same places: 1
// when they match, about 0 when one of them has lost them.
double detailMatch(const QImage& a, const QImage& b)
{
    const std::vector<double> x = gradients(a), y = gradients(b);
    if (x.empty() || x.size() != y.size())
        return 0;
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i] / n;
        my += y[i] / n;
    }
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

// The photograph as a sharp thumbnail of that size shows it: covering the
// cell, centred, cropped.
QImage photographAt(const QString& file, QSize cell)
{
    const QImage scaled = QImage(file).scaled(cell, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy(QRect(QPoint((scaled.width() - cell.width()) / 2, (scaled.height() - cell.height()) / 2), cell));
}

TEST_F(ScreenTest, ThumbnailsShowThePhotographWithTheSelectedOneAndTheCategoryFramed)
{
    // A category with presets.
    auto* model = qobject_cast<QAbstractItemModel*>(contextObject("PresetsModel"));
    ASSERT_NE(model, nullptr);
    const QList<int> ids = model->index(0, 0).data(model->roleNames().key("category_ids")).value<QList<int>>();
    ASSERT_FALSE(ids.isEmpty());
    contextObject("CategoriesController")->setProperty("currentCategoryId", ids.first());
    ASSERT_NE(showPanel(1200, 780), nullptr);
    const std::filesystem::path file = photo("600x400");
    open(file);
    // Made anew over the open photograph, as a start with a photograph does:
    // the thumbnails are laid out as they ask for their pictures.
    ASSERT_NE(reloadPanel(), nullptr);
    QQuickItem* view = inPanel(QStringLiteral("grid"));
    ASSERT_NE(view, nullptr);
    auto* content = view->property("contentItem").value<QQuickItem*>();
    // The first two cells in reading order (the grid's rows, left to right
    // within each), once both hold their pictures: the panel also renders
    // cells below the grid's view, which it clips, in whatever order their
    // renders end.
    QList<QQuickItem*> thumbnails;
    const auto ready = [](QQuickItem* cell) {
        return testsupport::findItem(cell, QStringLiteral("presetVelImage"))->property("status").toInt() == 1;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            thumbnails.clear();
            for (QQuickItem* child : content->childItems())
                if (child->isVisible() && testsupport::findItem(child, QStringLiteral("presetVelImage")))
                    thumbnails << child;
            std::sort(thumbnails.begin(), thumbnails.end(), [](QQuickItem* a, QQuickItem* b) {
                return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
            });
            return thumbnails.size() >= 2 && ready(thumbnails[0]) && ready(thumbnails[1]);
        },
        60000));
    QQuickItem* selected = thumbnails[0];
    QQuickItem* other = thumbnails[1];
    click(testsupport::findItem(selected, QStringLiteral("Button")));
    testsupport::closeAllPopups();
    // The pointer away, so that no thumbnail shows as hovered.
    QTest::mouseMove(window(), QPoint(700, 400));
    const auto checked = [](QQuickItem* thumbnail) {
        return testsupport::findItem(thumbnail, QStringLiteral("Button"))->property("checked").toBool();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked(selected); }));

    // The unselected thumbnail is asked again at its cell's size once the
    // layout has settled: what it shows is checked once it holds the picture
    // asked at the size of the cell it lies in, with a frame drawn since,
    // where both thumbnails were when the window was taken (the grid may
    // still lay its delegates out after the click), and only as far as the
    // grid shows it.
    QQuickItem* otherImage = testsupport::findItem(other, QStringLiteral("presetVelImage"));
    QQuickItem* selectedImage = testsupport::findItem(selected, QStringLiteral("presetVelImage"));
    const auto cellOf = [](QQuickItem* image) { return QSize(std::ceil(image->width()), std::ceil(image->height())); };
    const auto shows = [&](QQuickItem* image) {
        return image->property("status").toInt() == 1 && !image->property("source").toUrl().isEmpty() &&
               image->property("sourceSize").toSize() == cellOf(image);
    };
    const auto photoColours = [](const QImage& picture, const QRect& image) {
        const QRect inner = image.adjusted(6, 6, -6, -6);
        QSet<QRgb> colours;
        for (int y = inner.top(); y <= inner.bottom(); y += 3)
            for (int x = inner.left(); x <= inner.right(); x += 3)
                colours.insert(picture.pixel(x, y));
        return colours.size();
    };
    QImage picture;
    QRect otherRect, otherShown;
    QColor edge, top;
    std::vector<int> colourCounts;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (!shows(otherImage) || !shows(selectedImage) || !checked(selected))
                return false;
            const QUrl asked = otherImage->property("source").toUrl();
            const QRect selectedRect = sceneRect(selectedImage);
            otherRect = sceneRect(otherImage);
            otherShown = otherRect & sceneRect(view);
            (void)nextFrame();
            picture = window()->screen()->grabWindow(window()->winId()).toImage().convertToFormat(QImage::Format_RGB888);
            // Nothing moved nor was asked anew while the frame was made.
            if (!shows(otherImage) || otherImage->property("source").toUrl() != asked ||
                sceneRect(otherImage) != otherRect || sceneRect(selectedImage) != selectedRect)
                return false;
            edge = picture.pixelColor(QPoint(selectedRect.left(), selectedRect.center().y()));
            top = picture.pixelColor(QPoint(selectedRect.center().x(), selectedRect.top()));
            // The photograph inside: many colours, unlike the panel behind it.
            colourCounts = {photoColours(picture, selectedRect), photoColours(picture, otherShown)};
            return edge == QColor(0xbd, 0x83, 0x05) && top == QColor(0xbd, 0x83, 0x05) && colourCounts[0] > 50 &&
                   colourCounts[1] > 50 && otherShown.height() >= otherRect.height() / 3;
        },
        30000))
        << "selected frame " << edge.name().toStdString() << " / " << top.name().toStdString() << ", colours "
        << (colourCounts.empty() ? 0 : colourCounts[0]) << " and " << (colourCounts.empty() ? 0 : colourCounts[1])
        << "; the other thumbnail asked at " << otherImage->property("sourceSize").toSize().width() << " x "
        << otherImage->property("sourceSize").toSize().height() << " for a cell of " << cellOf(otherImage).width()
        << " x " << cellOf(otherImage).height() << ", status " << otherImage->property("status").toInt() << ", shown "
        << otherShown.width() << " x " << otherShown.height() << " of it in the grid";
    picture.save(QStringLiteral("leftpanel-colorlumo.png"));

    // The unselected thumbnail shows the photograph's detail as a render at
    // its cell's size does, not a blur of a smaller one.
    const QRect inner = otherShown.adjusted(4, 4, -4, -4);
    const QImage reference = photographAt(QString::fromStdString(file.string()), otherRect.size())
                                 .copy(inner.translated(-otherRect.topLeft()));
    const double match = detailMatch(picture.copy(inner), reference);
    EXPECT_GT(match, 0.6) << "the thumbnail's edges and the photograph's at its size match by " << match;
    picture.copy(otherRect).save(QStringLiteral("leftpanel-thumbnail.png"));
    reference.save(QStringLiteral("leftpanel-thumbnail-reference.png"));

    // The current category's tile.
    QQuickItem* tile = nullptr;
    QQuickItem* categories = inPanel(QStringLiteral("CategoriesGrid"));
    auto* tiles = categories->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* child : tiles->childItems())
        if (child->property("checked").toBool())
            tile = child;
    ASSERT_NE(tile, nullptr);
    // The grid may still be bringing its current tile into place: the frame
    // is looked for where the tile is on screen now.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            (void)nextFrame();
            const QImage now =
                window()->screen()->grabWindow(window()->winId()).toImage().convertToFormat(QImage::Format_RGB888);
            const QRect framed = sceneRect(tile);
            top = now.pixelColor(QPoint(framed.center().x(), framed.top()));
            return top == QColor(0xE0, 0xA1, 0x1A);
        },
        30000))
        << top.name().toStdString();
}

class AnalogScreenTest : public ScreenTest {
protected:
    AnalogScreenTest() : ScreenTest(Type::ZozuraLumo) {}
    QImage grab() const
    {
        return window()->screen()->grabWindow(window()->winId()).toImage().convertToFormat(QImage::Format_RGB888);
    }
};

TEST_F(AnalogScreenTest, TheWheelBringsTheLastCameraOfItsCategoryIntoViewAndAClickChoosesIt)
{
    // The category of "Toy Camera", whose cameras do not all fit in the panel.
    auto* model = qobject_cast<QAbstractItemModel*>(contextObject("PresetsModel"));
    ASSERT_NE(model, nullptr);
    const auto roles = model->roleNames();
    QList<int> ids;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(roles.key("preset_name")).toString() == "Toy Camera")
            ids = model->index(row, 0).data(roles.key("category_ids")).value<QList<int>>();
    ASSERT_FALSE(ids.isEmpty()) << "no category holds Toy Camera";
    contextObject("CategoriesController")->setProperty("currentCategoryId", ids.last());
    ASSERT_NE(showPanel(1280, 800), nullptr);
    open(photo("600x400"));
    QQuickItem* grid = inPanel(QStringLiteral("grid"));
    ASSERT_NE(grid, nullptr);
    QQuickItem* camera = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (camera = testsupport::findItem(grid, QStringLiteral("ToyCamera"))); }, 30000));
    const QRect shown = sceneRect(grid) & QRect(QPoint(0, 0), window()->size());
    ASSERT_GT(shown.height(), 0) << "the grid lies out of the window";
    const auto inView = [&] { return shown.contains(sceneRect(camera)); };
    ASSERT_FALSE(inView()) << "the category's cameras fit without scrolling: the case shows nothing";

    // Notches of the wheel over the grid, as a person turns it, until the camera rests inside.
    // The view scrolls by the time between notches, so each has its own.
    const QPointF over = QRectF(shown).center();
    QElapsedTimer clock;
    clock.start();
    for (int notches = 0; notches < 60 && !inView(); ++notches) {
        QWheelEvent wheel(over, window()->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        wheel.setTimestamp(static_cast<quint64>(clock.elapsed()) + 100u * static_cast<quint64>(notches));
        QCoreApplication::sendEvent(window(), &wheel);
        const qreal before = grid->property("contentY").toReal();
        // The notch has moved the view once two frames show it at the same place.
        qreal last = -1;
        (void)QTest::qWaitFor([&] {
            (void)nextFrame();
            const qreal now = grid->property("contentY").toReal();
            const bool rests = now == last && now != before;
            last = now;
            return rests || inView();
        }, 2000);
    }
    // The last notches may still carry the view on; a press on a view in
    // motion stops it instead of reaching the thumbnail under it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid->property("moving").toBool(); }, 30000)) << "the grid never rests";
    const QRect at = sceneRect(camera);
    ASSERT_TRUE(inView()) << "the wheel does not bring Toy Camera into the grid's view: it lies at " << at.y() << "+"
                          << at.height() << ", the grid shows " << shown.y() << "+" << shown.height() << " at contentY "
                          << grid->property("contentY").toReal();

    // Drawn where it lies: its thumbnail shows the photograph, many colours
    // unlike the panel behind it, inside the window.
    QQuickItem* image = testsupport::findItem(camera, QStringLiteral("presetVelImage"));
    ASSERT_NE(image, nullptr);
    QImage picture;
    int colours = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            (void)nextFrame();
            picture = grab();
            const QRect inner = (sceneRect(image) & shown).adjusted(6, 6, -6, -6);
            QSet<QRgb> seen;
            for (int y = inner.top(); y <= inner.bottom(); y += 3)
                for (int x = inner.left(); x <= inner.right(); x += 3)
                    seen.insert(picture.pixel(x, y));
            colours = seen.size();
            return image->property("status").toInt() == 1 && colours > 50;
        },
        60000))
        << colours << " colours where Toy Camera's thumbnail lies";
    picture.save(QStringLiteral("leftpanel-analoglumo.png"));

    QQuickItem* button = testsupport::findItem(camera, QStringLiteral("Button"));
    ASSERT_NE(button, nullptr);
    click(button);
    testsupport::closeAllPopups();
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->property("checked").toBool(); }, 10000)) << "the click chose no camera";
}

} // namespace
} // namespace leftpanel_test
