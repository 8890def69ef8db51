// The analog panel's instant help: the controller's texts for the element
// under the pointer, the cross that closes the box, and links that open
// only as web pages.

#include "LeftPanelFixture.h"

#include "instantHelp/InstantHelpController.h"

#include "LinkCatcher.h"

#include <QDesktopServices>
#include <QTest>

namespace leftpanel_test {
namespace {

class InstantHelpTest : public LeftPanelFixture {
protected:
    InstantHelpTest() : LeftPanelFixture(Type::ZozuraLumo) {}

    QQuickItem* box() const { return inPanel(QStringLiteral("instantHelp")); }
};

TEST_F(InstantHelpTest, ShowsTheTopicsTextClosesForGoodAndOpensOnlyWebLinks)
{
    ASSERT_NE(showPanel(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box() != nullptr; }));
    QObject* help = contextObject("InstantHelpController");
    QQuickItem* title = inPanel(QStringLiteral("instantHelpHeaderText"));
    QQuickItem* text = inPanel(QStringLiteral("instantHelpScrollLabel"));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Instant Help"));
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Hover the element and we will explain how to use it."));

    help->setProperty("currentID", int(ui::instantHelp::InstantHelpController::PresetGroup));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->property("text").toString() != QStringLiteral(
                                                 "Hover the element and we will explain how to use it."); }));
    EXPECT_EQ(text->property("text").toString(), help->property("message").toString());
    EXPECT_EQ(title->property("text").toString(), help->property("header").toString());

    palettetest::LinkCatcher links;
    for (const char* scheme : {"https", "http", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &links, "open");
    QQuickItem* root = inPanel(QStringLiteral("instantHelp"))->parentItem();
    for (const char* link : {"https://help.example/guide", "file:///etc/passwd", "http://help.example/guide"})
        QMetaObject::invokeMethod(root, "openLink", Q_ARG(QVariant, QString::fromLatin1(link)));
    for (const char* scheme : {"https", "http", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    EXPECT_EQ(links.opened, QList<QUrl>{QUrl(QStringLiteral("https://help.example/guide"))});

    click(inPanel(QStringLiteral("instantHelpButtonCross")));
    EXPECT_FALSE(help->property("show").toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return box() == nullptr; }));
    // Without the box the sections reach down to the panel's foot margin.
    QQuickItem* list = inPanel(QStringLiteral("accordionList"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->y() + list->height() == panel()->height() - 18; }));
}

} // namespace
} // namespace leftpanel_test
