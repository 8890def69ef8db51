// The display-mode header over the output-sharpening application's
// display-mode controller, published as the application publishes it: its
// icon boxes set a mode and a second click on the checked one restores the
// last mode without an icon.

#include "WidgetsFixture.h"

#include "displayMode/OutSharpDisplayModeController.h"

#include <QAbstractItemModel>
#include <QQmlContext>
#include <QTest>

namespace rightpanel_test {
namespace {

class DisplayModeTest : public widgets_test::WidgetsFixture {
protected:
    DisplayModeTest() : WidgetsFixture(ui::common::ApplicationConfiguration::ZRTOS)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("DisplayModeController"), &displayModes);
    }
    // The scene goes before the controller it binds to.
    ~DisplayModeTest() override { window.reset(); }
    void click(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        const QPointF at = target->mapToScene({target->width() / 2, target->height() / 2});
        QTest::mouseClick(qobject_cast<QQuickWindow*>(window.get()), Qt::LeftButton, {}, at.toPoint());
    }
    int iconMode(int row)
    {
        QAbstractItemModel* sorted = displayModes.sortedModel();
        return sorted->index(row, 0).data(sorted->roleNames().key("mode")).toInt();
    }

    ui::out_sharp::DisplayModeController displayModes;
};

TEST_F(DisplayModeTest, IconBoxesSetTheModeAndTheCheckedOneRestores)
{
    ASSERT_GE(displayModes.sortedModel()->rowCount(), 2);
    ASSERT_NE(scene(R"(
        DisplayModeSectionSwitch {
            objectName: "modeHeader"; width: 360; text: "Selective sharpening"
        })"),
              nullptr);
    const int plain = displayModes.currentMode();
    struct Step {
        int box; // clicked
        int mode; // the controller's afterwards; -1: the plain mode from before
    };
    for (const Step s : {Step{0, iconMode(0)}, Step{0, -1}, Step{0, iconMode(0)}, Step{1, iconMode(1)}, Step{1, -1}}) {
        click(item(QStringLiteral("displayModeCheckBox%1").arg(s.box)));
        const int expected = s.mode < 0 ? plain : s.mode;
        EXPECT_EQ(displayModes.currentMode(), expected) << s.box;
        for (int box = 0; box < 2; ++box)
            EXPECT_EQ(item(QStringLiteral("displayModeCheckBox%1").arg(box))->property("checked").toBool(),
                      expected == iconMode(box))
                << s.box << " " << box;
    }
    QQuickItem* header = item(QStringLiteral("modeHeader"));
    header->setProperty("active", false);
    EXPECT_DOUBLE_EQ(header->opacity(), 0.4);
    EXPECT_EQ(item(QStringLiteral("displayModeCheckBox0")), nullptr);
    header->setProperty("active", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("displayModeCheckBox0")) != nullptr; }));
    EXPECT_NE(item(QStringLiteral("resetButton")), nullptr);
    EXPECT_FALSE(item(QStringLiteral("submenuButton"))->isVisible());
}

} // namespace
} // namespace rightpanel_test
