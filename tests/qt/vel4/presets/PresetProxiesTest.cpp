// The presets panel's proxies over a presets model of the test's own: the
// search text, the favourite, recent and category masks with their stored
// bits and sort orders, and the size limiter.
#include "preset/PresetsFilterProxyModel.h"
#include "preset/PresetsModel.h"
#include "preset/SizeLimiterProxyModel.h"

#include "../corrections/ApplicationFixture.h"

#include <QAbstractItemModelTester>
#include <QSettings>
#include <QUuid>
#include <gtest/gtest.h>

namespace presets_test {
namespace {

using ui::preset::Preset;
using ui::preset::PresetMask;
using ui::preset::PresetsFilterProxyModel;
using ui::preset::PresetsModel;

// A lastUse of 0 counts as never used: the recent mask leaves such a row out, as Charlie and Delta
// show below.
Preset make(const char* name, bool favorite, qint64 lastUse, QList<int> categories)
{
    Preset preset(QString::fromLatin1(name), vel::ValueFromJson(R"({"TamberActive": true})").AsDictionary(),
                  Preset::CUSTOM, categories);
    preset.isFavorite = favorite;
    preset.lastUseTime = lastUse;
    return preset;
}

// Collects the names in row order, so one comparison checks both which rows pass and how they are
// sorted.
QStringList names(const QAbstractItemModel& model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.index(row, 0).data(PresetsModel::UiNameRole).toString());
    return shown;
}

class PresetProxies : public ::testing::Test {
protected:
    PresetProxies()
    {
        // The application has to be configured before key() is used, because the settings key
        // starts with the configured application's full name.
        corrections_test::configureApplication(corrections_test::applicationOf(corrections_test::ApplicationType::Tamber));
        store = newStore();
        // The rows are given in neither name nor time order, so a proxy that only passed them
        // through would fail. Echo has no category, and lower-case alpha tells a case-sensitive
        // sort from an insensitive one.
        source.resetPresets({make("Delta", false, 0, {1}), make("alpha", true, 300, {1, 2}),
                             make("Charlie", true, 0, {2}), make("Bravo", true, 100, {2}),
                             make("Echo", false, 200, {})});
    }
    std::unique_ptr<QSettings> newStore()
    {
        return std::make_unique<QSettings>(QString::fromStdString((corrections_test::root().path() / storeName).string()),
                                           QSettings::IniFormat);
    }
    // Proxies made in one test share the store and the source, so a later one starts from the bits
    // the store then holds. Both belong to the fixture and outlive a proxy held in the test body.
    std::unique_ptr<PresetsFilterProxyModel> makeProxy()
    {
        auto proxy = std::make_unique<PresetsFilterProxyModel>(store.get(), nullptr);
        proxy->setSourceModel(&source);
        return proxy;
    }
    QString key() const
    {
        return ui::common::ApplicationConfiguration::instance().appFullName() + QStringLiteral("/FilterPresetsMask");
    }

    // A random name gives each fixture its own file, so no test starts with the mask bits another
    // one stored.
    std::string storeName = "proxies-" + QUuid::createUuid().toString(QUuid::Id128).toStdString() + ".ini";
    std::unique_ptr<QSettings> store;
    PresetsModel source;
};

TEST_F(PresetProxies, MasksNarrowAndSortTheRows)
{
    auto proxy = makeProxy();
    QAbstractItemModelTester tester(proxy.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Display names, case-sensitively.
    EXPECT_EQ(names(*proxy), QStringList({"Bravo", "Charlie", "Delta", "Echo", "alpha"}));
    // Each step builds on the masks left by those before it. Favourite adds 1 to the stored number
    // and recent adds 2, while a category changes the rows but not the number. With recent on, the
    // latest use comes first: once the category is lifted, alpha (300), Echo (200) and Bravo (100)
    // remain.
    const struct {
        PresetMask mask;
        QVariant value;
        QStringList shown;
        quint64 stored;
    } steps[] = {
        {PresetMask::FavoriteAppliedMask, true, {"Bravo", "Charlie", "alpha"}, 1},
        {PresetMask::RecentAppliedMask, true, {"alpha", "Bravo"}, 3},
        {PresetMask::CategoryAppliedMask, 1, {"alpha"}, 3},
        {PresetMask::FavoriteAppliedMask, false, {"alpha"}, 2},
        {PresetMask::CategoryAppliedMask, QVariant(), {"alpha", "Echo", "Bravo"}, 2},
        {PresetMask::RecentAppliedMask, false, {"Bravo", "Charlie", "Delta", "Echo", "alpha"}, 0},
    };
    for (const auto& step : steps) {
        proxy->applyMask(step.mask, step.value);
        EXPECT_EQ(names(*proxy), step.shown) << static_cast<int>(step.mask) << " " << step.value.toString().toStdString();
        EXPECT_EQ(proxy->count(), step.shown.size());
        EXPECT_EQ(store->value(key()).toULongLong(), step.stored);
    }
}

TEST_F(PresetProxies, ASearchTextOverridesTheMasks)
{
    auto proxy = makeProxy();
    proxy->applyMask(PresetMask::FavoriteAppliedMask, true);
    proxy->applyMask(PresetMask::CategoryAppliedMask, 2);
    // The text matches inside a name and ignores case. Delta is neither a favourite nor in
    // category 2, so it can only appear if the masks are passed over; clearing the text brings
    // them back into force.
    proxy->setPresetNameFilter(QStringLiteral("ELT"));
    EXPECT_EQ(names(*proxy), QStringList({"Delta"}));
    proxy->setPresetNameFilter(QString());
    EXPECT_EQ(names(*proxy), QStringList({"Bravo", "Charlie", "alpha"}));
}

TEST_F(PresetProxies, StoredBitsComeBackButTheOrderIsByName)
{
    // 7 sets bits 0, 1 and 2. The recent bit still drops Charlie, but sorting by time would put
    // alpha (300) before Bravo (100), and the expected order is the reverse.
    store->setValue(key(), 7);
    store->sync();
    auto proxy = makeProxy();
    EXPECT_EQ(proxy->masks(), QList<bool>({true, true, true}));
    EXPECT_EQ(names(*proxy), QStringList({"Bravo", "alpha"})) << "bit 2 filters nothing";

    // A stored value that is no number reads as no masks at all.
    store->setValue(key(), QStringLiteral("junk"));
    EXPECT_EQ(makeProxy()->masks(), QList<bool>({false, false, false}));
}

TEST_F(PresetProxies, AnInsertedRowTakesItsPlaceInTheOrderInForce)
{
    auto proxy = makeProxy();
    proxy->applyMask(PresetMask::RecentAppliedMask, true);
    // 250 falls between alpha's 300 and Echo's 200, so the row appended last in the source has to
    // show up second.
    source.append(make("Foxtrot", false, 250, {}));
    EXPECT_EQ(names(*proxy), QStringList({"alpha", "Foxtrot", "Echo", "Bravo"}));
    EXPECT_EQ(proxy->count(), 4);
}

TEST_F(PresetProxies, TheSizeLimiterPassesTheFirstRows)
{
    // A limit of 0 shows no rows; it does not mean unlimited. Fewer rows than the limit all pass.
    const struct {
        int rows, maxSize, shown;
    } cases[] = {{25, 10, 10}, {4, 10, 4}, {4, 0, 0}};
    for (const auto& c : cases) {
        PresetsModel many;
        std::vector<Preset> presets;
        for (int i = 0; i < c.rows; ++i)
            presets.push_back(make(QString::number(i).toLatin1().constData(), false, 0, {}));
        many.resetPresets(presets);
        ui::preset::SizeLimiterProxyModel limiter;
        EXPECT_EQ(limiter.maxSize(), 10);
        limiter.setMaxSize(c.maxSize);
        limiter.setSourceModel(&many);
        EXPECT_EQ(limiter.rowCount(), c.shown) << c.rows << " " << c.maxSize;
    }
}

} // namespace
} // namespace presets_test
