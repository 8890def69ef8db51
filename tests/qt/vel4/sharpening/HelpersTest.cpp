// The last-edit time text and the pre-sharpening display modes.
#include "../corrections/ApplicationFixture.h"

#include "displayMode/PreSharpDisplayModeController.h"
#include "lastEdit/CreationTimeText.h"

#include <QTimeZone>
#include <ctime>

namespace sharpening_test {
namespace {

TEST(LastEditTimeText, IsTheLocalTimeWithDashes)
{
    // Two hours east of UTC, whatever the machine says.
    corrections_test::root().setEnv("TZ", "XST-2");
    ::tzset();
    struct Case {
        QDateTime stored;
        const char* text;
    };
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)), "2024-03-05 07-08-09"},
        {QDateTime(QDate(2024, 3, 5), QTime(19, 8, 9)), "2024-03-05 19-08-09"},
        {QDateTime(QDate(2024, 3, 5), QTime(5, 8, 9), Qt::UTC), "2024-03-05 07-08-09"},
        {QDateTime(QDate(2024, 3, 4), QTime(23, 30, 0), Qt::UTC), "2024-03-05 01-30-00"},
    };
    for (const Case& c : cases) {
        common::db::lastEdit::Data edit;
        edit.creationDate = c.stored;
        EXPECT_EQ(ui::lastEdit::creationTimeText(edit), c.text) << c.text;
    }
    corrections_test::root().setEnv("TZ", std::nullopt);
    ::tzset();
}

TEST(PreSharpeningModes, ThreeModesWithTheirTooltips)
{
    using Controller = ui::pre_sharp::DisplayModeController;
    using Model = ui::customQmlTypes::DisplayModeModel;
    Controller controller;
    Model& model = *controller.model();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(controller.currentMode(), Controller::RGB);
    const auto text = [&model](int row, int role) { return model.data(model.index(row, 0), role).toString(); };
    EXPECT_EQ(text(0, Model::ModeNameRole), "Sharpened Image");
    EXPECT_EQ(text(0, Model::LabelTextRole), "IMG");
    EXPECT_EQ(text(1, Model::ModeIconRole), "qrc:/multi_app/res/images/icons-toolbar/EffectOverlay.svg");
    EXPECT_EQ(text(2, Model::ModeIconRole), "qrc:/multi_app/res/images/icons-toolbar/EffectMask.svg");
    EXPECT_EQ(text(1, Model::SubSectionRole), "0");
    EXPECT_EQ(text(1, Model::TooltipTextRole), "Turn on Effect Overlay");
    EXPECT_EQ(text(2, Model::TooltipTextRole), "Turn on Effect Mask");
    controller.setMode(Controller::VorUduzorariEffectMask);
    EXPECT_EQ(text(2, Model::TooltipTextRole), "Turn off Effect Mask");
    controller.setMode(Controller::VorUduzorariEffectOverlay);
    EXPECT_EQ(text(1, Model::TooltipTextRole), "Turn off Effect Overlay");
    EXPECT_EQ(text(2, Model::TooltipTextRole), "Turn on Effect Mask");
}

} // namespace
} // namespace sharpening_test
