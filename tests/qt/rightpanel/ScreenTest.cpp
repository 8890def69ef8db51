// The colour-filter panel as the X server draws it, with two filters and a
// generated photograph: the active filter's section on its highlight, the
// loupe with the photograph on both sides of its split line. The picture
// is kept in the test's folder.

#include "RightPanelFixture.h"

#include <testsupport/NoXServer.h>
#include <testsupport/WindowContent.h>

#include <QScreen>
#include <QSet>
#include <QTest>
#include <functional>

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
            VZ_NO_X_SERVER("no X server");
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

    // The shipped editors are taller than the view: the loupe is at the top.
    ASSERT_NO_FATAL_FAILURE(scrollTo(0));
    ASSERT_TRUE(settled(loupe));

    const QImage picture = shot("rightpanel-colour-filters.png");
    // The panel's right edge: every value field in view lies whole in the
    // window and shows its number.
    int fields = 0;
    const QRect window(0, 0, picture.width(), picture.height());
    const QRect shownPanel = sceneRect(scrollView());
    std::function<void(QQuickItem*)> readFields = [&](QQuickItem* under) {
        for (QQuickItem* child : under->childItems()) {
            if (child->isVisible() && child->objectName() == QLatin1String("textInput")) {
                const QRect field = sceneRect(child);
                if (!shownPanel.contains(field.center()))
                    continue;
                ++fields;
                EXPECT_TRUE(window.contains(field)) << "a value field reaches beyond the window";
                int lit = 0;
                for (int y = field.top(); y <= field.bottom(); ++y)
                    for (int x = field.left(); x <= field.right(); ++x)
                        lit += QColor(picture.pixel(x, y)).value() > 150 ? 1 : 0;
                EXPECT_GT(lit, 4) << "a value field shows no number";
            }
            readFields(child);
        }
    };
    readFields(scrollView());
    EXPECT_GT(fields, 0) << "no value field in view";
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

// The hue/saturation editor's master button shows the hues inside its frame;
// the range of a hue channel shows its hues in full over the channel's
// plateau and shaded outside the range.
TEST_F(ScreenTest, TheHslMasterButtonShowsTheHuesAndTheRangeShadesOnlyOutsideTheChannel)
{
    openPanel(1100, 800);
    addFilters({QStringLiteral("HueSaturation")});
    QQuickItem* master = item(QStringLiteral("hslChannel0"));
    ASSERT_NE(master, nullptr);
    ASSERT_TRUE(settled(master));
    QImage picture = shot("rightpanel-hsl-master.png");
    // Inside the square's frame (the button's top 14 rows), clear of its corners.
    const QRect button = sceneRect(master);
    const QRect inside(button.left() + 3, button.top() + 3, button.width() - 6, 14 - 6);
    QSet<int> hues;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.hsvSaturation() > 128 && c.value() > 128)
                hues.insert(c.hsvHue() / 60);
        }
    EXPECT_GE(hues.size(), 3) << "the master button shows no hues inside its frame";

    click(item(QStringLiteral("hslChannel1")));
    QQuickItem* range = nullptr;
    ASSERT_TRUE(waitFor([&] { return (range = item(QStringLiteral("hslRange"))) && range->isVisible(); }));
    ASSERT_TRUE(settled(range));
    picture = shot("rightpanel-hsl-range.png");
    const auto at = [&](double value) {
        const double from = range->property("from").toDouble();
        const double to = range->property("to").toDouble();
        // The track is 174 wide, centred in the control, its middle row the control's.
        const QRect control = sceneRect(range);
        const int x = control.center().x() - 87 + int((value - from) / (to - from) * 174);
        return picture.pixelColor(x, control.center().y());
    };
    const double middle = (range->property("second").toDouble() + range->property("third").toDouble()) / 2;
    const double outside = range->property("from").toDouble() + 20;
    const QColor plateau = at(middle);
    const QColor shaded = at(outside);
    EXPECT_GT(plateau.hsvSaturation(), 200) << plateau.name().toStdString();
    EXPECT_GT(plateau.value(), 150) << plateau.name().toStdString();
    EXPECT_GT(shaded.hsvSaturation(), 128) << "a hue, shaded: " << shaded.name().toStdString();
    EXPECT_LT(shaded.value(), plateau.value() / 2) << shaded.name().toStdString();
}

} // namespace
} // namespace rightpanel_test
