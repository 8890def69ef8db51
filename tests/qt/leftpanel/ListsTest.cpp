// The history section follows the real edit history; a click on a row goes
// back to it, except on the first row where the panel blocks it.

#include "LeftPanelFixture.h"

#include "filter/preset/PresetsController.h"

#include <testsupport/Popups.h>

#include <QAbstractItemModel>
#include <QTest>

namespace leftpanel_test {
namespace {

struct HistoryCase {
    Type type;
    const char* name;
    bool firstRowBlocked;
};

class HistoryTest : public LeftPanelFixture, public testing::WithParamInterface<HistoryCase> {
protected:
    HistoryTest() : LeftPanelFixture(GetParam().type) {}
};

TEST_P(HistoryTest, RowsFollowTheHistoryAndTheFirstIsBlockedWhereThePanelSaysSo)
{
    ASSERT_NE(showPanel(), nullptr);
    open(photo("600x400"));
    QObject* history = contextObject("HistoryCommandController");
    auto* rows = qobject_cast<QAbstractItemModel*>(contextObject("HistoryCommandControllerModel"));
    auto* presets = qobject_cast<ui::preset::PresetsController*>(contextObject("PresetsController"));
    auto* model = qobject_cast<QAbstractItemModel*>(contextObject("PresetsModel"));
    ASSERT_TRUE(history && rows && presets && model);
    // Two steps, so that there is a row to go back to and one before it.
    for (int row = 0; row < 2; ++row) {
        const uint before = history->property("currentIndex").toUInt();
        presets->applyPreset(model->index(row, 0).data(model->roleNames().key("preset_name")).toString());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (testsupport::shownPopup())
                testsupport::answerPopup(0);
            return history->property("currentIndex").toUInt() != before;
        }));
    }
    click(inPanel(QStringLiteral("historySectionSwitch")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sectionOpen(QStringLiteral("historySectionSwitch")); }));
    ASSERT_TRUE(settled());
    QQuickItem* list = inPanel(QStringLiteral("historyList"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == rows->rowCount(); }));
    const uint last = history->property("currentIndex").toUInt();
    ASSERT_GE(last, 2u);

    click(inPanel(QStringLiteral("historyRow1")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return history->property("currentIndex").toUInt() == 1; }));
    click(inPanel(QStringLiteral("historyRow0")));
    if (GetParam().firstRowBlocked) {
        EXPECT_EQ(history->property("currentIndex").toUInt(), 1u);
    } else {
        EXPECT_TRUE(QTest::qWaitFor([&] { return history->property("currentIndex").toUInt() == 0; }));
    }
    click(inPanel(QStringLiteral("historyRow%1").arg(last)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return history->property("currentIndex").toUInt() == last; }));
}

INSTANTIATE_TEST_SUITE_P(Applications, HistoryTest,
                         testing::Values(HistoryCase{Type::ColorLumo, "ColorLumo", false},
                                         HistoryCase{Type::DuvuroLumo, "DuvuroLumo", true}),
                         [](const testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace leftpanel_test
