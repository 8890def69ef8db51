// The notification banner over the real notification controller: a created
// category's banner at its strip's corner for the controller's three
// seconds, replaced in place, dismissed, its texts plain; one banner for
// every strip on screen and none for a hidden one.
#include "PreviewStripsFixture.h"

#include "PopupTyping.h"

#include "common/TextInputPopup.h"
#include "notification/Controller.h"

#include <testsupport/Popups.h>

#include <QGuiApplication>
#include <QJSValue>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace previewarea_test {
namespace {

using ui::notification::Model;

constexpr auto kStrips = R"(
    Item {
        anchors.fill: parent
        NotificationBox {
            objectName: "stripA"
            anchors { bottom: parent.bottom; left: parent.horizontalCenter; right: parent.right; margins: 4 }
        }
        NotificationBox {
            objectName: "stripB"
            visible: false
            anchors { top: parent.top; left: parent.horizontalCenter; right: parent.right; margins: 4 }
        }
    })";

class NotificationBoxTest : public PreviewStripsFixture {
protected:
    void SetUp() override
    {
        notifications = qobject_cast<ui::notification::Controller*>(contextObject("NotificationController"));
        ASSERT_NE(notifications, nullptr);
        timer = notifications->findChild<QTimer*>(QStringLiteral("notificationTimeout"));
        ASSERT_NE(timer, nullptr);
        // The controller's three seconds; the test fires the timeout itself
        // instead, so that a slow moment cannot end a notice under it.
        ASSERT_EQ(timer->interval(), 3000);
        timer->setInterval(24 * 3600 * 1000);
        // The application's own window has a strip of its own: out of sight,
        // it shows no banner beside the scene's.
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->objectName() == "ApplicationWindow")
                w->hide();
    }
    static std::vector<QQuickWindow*> banners()
    {
        std::vector<QQuickWindow*> shown;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->objectName() == "NotificationBox" && w->isVisible())
                shown.push_back(qobject_cast<QQuickWindow*>(w));
        return shown;
    }
    static QQuickItem* inBanner(QQuickWindow* banner, const char* name)
    {
        return widgets_test::findItem(banner->contentItem(), QString::fromLatin1(name));
    }
    // The category, made as the user makes one: its popup answered with the name.
    void createCategory(const QString& name)
    {
        const QJSValue callback = engine->evaluate(QStringLiteral("(function (id) {})"));
        ASSERT_TRUE(QMetaObject::invokeMethod(contextObject("CategoriesController"), "createCategoryPopup",
                                              Q_ARG(QJSValue, callback)));
        auto* popup = qobject_cast<ui::common::TextInputPopup*>(testsupport::shownPopup());
        ASSERT_NE(popup, nullptr);
        typeIntoPopupField(name);
        ASSERT_EQ(popup->getInputText(), name);
        testsupport::answerPopup(ui::velControls::PopupContent::DEFAULT_OK_BUTTON);
    }

    ui::notification::Controller* notifications = nullptr;
    QTimer* timer = nullptr;
};

TEST_F(NotificationBoxTest, CategoryBannerLastsItsTimeIsReplacedInPlaceAndDismissed)
{
    ASSERT_NE(stripScene(kStrips, 800, 300), nullptr);
    shown()->setPosition(100, 60);
    createCategory(QStringLiteral("Night sky"));
    ASSERT_TRUE(QTest::qWaitFor([] { return banners().size() == 1; }));
    QQuickWindow* banner = banners().front();
    QQuickItem* message = inBanner(banner, "NotificationBoxMessage");
    QQuickItem* content = inBanner(banner, "NotificationBoxContent");
    ASSERT_TRUE(message && content);
    EXPECT_EQ(message->property("text").toString(), "A new Category Night sky has been created");
    EXPECT_EQ(content->property("color").value<QColor>(), QColor("#dafbe1"));
    EXPECT_EQ(content->property("border").value<QObject*>()->property("color").value<QColor>(), QColor("#4ac26b"));
    EXPECT_TRUE(inBanner(banner, "NotificationBoxIcon")->property("source").toString().endsWith("check.svg"));
    // At the strip's bottom-right corner on the screen.
    QQuickItem* strip = item(QStringLiteral("stripA"));
    const QPoint corner = strip->mapToGlobal({strip->width(), strip->height()}).toPoint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return banner->geometry().bottomRight() + QPoint(1, 1) == corner; }))
        << banner->geometry().x() << "," << banner->geometry().y() << " " << banner->width() << "x"
        << banner->height() << " corner " << corner.x() << "," << corner.y();
    EXPECT_EQ(banner->flags() & (Qt::Tool | Qt::FramelessWindowHint), Qt::Tool | Qt::FramelessWindowHint);
    EXPECT_TRUE(timer->isActive());

    // The same notice again keeps its time; another one takes its place and starts its own.
    // (Stopped here, the timer shows whether a post starts it again.)
    timer->stop();
    notifications->showNotification(Model::Info, QStringLiteral("A new Category Night sky has been created"));
    EXPECT_FALSE(timer->isActive());
    notifications->showNotification(Model::Warning, QStringLiteral("<b>x</b>.tif is deleted"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return message->property("text").toString() == "<b>x</b>.tif is deleted"; }));
    EXPECT_EQ(message->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(content->property("color").value<QColor>(), QColor("#fff9db"));
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_EQ(banners().front(), banner);

    // The banner follows the main window.
    shown()->setPosition(160, 90);
    const QPoint moved = strip->mapToGlobal({strip->width(), strip->height()}).toPoint();
    EXPECT_TRUE(QTest::qWaitFor([&] { return banner->geometry().bottomRight() + QPoint(1, 1) == moved; }));

    // The controller's timeout, fired now, ends it.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    EXPECT_TRUE(QTest::qWaitFor([] { return banners().empty(); }));
    EXPECT_EQ(notifications->model().type(), Model::Invalid);

    // The dismiss button ends one at once.
    notifications->showNotification(Model::Info, QStringLiteral("Preset successfully saved"));
    ASSERT_TRUE(QTest::qWaitFor([] { return banners().size() == 1; }));
    banner = banners().front();
    QQuickItem* dismiss = inBanner(banner, "NotificationBoxDismiss");
    ASSERT_NE(dismiss, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(banner));
    QTest::mouseClick(banner, Qt::LeftButton, {}, centreOf(dismiss));
    EXPECT_TRUE(QTest::qWaitFor([] { return banners().empty(); }));
    EXPECT_FALSE(timer->isActive());
}

TEST_F(NotificationBoxTest, OneBannerForEveryStripOnScreen)
{
    ASSERT_NE(stripScene(kStrips, 800, 300), nullptr);
    notifications->showNotification(Model::Info, QStringLiteral("Image x.tif is exported"));
    QQuickItem* a = item(QStringLiteral("stripA"));
    QQuickItem* b = item(QStringLiteral("stripB"));
    struct Shown {
        bool a;
        bool b;
        std::size_t banners;
    };
    for (const Shown s : {Shown{true, false, 1}, Shown{true, true, 2}, Shown{false, true, 1}, Shown{false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << s.a << s.b);
        a->setVisible(s.a);
        b->setVisible(s.b);
        EXPECT_TRUE(QTest::qWaitFor([&] { return banners().size() == s.banners; })) << banners().size();
    }
    // Closing the page takes its banner along.
    a->setVisible(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return banners().size() == 1; }));
    window.reset();
    EXPECT_TRUE(QTest::qWaitFor([] { return banners().empty(); }));
}

} // namespace
} // namespace previewarea_test
