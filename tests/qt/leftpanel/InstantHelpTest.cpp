// The analog panel's instant help: the controller's texts for the element
// under the pointer, the cross that closes the box, links that open only as
// web pages, and the room the box leaves the open section in a short window.

#include "LeftPanelFixture.h"

#include "instantHelp/InstantHelpController.h"

#include "LinkCatcher.h"

#include <QDesktopServices>
#include <QFont>
#include <QFontMetricsF>
#include <QMetaEnum>
#include <QTest>

namespace leftpanel_test {
namespace {

// ZozuraLumo is the application whose panel carries the help box; the tests of both blocks in this
// file share this fixture.
class InstantHelpTest : public LeftPanelFixture {
protected:
    InstantHelpTest() : LeftPanelFixture(Type::ZozuraLumo) {}

    // Looked up afresh on each call, because the box is removed when closed and made again when
    // opened. Null therefore means closed, and a pointer kept from earlier must not be used after
    // that.
    QQuickItem* box() const { return inPanel(QStringLiteral("instantHelp")); }
};

// The steps share one box, so closing it comes last.
TEST_F(InstantHelpTest, ShowsTheTopicsTextClosesForGoodAndOpensOnlyWebLinks)
{
    ASSERT_NE(showPanel(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box() != nullptr; }));
    QObject* help = contextObject("InstantHelpController");
    QQuickItem* title = inPanel(QStringLiteral("instantHelpHeaderText"));
    QQuickItem* text = inPanel(QStringLiteral("instantHelpScrollLabel"));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Instant Help"));
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Hover the element and we will explain how to use it."));

    // The topic is set on the controller itself, with no pointer moved, and the box must follow.
    help->setProperty("currentID", int(ui::instantHelp::InstantHelpController::PresetGroup));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->property("text").toString() != QStringLiteral(
                                                 "Hover the element and we will explain how to use it."); }));
    // Compared with the controller's own properties, so the wording of the help can change without
    // touching this test.
    EXPECT_EQ(text->property("text").toString(), help->property("message").toString());
    EXPECT_EQ(title->property("text").toString(), help->property("header").toString());

    palettetest::LinkCatcher links;
    // All three schemes are caught, the refused ones as well: a link that wrongly got through is
    // recorded in the catcher and does not start a program on the desktop.
    for (const char* scheme : {"https", "http", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &links, "open");
    // The function belongs to the item that holds the box. It is a QML function, called by name
    // with its argument wrapped in a QVariant.
    QQuickItem* root = inPanel(QStringLiteral("instantHelp"))->parentItem();
    for (const char* link : {"https://help.example/guide", "file:///etc/passwd", "http://help.example/guide"})
        QMetaObject::invokeMethod(root, "openLink", Q_ARG(QVariant, QString::fromLatin1(link)));
    // The handlers hold for the whole process and point to a local object, so they are removed as
    // soon as the links have been tried.
    for (const char* scheme : {"https", "http", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    // Of the three links just the https one arrives; the file and the plain http link are dropped,
    // although the latter names the same page.
    EXPECT_EQ(links.opened, QList<QUrl>{QUrl(QStringLiteral("https://help.example/guide"))});

    click(inPanel(QStringLiteral("instantHelpButtonCross")));
    // The controller's flag falls with the click, while the box goes a little later and is waited
    // for.
    EXPECT_FALSE(help->property("show").toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return box() == nullptr; }));
    // Without the box the sections reach down to the panel's foot margin.
    QQuickItem* list = inPanel(QStringLiteral("accordionList"));
    // In a panel 900 pixels high the list must end at 882. The wait covers the layout's move after
    // the box has gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->y() + list->height() == panel()->height() - 18; }));
}

// Room is short in the small window, and the open section, the box's header and its text all need
// some. The test fixes the least each must keep.
TEST_F(InstantHelpTest, InTheSmallestWindowTheBoxGivesWayUntilTheFirstCameraShows)
{
    ASSERT_NE(showPanel(1280, 800), nullptr);
    open(photo("480x320", "jpeg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box() != nullptr; }));
    QQuickItem* first = firstPresetCell();
    ASSERT_NE(first, nullptr);
    QQuickItem* section = inPanel(QStringLiteral("regularPresetsAccordion"));
    QQuickItem* picture = testsupport::findItem(first, QStringLiteral("presetVelImage"));
    QQuickItem* header = inPanel(QStringLiteral("instantHelpHeaderText"));
    QQuickItem* text = inPanel(QStringLiteral("instantHelpScrollLabel"));
    QQuickItem* textWindow = inPanel(QStringLiteral("instantHelpScroll"));
    // Checked together once, since the loop below uses these items at both sizes without asking
    // again.
    ASSERT_TRUE(section && picture && header && text && textWindow);
    const qreal line = QFontMetricsF(text->property("font").value<QFont>()).lineSpacing();

    const QSize smallest(window()->minimumWidth(), window()->minimumHeight());
    ASSERT_EQ(smallest, QSize(800, 600));
    for (const QSize size : {QSize(1280, 800), smallest}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window()->resize(size);
        // Here the height matters as much as the width, so both must have arrived before the
        // sections are given time to settle.
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("MainUI"))->width() == size.width() && window()->height() == size.height(); }));
        ASSERT_TRUE(settled());
        ASSERT_TRUE(nextFrame());
        // At least the top of the first camera's picture shows in the open section.
        const qreal sectionBottom = section->mapToScene({0, section->height()}).y();
        const qreal pictureTop = picture->mapToScene({0, 0}).y();
        // With the picture's top at 400 the section must reach down to 436 or further.
        EXPECT_GE(sectionBottom - pictureTop, 36) << "picture at " << pictureTop << ", section ends at " << sectionBottom;
        // The box keeps its header and two lines of its text, inside the panel.
        EXPECT_LE(box()->mapToScene({0, box()->height()}).y(), panel()->mapToScene({0, panel()->height()}).y());
        EXPECT_GE(header->mapToScene({0, 0}).y(), box()->mapToScene({0, 0}).y());
        // One pixel is allowed for rounding: at a line spacing of 16 the text's window must be at
        // least 31 high.
        EXPECT_GE(textWindow->height(), 2 * line - 1);
        if (size == QSize(1280, 800))
            EXPECT_EQ(box()->height(), 134) << "the whole box where there is room";
    }
}

} // namespace
} // namespace leftpanel_test

namespace leftpanel_test {
namespace {

using ui::instantHelp::InstantHelpController;

// Drives the real timer and animation, so it takes several seconds to run.
TEST_F(InstantHelpTest, ALongTextSlidesUpOnceAfterAPauseAndAShortOneStays)
{
    ASSERT_NE(showPanel(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box() != nullptr; }));
    QObject* help = contextObject("InstantHelpController");
    QQuickItem* label = inPanel(QStringLiteral("instantHelpScrollLabel"));
    // A timer is not a visual item, so it is found as a QObject child of the scrolling item.
    QObject* timer = inPanel(QStringLiteral("instantHelpScroll"))->findChild<QObject*>(QStringLiteral("instantHelpScrollTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->property("interval").toInt(), 3000);
    // Sets a topic and waits until the label shows its message, so that the heights read
    // afterwards belong to the new text.
    const auto show = [&](int topic) {
        help->setProperty("currentID", topic);
        return QTest::qWaitFor([&] { return label->property("text").toString() == help->property("message").toString(); });
    };
    // The label's height is the room it is given and its implicit height what the text needs.
    const auto taller = [&] { return label->property("implicitHeight").toReal() > label->height(); };

    // The first topic whose text the window cannot hold.
    const QMetaEnum topics = QMetaEnum::fromType<InstantHelpController::InstantHelpID>();
    // Stays -1 while no topic overflows; the loop stops at the first that does, leaving that text
    // on display for the checks below.
    int longTopic = -1;
    for (int i = 0; i < topics.keyCount() && longTopic < 0; ++i) {
        const int topic = topics.value(i);
        // Stands for no topic; it serves below as the text that fits.
        if (topic == InstantHelpController::Invalid)
            continue;
        ASSERT_TRUE(show(topic)) << topics.key(i);
        if (taller())
            longTopic = topic;
    }
    ASSERT_GE(longTopic, 0) << "no help text is longer than the window";

    // Shown from its top, then slid up once until its end is at the window's foot.
    EXPECT_EQ(label->y(), 0);
    EXPECT_TRUE(timer->property("running").toBool());
    // The end position is negative: a label 60 high with a text of 100 ends at -40, which brings
    // its last line to the window's foot.
    const qreal end = label->height() - label->property("implicitHeight").toReal();
    // The pause alone takes three seconds before the slide starts, so the wait is longer than
    // qWaitFor's usual five.
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->y() == end; }, 10000)) << label->y() << " " << end;
    // The timer has fired once and must not start again, or the text would keep moving.
    EXPECT_FALSE(timer->property("running").toBool());

    // A text that fits goes back to the top and does not move.
    ASSERT_TRUE(show(InstantHelpController::Invalid));
    ASSERT_FALSE(taller());
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->y() == 0; }));
    EXPECT_FALSE(timer->property("running").toBool());
}

TEST_F(InstantHelpTest, ClosedItStaysClosedAfterARestart)
{
    ASSERT_NE(showPanel(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box() != nullptr; }));
    click(inPanel(QStringLiteral("instantHelpButtonCross")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box() == nullptr; }));

    restart();
    // The default is true, so a key that was not stored would fail here; just a stored false
    // passes.
    EXPECT_FALSE(storedSettings()->value(QStringLiteral("showInstantHelp"), true).toBool());
    ASSERT_NE(showPanel(), nullptr);
    EXPECT_FALSE(contextObject("InstantHelpController")->property("show").toBool());
    // Available but not shown: the user closed the box, and the application still offers it.
    EXPECT_TRUE(contextObject("InstantHelpController")->property("available").toBool());
    EXPECT_EQ(box(), nullptr);

    // Opened again from the menu's toggle, it is there after the next start too.
    contextObject("InstantHelpController")->setProperty("show", true);
    // The box returns in the running panel first; the restart after it then shows that the open
    // state was stored as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box() != nullptr; }));
    restart();
    ASSERT_NE(showPanel(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box() != nullptr; }));
}

} // namespace
} // namespace leftpanel_test
