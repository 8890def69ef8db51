// The colour-filter window's left panel as the X server draws it: the
// thumbnails show the photograph, the selected one and the current
// category are framed in their colours. The picture is kept in the test's
// folder.

#include "LeftPanelFixture.h"

#include <testsupport/Popups.h>

#include <QAbstractItemModel>
#include <QSet>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <vector>

namespace previewarea_test {
extern bool g_haveDisplay;
}

namespace leftpanel_test {
namespace {

class ScreenTest : public LeftPanelFixture {
protected:
    ScreenTest() : LeftPanelFixture(Type::ColorLumo) {}
    void SetUp() override
    {
        if (!previewarea_test::g_haveDisplay)
            GTEST_SKIP() << "no X server";
    }
    QRect sceneRect(const QQuickItem* of) const
    {
        return of->mapRectToScene(QRectF(0, 0, of->width(), of->height())).toAlignedRect();
    }
};

TEST_F(ScreenTest, ThumbnailsShowThePhotographWithTheSelectedOneAndTheCategoryFramed)
{
    // A category with presets.
    auto* model = qobject_cast<QAbstractItemModel*>(contextObject("PresetsModel"));
    ASSERT_NE(model, nullptr);
    const QList<int> ids = model->index(0, 0).data(model->roleNames().key("category_ids")).value<QList<int>>();
    ASSERT_FALSE(ids.isEmpty());
    contextObject("CategoriesController")->setProperty("currentCategoryId", ids.first());
    ASSERT_NE(showPanel(1200, 780), nullptr);
    open(photo("600x400"));
    QQuickItem* view = inPanel(QStringLiteral("grid"));
    ASSERT_NE(view, nullptr);
    auto* content = view->property("contentItem").value<QQuickItem*>();
    QList<QQuickItem*> thumbnails;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        thumbnails.clear();
        for (QQuickItem* child : content->childItems())
            if (QQuickItem* image = testsupport::findItem(child, QStringLiteral("presetVelImage"));
                image && image->property("status").toInt() == 1 && child->isVisible())
                thumbnails << child;
        return thumbnails.size() >= 2;
    }, 60000));
    std::sort(thumbnails.begin(), thumbnails.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    click(testsupport::findItem(thumbnails.first(), QStringLiteral("Button")));
    testsupport::closeAllPopups();
    // The pointer away, so that no thumbnail shows as hovered.
    QTest::mouseMove(window(), QPoint(700, 400));
    const auto checked = [](QQuickItem* thumbnail) {
        return testsupport::findItem(thumbnail, QStringLiteral("Button"))->property("checked").toBool();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked(thumbnails.first()); }));

    // The grid may still lay its delegates out after the click: the picture is
    // taken again until it shows where the thumbnails are now.
    const auto photoColours = [&](const QImage& picture, QQuickItem* thumbnail) {
        const QRect inner =
            sceneRect(testsupport::findItem(thumbnail, QStringLiteral("presetVelImage"))).adjusted(6, 6, -6, -6);
        QSet<QRgb> colours;
        for (int y = inner.top(); y <= inner.bottom(); y += 3)
            for (int x = inner.left(); x <= inner.right(); x += 3)
                colours.insert(picture.pixel(x, y));
        return colours.size();
    };
    QImage picture;
    QColor edge, top;
    std::vector<int> colourCounts;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            (void)nextFrame();
            picture = window()->screen()->grabWindow(window()->winId()).toImage().convertToFormat(QImage::Format_RGB888);
            QList<QQuickItem*> shown;
            for (QQuickItem* child : content->childItems())
                if (child->isVisible() && testsupport::findItem(child, QStringLiteral("presetVelImage")))
                    shown << child;
            std::sort(shown.begin(), shown.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
            if (shown.size() < 2 || !checked(shown.first()))
                return false;
            const QRect selected = sceneRect(testsupport::findItem(shown.first(), QStringLiteral("presetVelImage")));
            edge = picture.pixelColor(QPoint(selected.left(), selected.center().y()));
            top = picture.pixelColor(QPoint(selected.center().x(), selected.top()));
            // The photograph inside: many colours, unlike the panel behind it.
            colourCounts = {photoColours(picture, shown[0]), photoColours(picture, shown[1])};
            return edge == QColor(0xbd, 0x83, 0x05) && top == QColor(0xbd, 0x83, 0x05) && colourCounts[0] > 50 &&
                   colourCounts[1] > 50;
        },
        30000))
        << "selected frame " << edge.name().toStdString() << " / " << top.name().toStdString() << ", colours "
        << (colourCounts.empty() ? 0 : colourCounts[0]) << " and " << (colourCounts.empty() ? 0 : colourCounts[1]);
    picture.save(QStringLiteral("leftpanel-colorlumo.png"));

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

} // namespace
} // namespace leftpanel_test
