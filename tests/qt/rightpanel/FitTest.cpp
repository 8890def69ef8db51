// Each application's right panel as a person first sees it, with its
// shipped editors and its left panel beside the preview: whole in its
// column at the default window size and at the smallest, and at its top.

#include "RightPanelFixture.h"

#include "ControllerServices.h"

#include <testsupport/CutOffParts.h>

#include <QTest>
#include <QWindow>

namespace rightpanel_test {
namespace {

using Type = ui::common::ApplicationConfiguration::ApplicationType;

// The application's own panels, set before the fixture makes its engine.
struct ShippedPanels {
    ShippedPanels()
    {
        corrections_test::showLeftPanel(true);
        corrections_test::showFixedRightPanel(true);
        EditorRedirect::instance().standIns(false);
    }
    ~ShippedPanels()
    {
        corrections_test::showLeftPanel(false);
        corrections_test::showFixedRightPanel(false);
        EditorRedirect::instance().standIns(true);
    }
};

struct FitCase {
    Type type;
    const char* name;
    // Filters put on the image first, for the stacked ones.
    QStringList filters;
};

void PrintTo(const FitCase& param, std::ostream* out)
{
    *out << param.name;
}

class FitTest : private ShippedPanels, public RightPanelFixture, public testing::WithParamInterface<FitCase> {
protected:
    FitTest() : RightPanelFixture(GetParam().type) {}
};

TEST_P(FitTest, ThePanelLiesWholeInItsColumnAtTheDefaultAndTheSmallestWindow)
{
    ASSERT_NO_FATAL_FAILURE(openPanel(1280, 800));
    if (!GetParam().filters.isEmpty())
        ASSERT_NO_FATAL_FAILURE(addFilters(GetParam().filters));
    const QSize minimum(window()->minimumWidth(), window()->minimumHeight());
    ASSERT_EQ(minimum, QSize(800, 600));
    for (const QSize size : {QSize(1280, 800), minimum}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window()->resize(size);
        ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("MainUI"))->width() == size.width(); }));
        ASSERT_TRUE(resting());
        for (const char* name : {"VelPanelLeft", "VelPanelRight"})
            ASSERT_TRUE(settled(item(QString::fromLatin1(name)))) << name;
        EXPECT_EQ(panel()->width(), panel()->implicitWidth());
        EXPECT_EQ(testsupport::cutOffParts(item(QStringLiteral("parentContentScrollView"))).join(QLatin1Char('\n')).toStdString(),
                  "");
        EXPECT_EQ(testsupport::overlappingTexts(item(QStringLiteral("parentContentScrollView")))
                      .join(QLatin1Char('\n'))
                      .toStdString(),
                  "");
        // The left panel's blocks have no column of their own: it is laid
        // out whole, its strip beside them.
        QQuickItem* left = item(QStringLiteral("VelPanelLeft"));
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->width(), left->implicitWidth());
        EXPECT_EQ(left->mapToScene({0, 0}).x(), 0);
        // The tool bar's sections lie whole in the strip over the preview,
        // none over a panel beside it.
        QQuickItem* bar = item(QStringLiteral("ToolBarLayout"));
        ASSERT_NE(bar, nullptr);
        const auto sceneRect = [](QQuickItem* of) { return of->mapRectToScene(QRectF(0, 0, of->width(), of->height())); };
        const QRectF strip = sceneRect(bar->parentItem());
        for (QQuickItem* section : bar->childItems()) {
            if (!section->isVisible())
                continue;
            const QRectF at = sceneRect(section);
            EXPECT_TRUE(strip.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at))
                << section->objectName().toStdString() << " at " << at.left() << ".." << at.right() << " in "
                << strip.left() << ".." << strip.right();
        }
    }
}

// Where a person presses, again and again, while the window is being made:
// nothing of it opens a section or acts on the right panel.
enum class FirstPresses { OnThePreview, OnAWindowOverThePanel };

TEST_P(FitTest, ThePanelOpensAtItsTop)
{
    for (const FirstPresses where : {FirstPresses::OnThePreview, FirstPresses::OnAWindowOverThePanel}) {
        SCOPED_TRACE(where == FirstPresses::OnThePreview ? "on the preview" : "on a window over the panel");
        if (where != FirstPresses::OnThePreview)
            restart();
        QQuickWindow* shown = nullptr;
        for (QObject* root : engine->rootObjects())
            if (auto* candidate = qobject_cast<QQuickWindow*>(root);
                candidate && candidate->objectName() == QStringLiteral("ApplicationWindow"))
                shown = candidate;
        ASSERT_NE(shown, nullptr);
        shown->resize(1280, 800);
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        // Another window of the application over the panel's column, as a
        // notice's button lies there at the smallest window size.
        QWindow over;
        over.setGeometry(QRect(shown->mapToGlobal(QPoint(1280 - 200, 300)), QSize(150, 100)));
        // Presses from before the panel is made until its sections are open,
        // so that the later growth of their content (editors made while the
        // opening slides) comes after one of them.
        const bool opened = QTest::qWaitFor([&] {
            QQuickItem* view = findItem(shown->contentItem(), QStringLiteral("contentScrollView"));
            QQuickItem* right = findItem(shown->contentItem(), QStringLiteral("VelPanelRight"));
            if (view && right && sectionsOpened(right))
                return true;
            if (where == FirstPresses::OnThePreview) {
                QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, QPoint(640, 400));
            } else {
                over.show();
                QTest::mouseClick(&over, Qt::LeftButton, Qt::NoModifier, QPoint(75, 50));
            }
            return false;
        }, 120000);
        ASSERT_TRUE(opened);
        over.hide();
        ASSERT_NE(preview(1280, 800), nullptr);
        ASSERT_TRUE(waitForFinalPicture([&] { open(photo("480x320")); }));
        ASSERT_TRUE(resting());
        EXPECT_EQ(scrollView()->property("contentY").toReal(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Applications, FitTest,
    testing::Values(FitCase{Type::ColorLumo, "ColorLumo",
                            {QStringLiteral("Glow"), QStringLiteral("DetailExtractor"), QStringLiteral("FilmGrain")}},
                    FitCase{Type::DuvuroLumo, "DuvuroLumo", {}}, FitCase{Type::Tamber, "Tamber", {}},
                    FitCase{Type::ZozuraLumo, "ZozuraLumo", {}}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace rightpanel_test
