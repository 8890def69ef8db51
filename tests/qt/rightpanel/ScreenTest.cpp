// The colour-filter panel as the X server draws it, with two filters and a
// generated photograph: the active filter's section on its highlight, the
// loupe with the photograph on both sides of its split line. The picture
// is kept in the test's folder.

#include "RightPanelFixture.h"

#include <testsupport/WindowContent.h>

#include <QScreen>
#include <QTest>

namespace previewarea_test {
extern bool g_haveDisplay;
}

namespace rightpanel_test {
namespace {

class ScreenTest : public RightPanelFixture {
protected:
    void SetUp() override
    {
        if (!previewarea_test::g_haveDisplay)
            GTEST_SKIP() << "no X server";
    }
    QImage shot(const char* keepAs)
    {
        EXPECT_TRUE(nextFrame());
        const QImage picture =
            window()->screen()->grabWindow(window()->winId()).toImage().convertToFormat(QImage::Format_RGB888);
        picture.save(QString::fromLatin1(keepAs));
        return picture;
    }
    QRect sceneRect(const QQuickItem* of) const
    {
        return of->mapRectToScene(QRectF(0, 0, of->width(), of->height())).toAlignedRect();
    }
};

using testsupport::greyLevels;

TEST_F(ScreenTest, ActiveSectionAndTheLoupeSplitAreDrawn)
{
    openPanel(1100, 800);
    addFilters({QStringLiteral("BiColor"), QStringLiteral("BlackWhite")});
    stack->setActiveFilterIndex(0);
    QQuickItem* loupe = item(QStringLiteral("loupeWidget"));
    QQuickItem* line = item(QStringLiteral("splitSeparator"));
    QQuickItem* before = item(QStringLiteral("loupeInputImage"));
    ASSERT_TRUE(loupe && line && before);
    QQuickItem* after = findItem(loupe, QStringLiteral("VelImage"));
    ASSERT_NE(after, nullptr);
    // The pointer over the photograph asks for the crops around it. Both
    // sides show their render, not the blank pixel an opened photograph's
    // loupe holds until then.
    QTest::mouseMove(window(), centreOf(outputImage()).toPoint());
    const auto rendered = [&](const QQuickItem* image, const QString& url) {
        return image->property("status").toInt() == 1 && image->property("source").toUrl() == QUrl(url)
               && served(url).width() > 1;
    };
    ASSERT_TRUE(waitFor(
        [&] { return rendered(before, provider->loupeInput()) && rendered(after, provider->loupeOutput()); }, 20000));
    ASSERT_TRUE(settled(section(1)));
    // The first filter active once the window's focus has come back to the last one's header.
    stack->setActiveFilterIndex(0);
    ASSERT_TRUE(waitFor([&] { return section(1)->property("color").value<QColor>() != QColor("#323232"); }));

    const QImage picture = shot("rightpanel-colour-filters.png");
    // The active section's highlight shows beside its header's title.
    const QRect active = sceneRect(section(0));
    EXPECT_EQ(QColor(picture.pixel(active.left() + 4, active.top() + 4)), QColor("#323232"));
    const QRect idle = sceneRect(section(1));
    EXPECT_NE(QColor(picture.pixel(idle.left() + 4, idle.top() + 4)), QColor("#323232"));

    // The yellow line, the photograph on either side of it.
    const QRect split = sceneRect(line);
    const QRect view = sceneRect(loupe);
    EXPECT_EQ(QColor(picture.pixel(split.left(), view.center().y())), QColor("#E0A11A"));
    const QRect left(view.left() + 2, view.top() + 2, split.left() - view.left() - 4, view.height() - 20);
    const QRect right(split.right() + 2, view.top() + 2, view.right() - split.right() - 4, view.height() - 20);
    EXPECT_GT(greyLevels(picture, left), 20);
    EXPECT_GT(greyLevels(picture, right), 20);
}

} // namespace
} // namespace rightpanel_test
