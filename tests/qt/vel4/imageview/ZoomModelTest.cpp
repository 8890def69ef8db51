// The zoom box's model: its twelve fixed ratios and roles, the row lookup
// for QML, and the row it shows for each zoom level.
#include "image/ZoomModel.h"

#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace imageview_test {
namespace {

using ui::image::ZoomModel;
using ZoomLevel = ui::image::ZoomModelItem::ZoomLevel;

// The role numbers are written out rather than taken from the model, so a role that is moved or
// renumbered fails here. They run from 257, which is Qt::UserRole + 1, to 261.
TEST(ZoomModel, TwelveRatiosWithTheirRoles)
{
    ZoomModel model;
    // The tester checks the model's item-model contract from here on, and in Fatal mode a breach
    // ends the whole test program, not just this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QHash<int, QByteArray> expectedRoles = {
        {257, "zoom_level"}, {258, "scale_factor"}, {259, "zoom_icon"}, {260, "scale_value"}, {261, "is_active"}};
    EXPECT_EQ(model.roleNames(), expectedRoles);

    const std::vector<std::pair<ZoomLevel, QString>> rows = {
        {ZoomLevel::RATIO_10, "10"},   {ZoomLevel::RATIO_25, "25"},   {ZoomLevel::RATIO_33, "33"},
        {ZoomLevel::RATIO_50, "50"},   {ZoomLevel::RATIO_75, "75"},   {ZoomLevel::RATIO_100, "100"},
        {ZoomLevel::RATIO_150, "150"}, {ZoomLevel::RATIO_200, "200"}, {ZoomLevel::RATIO_300, "300"},
        {ZoomLevel::RATIO_400, "400"}, {ZoomLevel::RATIO_800, "800"}, {ZoomLevel::RATIO_1600, "1600"}};
    // An assertion, because with another row count the loop below would compare the wrong rows.
    ASSERT_EQ(model.rowCount(), 12);
    for (int row = 0; row < 12; ++row) {
        const QModelIndex index = model.index(row);
        EXPECT_EQ(model.data(index, 257).value<ZoomLevel>(), rows[row].first) << row;
        EXPECT_EQ(model.data(index, 258).toString(), rows[row].second) << row;
        EXPECT_TRUE(model.data(index, 259).toUrl().isEmpty());
        EXPECT_TRUE(model.data(index, 260).toString().isEmpty());
        EXPECT_TRUE(model.data(index, 261).toBool());
        // 256 and 262 lie just outside the five roles on either side and must give an invalid
        // QVariant.
        EXPECT_FALSE(model.data(index, 256).isValid());
        EXPECT_FALSE(model.data(index, 262).isValid());
    }
    // ORIGINAL and RATIO_100 are one level.
    EXPECT_EQ(static_cast<int>(ZoomLevel::ORIGINAL), 12);
    EXPECT_EQ(ZoomLevel::ORIGINAL, ZoomLevel::RATIO_100);
}

TEST(ZoomModel, ItemsByRowForQml)
{
    ZoomModel model;
    const QVariantMap first = model.getItem(0);
    // A QVariantMap returns its keys sorted, so this list is alphabetical and not in role order.
    EXPECT_EQ(first.keys(), QStringList({"is_active", "scale_factor", "scale_value", "zoom_icon", "zoom_level"}));
    EXPECT_EQ(first.value("scale_factor").toString(), "10");
    EXPECT_EQ(first.value("zoom_level").value<ZoomLevel>(), ZoomLevel::RATIO_10);

    // 12 is one past the last row and -1 one before the first. Each pass has its own capture, so
    // the message of one cannot satisfy the check of the other.
    for (const int missing : {12, -1}) {
        testsupport::QtMessageCapture messages;
        EXPECT_TRUE(model.getItem(missing).isEmpty()) << missing;
        EXPECT_TRUE(messages.contains(QtCriticalMsg, "Zoomitem doesn't exist for provided row number!")) << missing;
    }
}

TEST(ZoomModel, EveryLevelIsActive)
{
    ZoomModel model;
    // The range also takes in levels without a row, such as CUSTOM.
    for (int level = 0; level <= 18; ++level)
        EXPECT_TRUE(model.isLevelActive(static_cast<ZoomLevel>(level))) << level;
}

// The steps build on each other: the spy counts across the whole sequence, and each selection
// starts from the row the last one left.
TEST(ZoomModel, RowShownForEachLevel)
{
    ZoomModel model;
    QSignalSpy changed(&model, &ZoomModel::currentIndexChanged);
    EXPECT_EQ(model.currentIndex(), 0);
    model.setCurrentIndex(0);
    EXPECT_EQ(changed.count(), 0);

    model.selectZoomLevel(ZoomLevel::RATIO_200);
    EXPECT_EQ(model.currentIndex(), 7);
    // Selecting the same level again must not signal, so the count stays at the one change from
    // row 0 to row 7.
    model.selectZoomLevel(ZoomLevel::RATIO_200);
    EXPECT_EQ(changed.count(), 1);
    // Fit, fill and custom zooms have no row.
    for (const ZoomLevel level : {ZoomLevel::FIT, ZoomLevel::FILL_H_HALF, ZoomLevel::CUSTOM}) {
        model.selectZoomLevel(level);
        EXPECT_EQ(model.currentIndex(), -1);
    }
    // Only FIT added a signal, moving the row from 7 to -1; the two levels after it found -1
    // already set.
    EXPECT_EQ(changed.count(), 2);
    // A number outside the levels keeps the row while that row is active.
    model.setCurrentIndex(3);
    // Unlike CUSTOM, which gives -1, 25 leaves row 3 in place.
    model.selectZoomLevel(static_cast<ZoomLevel>(25));
    EXPECT_EQ(model.currentIndex(), 3);
}

} // namespace
} // namespace imageview_test
