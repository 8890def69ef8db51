/*
 * Tests the controllers that hold one setting each, and the list model behind the choice
 * controller. A controller keeps an edited value in memory; confirm() announces it, save() and
 * load() exchange it with the store, revert() goes back to the loaded value and resetToDefault()
 * to the one given at construction. The tests compare the controller with the raw QSettings entry
 * to see which step touches which side.
 */
#include "TestEnvironment.h"

#include <settings/Settings.h>

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace ui::settings;

class PropertyControllersTest : public testing::Test {
protected:
    // The counter gives each test in this process its own ini file, so entries written by one test
    // are not found by the next.
    PropertyControllersTest()
        : store(QString::fromStdString(
                    (appconfig_test::root().path() / ("controllers-" + std::to_string(++counter) + ".ini")).string()),
                QSettings::IniFormat),
          settings(store, "app")
    {
    }

    // Row i carries the value i * 10, so index and value differ from row 1 on and a mix-up of the
    // two shows: row 3 holds 30.
    std::unique_ptr<SettingsPropertyModel> fourRows()
    {
        auto model = std::make_unique<SettingsPropertyModel>();
        for (int i = 0; i < 4; ++i)
            model->append(QStringLiteral("row %1").arg(i), i * 10);
        return model;
    }

    static inline int counter = 0;
    // Must stay declared before settings: members are initialised in declaration order, and
    // settings is built on this store.
    QSettings store;
    Settings settings;
};

TEST_F(PropertyControllersTest, BoolRevertAfterAnEdit)
{
    // The stored true differs from the default false. That revert() ends at true shows that adding
    // the controller loaded the entry and that revert() doesn't use the default.
    store.setValue("flag", true);
    ConfigBoolPropertyController flag(settings, "flag", true, false);
    settings.addPropertyController(&flag, Settings::Advanced);
    flag.setCurrentValue(false);
    QSignalSpy changed(&flag, &ConfigBoolPropertyController::currentValueChanged);
    flag.revert();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed[0][0].toBool());
    EXPECT_TRUE(flag.currentValue());
    // Nothing is left to undo, so the second call sends no signal.
    flag.revert();
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PropertyControllersTest, ResetOnlyWhenResettable)
{
    // The third argument tells whether a reset applies: "fixed" keeps its edit, "free" returns to
    // "a".
    ConfigBoolPropertyController fixed(settings, "fixed", false, false);
    ConfigQVariantPropertyController free(settings, "free", true, QVariant("a"));
    fixed.setCurrentValue(true);
    free.setCurrentValue("b");
    QSignalSpy freeChanged(&free, &ConfigQVariantPropertyController::currentValueChanged);
    fixed.resetToDefault();
    free.resetToDefault();
    EXPECT_TRUE(fixed.currentValue());
    EXPECT_EQ(free.currentValue(), QVariant("a"));
    EXPECT_EQ(freeChanged.count(), 1);
}

TEST_F(PropertyControllersTest, QVariantControllerSavesThroughTheOwner)
{
    ConfigQVariantPropertyController size(settings, "size", true, QVariant(5));
    EXPECT_EQ(size.currentValue(), QVariant(5));
    size.setCurrentValue(QVariant(7));
    QSignalSpy confirmed(&size, &ConfigQVariantPropertyController::currentValueConfirmed);
    size.confirm();
    size.save();
    EXPECT_EQ(confirmed.count(), 1);
    EXPECT_EQ(store.value("size").toInt(), 7);
    // Changes the entry behind the controller, which notices only when load() is called.
    store.setValue("size", 9);
    size.load();
    EXPECT_EQ(size.currentValue().toInt(), 9);
}

TEST_F(PropertyControllersTest, ChoiceConfirmAndIndexRules)
{
    // The number after the model is the default row, used until something else is loaded or set.
    SettingsPropertyController choice(settings, fourRows(), 1, "choice", true);
    QSignalSpy changed(&choice, &SettingsPropertyController::currentIndexChanged);
    QSignalSpy confirmed(&choice, &SettingsPropertyController::currentIndexConfirmed);

    choice.setCurrentIndex(4); // beyond the model
    EXPECT_EQ(changed.count(), 0);
    choice.setCurrentIndex(3);
    choice.setCurrentIndex(3); // announced again
    EXPECT_EQ(changed.count(), 2);

    choice.confirm();
    // Each confirm() announces again, even with nothing changed, and passes the row and its value,
    // here 3 and 30.
    choice.confirm();
    ASSERT_EQ(confirmed.count(), 2);
    EXPECT_EQ(confirmed[1][0].toInt(), 3);
    EXPECT_EQ(confirmed[1][1].toInt(), 30);
    EXPECT_EQ(choice.currentValue().toInt(), 30);

    // Looks for the row that holds the value: 10 is in row 1. No row holds 99, so the selection
    // stays.
    choice.setCurrentValue(10);
    EXPECT_EQ(choice.currentIndex(), 1);
    choice.setCurrentValue(99);
    EXPECT_EQ(choice.currentIndex(), 1);

    choice.setCurrentIndex(2);
    choice.save();
    // The row number is stored, not its value, which would be 20. Reordering or inserting rows in
    // a model therefore changes what existing ini files select.
    EXPECT_EQ(store.value("choice").toInt(), 2);
}

TEST_F(PropertyControllersTest, ChoiceLoad)
{
    SettingsPropertyController absent(settings, fourRows(), 2, "choice", false);
    QSignalSpy absentChanged(&absent, &SettingsPropertyController::currentIndexChanged);
    absent.load();
    EXPECT_EQ(absent.currentIndex(), 2);
    EXPECT_EQ(absentChanged.count(), 0);

    // Rows run from 0 to 3, so the stored 7 is ignored and the current row stays.
    store.setValue("choice", 7); // a row the model lacks
    absent.load();
    EXPECT_EQ(absent.currentIndex(), 2);

    store.setValue("choice", 3);
    SettingsPropertyController stored(settings, fourRows(), 0, "choice", true);
    // The spy has to exist before the controller is added, as adding it loads the entry and
    // confirms it at once.
    QSignalSpy confirmed(&stored, &SettingsPropertyController::currentIndexConfirmed);
    settings.addPropertyController(&stored, Settings::Export);
    EXPECT_EQ(stored.currentIndex(), 3);
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed[0][1].toInt(), 30);

    stored.setCurrentIndex(1);
    stored.revert();
    EXPECT_EQ(stored.currentIndex(), 3);
    stored.resetToDefault();
    EXPECT_EQ(stored.currentIndex(), 0);
}

TEST(SettingsPropertyModel, RowsRolesAndInsertions)
{
    SettingsPropertyModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // The rows grow from b to b c d, then a b c d, then a b c d e, and the "last setting" row ends
    // the list. Each call sends one rowsInserted however many rows it adds, hence 5 signals for 6
    // rows.
    model.append("b", 2);
    model.appendRows({{"c", 3}, {"d", 4}});
    model.insertRow(0, {"a", 1});
    model.insertRows(4, {{"e", 5}});
    model.appendUseLastSetting();
    EXPECT_EQ(inserted.count(), 5);
    ASSERT_EQ(model.rowCount(), 6);
    for (int row = 0; row < 5; ++row) {
        // 257 and 258 are the title and value roles, directly above Qt::UserRole, which is 256.
        // Row 2 must give "c" and 3.
        EXPECT_EQ(model.index(row, 0).data(257).toString(), QString(QChar('a' + row)));
        EXPECT_EQ(model.index(row, 0).data(258).toInt(), row + 1);
    }
    EXPECT_EQ(model.index(5, 0).data(257).toString(), "Use last setting");
    // This row has no value, so readers must be ready for an invalid QVariant.
    EXPECT_FALSE(model.index(5, 0).data(258).isValid());
    EXPECT_FALSE(model.index(0, 0).data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.data(model.index(9, 0), 257).isValid());
    EXPECT_EQ(model.roleNames().value(257), "title");
    EXPECT_EQ(model.roleNames().value(258), "value");
}

} // namespace
