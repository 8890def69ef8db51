// The side panels of both HDR pages as a person first sees them: whole in
// their columns at the default window size and at the smallest, the right
// panel at its top, and a folded panel's room given to the preview.
#include "HdrViewsFixture.h"

#include <testsupport/CutOffParts.h>
#include <testsupport/QuickItems.h>

#include <QTest>
#include <string>
#include <utility>

namespace hdrviews_test {
namespace {

// Kept short by design: the label beside its drop-down in the 255 px column.
const QStringList kMayElide{QStringLiteral("EV Spacing")};

class FitTest : public HdrViewsFixture {
protected:
    // The page of that object name, shown, with its right panel's sections opened.
    QQuickItem* shownPage(const char* name)
    {
        QQuickItem* page = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                QObject* pages = find("hdrPages");
                page = pages ? pages->property("currentItem").value<QQuickItem*>() : nullptr;
                // Come to rest where the pages show, after the slide from the other page.
                return page && page->objectName() == QLatin1String(name) && findIn(page, "contentScrollView")
                       && page->mapToScene({0, 0}) == qobject_cast<QQuickItem*>(pages)->mapToScene({0, 0});
            },
            kWaitMs);
        return shown ? page : nullptr;
    }
    QQuickItem* in(QQuickItem* page, const char* name) const { return qobject_cast<QQuickItem*>(findIn(page, name)); }
    void clickStrip(QQuickItem* panel)
    {
        auto* strip = qobject_cast<QQuickItem*>(findIn(panel, "showPanelSwitch"));
        ASSERT_NE(strip, nullptr);
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          strip->mapToScene({strip->width() / 2, strip->height() / 2}).toPoint());
    }

    // No section of the panel is still opening or growing, and the panel's
    // content keeps its place and height over three frames.
    bool resting(QQuickItem* page)
    {
        QQuickItem* view = in(page, "contentScrollView");
        if (!view)
            return false;
        const auto opening = [&] {
            return testsupport::firstBelow(view, [](QQuickItem* under) {
                if (under->objectName() != QStringLiteral("accordionContent"))
                    return false;
                auto* header = under->parentItem()->property("switcherItem").value<QObject*>();
                return header && header->property("checked").toBool()
                       && !under->property("heightBehaviourOn").toBool();
            }) != nullptr;
        };
        const auto place = [&] {
            return std::make_pair(view->property("contentY").toReal(), view->property("contentHeight").toReal());
        };
        auto last = place();
        int alike = 0;
        return QTest::qWaitFor(
            [&] {
                const auto now = place();
                alike = now == last && !opening() ? alike + 1 : 0;
                last = now;
                return alike >= 3;
            },
            kWaitMs);
    }
};

TEST_F(FitTest, BothPagesPanelsLieWholeInTheirColumnsAtTheDefaultAndTheSmallestWindow)
{
    start();
    ASSERT_TRUE(open(brackets("-2,0,2")));
    const QSize minimum(window()->minimumWidth(), window()->minimumHeight());
    ASSERT_EQ(minimum, QSize(800, 600));
    struct Column {
        const char* page;
        const char* panel;
        const char* column;
    };
    // The left panel's blocks have no column of their own: it is laid out
    // whole, its strip beside them, and not checked part by part.
    for (const Column c : {Column{"mergeUI", "VelPanelRight", "parentContentScrollView"},
                           Column{"toneMappingUI", "VelPanelRight", "parentContentScrollView"},
                           Column{"toneMappingUI", "VelPanelLeft", nullptr}}) {
        SCOPED_TRACE(c.page + std::string(" ") + c.panel);
        QObject* pages = find("hdrPages");
        ASSERT_NE(pages, nullptr);
        auto* current = pages->property("currentItem").value<QQuickItem*>();
        if (current && current->objectName() != QLatin1String(c.page)) {
            window()->resize(1280, 800);
            ASSERT_NO_FATAL_FAILURE(click(waitForItem("createHdrBtn")));
            ASSERT_TRUE(waitUntilIdle());
        }
        for (const QSize size : {QSize(1280, 800), minimum}) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
            window()->resize(size);
            QQuickItem* page = shownPage(c.page);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return page->width() == size.width(); }, kWaitMs));
            QQuickItem* panel = in(page, c.panel);
            ASSERT_NE(panel, nullptr);
            ASSERT_TRUE(resting(page));
            // The panel lies in the window, as wide as it lays itself out.
            const QRectF place = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
            EXPECT_GE(place.left(), 0);
            EXPECT_LE(place.right(), size.width());
            EXPECT_EQ(panel->width(), panel->implicitWidth());
            if (!c.column)
                continue;
            QQuickItem* column = testsupport::findItem(panel, QString::fromLatin1(c.column));
            ASSERT_NE(column, nullptr);
            EXPECT_EQ(testsupport::cutOffParts(column, kMayElide).join(QLatin1Char('\n')).toStdString(), "");
        }
    }
}

TEST_F(FitTest, ThePanelOpensAtItsTop)
{
    start();
    // A person's first press while the panel is still being built: a
    // section that began opening before it scrolls nothing when it ends.
    controller->openImages({photograph()});
    QQuickItem* page = shownPage("toneMappingUI");
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(window()->width() / 2, window()->height() / 2));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(resting(page));
    EXPECT_EQ(in(page, "contentScrollView")->property("contentY").toReal(), 0);
}

TEST_F(FitTest, AFoldedPanelGivesThePreviewItsRoom)
{
    start();
    ASSERT_TRUE(open({photograph()}));
    QQuickItem* page = shownPage("toneMappingUI");
    ASSERT_NE(page, nullptr);
    QQuickItem* preview = waitForItem("InnerPreviewSection", page);
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(resting(page));
    // Both panels laid out at their widths, the preview between them.
    const auto between = [&] {
        return page->width() - in(page, "VelPanelLeft")->width() - in(page, "VelPanelRight")->width();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->width() == between(); }, kWaitMs));
    const qreal open = preview->width();
    for (const char* name : {"VelPanelLeft", "VelPanelRight"}) {
        SCOPED_TRACE(name);
        QQuickItem* panel = in(page, name);
        ASSERT_NE(panel, nullptr);
        const qreal before = preview->width();
        const qreal strip = panel->property("margin").toReal();
        const qreal wide = panel->width();
        // The panel's blocker lies under the strip: pressed where a person sees it.
        clickStrip(panel);
        // The preview takes all but the folded panel's strip.
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->width() == before + wide - strip; }, kWaitMs))
            << preview->width() << " after " << before;
        EXPECT_EQ(panel->width(), strip);
    }
    for (const char* name : {"VelPanelLeft", "VelPanelRight"})
        clickStrip(in(page, name));
    // Unfolded, both panels take their width again and the preview the rest.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* left = in(page, "VelPanelLeft");
            QQuickItem* right = in(page, "VelPanelRight");
            return left->width() == left->implicitWidth() && right->width() == right->implicitWidth()
                   && left->width() > left->property("margin").toReal() && preview->width() == between();
        },
        kWaitMs))
        << preview->width() << " after " << open;
}

} // namespace
} // namespace hdrviews_test
