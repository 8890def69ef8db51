// The in-app message strip at the top of the palette's list, over the real
// message control, controller and list model: its colours by importance, its
// mini form, and how opening and closing it move the palette in and out of
// mini mode; with the controls whose clicks keep the palette in full mode.
#include "LinkCatcher.h"
#include "PaletteWindowFixture.h"

#include "inapp/InAppMessageControl.h"

#include <QDesktopServices>
#include <QQmlContext>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PaletteMessageStrip : public palettetest::PaletteWindow {
protected:
    PaletteMessageStrip()
    {
        for (const char* scheme : {"https", "http", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &links, "open");
    }
    ~PaletteMessageStrip() override
    {
        for (const char* scheme : {"https", "http", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void loadShown(bool mini = false)
    {
        settings->setValue("MiniMode", mini);
        ASSERT_NO_FATAL_FAILURE(load());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        messages = qobject_cast<InAppMessageControl*>(
            engine->rootContext()->contextProperty(QStringLiteral("inAppMessageControl")).value<QObject*>());
        ASSERT_TRUE(messages);
        strip = item("vel-kt-inapp-message");
        ASSERT_TRUE(strip);
    }

    // A feed of one message, each newer than the one before.
    void showMessage(const char* importance, const std::string& caption = "Offer",
                     const std::string& text = "Buy &amp; save")
    {
        ++day;
        const std::string feed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><item><pubDate>Tue, " +
                                 std::to_string(day) + " Jun 2025 10:00:00 +0000</pubDate><title>" + caption +
                                 "</title><description>" + text +
                                 "</description><link>https://www.orv.example/news</link><category>" + importance +
                                 "</category></item></channel></rss>";
        ASSERT_TRUE(messages->parseXml(QByteArray::fromStdString(feed)));
        // Once the sections stand below it.
        ASSERT_TRUE(palettetest::eventually(
            [&] { return strip->isVisible() && item("vel-kt-flick")->y() >= strip->height(); }));
    }

    QQuickItem* item(const char* name) const { return window->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    bool shows(const char* name) const { return item(name)->isVisible(); }
    bool keepMaximized() const { return controller->keepMaximized(); }

    palettetest::LinkCatcher links;
    InAppMessageControl* messages = nullptr;
    QQuickItem* strip = nullptr;
    int day = 0;
};

TEST_F(PaletteMessageStrip, ColoursBarAndCaptionByImportanceAndShowsTheMessageAboveTheSections)
{
    ASSERT_NO_FATAL_FAILURE(loadShown());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(window->height(), foldedHeight());

    const struct {
        const char* importance;
        const char* colour;
        const char* icon;
    } cases[] = {
        {"High", "#e0521a", "icon-in-app-message-high.svg"},
        {"Medium", "#E0A11A", "icon-in-app-message-medium-or-low.svg"},
        {"Low", "#ffffff", "icon-in-app-message-medium-or-low.svg"},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(showMessage(c.importance));
        EXPECT_EQ(item("inAppMessageIndicator")->property("color").value<QColor>(), QColor(c.colour)) << c.importance;
        EXPECT_EQ(item("inAppMessageCaption")->property("color").value<QColor>(), QColor(c.colour)) << c.importance;
        EXPECT_TRUE(item("inAppMessageIcon")->property("source").toString().endsWith(c.icon)) << c.importance;
    }
    EXPECT_EQ(item("inAppMessageCaption")->property("text").toString(),
              QStringLiteral("<p style=\"text-align:left\">Offer</p>"));
    EXPECT_EQ(item("inAppMessageLine")->property("text").toString(), QStringLiteral("<p>Buy & save</p>"));
    EXPECT_EQ(strip->width(), 221);
    EXPECT_EQ(item("inAppMessageIndicator")->width(), 4);
    EXPECT_TRUE(shows("inAppMessageText") && shows("inAppMessageClose"));

    // The window keeps its height: the list scrolls, with the scroll bar and the fade over its end.
    EXPECT_EQ(window->height(), foldedHeight());
    auto* fade = item("vel-kt-flick-shadow");
    ASSERT_TRUE(palettetest::eventually([&] { return fade->isVisible(); }));
    EXPECT_EQ(fade->width(), 220);
    EXPECT_TRUE(shows("vel-kt-flick-scroll"));

    // The message line opens the link; the close mark puts the message away.
    palettetest::clickItem(window, "inAppMessageLine");
    EXPECT_EQ(links.opened, QList<QUrl>({QUrl(QStringLiteral("https://www.orv.example/news"))}));
    palettetest::clickItem(window, "inAppMessageClose");
    EXPECT_TRUE(palettetest::eventually([&] { return !strip->isVisible() && !fade->isVisible(); }));
    EXPECT_EQ(window->width(), 227);
}

TEST_F(PaletteMessageStrip, LongTextsWrapAndTheStripGrowsWithThem)
{
    ASSERT_NO_FATAL_FAILURE(loadShown());
    ASSERT_NO_FATAL_FAILURE(showMessage("Low"));
    const qreal shortHeight = strip->height();
    const std::string words = "a caption long enough to need several lines in the narrow strip of the palette";
    ASSERT_NO_FATAL_FAILURE(showMessage("Low", words, words + " " + words));
    EXPECT_TRUE(palettetest::eventually([&] { return strip->height() > shortHeight + 20; })) << strip->height();
    EXPECT_EQ(strip->width(), 221);
    EXPECT_LE(item("inAppMessageCaption")->width(), 221);
    EXPECT_LE(item("inAppMessageLine")->width(), 221);
}

// In mini mode only the bar and the icon show; a click opens the palette,
// and closing the message returns it to mini mode unless the user has
// clicked another palette control since.
TEST_F(PaletteMessageStrip, TheMiniStripOpensThePaletteAndClosingReturnsToMiniMode)
{
    ASSERT_NO_FATAL_FAILURE(loadShown(true));
    ASSERT_NO_FATAL_FAILURE(showMessage("High"));
    const struct {
        bool clickElsewhere;
        int widthAfterClose;
    } cases[] = {{false, 52}, {true, 227}};
    for (const auto& c : cases) {
        ASSERT_TRUE(palettetest::eventually([&] { return window->width() == 52; }));
        EXPECT_EQ(strip->property("state").toString(), QStringLiteral("Mini"));
        EXPECT_EQ(strip->height(), 42);
        EXPECT_EQ(strip->width(), 52);
        EXPECT_EQ(item("inAppMessageIndicator")->width(), 2);
        EXPECT_FALSE(shows("inAppMessageText"));
        EXPECT_FALSE(shows("inAppMessageClose"));

        palettetest::clickItem(window, "vel-kt-inapp-message");
        ASSERT_TRUE(palettetest::eventually([&] { return window->width() == 227; }));
        EXPECT_FALSE(window->property("miniMode").toBool());
        EXPECT_FALSE(keepMaximized());
        EXPECT_TRUE(shows("inAppMessageText"));
        EXPECT_EQ(strip->width(), 221);
        // Not stored: the next start is in mini mode again.
        EXPECT_TRUE(settings->booleanValue("MiniMode", false));

        if (c.clickElsewhere) {
            palettetest::clickItem(window, "vel-kt-help-button");
            EXPECT_TRUE(keepMaximized());
        }
        palettetest::clickItem(window, "inAppMessageClose");
        ASSERT_TRUE(palettetest::eventually([&] { return !strip->isVisible(); }));
        EXPECT_TRUE(palettetest::eventually([&] { return window->width() == c.widthAfterClose; }))
            << c.clickElsewhere;

        // The next message, in mini mode.
        window->setProperty("miniMode", true);
        ASSERT_NO_FATAL_FAILURE(showMessage("High"));
    }
}

TEST_F(PaletteMessageStrip, ClosingInAPaletteThatStartedInFullModeLeavesItThere)
{
    ASSERT_NO_FATAL_FAILURE(loadShown());
    ASSERT_NO_FATAL_FAILURE(showMessage("Medium"));
    palettetest::clickItem(window, "vel-kt-inapp-message"); // does nothing by itself
    EXPECT_TRUE(keepMaximized());
    palettetest::clickItem(window, "inAppMessageClose");
    ASSERT_TRUE(palettetest::eventually([&] { return !strip->isVisible(); }));
    EXPECT_EQ(window->width(), 227);
    EXPECT_FALSE(window->property("miniMode").toBool());
}

// Every control built on the event-generating button keeps the palette in
// full mode, whatever it does besides.
TEST_F(PaletteMessageStrip, ClicksOnTheTitleBarAndBottomBarButtonsKeepThePaletteMaximized)
{
    ASSERT_NO_FATAL_FAILURE(loadShown());
    const char* buttons[] = {"minimodeButton", "minimodeButton", "collapseButton", "expandButton",
                             "vel-kt-help-button", "closeButton"};
    for (const char* button : buttons) {
        controller->setKeepMaximized(false);
        palettetest::clickItem(window, button);
        EXPECT_TRUE(palettetest::eventually([&] { return keepMaximized(); })) << button;
    }
    EXPECT_EQ(links.opened, QList<QUrl>({QUrl(controller->getGuideUrl())}));
}

// The help button's face follows the pointer: plain, hovered, pressed.
TEST_F(PaletteMessageStrip, TheHelpButtonShowsItsHoverAndPressedImages)
{
    ASSERT_NO_FATAL_FAILURE(loadShown());
    QQuickItem* button = item("vel-kt-help-button");
    QQuickItem* face = item("vel-kt-help-button-content");
    ASSERT_TRUE(button && face);
    const auto image = [&] { return face->property("source").toUrl().fileName(); };
    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    EXPECT_EQ(image(), QStringLiteral("icon-question-mark.svg"));
    QTest::mouseMove(window, centre);
    EXPECT_TRUE(palettetest::eventually([&] { return image() == QStringLiteral("icon-question-mark-hover.svg"); }));
    QTest::mousePress(window, Qt::LeftButton, {}, centre);
    EXPECT_EQ(image(), QStringLiteral("icon-question-mark-selected.svg"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, centre);
    QTest::mouseMove(window, QPoint(2, 2));
    EXPECT_TRUE(palettetest::eventually([&] { return image() == QStringLiteral("icon-question-mark.svg"); }));
}

} // namespace

