// Each section's favourites, read from the applications' filter database,
// and its last edit, kept in the palette's last-edit file across restarts.
#include "PaletteFixture.h"

#include "statistics/StatisticsSender.h"
#include "wrappers/KestrelController.h"
#include "wrappers/wxStandardPaths.h"

#include <testsupport/ChildProcess.h>

#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

using wrappers::KestrelController;

namespace {

// The lookup key between the first section and its database rows; rows and sections are matched
// through this number, and the second section uses a plain 2 in the same way.
constexpr int kZozuraLumo = 3;

// QSettings can be neither copied nor moved, so the object has to be returned as a temporary that
// is built directly in the caller's variable. Putting it in a named local first would not compile.
QSettings lastEditFile()
{
    return QSettings(wrappers::wxStandardPathsBase::GetLastEditConfigPath().toQString(), QSettings::IniFormat);
}

class Favorites : public ::testing::Test {
protected:
    Favorites()
    {
        // The toggles' store outlives a test run in one process.
        QSettings().clear();
        // The rows go in out of order, with two names that differ only in case, one row that is no
        // favourite and one that belongs to application 2, so that sorting and both filters have
        // something to do.
        palettetest::addPreset(database, kZozuraLumo, "beta", true);
        palettetest::addPreset(database, kZozuraLumo, "Alpha", true);
        palettetest::addPreset(database, kZozuraLumo, "not a favourite", false);
        palettetest::addDynamicFilter(database, kZozuraLumo, "alpha", "alphaKey", true);
        palettetest::addDynamicFilter(database, 2, "other application", "otherKey", true);
        addSection(QStringLiteral("Zozura Lumo"), kZozuraLumo, {"zozura", "variant"});
        // QSettings takes a slash in a key as a group separator, and its ini format escapes with
        // percent signs. The last-edit round trip uses this section, so its caption has to survive
        // as a group name.
        addSection(QStringLiteral("Ümlaut / Slash \\ 100%"), 2, {"color"});
        addSection(QStringLiteral("No favourites"), -1, {"none"});
    }
    ~Favorites() override { deleteSections(sections); }

    // Appends a section with one entry per id. The raw pointers belong to the fixture, whose
    // destructor passes them to deleteSections().
    void addSection(const QString& caption, int applicationId, const std::vector<QString>& ids)
    {
        auto* section = new FilterDescriptionList;
        section->caption = caption;
        section->applicationId = applicationId;
        section->tabNames = {QStringLiteral("Favorites")};
        section->descNames = {QStringLiteral("Filters"), QStringLiteral("Presets")};
        // Taken before the section is appended, so the first one numbers its entries from 100
        // ("zozura" 100, "variant" 101) and the second from 200. The ranges stay apart up to 100
        // entries a section.
        std::uint32_t next = 100 * std::uint32_t(sections.size() + 1);
        for (const QString& id : ids) {
            auto* entry = new FilterDescription;
            entry->idString = id;
            entry->filterEventID = next++;
            section->filters.push_back(entry);
        }
        sections.push_back(section);
    }

    // A second call stands for a restart: the controller is new, but it works on the same
    // sections, so whatever the previous one left in them is still there.
    std::unique_ptr<KestrelController> start()
    {
        return std::make_unique<KestrelController>(sections, std::make_shared<StatisticsSender>());
    }

    static orv::vel3::rpc::LastEditData fields(std::initializer_list<std::pair<std::uint64_t, std::string>> values)
    {
        orv::vel3::rpc::LastEditData data;
        for (const auto& [id, value] : values) {
            auto* field = data.add_data();
            field->set_id(id);
            field->set_value(value);
        }
        return data;
    }

    // Members are initialised in this order: the test root exists before installUserDatabase()
    // runs, and both are ready when the constructor body clears the settings and adds rows.
    testsupport::TestRoot root;
    std::filesystem::path database = palettetest::installUserDatabase();
    FilterSections sections;
};

using Favourite = std::pair<QString, QString>;

TEST_F(Favorites, EachSectionListsItsApplicationsFavouritesSortedByName)
{
    const auto controller = start();
    // A preset's id repeats its name after the @, while a dynamic filter's id carries its key,
    // hence "alphaKey" under the name "alpha".
    EXPECT_EQ(sections[0]->favorites, (std::vector<Favourite>{{"Alpha", "Presets@Alpha"},
                                                              {"alpha", "Filters@alphaKey"},
                                                              {"beta", "Presets@beta"}}));
    EXPECT_EQ(sections[0]->numFavorites, 3u);
    EXPECT_EQ(sections[1]->favorites, (std::vector<Favourite>{{"other application", "Filters@otherKey"}}));
    EXPECT_TRUE(sections[2]->favorites.empty());
    EXPECT_TRUE(controller->favoriteTabState(0, true));
    EXPECT_TRUE(controller->favoriteTabState(0, false));
}

TEST_F(Favorites, AToggledOffTabKeepsItsCountAndSurvivesARestart)
{
    {
        const auto controller = start();
        // Attached after start(), so the count covers the update below and nothing emitted during
        // construction.
        QSignalSpy updated(controller.get(), &KestrelController::favoriteTabUpdated);
        controller->UpdateFavoritesTab(0, true, false);
        ASSERT_EQ(updated.count(), 1);
        EXPECT_EQ(updated.at(0).at(0).toInt(), 0);
        EXPECT_EQ(sections[0]->favorites, (std::vector<Favourite>{{"alpha", "Filters@alphaKey"}}));
        // The count ignores the toggles: the list has shrunk to one favourite, but three are still
        // marked in the database.
        EXPECT_EQ(sections[0]->numFavorites, 3u);
    }
    // The toggles' store is on disk, where the next palette process finds it.
    const std::string stored = testsupport::readBytes(QSettings().fileName().toStdString());
    EXPECT_NE(stored.find("favorite_presets=false"), std::string::npos) << stored;
    const auto restarted = start();
    // The flag of favoriteTabState() runs opposite to that of UpdateFavoritesTab(): there true
    // chose the presets, here false asks for them and true for the filters.
    EXPECT_FALSE(restarted->favoriteTabState(0, false));
    EXPECT_TRUE(restarted->favoriteTabState(0, true));
    EXPECT_EQ(sections[0]->favorites.size(), 1u);
}

// FIFOs in place of the toggles' store and the last-edit file: the palette's
// controller starts at once with every tab on, lists the favourites and
// writes over neither.
TEST_F(Favorites, FifosInPlaceOfItsFilesHoldUpNothingAndStayAsTheyAre)
{
    const std::filesystem::path toggles = QSettings().fileName().toStdString();
    const std::filesystem::path lastEdits = wrappers::wxStandardPathsBase::GetLastEditConfigPath().toQString().toStdString();
    // A FIFO cannot be made at a path that is already taken. If there is no file, remove() merely
    // returns false.
    std::filesystem::remove(toggles);
    std::filesystem::create_directories(toggles.parent_path());
    std::filesystem::create_directories(lastEdits.parent_path());
    testsupport::NamedPipe togglesPipe(toggles);
    testsupport::NamedPipe lastEditsPipe(lastEdits);
    // The starting values fail the expectations below, so a body that never ran cannot pass.
    bool filtersTab = false;
    std::size_t favourites = 0;
    // The controller lives on the waiting thread, so that a wait on a FIFO ends the test.
    bool returned = false;
    // The waits are nested so that both pipes are watched during the same run. The inner limit is
    // the shorter one, and its result leaves the lambda through a variable.
    EXPECT_TRUE(lastEditsPipe.returnsWithin(60, [&] {
        returned = togglesPipe.returnsWithin(30, [&] {
            const auto controller = start();
            controller->UpdateFavoritesTab(0, true, true);
            filtersTab = controller->favoriteTabState(0, true);
            favourites = sections[0]->favorites.size();
        });
    }));
    EXPECT_TRUE(returned);
    EXPECT_TRUE(filtersTab);
    EXPECT_EQ(favourites, 3u);
    // A save that wrote a new file and renamed it over the path would leave a regular file here.
    EXPECT_TRUE(std::filesystem::is_fifo(toggles));
    EXPECT_TRUE(std::filesystem::is_fifo(lastEdits));
}

TEST_F(Favorites, AFavouriteMarkedLaterComesWithTheNextRefresh)
{
    const auto controller = start();
    palettetest::addPreset(database, kZozuraLumo, "gamma", true);
    // Without a tab and a state this call just reads the favourites again. "gamma" sorts after
    // "beta", so it has to be the last of now four.
    controller->UpdateFavoritesTab(0);
    EXPECT_EQ(sections[0]->numFavorites, 4u);
    EXPECT_EQ(sections[0]->favorites.back(), Favourite("gamma", "Presets@gamma"));
}

TEST_F(Favorites, ASectionWithoutApplicationKeepsWhatItHas)
{
    const auto controller = start();
    // No row belongs to application -1, so a refresh that went ahead would replace this entry with
    // an empty list.
    sections[2]->favorites = {{"kept", "kept"}};
    QSignalSpy updated(controller.get(), &KestrelController::favoriteTabUpdated);
    controller->UpdateFavoritesTab(2);
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(sections[2]->favorites.size(), 1u);
}

TEST_F(Favorites, ALastEditComesBackWholeAfterARestart)
{
    // The length is explicit because the text holds a zero byte: 6 + 1 + 5 = 12. Without it the
    // string would end after "before".
    const std::string zeroInside("before\0after", 12);
    {
        const auto controller = start();
        auto file = lastEditFile();
        controller->saveLastEditSettings(file, 1, fields({{7, zeroInside}, {8, "\xc3\xa4 text"}}));
        EXPECT_EQ(sections[1]->lastEditData.data_size(), 2);
    }
    // The sections outlive the controller, so the saved fields are still in memory. Unless they
    // are cleared, the checks would pass without anything being read from the file.
    sections[1]->lastEditData.Clear();
    const auto restarted = start();
    const auto& data = sections[1]->lastEditData;
    // The launched entry's index is no field of the edit.
    ASSERT_EQ(data.data_size(), 2);
    EXPECT_EQ(data.data(0).id(), 7u);
    EXPECT_EQ(data.data(0).value(), zeroInside);
    EXPECT_EQ(data.data(1).value(), "\xc3\xa4 text");
    EXPECT_EQ(sections[1]->lastEditFilterIndex, 0u);
}

TEST_F(Favorites, ASavedEditReplacesTheFieldsOfTheOneBefore)
{
    {
        const auto controller = start();
        auto file = lastEditFile();
        controller->saveLastEditSettings(file, 0, fields({{1, "a"}, {2, "b"}, {3, "c"}}));
        // Merging would leave three fields, a, B and c; fields 1 and 3 must be gone from the file
        // as well.
        controller->saveLastEditSettings(file, 0, fields({{2, "B"}}));
    }
    const auto restarted = start();
    ASSERT_EQ(sections[0]->lastEditData.data_size(), 1);
    EXPECT_EQ(sections[0]->lastEditData.data(0).value(), "B");
}

TEST_F(Favorites, EditsStoredAsTextByAnEarlierPaletteAreStillRead)
{
    {
        auto file = lastEditFile();
        file.beginGroup("Zozura Lumo");
        // The layout is caption, entry id, then field id as the key. LastFilterId sits beside the
        // fields but becomes the section's index, here 1 for "variant", the second entry.
        file.beginGroup("variant");
        file.setValue("5", QStringLiteral("plain text"));
        file.setValue("LastFilterId", 1);
        file.endGroup();
        file.endGroup();
        file.beginGroup("Unknown section");
        file.setValue("zozura/5", QStringLiteral("ignored"));
    }
    const auto controller = start();
    ASSERT_EQ(sections[0]->lastEditData.data_size(), 1);
    EXPECT_EQ(sections[0]->lastEditData.data(0).id(), 5u);
    EXPECT_EQ(sections[0]->lastEditData.data(0).value(), "plain text");
    EXPECT_EQ(sections[0]->lastEditFilterIndex, 1u);
}

TEST_F(Favorites, AnEditForNoSectionWritesNothing)
{
    const auto controller = start();
    auto file = lastEditFile();
    controller->saveLastEditSettings(file, 7, fields({{1, "a"}}));
    controller->saveLastEditSettings(file, -1, fields({{1, "a"}}));
    // Besides writing, sync() picks up what other QSettings objects have stored in the same file,
    // so a write that bypassed this object would show too.
    file.sync();
    EXPECT_TRUE(file.allKeys().isEmpty());
}

} // namespace
