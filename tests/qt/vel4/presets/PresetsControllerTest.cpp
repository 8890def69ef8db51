// The presets controller over the real database, history and correction
// controller: apply and append with their undo step, save, update, delete,
// rename, export and import, the image proportion, and the popups' texts.
#include "PresetsControllerFixture.h"

#include "ICoordinateConverter.h"
#include "ValueToJson.h"
#include "preset/PresetPopups.h"
#include "preset/PresetsValidator.h"
#include "history/HistoryCommands.h"

#include "ServicesEnvironment.h"

#include "statistics/MixpanelEventSender.h"

#include <testsupport/LoopbackHttpServer.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrl>
#include <filesystem>

namespace presets_test {
namespace {

using ui::preset::Preset;
using ui::velControls::PopupContent;

constexpr const char* kApplyText =
    "Adding a Preset will replace all parameters currently applied to your image. Would you like to continue?";

class PresetsControllerTest : public PresetsControllerFixture {
protected:
    // Saves the current corrections under the name through the popup.
    void saveThroughPopup(const QString& name, bool withLocalAdjustments)
    {
        presets->showSavePopup();
        auto* popup = qobject_cast<ui::preset::SavePresetPopup*>(testsupport::shownPopup());
        // A fatal failure leaves this helper alone; the calling test goes on with its next line.
        ASSERT_NE(popup, nullptr);
        popup->setInputText(name);
        popup->setCheckBoxValue(withLocalAdjustments);
        // Button 0 accepts, so the name and the box have to be set before it.
        testsupport::answerPopup(0);
    }
    QString folder(const char* name)
    {
        const auto path = corrections_test::root().path() / name;
        // Emptied first, since tests count the files in the folder and leftovers of an earlier run
        // would be counted too.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return QString::fromStdString(path.string());
    }
};

TEST_F(PresetsControllerTest, ApplyAsksThenAppliesWithOneUndoStep)
{
    // A copy of the state before the preset, needed twice: it must differ after the apply and be
    // equal again after the undo.
    const Orv::Dictionary before = correction->getCurrentCorrections();
    const int steps = undoCount();
    presets->applyPreset(QStringLiteral("Vivid"));
    PopupContent* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), "Warning");
    EXPECT_EQ(popup->text(), kApplyText);
    EXPECT_EQ(popup->settingsKey(), "showApplyPresetPopup");
    EXPECT_EQ(testsupport::buttonTexts(*popup), QStringList({"Yes", "No"}));
    EXPECT_EQ(undoCount(), steps) << "nothing before the answer";
    testsupport::answerPopup(0);

    // Read after the answer, so the stored time may lie slightly before it; the tolerance of 2
    // seconds absorbs a change of second in between.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    EXPECT_NEAR(preset("Vivid").lastUseTime, now, 2);
    EXPECT_EQ(presets->currentPresetIndex(), -1) << "the push forgets the applied row";
    ASSERT_EQ(undoCount(), steps + 1);
    // The cast proves the kind of the step as well: another command on top of the stack would give
    // null here.
    const auto* command = dynamic_cast<const ui::history::PresetCommand*>(top());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->displayText(), preset("Vivid").uiName);
    const QStringList categories = command->getCategories();
    EXPECT_FALSE(categories.isEmpty()) << "a shipped preset names its categories";
    EXPECT_TRUE(std::is_sorted(categories.begin(), categories.end()));
    EXPECT_NE(correction->getCurrentCorrections(), before);
    // The model was checked above; this reads the row back from the database, which shows that the
    // new time did not stay in memory.
    const auto row = stored(QStringLiteral("Vivid"));
    ASSERT_TRUE(row);
    EXPECT_NEAR(row->lastUseTime, now, 2) << "the row writer stored the last use";

    // One undo has to bring back everything the preset replaced, which is the point of applying it
    // as a single step.
    history()->undo();
    EXPECT_EQ(correction->getCurrentCorrections(), before);
}

TEST_F(PresetsControllerTest, ApplyRefusesUnknownNamesAndTheCorrectionsInForce)
{
    const int steps = undoCount();
    presets->applyPreset(QStringLiteral("No such preset"));
    EXPECT_EQ(testsupport::shownPopup(), nullptr);

    // Moves the corrections away from the original image first, so the refusal below is tested
    // against a state that a preset produced.
    presets->applyPreset(QStringLiteral("Natural"));
    testsupport::answerPopup(0);
    ASSERT_EQ(undoCount(), steps + 1);
    // Saved with the corrections now in force: applying it changes nothing.
    presets->savePreset(QStringLiteral("Same"), true, {});
    // "Same" was never applied under its own name, so the refusal must come from comparing
    // corrections and not from comparing names.
    presets->applyPreset(QStringLiteral("Same"));
    EXPECT_EQ(testsupport::shownPopup(), nullptr);
    EXPECT_EQ(undoCount(), steps + 1);
}

TEST_F(PresetsControllerTest, AnsweringNoAppliesNothingAndTheStoredChoiceSkipsThePopup)
{
    // A settings file of the test's own, so the stored choice does not reach the popups of other
    // tests.
    QSettings popupChoices(QString::fromStdString((corrections_test::root().path() / "choices.ini").string()),
                           QSettings::IniFormat);
    auto& popups = ui::velControls::PopupController::instance();
    popups.setSettings(&popupChoices);
    const int steps = undoCount();
    presets->applyPreset(QStringLiteral("Deep"));
    PopupContent* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    // Must precede the answer, because the answer is what writes the choice to the settings.
    popup->setShowAgainValue(false);
    testsupport::answerPopup(1);
    EXPECT_EQ(undoCount(), steps);
    // The fallback passed to value() is true, so a missing key fails the check; just a stored
    // false passes it.
    EXPECT_FALSE(popupChoices.value("showApplyPresetPopup", true).toBool()) << "stored for either button";

    // The earlier answer was No, yet the preset is applied now: the cleared box means "do not
    // ask", it does not repeat the last button.
    presets->applyPreset(QStringLiteral("Deep"));
    EXPECT_EQ(testsupport::shownPopup(), nullptr);
    EXPECT_EQ(undoCount(), steps + 1) << "applied at once";
    // The popup controller is a shared instance and `popupChoices` is a local; left in place, the
    // pointer would dangle after this test.
    popups.setSettings(nullptr);
}

TEST_F(PresetsControllerTest, SaveStoresTheCurrentCorrectionsWithTheCustomCategories)
{
    edit(22);
    saveThroughPopup(QStringLiteral("Mine"), false);
    // The first number of the request follows the local adjustments box: 0 here with the box
    // cleared, 1 at the end of this test with it set. The second stays 0 in both.
    EXPECT_EQ(correction->requests.back(), std::make_pair(0, 0));
    const auto row = stored(QStringLiteral("Mine"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->source, ::common::db::preset::Type(Preset::CUSTOM));
    auto& categories = *app.services->categories;
    // List equality includes the order, so the personal category must come before "Custom". The
    // leading space belongs to the category's name; without it the lookup finds nothing.
    QList<int> expected{categories.findCategory(QStringLiteral(" All Personal")),
                        categories.findCategory(QStringLiteral("Custom"))};
    EXPECT_EQ(row->categoryIds, expected);
    // The model's row and the controller's lookup by name must give the same corrections.
    EXPECT_EQ(preset("Mine").parameters, presets->presetParameters(QStringLiteral("Mine")));
    EXPECT_EQ(app.services->notifications.model().message(), "Mine successfully saved");
    EXPECT_FALSE(app.services->store->value("ExportPresetWithCP").toBool());

    // The choice of the last save is the next popup's.
    presets->showSavePopup();
    auto* next = qobject_cast<ui::preset::SavePresetPopup*>(testsupport::shownPopup());
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->checkBoxValue());
    EXPECT_FALSE(next->enableSaveToCategory()) << "no custom category is selected";
    EXPECT_EQ(next->url(), "qrc:/app/res/qml/VelPopups/VelSavePresetPopup.qml");
    // The opposite of the stored value, so that a cancel which stored the box anyway would show up
    // in the next check.
    next->setCheckBoxValue(true);
    testsupport::answerPopup(1);
    EXPECT_FALSE(app.services->store->value("ExportPresetWithCP").toBool()) << "cancel stores nothing";

    saveThroughPopup(QStringLiteral("Mine with LA"), true);
    EXPECT_EQ(correction->requests.back(), std::make_pair(1, 0));
}

TEST_F(PresetsControllerTest, SaveToACustomCategoryAddsItsLink)
{
    // Written straight to the database, behind the back of the categories controller; it learns of
    // the new row through the reload below.
    const auto trips = app.services->database->createCategory(databaseType(), QStringLiteral("Trips"), false);
    ASSERT_TRUE(trips);
    app.services->categories->reloadModel();
    ASSERT_TRUE(corrections_test::runUntil([&] { return app.services->categories->model()->isCustomCategory(trips->id); }));
    // Selecting a custom category is what enables the popup's option to save into it; with none
    // selected the option is off.
    app.services->categories->setCurrentCategoryId(trips->id);
    presets->showSavePopup();
    auto* popup = qobject_cast<ui::preset::SavePresetPopup*>(testsupport::shownPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->enableSaveToCategory());
    popup->setInputText(QStringLiteral("Trip look"));
    popup->setSaveToCategory(true);
    testsupport::answerPopup(0);
    const auto row = stored(QStringLiteral("Trip look"));
    ASSERT_TRUE(row);
    // Three links: the two that a saved preset gets anyway, " All Personal" and "Custom", plus the
    // chosen one.
    EXPECT_EQ(row->categoryIds.size(), 3);
    EXPECT_TRUE(row->categoryIds.contains(trips->id));
}

// A missing shipped category is left out of a new preset's links: a link to
// -1 would break the link table.
TEST_F(PresetsControllerTest, AMissingCategoryIsLeftOutOfTheLinks)
{
    auto& categories = *app.services->categories;
    const int custom = categories.findCategory(QStringLiteral("Custom"));
    // A lookup that fails gives a negative id, and removing that would make the rest of the test
    // meaningless.
    ASSERT_GE(custom, 0);
    ASSERT_TRUE(app.services->database->removeCategory(custom));
    categories.reloadModel();
    // Both halves are needed. A model caught empty during its reload would also lack "Custom";
    // finding " All Personal" shows that the new rows have arrived.
    ASSERT_TRUE(corrections_test::runUntil([&] {
        return categories.findCategory(QStringLiteral(" All Personal")) >= 0 &&
               categories.findCategory(QStringLiteral("Custom")) < 0;
    }));
    presets->savePreset(QStringLiteral("Orphan"), true, {});
    const auto row = stored(QStringLiteral("Orphan"));
    ASSERT_TRUE(row) << "the preset is stored";
    // Exactly one link is left. The missing category shortens the list and leaves no placeholder
    // in it.
    EXPECT_EQ(row->categoryIds, QList<int>{categories.findCategory(QStringLiteral(" All Personal"))});
}

TEST_F(PresetsControllerTest, UpdateReplacesOnlyTheCorrections)
{
    edit(10);
    // Without local adjustments, as the update popup's box starts cleared.
    presets->savePreset(QStringLiteral("Mine"), false, {});
    // Copied, because the update below changes the preset in the model and a reference would then
    // compare the new state with itself.
    const Preset saved = preset("Mine");
    QSignalSpy updated(presets.get(), &ui::preset::PresetsController::customPresetUpdated);

    presets->updateCustomPreset(QStringLiteral("Mine"));
    PopupContent* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text(), "Are you sure you want to replace this preset?");
    testsupport::answerPopup(0);
    // Confirming alone is not enough for the signal: the corrections are still those of edit(10),
    // so there is nothing to replace.
    EXPECT_EQ(updated.count(), 0) << "the same corrections change nothing";

    // A value other than the 10 saved above; this difference is what turns the second confirmation
    // into a real update.
    edit(40);
    presets->updateCustomPreset(QStringLiteral("Mine"));
    testsupport::answerPopup(0);
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated.at(0).at(0).toInt(), *saved.id);
    const Preset now = preset("Mine");
    EXPECT_NE(now.parameters, saved.parameters);
    // The categories must survive, since an update that rebuilt the row as a new preset could lose
    // links the user had made.
    EXPECT_EQ(now.categoryIds, saved.categoryIds);
    const auto row = stored(QStringLiteral("Mine"));
    ASSERT_TRUE(row);
    // The database keeps the corrections as JSON, so the model's dictionary is converted before
    // the two are compared.
    EXPECT_EQ(row->dictionary, vel::ValueToJson(Orv::Value(now.parameters)));
}

// Saving and updating a custom preset each send one statistics event with
// its action and what its corrections hold; the name the user typed stays
// on the machine.
TEST_F(PresetsControllerTest, SaveAndUpdateSendTheirStatisticsEvents)
{
    testsupport::LoopbackHttpServer server;
    testsupport::TestRoot scope;
    // Redirected before the sender is made from the settings, so the events go to the local server
    // and not to the real service.
    services_test::useLoopbackServices(scope, server.authority());
    auto statistics = std::make_shared<ui::common::MixpanelEventSender>(*app.services->settings, "gb", false);
    // Replaces the fixture's controller, which was made without a sender and would report nothing.
    presets = makePresets(statistics);

    edit(10);
    presets->savePreset(QStringLiteral("Grandma's garden"), true, {});
    // Makes the corrections differ from the saved ones; an update with equal corrections changes
    // nothing.
    edit(40);
    presets->updatePreset(QStringLiteral("Grandma's garden"), false);
    QCoreApplication::processEvents();
    // Sending has to be finished before the server's requests are read, or the second event could
    // be missing from the list.
    statistics->finishSending();

    std::vector<nlohmann::json> events;
    for (const std::string& request : server.requests())
        events.push_back(nlohmann::json::parse(services_test::trackedJson(request)));
    // Fatal on purpose: the loop indexes `actions`, which has two entries, so a third event would
    // read past its end.
    ASSERT_EQ(events.size(), 2u);
    const char* const actions[] = {"Create", "Update"};
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].at("event"), "Save Preset");
        const nlohmann::json& properties = events[i].at("properties");
        EXPECT_EQ(properties.at("Preset Action"), actions[i]);
        // Taken from the preset's corrections: no local adjustments here.
        EXPECT_EQ(properties.at("LC included"), "No");
        EXPECT_EQ(properties.at("Number of LC"), "0");
        // Searches the whole event and not one property, so the name is found wherever it might
        // slip in.
        EXPECT_EQ(events[i].dump().find("Grandma"), std::string::npos) << events[i].dump();
    }
}

TEST_F(PresetsControllerTest, DeleteAsksAndRemovesTheRowFromTheDatabase)
{
    presets->savePreset(QStringLiteral("Gone"), true, {});
    presets->showDeletePopup(QStringLiteral("Gone"));
    PopupContent* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text(), "Are you sure you want to delete this preset?");
    // Button 1 declines, and the row must still be there; the same popup is then opened again and
    // accepted.
    testsupport::answerPopup(1);
    EXPECT_TRUE(model().findRow(QStringLiteral("Gone")));

    presets->showDeletePopup(QStringLiteral("Gone"));
    testsupport::answerPopup(0);
    EXPECT_FALSE(model().findRow(QStringLiteral("Gone")));
    // The model drops the row for the window; this asks the database too, where a surviving row
    // would come back with the next load.
    EXPECT_FALSE(stored(QStringLiteral("Gone")));
    EXPECT_EQ(app.services->notifications.model().message(), "Gone successfully removed");
}

TEST_F(PresetsControllerTest, RenameKeepsDefaultPresetsAndChecksTheType)
{
    presets->savePreset(QStringLiteral("Old name"), true, {});
    const struct {
        QString from, to;
        int type;
        bool renamed;
    } cases[] = {
        {QStringLiteral("Vivid"), QStringLiteral("Mine"), Preset::DEFAULT, false},
        {QStringLiteral("Old name"), QStringLiteral("New name"), Preset::IMPORTED, false},
        {QStringLiteral("Nobody"), QStringLiteral("New name"), Preset::CUSTOM, false},
        {QStringLiteral("Old name"), QStringLiteral("New name"), Preset::CUSTOM, true},
    };
    // The order of the table matters. Each check looks for the target name, and the cases are run
    // on one model: the successful rename of "Old name" stands last because it uses up the source
    // and makes "New name" exist. Placed earlier, it would make the refused cases look renamed.
    for (const auto& c : cases) {
        presets->renamePreset(c.from, c.to, c.type);
        EXPECT_EQ(model().findRow(c.to).has_value(), c.renamed) << c.from.toStdString() << " " << c.type;
    }
    EXPECT_TRUE(stored(QStringLiteral("New name")));
    EXPECT_FALSE(stored(QStringLiteral("Old name")));
}

TEST_F(PresetsControllerTest, ExportThenImportTakesAFreeName)
{
    edit(30);
    presets->savePreset(QStringLiteral("Sunset"), true, {});
    const QString out = folder("export");
    // "Sunset" is a custom preset although the type passed is IMPORTED: when a name is given, the
    // name decides what is written. The call without a name further down selects by type.
    presets->exportPresets(QUrl::fromLocalFile(out), Preset::IMPORTED, QStringLiteral("Sunset"));
    const QString file = out + QStringLiteral("/Sunset.json");
    ASSERT_TRUE(QFile::exists(file));

    // Suffixes are compared in lower case; others are ignored.
    const QString upper = out + QStringLiteral("/Copy.JSON");
    // The copy differs in its file name alone; its content still says "Sunset", and that is the
    // name the import goes by.
    ASSERT_TRUE(QFile::copy(file, upper));
    const QString text = out + QStringLiteral("/Notes.txt");
    ASSERT_TRUE(QFile::copy(file, text));
    // "Sunset" is taken, so the first file becomes "Sunset(1)" and the second "Sunset(2)". The
    // text file has the same content, so accepting it would create the "Sunset(3)" ruled out
    // below.
    presets->importPresets({QUrl::fromLocalFile(file), QUrl::fromLocalFile(upper), QUrl::fromLocalFile(text)});
    for (const char* name : {"Sunset(1)", "Sunset(2)"}) {
        const Preset& imported = preset(QString::fromLatin1(name));
        EXPECT_EQ(imported.type, Preset::IMPORTED) << name;
        // The file keeps the numbers, not whether a whole one was a double.
        EXPECT_EQ(vel::ValueToJson(Orv::Value(imported.parameters)),
                  vel::ValueToJson(Orv::Value(preset("Sunset").parameters)))
            << name;
        EXPECT_TRUE(stored(QString::fromLatin1(name))) << name;
    }
    EXPECT_FALSE(model().findRow(QStringLiteral("Sunset(3)")));

    // Every imported preset at once.
    const QString all = folder("all");
    presets->exportPresets(QUrl::fromLocalFile(all), Preset::IMPORTED);
    // The custom "Sunset" is absent: just the two presets that came in through the import have the
    // type asked for.
    EXPECT_EQ(QDir(all).entryList(QDir::Files), QStringList({"Sunset(1).json", "Sunset(2).json"}));
    const QString none = folder("none");
    presets->exportPresets(QUrl::fromLocalFile(none), Preset::CUSTOM, QString());
    EXPECT_EQ(QDir(none).entryList(QDir::Files).size(), 1) << "the one custom preset";
}

// Names in files follow the rules of typed ones: 1 to 100 allowed
// characters, also with the number of a taken name.
TEST_F(PresetsControllerTest, ImportedNamesFollowTheNameRules)
{
    edit(30);
    presets->savePreset(QStringLiteral("Base"), true, {});
    const QString out = folder("names");
    presets->exportPresets(QUrl::fromLocalFile(out), Preset::IMPORTED, QStringLiteral("Base"));
    QFile exported(out + QStringLiteral("/Base.json"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // A real export serves as the template, so the files below differ from a valid one in nothing
    // but the name.
    const QJsonObject base = QJsonDocument::fromJson(exported.readAll()).object();
    ASSERT_TRUE(base.value("Info").isObject());

    const QString longName(150, QLatin1Char('x'));
    // In the first case the tab, the bell character, the slash and the dot each become an
    // underscore while the accented letter stays. The other two import the same 150 characters:
    // first they are cut to 100, then that name is taken, so 97 characters plus the 3 of "(1)"
    // make 100 again. These two depend on their order.
    const struct {
        QString inFile;
        QString kept;
    } cases[] = {
        {QStringLiteral("Tab\tand\abell/slash.\u00e9"), QStringLiteral("Tab_and_bell_slash_\u00e9")},
        {longName, QString(100, QLatin1Char('x'))},
        {longName, QString(97, QLatin1Char('x')) + QStringLiteral("(1)")},
    };
    ui::preset::PresetsValidator validator;
    validator.setPresetsController(presets.get());
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept.toStdString());
        QJsonObject file = base;
        // value() returns a copy, so the changed "Info" object has to be inserted again to take
        // effect.
        QJsonObject info = file.value("Info").toObject();
        info.insert("name", c.inFile);
        file.insert("Info", info);
        const QString path = out + QStringLiteral("/named-%1.json").arg(++number);
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(QJsonDocument(file).toJson());
        // Closed before the import, so that the buffered text is on disk when the controller reads
        // the file.
        written.close();
        presets->importPresets({QUrl::fromLocalFile(path)});
        ASSERT_TRUE(model().findRow(c.kept));
        EXPECT_TRUE(stored(c.kept));
        QString name = c.kept;
        int pos = 0;
        // The preset now exists under this very name, and the validator would report it as taken.
        // Passing it as the own name, in lower case, leaves the character and length rules to be
        // checked.
        validator.setSelfCheckName(name.toLower());
        EXPECT_EQ(validator.validate(name, pos), QValidator::Acceptable);
    }
}

TEST_F(PresetsControllerTest, AnotherApplicationsPresetFileIsRefused)
{
    const QString out = folder("foreign");
    const QString file = out + QStringLiteral("/Foreign.json");
    QFile foreign(file);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // Well-formed JSON with both sections and a usable name; what is foreign is the parameter
    // keys, which belong to another application than the fixture's HDRLumo.
    foreign.write(R"({"Corrections": {"DuvuroLumoActive": true, "DuvuroLumoParams": {}}, "Info": {"name": "Foreign"}})");
    foreign.close();
    // Installed before the import, since it can hold just the messages that are logged while it
    // exists.
    testsupport::QtMessageCapture messages;
    presets->importPresets({QUrl::fromLocalFile(file)});
    EXPECT_FALSE(model().findRow(QStringLiteral("Foreign")));
    EXPECT_TRUE(messages.contains(QtDebugMsg, QStringLiteral("Cannot parse JSON preset file")));
}

// Legacy texts, one a file or several in a slotted file; a text the
// conversion throws on is refused without ending the import.
TEST_F(PresetsControllerTest, LegacyFilesAreImportedPieceByPiece)
{
    // Builds one complete legacy text; `extra` is appended after the valid lines, so a bad line
    // can be added to a text that is otherwise accepted.
    const auto legacy = [](const std::string& name, const std::string& extra = {}) {
        return "VELSERIAL 1\nInfo.pluginName=s:HDRLumoPro2\nUI.name=s:" + name +
               "\nEngine.HDRLumoToneMappingActive=b:true\nEngine.HDRLumoToneMappingParams.Exposure=d:1.5\n" + extra;
    };
    const QString out = folder("legacy");
    const auto write = [&](const char* file, const std::string& text) {
        QFile f(out + QLatin1Char('/') + QLatin1String(file));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Written with its explicit length as raw bytes; the broken text holds bytes that are not
        // valid UTF-8, and a detour through QString would change them.
        f.write(text.data(), static_cast<qint64>(text.size()));
        return QUrl::fromLocalFile(f.fileName());
    };
    std::string slots;
    // "Q1" is there twice on purpose: the second piece finds the name taken by the first and is
    // stored as "Q1(1)".
    for (const char* name : {"Q1", "Q2", "Q1"})
        slots += std::string("__SLOTNAME=") + name + "\r\n" + legacy(name);
    // The broken file goes first, so the presets found afterwards prove that the import continued
    // past it. "One.NP" also covers a suffix in upper case.
    const QList<QUrl> urls{write("Broken.np", legacy("Broken", "Engine.LocalParameters[0].Name=s:\xff\xfe\n")),
                           write("One.NP", legacy("Old Warm")), write("Three.qss", slots)};
    EXPECT_NO_THROW(presets->importPresets(urls));
    for (const char* name : {"Old Warm", "Q1", "Q2", "Q1(1)"}) {
        EXPECT_EQ(preset(QString::fromLatin1(name)).type, Preset::IMPORTED) << name;
        EXPECT_TRUE(stored(QString::fromLatin1(name))) << name;
    }
    EXPECT_FALSE(model().findRow(QStringLiteral("Broken")));
}

// The model throws for a preset without corrections; no road lets it reach QML.
TEST_F(PresetsControllerTest, APresetWithoutCorrectionsIsRefusedQuietly)
{
    ::common::db::preset::Data empty;
    empty.name = QStringLiteral("Hollow");
    empty.source = ::common::db::preset::Type(Preset::CUSTOM);
    empty.dictionary = nlohmann::json::object();
    // Added directly to the database, so the controller has to meet the empty corrections when it
    // loads the row.
    ASSERT_TRUE(app.services->database->addPreset(empty, databaseType()));
    presets->reloadModel();
    ASSERT_TRUE(corrections_test::runUntil([&] { return model().findRow(QStringLiteral("Hollow")).has_value(); }));
    const int steps = undoCount();
    EXPECT_NO_THROW(presets->applyPreset(QStringLiteral("Hollow")));
    EXPECT_EQ(testsupport::shownPopup(), nullptr);
    EXPECT_EQ(undoCount(), steps);
    // The inner check sits inside the outer one so that both the absence of an exception and the
    // empty result are tested on one call.
    EXPECT_NO_THROW(EXPECT_TRUE(presets->presetParameters(QStringLiteral("Hollow")).Empty()));
    const QString out = folder("hollow");
    EXPECT_NO_THROW(presets->exportPresets(QUrl::fromLocalFile(out), Preset::CUSTOM));
    // "Hollow" is the sole custom preset in this test, so an export of that type has nothing to
    // write, not even an empty file.
    EXPECT_TRUE(QDir(out).isEmpty());
}

TEST_F(PresetsControllerTest, TheNameValidatorRefusesTakenAndForbiddenNames)
{
    ui::preset::PresetsValidator validator;
    QString free = QStringLiteral("abc");
    int pos = 0;
    // Without a controller the validator cannot tell whether a name is taken. It answers
    // Intermediate, which lets the user go on typing but not accept.
    EXPECT_EQ(validator.validate(free, pos), QValidator::Intermediate) << "no controller, no acceptable name";
    QSignalSpy changed(&validator, &ui::preset::PresetsValidator::presetsControllerChanged);
    validator.setPresetsController(presets.get());
    // The same controller a second time: the signal announces a change, so the count stays at 1.
    validator.setPresetsController(presets.get());
    EXPECT_EQ(changed.count(), 1);
    // Invalid is for text that no further typing can repair, such as a slash or a 101st character.
    // Intermediate is for text that may still become a name: empty, blank or taken, as "vivid"
    // could grow into a longer free name. Taken names are compared without regard to case, and the
    // own name is exempt: "Vivid" passes with "vivid" as self, "Natural" does not.
    const struct {
        QString text;
        QString self;
        QValidator::State state;
    } cases[] = {
        {QStringLiteral("My (2) [x]"), {}, QValidator::Acceptable},
        {QStringLiteral("Ünïcødé ~!#$&+',-_9"), {}, QValidator::Acceptable},
        {QString(100, QLatin1Char('a')), {}, QValidator::Acceptable},
        {QString(101, QLatin1Char('a')), {}, QValidator::Invalid},
        {QString(), {}, QValidator::Intermediate},
        {QStringLiteral("a/b"), {}, QValidator::Invalid},
        {QStringLiteral("a;b"), {}, QValidator::Invalid},
        {QStringLiteral("   "), {}, QValidator::Intermediate},
        {QStringLiteral(" a "), {}, QValidator::Acceptable},
        {QStringLiteral("vivid"), {}, QValidator::Intermediate},
        {QStringLiteral("Vivid"), QStringLiteral("vivid"), QValidator::Acceptable},
        {QStringLiteral("Natural"), QStringLiteral("vivid"), QValidator::Intermediate},
    };
    // Each case is taken by value because validate() needs a text it may modify.
    for (auto c : cases) {
        validator.setSelfCheckName(c.self);
        EXPECT_EQ(validator.validate(c.text, pos), c.state) << c.text.toStdString();
    }
}

// The save popup's validator takes the characters a name cannot hold out
// of the text, keeping the cursor on its character, and names each once.
TEST_F(PresetsControllerTest, TheSavePopupsValidatorLeavesOutRefusedCharactersAndNamesThem)
{
    ui::preset::PresetsValidator validator;
    validator.setPresetsController(presets.get());
    validator.setLeavesOutRefused(true);
    QSignalSpy changed(&validator, &ui::preset::PresetsValidator::leftOutChanged);
    const QString smile = QStringLiteral("\U0001F600");
    // Positions count UTF-16 units, and the emoji takes two. In x, emoji, y the cursor before y is
    // at 3 and moves to 1 once the two units are gone; a cursor at 1 has nothing removed before it
    // and stays. The first text has 22 units and loses 5, hence 17. `leftOut` grows from case to
    // case because one validator runs through them, and a character already named, like the slash
    // in "a/b", is not added again.
    const struct {
        QString text;
        int pos;
        QString kept;
        int keptPos;
        QString leftOut;
        QValidator::State state;
    } cases[] = {
        {QStringLiteral("Audit <b>bold</b> & co"), 22, QStringLiteral("Audit bboldb & co"), 17, QStringLiteral("<>/"),
         QValidator::Acceptable},
        {QStringLiteral("a/b"), 2, QStringLiteral("ab"), 1, QStringLiteral("<>/"), QValidator::Acceptable},
        {QStringLiteral("x") + smile + QStringLiteral("y"), 3, QStringLiteral("xy"), 1, QStringLiteral("<>/") + smile,
         QValidator::Acceptable},
        {QStringLiteral("x") + smile + QStringLiteral("y"), 1, QStringLiteral("xy"), 1, QStringLiteral("<>/") + smile,
         QValidator::Acceptable},
        {QStringLiteral(";"), 1, QString(), 0, QStringLiteral("<>/") + smile + QStringLiteral(";"),
         QValidator::Intermediate},
        {QStringLiteral("   "), 3, QStringLiteral("   "), 3, QStringLiteral("<>/") + smile + QStringLiteral(";"),
         QValidator::Intermediate},
    };
    // Counts the cases in which the list grew: the first, the third and the fifth. The signal must
    // keep step, so a refused character that is already listed stays silent.
    int announced = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString text = c.text;
        int pos = c.pos;
        const QString before = validator.leftOut();
        EXPECT_EQ(validator.validate(text, pos), c.state);
        EXPECT_EQ(text, c.kept);
        EXPECT_EQ(pos, c.keptPos);
        EXPECT_EQ(validator.leftOut(), c.leftOut);
        if (validator.leftOut() != before)
            ++announced;
        EXPECT_EQ(changed.count(), announced);
    }
    // Clearing a list that holds something is a change as well and gives one more signal.
    validator.forgetLeftOut();
    EXPECT_EQ(validator.leftOut(), QString());
    EXPECT_EQ(changed.count(), announced + 1);
}

// Adds nothing to its base; it groups the proportion test under a suite name of its own.
class PresetsProportion : public PresetsControllerTest {};

TEST_F(PresetsProportion, FollowsTheImageWithinItsBounds)
{
    // The values in force before this test opens a photo: 3 to 2, landscape.
    EXPECT_FLOAT_EQ(presets->imageProportion(), 1.5f);
    EXPECT_FALSE(presets->portraitMode());
    // The proportion is width over height, held between 0.5 and 2.4: 300x100 gives 3 and is cut to
    // 2.4, 100x300 gives about 0.33 and is raised to 0.5. The other two lie inside the bounds and
    // pass unchanged, 75x100 as 0.75 and 120x80 as 1.5.
    const struct {
        int width, height;
        float proportion;
        bool portrait;
    } cases[] = {{300, 100, 2.4f, false}, {100, 300, 0.5f, true}, {75, 100, 0.75f, true}, {120, 80, 1.5f, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(app.openPhoto(c.width, c.height));
        // Opening returns before the engine works with the new size; read too early, the
        // proportion would still be that of the previous photo.
        ASSERT_TRUE(corrections_test::runUntil(
            [&] { return app.engine->getCoordinateConverter()->getOutputSize() == Orv::Size(c.width, c.height); }));
        EXPECT_FLOAT_EQ(presets->imageProportion(), c.proportion) << c.width << "x" << c.height;
        EXPECT_EQ(presets->portraitMode(), c.portrait) << c.width << "x" << c.height;
    }
}

} // namespace
} // namespace presets_test
