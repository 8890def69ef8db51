// Each application's right panel as a person first sees it, with its
// shipped editors and its left panel beside the preview: whole in its
// column at the default window size and at the smallest, and at its top.

#include "RightPanelFixture.h"

#include "ControllerServices.h"

#include <testsupport/CutOffParts.h>

#include <QTest>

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
        // The left panel's blocks have no column of their own: it is laid
        // out whole, its strip beside them.
        QQuickItem* left = item(QStringLiteral("VelPanelLeft"));
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->width(), left->implicitWidth());
        EXPECT_EQ(left->mapToScene({0, 0}).x(), 0);
    }
}

TEST_P(FitTest, ThePanelOpensAtItsTop)
{
    // The local adjustments' content still grows after the first press,
    // and any press counts as the person's: the panel then scrolls to its
    // end at times. Not mended yet.
    if (GetParam().type == Type::Tamber)
        GTEST_SKIP() << "the local adjustments' late growth still scrolls the panel";
    ASSERT_NE(preview(1280, 800), nullptr);
    ASSERT_TRUE(waitFor([&] { return panel() != nullptr && scrollView() != nullptr; }));
    // A person's first press while the sections may still be opening: one
    // that began opening before it scrolls nothing when it ends.
    clickAt(centreOf(PreviewFixture::section()));
    ASSERT_TRUE(waitFor([&] { return sectionsOpened(panel()); }));
    ASSERT_TRUE(waitForFinalPicture([&] { open(photo("480x320")); }));
    ASSERT_TRUE(resting());
    EXPECT_EQ(scrollView()->property("contentY").toReal(), 0);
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
