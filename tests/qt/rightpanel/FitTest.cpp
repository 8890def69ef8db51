// The right panels with their shipped editors as a person first sees them:
// whole inside their column and the window at the default window size and
// at the smallest the main window allows, and at their top after the start.

#include "RightPanelFixture.h"

#include "ControllerServices.h"

#include <testsupport/QuickItems.h>

#include <QTest>
#include <vector>

namespace rightpanel_test {
namespace {

using Type = ui::common::ApplicationConfiguration::ApplicationType;

// The panels of the black-and-white and local-adjustment applications are
// named only when asked for; the editors are the shipped ones.
Type withShippedEditors(Type type)
{
    EditorRedirect::instance().standIns(false);
    corrections_test::showFixedRightPanel(true);
    return type;
}

struct PanelCase {
    Type type;
    const char* name;
    // Filters put on the image first, for the applications with a stack.
    QStringList filters;
};

void PrintTo(const PanelCase& param, std::ostream* out)
{
    *out << param.name;
}

class FitTest : public RightPanelFixture, public testing::WithParamInterface<PanelCase> {
protected:
    FitTest() : RightPanelFixture(withShippedEditors(GetParam().type)) {}
    ~FitTest() override
    {
        corrections_test::showFixedRightPanel(false);
        EditorRedirect::instance().standIns(true);
    }
    QQuickItem* host() const { return item(QStringLiteral("rightPanelHost")); }
    // Waits until the panel has stopped growing and sliding.
    void settle()
    {
        ASSERT_TRUE(waitFor([&] { return sectionsOpened(panel()); }));
        ASSERT_TRUE(settled(scrollView()->property("contentItem").value<QQuickItem*>()));
        ASSERT_TRUE(waitFor([&] { return !scrolling(); }));
    }
};

TEST_P(FitTest, ThePanelLiesWholeInItsColumnAtTheDefaultAndTheSmallestWindowSize)
{
    ASSERT_NO_FATAL_FAILURE(openPanel(1280, 800));
    if (!GetParam().filters.isEmpty())
        ASSERT_NO_FATAL_FAILURE(addFilters(GetParam().filters));
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        window()->resize(size);
        ASSERT_TRUE(waitFor([&] { return window()->size() == size && host()->height() > 0; }));
        ASSERT_NO_FATAL_FAILURE(settle());
        ASSERT_TRUE(nextFrame());
        EXPECT_LE(host()->mapToScene({host()->width(), 0}).x(), size.width());
        EXPECT_EQ(host()->width(), panel()->implicitWidth());
        const QStringList cut = testsupport::cutOffParts(host());
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n")).toStdString();
    }
}

TEST_P(FitTest, ThePanelOpensAtItsTop)
{
    ASSERT_NO_FATAL_FAILURE(openPanel(1280, 800));
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(scrollView()->property("contentY").toReal(), 0.0);
    QQuickItem* loupe = item(QStringLiteral("loupeWidget"));
    ASSERT_NE(loupe, nullptr);
    EXPECT_TRUE(testsupport::liesInView(loupe)) << "the loupe starts out of view";
}

INSTANTIATE_TEST_SUITE_P(
    Applications, FitTest,
    testing::Values(PanelCase{Type::ColorLumo, "ColorLumo", {QStringLiteral("Glow"), QStringLiteral("DetailExtractor")}},
                    PanelCase{Type::DuvuroLumo, "DuvuroLumo", {}}, PanelCase{Type::Tamber, "Tamber", {}},
                    PanelCase{Type::ZozuraLumo, "ZozuraLumo", {}}),
    [](const testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace rightpanel_test
