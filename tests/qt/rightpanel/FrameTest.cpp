// The frame of the right panel: Quick Export, "Switch to", the expand-all
// box over the panel's sections and the stack, scrolling to a focused item,
// the mode section.

#include "RightPanelFixture.h"

#include "host/HostApplicationControl.h"
#include "lastEdit/Controller.h"
#include "settings/Settings.h"

#include <QAbstractItemModel>
#include <QTest>

namespace rightpanel_test {
namespace {

class FrameTest : public RightPanelFixture {};

TEST_F(FrameTest, QuickExportNeedsAnImageAndExportsBeforeKeepingTheLastEdit)
{
    ASSERT_NE(preview(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("quickExportButton")) != nullptr; }));
    QQuickItem* quickExport = item(QStringLiteral("quickExportButton"));
    EXPECT_FALSE(quickExport->isEnabled()) << "no image";
    open(photo("480x320"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return quickExport->isEnabled(); }));

    QObject* progress = contextObject("ProgressBarPopupController");
    auto* lastEdits = qobject_cast<ui::lastEdit::Controller*>(contextObject("LastEditController"));
    ASSERT_TRUE(progress && lastEdits);
    QObject* exporter = contextObject("QuickExportController");
    ASSERT_NE(exporter, nullptr);
    const int editsBefore = lastEdits->model()->rowCount();
    std::vector<std::string> order;
    QObject::connect(lastEdits->model(), &QAbstractItemModel::rowsInserted, quickExport, [&] {
        order.push_back(progress->property("visible").toBool() ? "last edit during export" : "last edit");
    });
    click(quickExport);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastEdits->model()->rowCount() == editsBefore + 1; }));
    // The export's progress box was up when the last edit was kept: the export came first.
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "last edit during export");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !progress->property("visible").toBool(); }, 60000));
}

} // namespace
} // namespace rightpanel_test
