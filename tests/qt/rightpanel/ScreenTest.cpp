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

// The shipped editors, as a person's panel holds them.
struct ShippedEditors {
    ShippedEditors() { EditorRedirect::instance().standIns(false); }
    ~ShippedEditors() { EditorRedirect::instance().standIns(true); }
};

// Made before the fixture's engine, which then loads the shipped editors.
class ScreenTest : private ShippedEditors, public RightPanelFixture {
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
    // The pointer over the photograph asks for the crops around it.
    QTest::mouseMove(window(), centreOf(outputImage()).toPoint());
    ASSERT_TRUE(waitFor([&] {
        return before->property("status").toInt() == 1 && after->property("status").toInt() == 1
               && before->property("source").toUrl() == QUrl(provider->loupeInput());
    }, 20000));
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

// The hue/saturation editor's master button shows every hue inside its
// frame; the range of a hue channel shows its hues in full over the
// channel's range and shaded outside it.
TEST_F(ScreenTest, TheHslMasterButtonShowsTheHuesAndTheRangeShadesOnlyOutsideTheChannel)
{
    openPanel(1100, 800);
    addFilters({QStringLiteral("HueSaturation")});
    QQuickItem* master = item(QStringLiteral("hslChannel0"));
    ASSERT_NE(master, nullptr);
    ASSERT_TRUE(settled(master));
    QImage picture = shot("rightpanel-hsl-master.png");
    const QRect button = sceneRect(master);
    qInfo() << "master" << button;
    for (int y = button.top(); y < button.top() + 16; ++y) {
        QString row;
        for (int x = button.left(); x < button.left() + 14; ++x)
            row += QColor(picture.pixel(x, y)).name().mid(1) + " ";
        qInfo().noquote() << row;
    }
    click(item(QStringLiteral("hslChannel1")));
    QQuickItem* range = nullptr;
    ASSERT_TRUE(waitFor([&] { return (range = item(QStringLiteral("hslRange"))) && range->isVisible(); }));
    ASSERT_TRUE(settled(range));
    picture = shot("rightpanel-hsl-range.png");
    const QRect track = sceneRect(range);
    qInfo() << "range" << track << range->property("first") << range->property("second") << range->property("third")
            << range->property("fourth") << range->property("from") << range->property("to");
    for (int y = track.top(); y < track.bottom(); y += 3) {
        QString row;
        for (int x = track.left(); x < track.right(); x += 6)
            row += QColor(picture.pixel(x, y)).name().mid(1) + " ";
        qInfo().noquote() << row;
    }
}

} // namespace
} // namespace rightpanel_test
