// The sliders of the selected local adjustment as a list model: its roles,
// and refills that announce only what changed.
#include "controlPoint/LocalAdjustmentSliderParametersModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;
using Slider = LocalAdjustment::Slider;

// Builds one parameter description whose fixed range, default, texts and colours are the values
// the role table below expects. Leaving out neutral gives a parameter without a neutral position,
// so both the set and the unset case can be tested.
std::shared_ptr<const VelParameterInfo> info(const char* name, std::optional<double> neutral = std::nullopt)
{
    VelParameterInfo parameter(name, QStringLiteral("UI %1").arg(name), VelParameterInfo::Interval(-50, 150), 25, "%",
                               VelParameterInfo::Interval(0, 1), std::nullopt, "short", "prefixed", "#112233", "#445566",
                               true, false, "");
    parameter.neutralPositionValue = neutral;
    parameter.separatorOnTop = true;
    parameter.groupTitle = "Group";
    return std::make_shared<const VelParameterInfo>(parameter);
}

// Rows differ in name and value: sliders(5) holds A to E with 10 to 14. Only the first row gets a
// neutral position, at 0.
std::vector<Slider> sliders(int count, double value = 10)
{
    // Five names set the upper limit: count must not exceed 5, or the loop would read past the
    // array.
    static const char* const names[] = {"A", "B", "C", "D", "E"};
    std::vector<Slider> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({info(names[i], i == 0 ? std::optional<double>(0) : std::nullopt), value + i, false, true});
    return rows;
}

class SliderModel : public ::testing::Test {
protected:
    // The body runs after all members are built, so the tester already watches the model during
    // this first fill.
    SliderModel() { model.setSliders(sliders(5)); }
    void startCounting()
    {
        // The spies are made on request, after the fixture's own fill, so the counts begin at zero
        // for the refills under test.
        changed = std::make_unique<QSignalSpy>(&model, &QAbstractItemModel::dataChanged);
        inserted = std::make_unique<QSignalSpy>(&model, &QAbstractItemModel::rowsInserted);
        removed = std::make_unique<QSignalSpy>(&model, &QAbstractItemModel::rowsRemoved);
    }

    LocalAdjustmentSliderParametersModel model;
    // Declared after the model because it takes its address. In Fatal mode a broken model rule,
    // such as a wrong insert or remove announcement, ends the run at once.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    // Null until startCounting() has run; a test that reads them must call it first.
    std::unique_ptr<QSignalSpy> changed, inserted, removed;
};

TEST_F(SliderModel, EachRoleShowsItsPartOfTheRow)
{
    const QHash<int, QByteArray> names = model.roleNames();
    // Eighteen names for the roles 257 to 274, so a role added without a row in the table below
    // fails here.
    ASSERT_EQ(names.size(), 18);
    const QModelIndex first = model.index(0, 0);
    // The numbers are spelled out so that a reordering of the roles is noticed. They begin one
    // above Qt::UserRole, which is 256.
    const struct {
        int role;
        const char* name;
        QVariant value;
    } roles[] = {
        {257, "name", "A"},          {258, "UIname", "UI A"},
        {259, "minValue", -50.0},    {260, "maxValue", 150.0},
        {261, "defaultValue", 25.0}, {262, "units", "%"},
        {263, "currentValue", 10.0}, {264, "neutralPositionValue", 0.0},
        {265, "valueDiverges", false}, {266, "separatorOnTop", true},
        {267, "groupTitle", "Group"}, {268, "backgroundImage", ""},
        {269, "shortName", "short"}, {270, "antennaLabelBackgroundColor", "#112233"},
        {271, "antennaLabelTextColor", "#445566"}, {272, "antennaUseDarkHandle", true},
        {273, "nameWithPrefix", "prefixed"}, {274, "isEnabled", true},
    };
    for (const auto& r : roles) {
        EXPECT_EQ(names.value(r.role), r.name);
        EXPECT_EQ(model.data(first, r.role), r.value) << r.name;
    }
    // Without a neutral position QML sees undefined.
    EXPECT_FALSE(model.data(model.index(1, 0), 264).isValid());
    // 275 is one past the last role, and row 5 is one past the last of five rows; both must give
    // an invalid value.
    EXPECT_FALSE(model.data(first, 275).isValid());
    EXPECT_FALSE(model.data(model.index(5, 0), 257).isValid());
}

TEST_F(SliderModel, RefillsAnnounceOnlyWhatChanged)
{
    startCounting();
    // Changes below 1e-6 are none.
    std::vector<Slider> same = sliders(5);
    same[2].value += 1e-7;
    // The return value is the number of rows now held, not the number of changes: 5 here although
    // nothing is announced.
    EXPECT_EQ(model.setSliders(same), 5);
    EXPECT_EQ(changed->count() + inserted->count() + removed->count(), 0);

    // One diverging value: one row.
    same[3].valueDiverges = true;
    // Row 2 still carries its offset of 1e-7, so a single announcement also shows that the tiny
    // difference stays silent beside a real one.
    model.setSliders(same);
    ASSERT_EQ(changed->count(), 1);
    // The first two arguments of dataChanged are the top left and bottom right index; both on row
    // 3 means a range of exactly one row.
    EXPECT_EQ(changed->at(0).at(0).toModelIndex().row(), 3);
    EXPECT_EQ(changed->at(0).at(1).toModelIndex().row(), 3);
    EXPECT_TRUE(model.data(model.index(3, 0), 265).toBool());

    // Fewer rows, the first unchanged: one removal of the surplus.
    changed->clear();
    // Drops rows 3 and 4, the diverging one included; rows 0 to 2 stay as the model has them.
    same.resize(3);
    EXPECT_EQ(model.setSliders(same), 3);
    EXPECT_EQ(changed->count(), 0);
    ASSERT_EQ(removed->count(), 1);
    // rowsRemoved carries the parent, the first and the last row, so arguments 1 and 2 give the
    // inclusive range 3 to 4.
    EXPECT_EQ(removed->at(0).at(1).toInt(), 3);
    EXPECT_EQ(removed->at(0).at(2).toInt(), 4);

    // From none to four: one insertion, no change.
    model.setSliders({});
    // Cleared after the model was emptied, so that only the refill from zero rows is counted.
    changed->clear();
    inserted->clear();
    EXPECT_EQ(model.setSliders(sliders(4)), 4);
    EXPECT_EQ(changed->count(), 0);
    ASSERT_EQ(inserted->count(), 1);
    EXPECT_EQ(inserted->at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted->at(0).at(2).toInt(), 3);

    // The row operations of the owner.
    model.updateElem(1, [](Slider& slider) { slider.isEnabled = false; });
    EXPECT_FALSE(model.data(model.index(1, 0), 274).toBool());
    // Of the four rows A to D the first two go, which moves C to row 0.
    model.removeElems(0, 2);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 0), 257), "C");
}

} // namespace
} // namespace localadjustments_test
