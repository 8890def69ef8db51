/*
 * Runs the operations of the controller against the shipped rows and compares the replies, mostly
 * by reading back what was written. Some calls wait and return their result, others answer through
 * a receiver and are waited for with a Reply. For stored content that the controller would not
 * write itself, a second connection changes the file between two operations. The cases also fix
 * which columns a statement writes, what a missing row means and how much is lost when one part is
 * bad.
 */
#include "DbFixture.h"

#include "common/db/Types.h"

#include <QDateTime>
#include <QTimeZone>

using namespace dbtest;
using common::db::ApplicationType;
namespace category = common::db::category;
namespace preset = common::db::preset;
namespace profile = common::db::profile;
namespace filter = common::db::filter;
namespace lastEdit = common::db::lastEdit;

namespace {

// The optional tells a failed read, which has no value, from a read without rows, which has an
// empty vector.
template <typename T>
using ListReply = Reply<std::optional<std::vector<T>>>;

class Operations : public DbFixture {
protected:
    // Unlike the helpers below, this one drops that difference: a failed read also looks like an
    // empty list.
    std::vector<category::Data> categories(ApplicationType type)
    {
        ListReply<category::Data> reply;
        controller().categories(type, &reply.receiver, reply.byRvalue());
        return reply.get().value_or(std::vector<category::Data>{});
    }
    std::optional<std::vector<preset::Data>> presets(ApplicationType type)
    {
        ListReply<preset::Data> reply;
        controller().presets(type, &reply.receiver, reply.byRvalue());
        return reply.get();
    }
    std::optional<std::vector<filter::Info>> filters(ApplicationType type)
    {
        ListReply<filter::Info> reply;
        controller().filters(type, &reply.receiver, reply.byRvalue());
        return reply.get();
    }
    std::optional<std::vector<profile::Data>> profiles()
    {
        ListReply<profile::Data> reply;
        controller().profiles(&reply.receiver, reply.byRvalue());
        return reply.get();
    }
    // Leaves the id unset, since it is given when the row is stored. The dictionary holds a number
    // and text beyond ASCII, so that reading it back tests the encoding too.
    preset::Data newPreset(const QString& name, QList<int> categoryIds = {})
    {
        preset::Data data;
        data.name = name;
        data.source = preset::Custom;
        data.dictionary = {{"Contrast", 12}, {"Name", "Ünïcode"}};
        data.categoryIds = std::move(categoryIds);
        return data;
    }
    // If the creation fails, value() throws and ends the test here, before an invalid id can spoil
    // the later checks.
    int newCategory(ApplicationType type, const QString& name)
    {
        return controller().createCategory(type, name, false).value().id;
    }
    // Changes the file behind the controller's back, between two operations.
    bool tamper(const QString& sql)
    {
        controller().removeCategory(-1); // the file is open and idle after this
        // Answers whether the statement ran. Callers assert this, as a change that did not happen
        // would let a test check the unchanged file.
        Peek peek(userFile());
        return peek.exec(sql);
    }
};

TEST_F(Operations, CategoriesAreCreatedReadUpdatedAndRemovedPerApplication)
{
    auto& db = controller();
    const auto created = db.createCategory(ApplicationType::ZRTOS, "Mine", true);
    ASSERT_TRUE(created);
    EXPECT_EQ(*created, (category::Data{created->id, "Mine", true, false, true, category::Custom}));
    const auto read = categories(ApplicationType::ZRTOS);
    EXPECT_NE(std::find(read.begin(), read.end(), *created), read.end());

    // Names are looked up within one application: the category made for ZRTOS is not found for
    // Quell.
    EXPECT_EQ(db.categoryId(ApplicationType::ZRTOS, "Mine"), created->id);
    EXPECT_FALSE(db.categoryId(ApplicationType::Quell, "Mine").has_value());

    Reply<bool> updated;
    db.updateCategory({created->id, "Renamed", false, true, false, category::Vel}, &updated.receiver,
                      updated.byValue());
    EXPECT_TRUE(updated.get());
    Reply<bool> missing;
    db.updateCategory({987654, "Nobody", false, false, false, category::Custom}, &missing.receiver, missing.byValue());
    // An update that matches no row still succeeds. The reply says that the statement ran, not
    // that a row changed.
    EXPECT_TRUE(missing.get());
    const auto afterUpdate = categories(ApplicationType::ZRTOS);
    const auto it = std::find_if(afterUpdate.begin(), afterUpdate.end(), [&](auto& c) { return c.id == created->id; });
    ASSERT_NE(it, afterUpdate.end());
    // Name and flags changed, but the source did not: Vel was sent and Custom is still stored.
    EXPECT_EQ(*it, (category::Data{created->id, "Renamed", false, true, false, category::Custom}));

    // Removal follows the same rule as the update: the second call finds no row and still answers
    // true.
    EXPECT_TRUE(db.removeCategory(created->id));
    EXPECT_TRUE(db.removeCategory(created->id));
    EXPECT_FALSE(db.categoryId(ApplicationType::ZRTOS, "Renamed").has_value());
    EXPECT_TRUE(categories(ApplicationType(42)).empty());
}

TEST_F(Operations, HidingAllCategoriesTouchesOnlyThatApplication)
{
    Reply<bool> hidden;
    controller().updateHiddenForAllCategories(true, int(ApplicationType::Tamber), &hidden.receiver, hidden.byValue());
    EXPECT_TRUE(hidden.get());
    for (const auto& c : categories(ApplicationType::Tamber))
        EXPECT_TRUE(c.isHidden);
    for (const auto& c : categories(ApplicationType::Quell))
        EXPECT_FALSE(c.isHidden);
}

TEST_F(Operations, PresetsKeepTheirLinksAndOnlyTheColumnsTheStatementsName)
{
    const int a = newCategory(ApplicationType::Tamber, "A");
    const int b = newCategory(ApplicationType::Tamber, "B");
    auto toAdd = newPreset("Warm", {a, b});
    // The favourite flag and the time of last use are set here to show that adding does not store
    // them. They read back as false and 0, and the update further down is what writes them.
    toAdd.isFavorite = true;
    toAdd.lastUseTime = 1234;
    const auto added = controller().addPreset(toAdd, ApplicationType::Tamber);
    ASSERT_TRUE(added && added->id);
    EXPECT_EQ(added->isFavorite, true) << "the returned record carries what was passed";
    controller().addPreset(newPreset("Bare"), ApplicationType::Tamber);
    // Another application's preset between them must not disturb the merge.
    controller().addPreset(newPreset("Other", {newCategory(ApplicationType::HDRLumo, "H")}), ApplicationType::HDRLumo);
    controller().addPreset(newPreset("Späte ☀", {b}), ApplicationType::Tamber);

    const auto read = presets(ApplicationType::Tamber);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 3u);
    EXPECT_EQ((*read)[0].id, added->id);
    EXPECT_EQ((*read)[0].categoryIds, (QList<int>{a, b}));
    EXPECT_FALSE((*read)[0].isFavorite);
    EXPECT_EQ((*read)[0].lastUseTime, 0);
    EXPECT_EQ((*read)[0].dictionary, toAdd.dictionary);
    EXPECT_EQ((*read)[0].source, preset::Custom);
    // The preset without links stands between two linked ones. It must come back with an empty
    // list and not with the categories of a neighbour.
    EXPECT_TRUE((*read)[1].categoryIds.isEmpty());
    EXPECT_EQ((*read)[2].categoryIds, QList<int>{b});
    EXPECT_EQ((*read)[2].name, QString("Späte ☀"));

    auto change = (*read)[0];
    change.name = "Warmer";
    change.isFavorite = true;
    change.lastUseTime = 1700000000;
    // An empty list takes away the links to a and b; it does not mean that the links stay as they
    // are.
    change.categoryIds = {};
    Reply<bool> updated;
    controller().updatePreset(change, &updated.receiver, updated.byValue());
    EXPECT_TRUE(updated.get());
    // The whole record is compared, so this also shows that the dictionary and the source came
    // through the update unchanged.
    EXPECT_EQ(presets(ApplicationType::Tamber)->front(), change);
}

TEST_F(Operations, AListLongerThanOneParseChunkKeepsEveryDictionaryWithItsRow)
{
    // Long lists are parsed in chunks on other threads while rows are read.
    const int category = newCategory(ApplicationType::Tamber, "Many");
    for (int i = 0; i < 300; ++i) {
        // Odd presets get one link and even ones none, so i % 2 is also the number of categories
        // expected below.
        auto preset = newPreset(QString("P%1").arg(i), i % 2 ? QList<int>{category} : QList<int>{});
        preset.dictionary["Index"] = i;
        // The length runs from 0 to 299 * 7 = 2093 and differs for each row, so a dictionary that
        // ended up with the wrong row shows by its size as well as by its index.
        preset.dictionary["Padding"] = std::string(static_cast<std::size_t>(i * 7), 'x'); // chunks of mixed size
        ASSERT_TRUE(controller().addPreset(preset, ApplicationType::Tamber));
    }
    const auto read = presets(ApplicationType::Tamber);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 300u);
    for (int i = 0; i < 300; ++i) {
        const auto& row = (*read)[static_cast<std::size_t>(i)];
        ASSERT_EQ(row.name, QString("P%1").arg(i));
        ASSERT_EQ(row.dictionary["Index"], i);
        ASSERT_EQ(row.dictionary["Padding"].get<std::string>().size(), static_cast<std::size_t>(i * 7));
        ASSERT_EQ(row.categoryIds.size(), i % 2);
    }
}

TEST_F(Operations, UpdatingAPresetWithoutIdIsRefused)
{
    Reply<bool> updated;
    controller().updatePreset(newPreset("No id"), &updated.receiver, updated.byValue());
    // Without an id there is no row to aim at. The call must answer false and not fall back to
    // adding the preset.
    EXPECT_FALSE(updated.get());
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Invalid preset id"));
    EXPECT_TRUE(presets(ApplicationType::Tamber)->empty());
}

TEST_F(Operations, ADictionaryThatIsNotUtf8StoresNothing)
{
    auto bad = newPreset("Broken");
    // The bytes ff and fe occur nowhere in valid UTF-8. The JSON object accepts them as they are,
    // and the error comes only when it is written out as text.
    bad.dictionary = {{"text", std::string("\xff\xfe")}};
    EXPECT_FALSE(controller().addPreset(bad, ApplicationType::Tamber).has_value());
    EXPECT_TRUE(controller().presetNames(ApplicationType::Tamber, false).empty());
}

TEST_F(Operations, AStoredDictionaryThatIsNotJsonFailsTheWholeRead)
{
    controller().addPreset(newPreset("Fine"), ApplicationType::Tamber);
    ASSERT_TRUE(tamper("INSERT INTO Presets (name, applicationId, dictionary, source) VALUES ('x', 0, '{nope', 1)"));
    // One bad row costs the whole list, although "Fine" could be read. The filters further down
    // behave differently and lose only the bad part.
    EXPECT_FALSE(presets(ApplicationType::Tamber).has_value());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Failed to execute SQL transaction: "));
}

TEST_F(Operations, PresetNamesAreUniqueAndCanBeLimitedToFavourites)
{
    auto& db = controller();
    db.addPreset(newPreset("Same"), ApplicationType::Tamber);
    db.addPreset(newPreset("Same"), ApplicationType::Tamber);
    db.addPreset(newPreset("Fav"), ApplicationType::Tamber);
    EXPECT_TRUE(db.presetNames(ApplicationType::Tamber, true).empty());
    // Names without a preset do not make the call fail; the one that matches is still marked.
    EXPECT_TRUE(db.markPresetFavorite(ApplicationType::Tamber, {"Fav", "Nobody", "Also nobody"}));
    // "Same" was added twice and appears once, because the result is a set.
    EXPECT_EQ(db.presetNames(ApplicationType::Tamber, false), (std::set<std::string>{"Fav", "Same"}));
    EXPECT_EQ(db.presetNames(ApplicationType::Tamber, true), (std::set<std::string>{"Fav"}));
    // A name is a value, never statement text.
    EXPECT_TRUE(db.markPresetFavorite(ApplicationType::Tamber, {"x' OR '1'='1"}));
    // If the quote in the name had ended the literal, the condition would hold for all rows and
    // "Same" would be in the set too.
    EXPECT_EQ(db.presetNames(ApplicationType::Tamber, true), (std::set<std::string>{"Fav"}));
}

TEST_F(Operations, DeletingAPresetRemovesItsLinksWithIt)
{
    const int a = newCategory(ApplicationType::Tamber, "A");
    const auto added = controller().addPreset(newPreset("Gone", {a}), ApplicationType::Tamber);
    Reply<bool> deleted;
    controller().deletePreset(*added->id, &deleted.receiver, deleted.byValue());
    EXPECT_TRUE(deleted.get());
    Reply<bool> again;
    controller().deletePreset(*added->id, &again.receiver, again.byValue());
    EXPECT_TRUE(again.get());
    closeController();
    // Looks at the link table itself, because a link left behind by a deleted preset would not
    // show in a list of presets.
    Peek peek(userFile());
    EXPECT_EQ(peek.scalar("SELECT COUNT(*) FROM CategoriesPresets WHERE categoryId = " + QString::number(a)).toInt(), 0);
}

TEST_F(Operations, ShippedFiltersReadWithIndexIconAndQualifiedPresetNames)
{
    const auto read = filters(ApplicationType::ColorLumo);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    const auto& vignette = read->front();
    EXPECT_EQ(vignette.index, 0u);
    EXPECT_EQ(vignette.engineKey, "Vignette");
    EXPECT_EQ(vignette.name, "Vignette");
    EXPECT_EQ(vignette.iconUrl, "qrc:/app/res/images/filters/colorlumo-vignette.jpg");
    EXPECT_TRUE(vignette.scheme.contains("iconUrl"));
    EXPECT_FALSE(vignette.isApplied);
    EXPECT_EQ(vignette.categoryIds.size(), 1);
    ASSERT_EQ(vignette.presets.size(), 2u);
    // The full name joins the engine key and the stored name: "Vignette" and "Soft" give
    // "FILTER[Vignette]Soft", while uiName keeps the short form.
    EXPECT_EQ(vignette.presets[0].name, "FILTER[Vignette]Soft");
    EXPECT_EQ(vignette.presets[0].uiName, "Soft");
    EXPECT_TRUE(vignette.presets[0].isDefault);
    EXPECT_EQ(vignette.presets[1].dictionary, (nlohmann::json{{"Amount", 70}}));
    EXPECT_TRUE(filters(ApplicationType::Quell)->empty());
}

TEST_F(Operations, ABadDescriptionOrParameterSetCostsOnlyThatPart)
{
    ASSERT_TRUE(tamper("UPDATE DynamicFilters SET scheme = 'not json' WHERE engineKey = 'Vignette'"));
    ASSERT_TRUE(tamper("UPDATE FilterParameters SET dictionary = '{' WHERE name = 'Strong'"));
    const auto read = filters(ApplicationType::ColorLumo);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    // A description that cannot be parsed is dropped, and the icon address that is read from it
    // goes with it. The filter stays in the list.
    EXPECT_TRUE(read->front().scheme.isEmpty());
    EXPECT_TRUE(read->front().iconUrl.isEmpty());
    // Only one parameter set was broken, yet the list of sets is empty: a bad set costs all the
    // sets of its filter, but not the filter.
    EXPECT_TRUE(read->front().presets.empty());
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Exception handled: "));
}

TEST_F(Operations, UpdatingAFilterWritesFlagsLinksAndParameterSetFlags)
{
    // auto copies the element, so the record outlives the temporary list it is taken from and can
    // be changed and sent back.
    auto vignette = filters(ApplicationType::ColorLumo)->front();
    const int mine = newCategory(ApplicationType::ColorLumo, "Mine");
    vignette.isFavorite = true;
    vignette.lastUseTime = 1700000001;
    // The list replaces the stored links: the category shipped with the filter is gone afterwards
    // and only this one remains.
    vignette.categoryIds = {mine};
    // The flags of the parameter sets travel with the filter and are written by the same update;
    // the default moves from the first set to the second.
    vignette.presets[1].isFavorite = true;
    vignette.presets[1].isDefault = true;
    vignette.presets[0].isDefault = false;
    Reply<bool> updated;
    controller().updateFilter(vignette, &updated.receiver, updated.byValue());
    EXPECT_TRUE(updated.get());

    const auto read = filters(ApplicationType::ColorLumo)->front();
    EXPECT_TRUE(read.isFavorite);
    EXPECT_EQ(read.lastUseTime, 1700000001);
    EXPECT_EQ(read.categoryIds, QList<int>{mine});
    EXPECT_FALSE(read.presets[0].isDefault);
    EXPECT_TRUE(read.presets[1].isDefault && read.presets[1].isFavorite);

    // A link to a category that does not exist undoes the whole update.
    vignette.isFavorite = false;
    vignette.categoryIds = {424242};
    Reply<bool> refused;
    controller().updateFilter(vignette, &refused.receiver, refused.byValue());
    EXPECT_FALSE(refused.get());
    // The refused update also carried isFavorite = false. That it still reads true shows that the
    // flags were rolled back together with the links.
    EXPECT_TRUE(filters(ApplicationType::ColorLumo)->front().isFavorite);
}

TEST_F(Operations, FilterNamesAreStoredNamesWithEngineKeysAndFavouritesAreMarkedByKey)
{
    auto& db = controller();
    using Names = std::vector<std::pair<std::string, std::string>>;
    // Each pair holds the stored name first and the engine key second. Marking below takes the
    // key, and not the name.
    EXPECT_EQ(db.filterNames(ApplicationType::ZozuraLumo, false),
              (Names{{"Global Adjustments", "FerrikGlobalAdjustments"}}));
    EXPECT_TRUE(db.filterNames(ApplicationType::ZozuraLumo, true).empty());
    EXPECT_TRUE(db.markFilterFavorite(ApplicationType::ZozuraLumo, {"FerrikGlobalAdjustments"}));
    EXPECT_EQ(db.filterNames(ApplicationType::ZozuraLumo, true).size(), 1u);
    EXPECT_TRUE(db.filterNames(ApplicationType::ColorLumo, true).empty());
}

TEST_F(Operations, ProfilesRoundTripWithTheirDatesAndCategories)
{
    const int all = controller().categoryId(ApplicationType::Quell, " All Personal").value();
    const int custom = controller().categoryId(ApplicationType::Quell, "Custom").value();
    // The odd milliseconds, 123 here and 456 below, would be lost if the dates were stored in
    // whole seconds.
    const QDateTime added = QDateTime::fromMSecsSinceEpoch(1700000000123);
    const QDateTime used = QDateTime::fromMSecsSinceEpoch(1700000999456);

    Reply<std::optional<int>> id;
    controller().addProfile(&id.receiver, {0, "/profiles/a.prof", true, added, used, {custom, all}}, id.byValue());
    const auto newId = id.get();
    ASSERT_TRUE(newId);
    Reply<std::optional<int>> bare;
    controller().addProfile(&bare.receiver, {0, "/profiles/b.prof", false, added, added, {}}, bare.byValue());
    ASSERT_TRUE(bare.get());

    auto read = profiles();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    // The id 0 that was passed in is replaced by the one from the reply, and the categories keep
    // the order in which they were given, custom before all.
    EXPECT_EQ((*read)[0], (profile::Data{*newId, "/profiles/a.prof", true, added, used, {custom, all}}));
    EXPECT_TRUE((*read)[1].categoryIds.isEmpty());

    Reply<bool> updated;
    controller().updateProfile(&updated.receiver, {*newId, "ignored", false, used, added, {all}}, updated.byValue());
    EXPECT_TRUE(updated.get());
    read = profiles();
    // The update wrote the flag, the time of last use and the categories. The path "ignored" and
    // the new time of addition had no effect, as both still have their first values.
    EXPECT_EQ((*read)[0], (profile::Data{*newId, "/profiles/a.prof", false, added, added, {all}}));

    Reply<bool> removed;
    controller().removeProfile(&removed.receiver, *newId, removed.byValue());
    EXPECT_TRUE(removed.get());
    ListReply<profile::CategoriesProfile> links;
    controller().categoriesProfiles(&links.receiver, links.byRvalue());
    EXPECT_TRUE(links.get()->empty()) << "the links went with the profile";
}

TEST_F(Operations, ProfilesReplyNothingWhenTheLinkStageFails)
{
    ASSERT_TRUE(tamper("DROP TABLE CategoriesProfiles"));
    // The links are read after the profiles. If that second stage fails, the reply has no value,
    // since profiles without their categories would look as if they had none.
    EXPECT_FALSE(profiles().has_value());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "no such table: CategoriesProfiles"));
}

TEST_F(Operations, LastEditsAreStoredReadAndDeleted)
{
    auto& db = controller();
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000789);
    const nlohmann::json dictionary = {{"Exposure", 0.5}, {"Stack", {1, 2, 3}}};
    const auto created = db.createLastEdit(ApplicationType::HDRLumo, when, dictionary);
    ASSERT_TRUE(created);
    ListReply<lastEdit::Data> read;
    db.lastEdits(ApplicationType::HDRLumo, &read.receiver, read.byRvalue());
    // The time keeps its 789 ms, and the nested array comes back as it was stored.
    EXPECT_EQ(read.get(), (std::vector<lastEdit::Data>{{created->id, when, dictionary}}));

    Reply<bool> deleted;
    db.deleteLastEdit(&deleted.receiver, created->id, deleted.byValue());
    EXPECT_TRUE(deleted.get());
    ListReply<lastEdit::Data> empty;
    db.lastEdits(ApplicationType::HDRLumo, &empty.receiver, empty.byRvalue());
    // An optional without a value is not equal to a vector, so this also proves that the read
    // succeeded and found no row.
    EXPECT_EQ(empty.get(), std::vector<lastEdit::Data>{});

    // The number 4 stands for HDRLumo, so the next read for that type meets the row. Its
    // dictionary "[" is not complete JSON and fails the whole list, as with presets.
    ASSERT_TRUE(tamper("INSERT INTO LastEdits (creationDate, dictionary, applicationId) VALUES ('', '[', 4)"));
    ListReply<lastEdit::Data> broken;
    db.lastEdits(ApplicationType::HDRLumo, &broken.receiver, broken.byRvalue());
    EXPECT_FALSE(broken.get().has_value());
}

TEST_F(Operations, TheLaunchStateAnswersForEarlierRunsOnly)
{
    EXPECT_FALSE(controller().isApplicationLaunched(ApplicationType::Quell));
    EXPECT_TRUE(controller().setApplicationLaunched(ApplicationType::Quell));
    // The launch is recorded already, but by this run. The question is about earlier runs, so the
    // answer stays false until the controller has been closed and started again.
    EXPECT_FALSE(controller().isApplicationLaunched(ApplicationType::Quell));
    closeController();
    EXPECT_TRUE(controller().setApplicationLaunched(ApplicationType::Quell));
    // Recording the second run first does not hide the earlier one, so the order of the two calls
    // within a run does not matter.
    EXPECT_TRUE(controller().isApplicationLaunched(ApplicationType::Quell));
}

} // namespace
