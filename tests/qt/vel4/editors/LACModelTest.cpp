// The levels-and-curves model: its addressing, the sorted insertion, the end
// point resets with their clamps, which edits announce themselves, and the
// widgets' getters on a bad channel.
#include "curve/LACModel.h"

#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>

namespace editors_test {
namespace {

using ui::curve::LACModel;
using Points = std::vector<LACModel::Point>;

// Channels are the columns of the model's indexes and the points of a channel are its rows, so
// index(1, kRgb) is the second point of channel 3.
constexpr int kRed = 0;
constexpr int kRgb = 3;

// Each test gets its own model and spy, so the signal count starts at zero and no points carry
// over from another test.
class LACModelTest : public ::testing::Test {
protected:
    LACModel model;
    // Declared after the model because members are built in order and destroyed in reverse: the
    // spy connects to a finished model and goes first.
    QSignalSpy changes{&model, &QAbstractItemModel::dataChanged};
};

TEST_F(LACModelTest, FreshChannelsHoldTheirEndPoints)
{
    for (int channel = 0; channel < LACModel::kChannels; ++channel) {
        EXPECT_EQ(model.points(channel), (Points{{0, 0}, {1, 1}})) << channel;
        EXPECT_EQ(model.getXLowPoint(channel), 0.0f);
        EXPECT_EQ(model.getXHighPoint(channel), 1.0f);
        EXPECT_EQ(model.getGamma(channel), 0.0f);
    }
    // Without a parent there is no channel to count, so the answer is 0. The parent's column picks
    // the channel.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.rowCount(model.index(0, kRgb)), 2);
    EXPECT_FALSE(model.index(2, kRed).isValid());
    EXPECT_FALSE(model.index(0, 5).isValid());
    EXPECT_EQ(model.index(1, kRgb).data(LACModel::PointRole).toPointF(), QPointF(1, 1));
    EXPECT_EQ(model.index(1, kRgb).data(LACModel::XRole).toFloat(), 1.0f);
    EXPECT_EQ(model.roleNames().value(LACModel::GammaRole), "gamma");
    // An invalid index gets a different answer from each call: -1 as the kind, 0 as the last row,
    // and an exception from endPoints.
    EXPECT_EQ(model.pointKind(QModelIndex()), -1);
    EXPECT_EQ(model.lastPointIndex(QModelIndex()), 0);
    EXPECT_THROW(model.endPoints(QModelIndex()), std::runtime_error);

    // The capture has to exist before the call that logs, or the message would be missed.
    testsupport::QtMessageCapture messages;
    EXPECT_FALSE(model.index(0, kRgb).data(Qt::DisplayRole).isValid());
    EXPECT_TRUE(messages.contains(QtDebugMsg, "Incorrect role asked from LevelAndCurves"));
}

// QML passes any channel; an exception through a QML call would end the program.
TEST_F(LACModelTest, GettersAnswerZeroForAChannelThatIsNone)
{
    testsupport::QtMessageCapture messages;
    // One channel below the range, the first one past its end, and one further out. The high point
    // tells most here, since a valid fresh channel would answer 1.
    for (int channel : {-1, 5, 7}) {
        EXPECT_EQ(model.getXLowPoint(channel), 0.0f) << channel;
        EXPECT_EQ(model.getXHighPoint(channel), 0.0f) << channel;
        EXPECT_EQ(model.getGamma(channel), 0.0f) << channel;
    }
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Wrong index requested"));
}

TEST_F(LACModelTest, InsertsMiddlePointsInOrderAfterEqualOnes)
{
    EXPECT_EQ(model.insertPoint(kRed, 0.5f, 0.3f), 1);
    EXPECT_EQ(model.insertPoint(kRed, 0.5f, 0.3f), 2);
    EXPECT_EQ(model.insertPoint(kRed, 0.2f, 0.9f), 1);
    // Points sort by x, then by y: (0.5, 0.1) goes behind (0.2, 0.9) but ahead of both (0.5, 0.3),
    // hence row 2.
    EXPECT_EQ(model.insertPoint(kRed, 0.5f, 0.1f), 2);
    EXPECT_EQ(model.points(kRed), (Points{{0, 0}, {0.2f, 0.9f}, {0.5f, 0.1f}, {0.5f, 0.3f}, {0.5f, 0.3f}, {1, 1}}));
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(model.pointKind(model.index(0, kRed)), 0);
    EXPECT_EQ(model.pointKind(model.index(3, kRed)), 1);
    EXPECT_EQ(model.pointKind(model.index(5, kRed)), 2);
    EXPECT_EQ(model.lastPointIndex(model.index(2, kRed)), 5);

    model.removePoint(model.index(1, kRed));
    EXPECT_EQ(model.points(kRed).size(), 5u);
    // The end points stay; an invalid index changes nothing.
    changes.clear();
    model.removePoint(model.index(0, kRed));
    // Five points are left after the removal above, so row 4 is now the high end point.
    model.removePoint(model.index(4, kRed));
    model.removePoint(QModelIndex());
    EXPECT_EQ(model.points(kRed).size(), 5u);
    EXPECT_EQ(changes.count(), 0);

    model.replaceMiddlePoints({}, kRed);
    EXPECT_EQ(model.points(kRed), (Points{{0, 0}, {1, 1}}));
    // Unlike insertPoint, this keeps the order it is given: 0.7 stays ahead of 0.3. The end points
    // are not part of the list.
    model.replaceMiddlePoints({{0.7f, 0.1f}, {0.3f, 0.2f}}, kRed);
    EXPECT_EQ(model.points(kRed), (Points{{0, 0}, {0.7f, 0.1f}, {0.3f, 0.2f}, {1, 1}}));
}

TEST_F(LACModelTest, EndPointResetsKeepTheOtherEndApart)
{
    // low and high are set first, row is the point to reset, and newLow and newHigh are expected
    // afterwards. Row -1 stands for an inserted middle point.
    struct Case {
        const char* name;
        LACModel::Point low, high;
        int row;
        LACModel::Point newLow, newHigh;
    };
    // The end that is not reset keeps its x, but its y must stay 0.2 away from the reset one. With
    // low back at 0, a high y of 0.1 rises to 0.2 while 0.6 stays; with high back at 1, a low y of
    // 0.95 drops to 0.8.
    const Case cases[] = {
        {"low point, high point too low", {0.3f, 0.5f}, {0.9f, 0.1f}, 0, {0, 0}, {0.9f, 0.2f}},
        {"low point, high point fine", {0.3f, 0.5f}, {0.9f, 0.6f}, 0, {0, 0}, {0.9f, 0.6f}},
        {"high point, low point too high", {0.1f, 0.95f}, {0.6f, 0.4f}, 1, {0.1f, 0.8f}, {1, 1}},
        {"a middle point is no end point", {0.1f, 0.95f}, {0.6f, 0.4f}, -1, {0.1f, 0.95f}, {0.6f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model is shared by all cases, so each starts from a silent reset of every channel.
        model.reset(false, 0, false);
        model.setLowPoint(kRgb, c.low.first, c.low.second);
        model.setHighPoint(kRgb, c.high.first, c.high.second);
        if (c.row < 0)
            model.insertPoint(kRgb, 0.4f, 0.4f);
        // insertPoint announces itself, so its signal is dropped before the reset is counted.
        changes.clear();
        model.resetEndPoint(model.index(c.row < 0 ? 1 : c.row, kRgb));
        EXPECT_EQ(model.points(kRgb).front(), c.newLow);
        EXPECT_EQ(model.points(kRgb).back(), c.newHigh);
        // One signal is enough even when the reset moves both end points.
        EXPECT_EQ(changes.count(), c.row < 0 ? 0 : 1);
    }
}

TEST_F(LACModelTest, ResetsOneChannelOrAll)
{
    model.insertPoint(kRed, 0.5f, 0.5f);
    model.setGamma(kRgb, 0.4f);
    model.setGamma(kRed, 0.2f);
    changes.clear();
    // The first flag limits the reset to the given channel and the last one asks for the signal.
    // Gamma is reset along with the points.
    model.reset(true, kRed, true);
    EXPECT_EQ(model.points(kRed), (Points{{0, 0}, {1, 1}}));
    EXPECT_EQ(model.getGamma(kRed), 0.0f);
    EXPECT_EQ(model.getGamma(kRgb), 0.4f);
    EXPECT_EQ(changes.count(), 1);

    testsupport::QtMessageCapture messages;
    model.reset(true, 7, true);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Reset LACModel requested for incorrect channel: 7"));
    EXPECT_EQ(changes.count(), 1);
    // With the first flag false the channel is ignored, so 7 passes here, and all channels
    // together give one signal.
    model.reset(false, 7, true);
    EXPECT_EQ(model.getGamma(kRgb), 0.0f);
    EXPECT_EQ(changes.count(), 2);
    model.reset(false, 0, false);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(LACModelTest, EndPointSettersAreSilentUntilTheNextChange)
{
    model.setLowPoint(kRgb, 0.1f, 0.2f);
    model.setHighPoint(kRgb, 0.9f, 0.8f);
    EXPECT_EQ(changes.count(), 0);
    model.setGamma(kRgb, -0.5f);
    // An assertion that stops the test, because front() on an empty spy would be undefined.
    ASSERT_EQ(changes.count(), 1);
    // An invalid index and an empty role list name no single point or role, so the signal also
    // covers the end points set silently before.
    EXPECT_FALSE(changes.front().at(0).toModelIndex().isValid());
    EXPECT_TRUE(changes.front().at(2).value<QList<int>>().isEmpty());
    EXPECT_EQ(model.endPoints(model.index(1, kRgb)),
              std::make_pair(LACModel::Point{0.1f, 0.2f}, LACModel::Point{0.9f, 0.8f}));
    EXPECT_EQ(model.getXLowPoint(kRgb), 0.1f);
    EXPECT_EQ(model.getXHighPoint(kRgb), 0.9f);
    EXPECT_EQ(model.getGamma(kRgb), -0.5f);
}

} // namespace
} // namespace editors_test
