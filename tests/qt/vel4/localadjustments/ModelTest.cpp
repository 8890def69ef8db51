// The list model of local adjustments on its own: roles under the model
// tester, the ordered selection with its groups and main, rectangles,
// grouping with the saved names, and the sliders shown for the selection.
#include "controlPoint/LocalAdjustmentsModel.h"

#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;

LocalAdjustment point(int id, QPointF center, bool selected = false)
{
    LocalAdjustment la(id, QStringLiteral("Control Point %1").arg(id),
                       Geometry(std::make_unique<PointGeometry>(center, 0.2, 0.2)), {}, false, {});
    la.selected = selected;
    return la;
}

// Points 1 to 4 stand in rows 0 to 3 at x = 0.2, 0.4, 0.6 and 0.8, so an id is its row plus one
// until rows are removed or replaced. The tester is declared after the model: it is attached
// before the constructor body appends the rows, so it checks those insertions too, and in Fatal
// mode a broken model contract ends the run.
class ModelTest : public testing::Test {
protected:
    ModelTest()
    {
        for (int id = 1; id <= 4; ++id)
            model.appendLocalAdjustment(point(id, {0.2 * id, 0.5}));
    }
    std::vector<int> selection() const { return model.selectionVector(); }

    LocalAdjustmentsModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ModelTest, RolesNameTheirFieldsAndTheGeometryRoleComesLast)
{
    // Qt::UserRole is 256, so 257 is the first number above it. The geometry role takes 271, the
    // next after 270, and exists once addGeometryRole() has been called.
    EXPECT_EQ(model.roleNames().value(257), "cp_name");
    EXPECT_EQ(model.roleNames().value(270), "cp_color_picker_selected");
    EXPECT_FALSE(model.roleNames().contains(271));
    model.addGeometryRole();
    EXPECT_EQ(model.roleNames().value(271), "cp_geometry");
    const QVariant geometry = model.data(model.index(0, 0), 271);
    // The variant holds the concrete geometry type. This has to be checked before the cast below,
    // which reads the raw data as a PointGeometry whatever it is.
    ASSERT_EQ(geometry.metaType(), QMetaType::fromType<PointGeometry>());
    EXPECT_EQ(static_cast<const PointGeometry*>(geometry.constData())->center(), QPointF(0.2, 0.5));
    EXPECT_EQ(model.data(model.index(1, 0), 258).toInt(), 2);
    EXPECT_FALSE(model.data(model.index(9, 0), 257).isValid());
}

TEST_F(ModelTest, AGroupIsSelectedWholeAndUnselectingTheMainMovesIt)
{
    model.selectLocalAdjustments({1, 3}, true, false);
    // The first id selected becomes the main: 1 takes the group's name, while row 2, which is id
    // 3, becomes of kind GROUP.
    model.groupSelectedLocalAdjustments("Group 1");
    EXPECT_EQ(model.rows()[0].name, "Group 1");
    EXPECT_EQ(model.rows()[2].kind, LocalAdjustment::GROUP);
    model.selectAll(false);

    // A member selects its whole group, main first.
    model.selectLocalAdjustments({3}, true, false);
    EXPECT_EQ(selection(), (std::vector<int>{1, 3}));
    // The anchor is the id that was asked for, not the main that came along with it.
    EXPECT_EQ(model.rangeAnchorId(), 3);
    {
        testsupport::QtMessageCapture messages;
        model.selectLocalAdjustment(1, true);
        EXPECT_TRUE(messages.contains(QtWarningMsg, "Warning! trying to select control point, that selected"));
    }
    model.selectLocalAdjustments({2, 4}, true, false);
    EXPECT_EQ(model.rangeAnchorId(), 3) << "two ids leave the anchor";

    // Unselecting the main: the next one is the main and is told so.
    model.ungroupSelectedLocalAdjustments();
    EXPECT_EQ(model.rows()[0].name, "Control Point 1");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The selection is 1, 3, 2, 4 here. Taking 1 out leaves 3 in front, so row 2 becomes the main,
    // and the last change signal carries that row.
    model.selectLocalAdjustment(1, false);
    EXPECT_EQ(selection(), (std::vector<int>{3, 2, 4}));
    EXPECT_TRUE(model.data(model.index(2, 0), 267).toBool());
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).value<QModelIndex>().row(), 2);
}

TEST_F(ModelTest, ARectangleCatchesAGroupByItsMainOnly)
{
    model.selectLocalAdjustments({2, 4}, true, false);
    model.groupSelectedLocalAdjustments("Group 1");
    model.selectAll(false);
    // Over the member (0.8, 0.5) alone: nothing.
    model.selectByRect(QRectF(0.7, 0.4, 0.2, 0.2), true);
    // The rectangle spans x from 0.7 to 0.9 and holds id 4, whose main 2 lies outside at 0.4. The
    // next one spans 0.3 to 0.5, holds the main and brings in the whole group.
    EXPECT_TRUE(selection().empty());
    model.selectByRect(QRectF(0.3, 0.4, 0.2, 0.2), true);
    EXPECT_EQ(selection(), (std::vector<int>{2, 4}));
    // With false the catch joins the selection already there, so 1 goes to its end.
    model.selectByRect(QRectF(0.1, 0.4, 0.2, 0.2), false);
    EXPECT_EQ(selection(), (std::vector<int>{2, 4, 1}));
}

TEST_F(ModelTest, GroupingAFormerMainGivesItsNameBackAndMigrationNumbersTheMembers)
{
    model.selectLocalAdjustments({1, 2}, true, false);
    model.groupSelectedLocalAdjustments("Group 1");
    model.selectAll(false);
    // Id 1 brings its member 2 along, so the new group is 3, 1, 2 with 3 as the main, and the old
    // group is gone. The migration numbers below follow this order.
    model.selectLocalAdjustments({3, 1}, true, false);
    model.groupSelectedLocalAdjustments("Group 2");
    EXPECT_EQ(model.rows()[0].name, "Control Point 1") << "a former main as a member";
    EXPECT_EQ(model.rows()[2].name, "Group 2");
    EXPECT_EQ(model.getGroups().size(), 1u);
    // Three ids give three names although 7 is not in the model, so the positions still match the
    // ids asked for.
    EXPECT_EQ(model.getNames({3, 1, 7}), (std::vector<QString>{"Control Point 3", "Control Point 1", ""}));
    const QMap<int, QString> names = model.getNamesForMigration();
    EXPECT_EQ(names.value(3), "Group 2 1");
    EXPECT_EQ(names.value(1), "Group 2 2");
    EXPECT_EQ(names.value(2), "Group 2 3");
}

TEST_F(ModelTest, RemovingRowsTakesThemOutOfTheSelectionAndClearingTellsOnce)
{
    model.selectLocalAdjustments({2, 3}, true, false);
    QSignalSpy selectionChanged(&model, &LocalAdjustmentsModel::selectionChanged);
    testsupport::QtMessageCapture messages;
    // The unknown id 42 is warned about and skipped, while 3 is still removed. The selection
    // shrinks from 2, 3 to 2 and tells of it once.
    model.removeControlPoints({3, 42});
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Invalid CP Id:"));
    EXPECT_EQ(selection(), (std::vector<int>{2}));
    EXPECT_EQ(selectionChanged.size(), 1);
    // The first clear empties a selection that held 2 and tells of it; the second finds nothing
    // selected and stays silent.
    model.clear();
    EXPECT_EQ(selectionChanged.size(), 2);
    model.clear();
    EXPECT_EQ(selectionChanged.size(), 2);
}

// A state set back (undo of a deletion, redo of one) changes rows in place
// only where they keep their kind: the preview's widget of a row is made for
// its kind, and a point's widget handed a line's geometry reads nothing.
TEST_F(ModelTest, AStateSetBackRemakesTheRowsThatChangeKind)
{
    model.addGeometryRole();
    const auto line = [](int id) {
        return LocalAdjustment(id, QStringLiteral("Control Line %1").arg(id),
                               Geometry(std::make_unique<LineGeometry>(QPointF(0.5, 0.5), false)), {}, false, {});
    };
    const std::vector<LocalAdjustment> pointThenLine{point(1, {0.2, 0.5}), line(5)};
    model.setLocalAdjustments(pointThenLine, {}, {}, {});
    // The spies start after the first state is set, so replacing the fixture's four points is not
    // counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    // The point deleted, then brought back: the line's row 0 becomes the point's.
    model.removeControlPoints({1});
    ASSERT_EQ(removed.size(), 1);
    model.setLocalAdjustments(pointThenLine, {}, {}, {});
    EXPECT_TRUE(changed.isEmpty()) << "no row of one kind is told it holds another";
    ASSERT_EQ(removed.size(), 2);
    EXPECT_EQ(removed.last().at(1).toInt(), 0);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.last().at(1).toInt(), 0);
    EXPECT_EQ(inserted.last().at(2).toInt(), 1);
    EXPECT_EQ(model.data(model.index(1, 0), 271).metaType(), QMetaType::fromType<LineGeometry>());

    // Redone: only the line is left, and its row is made anew.
    model.setLocalAdjustments({line(5)}, {}, {}, {});
    // Row 0 turns from point to line, so both old rows leave in one removal and the line comes in
    // by one insertion, which makes 3 removals and 2 insertions in all.
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(removed.size(), 3);
    EXPECT_EQ(inserted.size(), 2);

    // Rows that keep their kind are changed in place.
    std::vector<LocalAdjustment> moved{line(5)};
    moved[0].name = QStringLiteral("Renamed");
    model.setLocalAdjustments(moved, {}, {}, {});
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(removed.size(), 3);
    EXPECT_EQ(inserted.size(), 2);
}

TEST(ModelSliders, TheSelectionShowsTheSlidersOfItsKindsAndTheMasksOwnRange)
{
    // The four parameters cover the cases: brightness is for both kinds, Diffusion leaves masks
    // out, FadeInEnd is for masks alone, and the last one has its uiName cleared and appears in no
    // list, not even the one with sliders that fit just a part of the selection.
    VelParameterInfo all;
    all.name = "brightness";
    all.uiName = "Brightness";
    all.geometries = VelParameterInfo::parseGeometries(QString());
    VelParameterInfo pointsOnly = all;
    pointsOnly.name = "Diffusion";
    pointsOnly.uiName = "Diffusion";
    pointsOnly.geometries = VelParameterInfo::parseGeometries("-AnyLumi");
    VelParameterInfo fade = all;
    fade.name = "FadeInEnd";
    fade.uiName = "Fade";
    fade.geometries = VelParameterInfo::parseGeometries("AnyLumi");
    VelParameterInfo hidden = all;
    hidden.name = "hidden";
    hidden.uiName.clear();
    const auto infos = makeSharedParameterInfos({all, pointsOnly, fade, hidden});

    LocalAdjustmentsModel model;
    auto mask = std::make_unique<LuminosityMaskGeometry>(QPointF(0.5, 0.5), 0.4, 0.3, 0.9, 0.8);
    mask->fadesDefined = true;
    model.appendLocalAdjustment(LocalAdjustment(1, "Mask", Geometry(std::move(mask)), *infos, false, {}));
    model.appendLocalAdjustment(LocalAdjustment(2, "Point", Geometry(std::make_unique<EllipsePointGeometry>(QPointF(0.2, 0.2))),
                                                *infos, false, {}));
    const auto* sliders = model.getSlidersModel();
    // Reads the list anew on each call, as pairs of a name and a flag. The flag, role 274, is true
    // where the slider fits all selected adjustments.
    const auto names = [sliders] {
        std::vector<std::pair<QString, bool>> shown;
        for (int row = 0; row < sliders->rowCount(); ++row)
            shown.emplace_back(sliders->data(sliders->index(row, 0), 257).toString(),
                               sliders->data(sliders->index(row, 0), 257 + 17).toBool());
        return shown;
    };

    model.selectLocalAdjustments({1}, true, true);
    model.updateActiveGeometryType();
    model.refreshSliderParametersModel(false);
    // Diffusion is not shown for a mask, but the adjustment still keeps a slider for it: FadeInEnd
    // is sliders[2] below, its place in infos and not in the shown list.
    EXPECT_EQ(names(), (std::vector<std::pair<QString, bool>>{{"brightness", true}, {"FadeInEnd", true}}));
    // The mask's own value wins over the stored slider and is written back.
    EXPECT_EQ(model.rows()[0].sliders[2].value, 0.4);

    model.selectLocalAdjustments({2}, true, false);
    model.updateActiveGeometryType();
    // A mask and a point together share no type, so the active one is None. With true the list
    // keeps sliders that fit a part of the selection and flags them false; with false they are
    // left out and brightness alone remains.
    EXPECT_EQ(model.getActiveGeometryType(), None);
    model.refreshSliderParametersModel(true);
    EXPECT_EQ(names(), (std::vector<std::pair<QString, bool>>{
                           {"brightness", true}, {"Diffusion", false}, {"FadeInEnd", false}}));
    model.refreshSliderParametersModel(false);
    EXPECT_EQ(names(), (std::vector<std::pair<QString, bool>>{{"brightness", true}}));
}

} // namespace
} // namespace localadjustments_test
