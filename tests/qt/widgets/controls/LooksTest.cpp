// What the tinted icons, shadows and highlights draw, read back from the
// window: the round button's icon tint per state, the histogram button's
// pressed veil, the open list's and the scroll handle's shadows and the
// yellow runs of a highlighted label. The pictures are kept in the test's
// folder.
#include "ControlsScene.h"
#include "WidgetsFixture.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <vector>
#include <testsupport/NoXServer.h>

namespace widgets_test {

bool haveDisplay();

namespace {

class LooksTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        if (!haveDisplay())
            VZ_NO_X_SERVER("no X server");
    }

    // The window as drawn once every picture of the scene has loaded.
    QImage drawn(const std::string& name)
    {
        auto* shown = qobject_cast<QQuickWindow*>(window.get());
        EXPECT_TRUE(QTest::qWaitFor([&] { return picturesLoaded(shown->contentItem()); }));
        shown->update();
        QCoreApplication::processEvents();
        QImage image = shown->grabWindow();
        image.save(QString::fromStdString((folder / (name + ".png")).string()));
        return image;
    }

    static bool picturesLoaded(QQuickItem* root)
    {
        for (QQuickItem* child : root->childItems()) {
            if (child->inherits("QQuickImageBase") && child->property("status").toInt() == 2)
                return false;
            if (!picturesLoaded(child))
                return false;
        }
        return true;
    }
};

// Within a few levels of each channel: smoothing and blending differ by driver.
void expectColour(const QImage& image, QPoint at, QColor expected, int tolerance = 12)
{
    const QColor seen = image.pixelColor(at);
    EXPECT_LE(std::abs(seen.red() - expected.red()), tolerance) << seen.name().toStdString() << " at " << at.x() << "," << at.y();
    EXPECT_LE(std::abs(seen.green() - expected.green()), tolerance) << seen.name().toStdString();
    EXPECT_LE(std::abs(seen.blue() - expected.blue()), tolerance) << seen.name().toStdString();
}

const QColor kBackdrop("#232323");

TEST_F(LooksTest, RoundButtonTintsItsIconInTheColourOfItsState)
{
    struct Case {
        const char* state;
        bool checked;
        Hold hold;
        bool highlight;
        const char* icon; // the centre of the icon
        const char* fill; // inside the ring, beside the icon
    };
    const std::vector<Case> cases = {
        {"default", false, Hold::None, true, "#979797", "#232323"},
        {"hovered", false, Hold::Hover, true, "#ffffff", "#232323"},
        {"selected", true, Hold::None, true, "#ffffff", "#E0A11A"},
        {"selected&hovered", true, Hold::Hover, true, "#ffffff", "#E0A11A"},
        {"pressed", false, Hold::MousePress, true, "#ffffff", "#bd8305"},
        // The icon's own colour: the probe's disc.
        {"selected", true, Hold::None, false, "#e05cc3", "#E0A11A"},
    };
    // A probe of one known colour over the icon's centre, so that the case
    // does not depend on any shipped drawing.
    const std::filesystem::path probe = folder / "tint-probe.svg";
    {
        QFile file(QString::fromStdString(probe.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
                   R"(<circle cx="12" cy="12" r="8" fill="#e05cc3"/></svg>)");
    }
    const QByteArray probeUrl = QUrl::fromLocalFile(QString::fromStdString(probe.string())).toEncoded();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + (c.highlight ? "" : " without tint"));
        QQuickItem* button = holdButton(QByteArray(R"(
            VelRoundButton { objectName: "button"; x: 20; y: 20
                             iconPath: ")") + probeUrl + "\"; highlightIcon: " +
                                            (c.highlight ? "true" : "false") + " }",
                                        c.checked, true, c.hold);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->property("state").toString(), c.state);
        const QImage image = drawn(std::string("round-") + c.state + (c.highlight ? "" : "-plain"));
        const QPoint centre = centreOf(button);
        expectColour(image, centre, QColor(c.icon));
        expectColour(image, centre - QPoint(12, 0), QColor(c.fill));
    }
}

TEST_F(LooksTest, OpenDropDownListCastsAShadowBelowItsBox)
{
    QQuickWindow* window = scene(R"(
        VelDropDownList {
            objectName: "list"
            x: 20; y: 20
            model: ListModel {
                ListElement { label: "Dark Frame"; iconUrl: "" }
                ListElement { label: "Wide Border"; iconUrl: "" }
                ListElement { label: "Thin"; iconUrl: "" }
            }
        })");
    ASSERT_TRUE(activate(window));
    QQuickItem* list = item("list");
    const auto belowBox = [&] { return pointIn(list, list->width() / 2, list->height() + 2); };
    expectColour(drawn("dropdown-closed"), belowBox(), kBackdrop, 1);
    click(window, list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->height() == 18.0 + 3 * 14.0; }));
    const QImage open = drawn("dropdown-open");
    const QColor shadow = open.pixelColor(belowBox());
    EXPECT_LT(shadow.lightness(), kBackdrop.lightness() - 4) << shadow.name().toStdString();
    // The shadow stays near the box.
    expectColour(open, pointIn(list, list->width() + 12, list->height() / 2), kBackdrop, 1);
}

TEST_F(LooksTest, ScrollHandleCastsAShadowBelowIt)
{
    QQuickWindow* window = scene(R"(
        Flickable {
            x: 20; y: 20; width: 120; height: 200
            contentHeight: 2000
            ScrollBar.vertical: VelScrollBar { policy: ScrollBar.AlwaysOn }
        })");
    ASSERT_TRUE(activate(window));
    QQuickItem* handle = item("scrollHandle");
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handle->height() > 0 && handle->width() > 0; }));
    const QImage image = drawn("scroll-handle");
    expectColour(image, centreOf(handle), QColor("#414141"));
    const QColor below = image.pixelColor(pointIn(handle, handle->width() / 2, handle->height() + 1));
    EXPECT_LT(below.lightness(), kBackdrop.lightness() - 4) << below.name().toStdString();
    // The shadow stays near the handle.
    expectColour(image, pointIn(handle, handle->width() / 2, handle->height() + 12), kBackdrop, 1);
}

// Pixels of the item's rectangle that differ between two pictures.
int changedPixels(const QImage& before, const QImage& after, const QRect& where)
{
    int count = 0;
    for (int y = where.top(); y <= where.bottom(); ++y)
        for (int x = where.left(); x <= where.right(); ++x) {
            const QColor a = before.pixelColor(x, y);
            const QColor b = after.pixelColor(x, y);
            count += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 12;
        }
    return count;
}

TEST_F(LooksTest, HistogramButtonIsVeiledOnlyWhilePressed)
{
    const QByteArray body = R"(VelHistogramCheckButton { objectName: "button"; x: 20; y: 20 })";
    const auto shot = [&](bool checked, Hold hold, const char* state, const char* name) {
        QQuickItem* button = holdButton(body, checked, true, hold);
        EXPECT_NE(button, nullptr);
        if (!button)
            return std::pair{QImage(), QRect()};
        EXPECT_EQ(button->property("state").toString(), state);
        const QRect rect = button->mapRectToScene(QRectF(0, 0, button->width(), button->height())).toAlignedRect();
        return std::pair{drawn(name), rect};
    };
    // Pressed and checked at rest show the same picture: all that differs is the veil.
    const auto [resting, rect] = shot(true, Hold::None, "selected", "histogram-selected");
    const auto [pressed, pressedRect] = shot(false, Hold::MousePress, "pressed", "histogram-pressed");
    ASSERT_FALSE(resting.isNull());
    ASSERT_FALSE(pressed.isNull());
    ASSERT_EQ(rect, pressedRect);
    EXPECT_GT(changedPixels(resting, pressed, rect), 10);
    // Only the picture's own outline: the backdrop around it stays.
    expectColour(pressed, rect.topLeft() - QPoint(2, 2), kBackdrop, 1);
}

int yellowPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Near the highlight colour #ffcf2e: the glyphs' inner pixels, not
            // the coloured fringes that subpixel smoothing gives white text.
            count += std::abs(c.red() - 0xff) < 25 && std::abs(c.green() - 0xcf) < 25 && std::abs(c.blue() - 0x2e) < 40;
        }
    return count;
}

TEST_F(LooksTest, HighlightedLabelDrawsItsMatchesYellow)
{
    QQuickWindow* window = scene(R"(
        LabelWithTooltipAndHighlight {
            objectName: "label"
            x: 10; y: 10
            font.pixelSize: 40
            color: "#ffffff"
            text: "Levels & Curves"
            highlightPattern: /e/gi
        })");
    ASSERT_TRUE(activate(window));
    const QImage highlighted = drawn("label-highlighted");
    EXPECT_GT(yellowPixels(highlighted), 50);
    // The "L" before the first match stays white.
    QQuickItem* label = item("label");
    int yellowInL = 0;
    for (int y = 10; y < 10 + int(label->height()); ++y)
        for (int x = 10; x < 22; ++x)
            yellowInL += yellowPixels(highlighted.copy(x, y, 1, 1));
    EXPECT_EQ(yellowInL, 0);
    label->setProperty("highlightPattern", QVariant());
    EXPECT_EQ(yellowPixels(drawn("label-plain")), 0);
}

} // namespace
} // namespace widgets_test
