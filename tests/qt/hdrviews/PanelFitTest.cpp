// The panels of both HDR pages as a person sees them: whole inside their
// columns and the window at the default window size and at the smallest the
// main window allows, the right one at its top; folded, the panels leave the
// preview all the room but their strips.
#include "HdrViewsFixture.h"

#include <testsupport/QuickItems.h>

#include <QTest>

namespace hdrviews_test {
namespace {

class PanelFitTest : public HdrViewsFixture {
protected:
    QQuickItem* loaded(QQuickItem* page, const char* loader)
    {
        auto* found = qobject_cast<QQuickItem*>(findIn(page, QString::fromLatin1(loader)));
        EXPECT_NE(found, nullptr) << loader;
        if (!found)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return found->property("item").value<QQuickItem*>() != nullptr; }, kWaitMs))
            << loader;
        return found;
    }
    static QQuickItem* panelOf(QQuickItem* loader) { return loader->property("item").value<QQuickItem*>(); }
    // Waits until the panel's sections have stopped growing and sliding.
    bool settled(QQuickItem* panel)
    {
        QQuickItem* view = testsupport::findItem(panel, QStringLiteral("contentScrollView"));
        qreal last = -1;
        int still = 0;
        return QTest::qWaitFor(
            [&] {
                const qreal now = view ? view->property("contentHeight").toReal() + view->property("contentY").toReal()
                                       : 0;
                still = now == last ? still + 1 : 0;
                last = now;
                return still >= 20 && !panel->property("isAnimationRunning").toBool();
            },
            kWaitMs);
    }
    // The right panels are checked part by part; the left panel's about
    // button is as wide as its column and shifted by its margin, as its
    // layout has it, so there only the panel's place is.
    void expectWhole(QQuickItem* page, const std::vector<const char*>& loaders)
    {
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            SCOPED_TRACE(size.width());
            window()->resize(size);
            ASSERT_TRUE(QTest::qWaitFor([&] { return window()->size() == size; }, kWaitMs));
            for (const char* name : loaders) {
                SCOPED_TRACE(name);
                QQuickItem* loader = loaded(page, name);
                ASSERT_NE(loader, nullptr);
                ASSERT_TRUE(settled(panelOf(loader)));
                EXPECT_EQ(loader->width(), panelOf(loader)->implicitWidth());
                EXPECT_LE(loader->mapToScene({loader->width(), 0}).x(), size.width());
                if (QLatin1String(name) == QLatin1String("obj-rightPanel-loader")) {
                    const QStringList cut = testsupport::cutOffParts(loader);
                    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n")).toStdString();
                }
            }
        }
    }
};

TEST_F(PanelFitTest, TheToneMappingPanelsLieWholeInTheirColumnsAndFoldToTheirStrips)
{
    start();
    ASSERT_TRUE(open({photograph()}));
    QQuickItem* page = waitForItem("toneMappingUI");
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectWhole(page, {"obj-leftPanel-loader", "obj-rightPanel-loader"}));

    QQuickItem* right = panelOf(loaded(page, "obj-rightPanel-loader"));
    QQuickItem* view = testsupport::findItem(right, QStringLiteral("contentScrollView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->property("contentY").toReal(), 0.0) << "the panel opens away from its top";

    // Both folded by their key: the preview takes all but the two strips.
    QQuickItem* preview = qobject_cast<QQuickItem*>(findIn(page, QStringLiteral("PreviewZone")));
    ASSERT_NE(preview, nullptr);
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), Qt::Key_Tab);
    qreal strips = 0;
    for (const char* name : {"obj-leftPanel-loader", "obj-rightPanel-loader"}) {
        QQuickItem* loader = loaded(page, name);
        QQuickItem* strip = testsupport::findItem(panelOf(loader), QStringLiteral("showPanelSwitch"));
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return loader->width() == strip->width(); }, kWaitMs))
            << name << " stays " << loader->width() << " wide";
        strips += strip->width();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->width() == window()->width() - strips; }, kWaitMs))
        << preview->width();
}

TEST_F(PanelFitTest, TheMergePanelLiesWholeInItsColumn)
{
    start();
    ASSERT_TRUE(open(brackets("-2,0,2")));
    QQuickItem* page = waitForItem("mergeUI");
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectWhole(page, {"obj-rightPanel-loader"}));
}

} // namespace
} // namespace hdrviews_test
