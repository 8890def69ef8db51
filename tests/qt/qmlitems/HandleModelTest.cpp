// What the slider-handle model announces to its views when handles are
// written, and the pair widths it remembers.
#include <velControls/HandleModel.h>

#include <QFile>
#include <QSignalSpy>
#include <QUrl>
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

namespace qmlitems_test {
namespace {

using ui::velControls::HandleModel;

// "<first row>-<last row>:<roles>" per dataChanged.
std::vector<std::string> announced(const QSignalSpy& spy)
{
    std::vector<std::string> lines;
    for (const QList<QVariant>& args : spy) {
        std::string line = std::to_string(args[0].toModelIndex().row()) + "-" +
                           std::to_string(args[1].toModelIndex().row()) + ":";
        // Role numbers are joined without a separator, so a change of two three-digit roles would
        // read as six digits.
        for (const int role : args[2].value<QList<int>>())
            line += std::to_string(role);
        lines.push_back(line);
    }
    return lines;
}

TEST(HandleModelAnnouncements, AnInnerHandleCarriesTheLimitsOfItsNeighbours)
{
    HandleModel model;
    model.setFirst(0.1);
    // Spying starts after the first handle is set, so that write is not among the announcements
    // compared below.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy second(&model, &HandleModel::secondChanged);
    model.setSecond(0.4);
    // Row 1 announces its value, row 0 its new upper limit and row 2 its new lower limit, in row
    // order.
    EXPECT_EQ(announced(changed), (std::vector<std::string>{"0-0:259", "1-1:257", "2-2:258"}));
    ASSERT_EQ(second.count(), 1);
    EXPECT_EQ(second[0][0].toDouble(), 0.4);
    EXPECT_EQ(model.index(0).data(HandleModel::MaxRole).toDouble(), 0.4);
    EXPECT_EQ(model.index(2).data(HandleModel::MinRole).toDouble(), 0.4);
    EXPECT_NEAR(model.firstPairGap(), 0.3, 1e-12);
    model.setSecond(0.4);
    // NaN differs even from itself, so a comparison with the old value alone would not stop it.
    model.setSecond(std::nan(""));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(second.count(), 1);

    changed.clear();
    model.setDiverges({true, false, true, false, true});
    // Rows 0 and 2 are announced apart, as the flag of row 1 between them stays false. The fifth
    // flag has no handle and is dropped.
    EXPECT_EQ(announced(changed), (std::vector<std::string>{"0-0:262", "2-2:262"}));
    changed.clear();
    model.setThird(0.8); // clears its own flag only
    EXPECT_EQ(announced(changed), (std::vector<std::string>{"1-1:259", "2-2:257", "3-3:258", "2-2:262"}));
    EXPECT_EQ(model.diverges(), (QList<bool>{true, false, false, false}));

    changed.clear();
    model.setStyles({HandleModel::White, HandleModel::Black});
    model.setStyles({});
    // Both calls together give one announcement, a single range over the two styled rows.
    EXPECT_EQ(announced(changed), (std::vector<std::string>{"0-1:263"}));
}

TEST(HandleModelAnnouncements, APairSqueezedAtTheEndOfTheTrackKeepsItsWidth)
{
    struct Case {
        double first;
        double expectedGap;
    };
    // With the first handle at 0, moving the second to 0.2 keeps the remembered 0.3. At 0.05 the
    // pair is not against the end, so the new distance 0.2 - 0.05 = 0.15 is taken.
    for (const Case c : {Case{0.0, 0.3}, Case{0.05, 0.15}}) {
        HandleModel model;
        model.setSecond(0.3);
        model.setFirst(c.first);
        model.setSecond(0.2);
        EXPECT_NEAR(model.firstPairGap(), c.expectedGap, 1e-12) << c.first;
    }
    // The right pair alike, against the end at 1.
    HandleModel model;
    model.setThird(0.6);
    // The fourth handle stays at 1, so the width 1 - 0.6 = 0.4 survives this move.
    model.setThird(0.9);
    EXPECT_NEAR(model.secondPairGap(), 0.4, 1e-12);
    // Off the end, the width is measured again: 0.95 - 0.9 = 0.05.
    model.setFourth(0.95);
    EXPECT_NEAR(model.secondPairGap(), 0.05, 1e-12);
}

TEST(HandleModelIcons, EveryHandleImageIsInTheBasicControls)
{
    const HandleModel model;
    int images = 0;
    for (const HandleModel::Styles style : {HandleModel::Stansart, HandleModel::Black, HandleModel::White}) {
        for (const QVariant& url : model.getHandleIcons(style)) {
            // QFile takes resource paths as ":/...", not as qrc URLs, hence the colon before the
            // URL's path.
            EXPECT_TRUE(QFile::exists(QUrl(url.toString()).path().prepend(':'))) << url.toString().toStdString();
            ++images;
        }
    }
    // Without the count, empty icon lists would pass the loop unnoticed.
    EXPECT_EQ(images, 18);
}

} // namespace
} // namespace qmlitems_test
