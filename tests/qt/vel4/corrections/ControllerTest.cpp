// The correction controller of every application, built from its shipped
// correction model over its real engine: what QML finds, the corrections
// dictionary written and read back, the engine's form of it, the engine's
// lists in the models, and the corrections an opened file brings.
#include "ApplicationFixture.h"

#include "curve/LACController.h"
#include "filter/BurnEdgesController.h"
#include "filter/CorrectionControllerTables.h"
#include "filter/CorrectionModelDescription.h"
#include "filter/VelCorrectionPresetsModel.h"
#include "filter/VelCorrectionStringModel.h"
#include "history/HistoryCommands.h"

#include "SmartCopyPasteDataHandler.h"
#include "StoredBlockReading.h"
#include "ValueToJson.h"
#include "common/KeptCorrections.h"

#include <orvengine/Catalogue.h>
#include <orvengine/Engine.h>
#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace corrections_test {
namespace {

// Only the first letter changes, so "depthRadioButtons" becomes "DepthRadioButtons"; an empty name
// stays empty, since left(1) and mid(1) are both empty then.
QString withFirstUpper(const QString& name)
{
    return name.left(1).toUpper() + name.mid(1);
}

// Every slider away from its default, every choice on its last entry, every switch flipped.
void editEverything(VelCorrectionController& controller, const CorrectionModelDescription& d)
{
    // The ASSERT in this loop leaves this helper, not the calling test: a missing slider model is
    // reported as a failure, but the test goes on with the models edited so far.
    for (const auto& [name, model] : d.sliderModels) {
        VelCorrectionModel* sliders = controller.findCorrectionModel(name);
        ASSERT_NE(sliders, nullptr) << name.toStdString();
        for (int row = 0; row < sliders->rowCount(); ++row)
            sliders->setFloatData(row, sliders->data(sliders->index(row, 0), 262).toDouble());
        // The switch is flipped relative to its present state, once per model and after its rows.
        // A second call of this function on the same controller would flip it back, so call it
        // once per controller.
        sliders->setCorrectionEnabled(!sliders->correctionEnabled());
    }
    // Presets whose list is text may have no presets model; they are skipped here and reached
    // through stringModelNames() and selectLastTexts() instead. An edit of everything therefore
    // needs both helpers.
    for (const auto& [name, model] : d.presetModels) {
        if (VelCorrectionPresetsModel* presets = controller.findPresetModel(name))
            presets->setCurrentIndex(presets->rowCount() - 1);
    }
}

// Names without a string model are passed over without a failure. For a list without rows the
// index set is 0 - 1 = -1, which selects no entry.
void selectLastTexts(VelCorrectionController& controller, const QStringList& names)
{
    for (const QString& name : names)
        if (VelCorrectionStringModel* texts = controller.findStringModel(name))
            texts->setCurrentIndex(texts->rowCount() - 1);
}

// Text lists are described in three places: the string models themselves, the entries of the step
// sliders, and those presets whose list is text. A new kind of text list has to be added here, or
// the tests that walk these names will not cover it.
QStringList stringModelNames(const CorrectionModelDescription& d)
{
    QStringList names;
    for (const auto& [name, model] : d.stringModels)
        names.append(name);
    for (const auto& sliders : d.stepSliders)
        for (const auto& entry : sliders.entries)
            names.append(entry.modelName);
    for (const auto& [name, model] : d.presetModels)
        if (model.textList)
            names.append(name);
    return names;
}

// Dictionaries are compared as JSON, so that one == covers every nested group and value.
vel::Json json(const Orv::Dictionary& dictionary)
{
    return vel::ValueToJson(Orv::Value(dictionary));
}

class EveryApplication : public ::testing::TestWithParam<Application> {
protected:
    // googletest sets the parameter before it constructs the fixture, so GetParam() can already be
    // used in this initialiser.
    EveryApplication() : fixture(GetParam()) {}
    CorrectionModelDescription description() const
    {
        // What the tests expect is read from the shipped model and not asked of the controller
        // under test. It is read afresh on each call, so a test that needs it repeatedly keeps its
        // own copy.
        return CorrectionModelDescription::read(shippedCorrectionModel(GetParam()).object());
    }

    ApplicationFixture fixture;
};

// Registers the controller under a prefix, then looks up each name that follows from the model's
// description in the root context and compares the object found with the one the C++ accessor
// returns.
TEST_P(EveryApplication, QmlFindsTheControllerItsModelsAndItsSubControllers)
{
    const auto controller = fixture.makeController();
    const CorrectionModelDescription d = description();
    // Declared after the controller, so it is destroyed first: the context is gone before this
    // test lets go of the controller whose objects it names.
    QQmlEngine qml;
    controller->registerQMLProperties(&qml, QStringLiteral("FilterParameters"));
    QQmlContext* context = qml.rootContext();
    // An unknown name gives an invalid variant, which converts to a null pointer. The checks for
    // absent controllers below rely on that.
    const auto object = [&](const QString& name) { return context->contextProperty(name).value<QObject*>(); };

    EXPECT_EQ(object("FilterParametersControl"), controller.get());
    // Slider models are registered under their names exactly as the model spells them, while the
    // text lists and presets below get an upper-case first letter, as in
    // "FilterParametersModelDepthRadioButtons".
    for (const auto& [name, model] : d.sliderModels)
        EXPECT_EQ(object("FilterParametersModel" + name), controller->findCorrectionModel(name)) << name.toStdString();
    for (const QString& name : stringModelNames(d)) {
        const QString registered = "FilterParametersModel" + withFirstUpper(name);
        EXPECT_EQ(object(registered), controller->findStringModel(name)) << registered.toStdString();
    }
    for (const auto& [name, model] : d.presetModels) {
        // Presets with a text list were already checked as string models in the loop before.
        if (!model.textList)
            EXPECT_EQ(object("FilterParametersModel" + withFirstUpper(name)), controller->findPresetModel(name))
                << name.toStdString();
    }
    for (const char* name : {"FiltersDBController", "FiltersDBModel", "FiltersDBProxyModelByNameAndCategory",
                             "HistoryCommandController", "HistoryCommandControllerModel"})
        EXPECT_NE(object(name), nullptr) << name;
    // Levels and curves publish themselves when the model has them.
    for (const char* name : {"LACController", "LACModel"})
        EXPECT_EQ(object(name) != nullptr, d.levelsAndCurves.has_value()) << name;
    // The C++ accessor has to agree with what QML sees: null exactly when the model describes no
    // levels and curves.
    EXPECT_EQ(controller->getLacController() != nullptr, d.levelsAndCurves.has_value());
    // Without burned edges their stand-in registers nothing.
    for (const char* name : {"BurnEdgesController", "BurnEdgesCorrectionModel"})
        EXPECT_EQ(object(name) != nullptr, d.hasBurnEdges()) << name;
    // The interface model is registered without the "FilterParameters" prefix: its own name with
    // an upper-case first letter, followed by "UIModel".
    if (d.uiModel)
        EXPECT_NE(object(withFirstUpper(d.uiModel->name) + "UIModel"), nullptr);
}

// Edits one controller as far as possible, writes its corrections, applies them to a fresh
// controller of the same application and compares what the two then write.
TEST_P(EveryApplication, CorrectionsWrittenAndReadBackAreTheSame)
{
    const auto edited = fixture.makeController();
    const CorrectionModelDescription d = description();
    editEverything(*edited, d);
    selectLastTexts(*edited, stringModelNames(d));
    // The curve is edited by itself, since editEverything() does not touch it; applications
    // without levels and curves skip this step.
    if (const auto curves = edited->getLacController()) {
        const int rgb = 3; // the channel every model configures
        ASSERT_TRUE(curves->addCP(rgb, {0.3, 0.6}));
        curves->applyPendingHistoryCommand();
    }

    // getCorrections() takes the request by non-const reference, so it has to be a named object.
    // The same one is used again for the read-back at the end, so that both dictionaries are
    // written for the same kind of request.
    CorrectionsRequest result = CorrectionsRequest::result();
    const Orv::Dictionary corrections = edited->getCorrections(result, QString(), false);
    for (const std::string& key : d.activateKeys)
        EXPECT_TRUE(corrections.GetValueForKey(key).AsBool()) << key;
    // These entries belong to a result request. The {0, 0} request further down shows that the
    // first two are left out when local adjustments are not asked for.
    EXPECT_TRUE(corrections.GetValueForKey("LocalParametersActive").AsBool());
    EXPECT_EQ(corrections.GetValueForKey("LocalParamsAPIVersion").AsString(), "V2");
    EXPECT_EQ(corrections.GetValueForKey("UIParams").GetType(), Orv::Value::kDictionary);
    // Each group of the layout is a dictionary of its own.
    for (auto member = d.correctionsTemplate.begin(); member != d.correctionsTemplate.end(); ++member)
        if (member.value().isObject())
            EXPECT_EQ(corrections.GetValueForKey(member.key().toStdString()).GetType(), Orv::Value::kDictionary)
                << member.key().toStdString();
    // Without local adjustments no versions are written.
    CorrectionsRequest none{0, 0};
    const Orv::Dictionary plain = edited->getCorrections(none, QString(), false);
    EXPECT_FALSE(plain.GetValueForKey("LocalParamsAPIVersion").IsValid());
    EXPECT_FALSE(plain.GetValueForKey("LocalParametersActive").IsValid());

    const auto fresh = fixture.makeController();
    // The fresh controller has to differ from the edited one before anything is applied. Otherwise
    // the equalities at the end would hold even if applyCorrections() did nothing.
    CorrectionsRequest display = CorrectionsRequest::display();
    // The applications of dynamic filters only have the filters' stack to edit.
    if (fresh->getDynamicFilterKey().empty())
        ASSERT_NE(json(fresh->getCorrections(display, QString(), false)),
                  json(edited->getCorrections(display, QString(), false)));
    fresh->applyCorrections(corrections, nullptr, false);
    // Compared in two forms: the dictionary as written for a result request, and the current
    // corrections, which the engine's form and the stored block are checked against in the tests
    // below.
    EXPECT_EQ(json(fresh->getCorrections(result, QString(), false)), json(corrections));
    EXPECT_EQ(json(fresh->getCurrentCorrections()), json(edited->getCurrentCorrections()));
}

// Reads the same untouched state twice, as corrections and as engine parameters. Each relocated
// parameter must sit at its source path in the first, and in the second under the destination path
// with its own last name, with an equal value.
TEST_P(EveryApplication, TheEngineFindsEachRelocatedParameterWhereItsDescriptionPutsIt)
{
    const auto controller = fixture.makeController();
    const CorrectionModelDescription d = description();
    const vel::Json corrections = json(controller->getCurrentCorrections());
    const vel::Json engine = json(controller->getEngineParameters(true));
    // Follows a path of keys and returns a pointer into the document given, or null as soon as a
    // part is missing or its parent is no object. The document has to outlive the pointer, which
    // is why both forms are kept in locals.
    const auto at = [](const vel::Json& document, const QStringList& path) -> const vel::Json* {
        const vel::Json* node = &document;
        for (const QString& part : path) {
            // Checked before indexing: the document is const, so no entry can be created for a
            // missing key.
            if (!node->is_object() || !node->contains(part.toStdString()))
                return nullptr;
            node = &(*node)[part.toStdString()];
        }
        return node;
    };
    for (const auto& [source, destination] : d.parameterRelocations) {
        SCOPED_TRACE(source.join('/').toStdString());
        ASSERT_NE(at(corrections, source), nullptr) << "kept in its group in the corrections";
        // The parameter is moved, not copied: nothing may be left at its old place in the engine's
        // form.
        EXPECT_EQ(at(engine, source), nullptr);
        // The destination names just the new parent. A source ending in LightingV3BlackPoint is
        // looked for at the destination path with LightingV3BlackPoint appended.
        const vel::Json* moved = at(engine, destination + QStringList{source.last()});
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(*moved, *at(corrections, source));
    }
    // A description without relocations passes the loop above without a check, so one known
    // relocation is required by name here.
    if (GetParam().type == ApplicationType::DuvuroLumo)
        EXPECT_TRUE(d.parameterRelocations.count({"DuvuroLumoParams", "GlobalAdjustments", "LightingV3BlackPoint"}));
}

// What an application writes, the headless tools and the other roads read
// back whole: its top-level keys are taken for it from a corrections file,
// and a block holding its edited corrections has nothing to name.
TEST_P(EveryApplication, ItsStoredCorrectionsReadWholeUnderItsOwnKeys)
{
    const auto controller = fixture.makeController();
    CorrectionsRequest everything{2, 0};
    std::set<std::string> written;
    // The top-level keys are collected from an unedited controller; nested keys do not matter
    // here, since a file's corrections are picked out by their top-level keys.
    controller->getCorrections(everything, QString(), false)
        .Apply(Orv::IReadableDictionary::kAscendingKeys, [&](const std::string& key, const Orv::Value&) {
            written.insert(key);
            return true;
        });
    const std::set<std::string>* taken = vel::plugin::common::correctionKeysOf(GetParam().pluginName);
    ASSERT_NE(taken, nullptr);
    // Checked in one direction: each key written has to be in the set, while the set may hold keys
    // that this controller did not write.
    for (const std::string& key : written)
        EXPECT_TRUE(taken->contains(key)) << key;

    const CorrectionModelDescription d = description();
    editEverything(*controller, d);
    selectLastTexts(*controller, stringModelNames(d));
    // The edited corrections go in as JSON text under the application's name, come out as the full
    // stored block, and that block is read again under the same name. If something in it is not
    // understood, the reading's description says so in the failure.
    vel::plugin::logic::SmartCopyPasteDataHandler handler(GetParam().pluginName, "7",
                                                          controller->getDynamicFilterKey());
    handler.updateCurrentPluginParams(vel::dictionaryToJsonString(controller->getCurrentCorrections()));
    const vel::plugin::logic::StoredBlockReading reading =
        vel::plugin::logic::readStoredBlock(handler.fullNonDestructiveData().dump(), GetParam().pluginName);
    EXPECT_TRUE(reading.whole()) << reading.description();
}

// Runs each TEST_P above once per entry of applications(), with nameOf() supplying the suffix of
// the test's name; an application added to that list is covered without a change here.
INSTANTIATE_TEST_SUITE_P(Applications, EveryApplication, ::testing::ValuesIn(applications()), nameOf);

// --- the engine's lists in the models

TEST(EngineLists, TheStepSlidersOfTheHdrApplicationAreTheEnginesSelectionLists)
{
    ApplicationFixture fixture(applicationOf(ApplicationType::HDRLumo));
    const auto controller = fixture.makeController();
    struct Case {
        const char* model;
        QStringList values;
        const char* selected;
    };
    // The lists are compared in order, so a reordered list fails as well. The selected entry is
    // the model's default and not simply the first row: "Normal" is the third of the four depth
    // values.
    for (const Case& c : {Case{"depthRadioButtons", {"Off", "Soft", "Normal", "Strong"}, "Normal"},
                          Case{"detailRadioButtons", {"Soft", "Realistic", "Accentuated", "Sharp"}, "Realistic"},
                          Case{"dramaRadioButtons", {"Flat", "Natural", "Deep", "Dramatic"}, "Natural"}}) {
        const VelCorrectionStringModel* model = controller->findStringModel(c.model);
        ASSERT_NE(model, nullptr) << c.model;
        EXPECT_EQ(model->stringList(), c.values);
        EXPECT_EQ(model->getParameters().GetValueForKey(c.model).AsString(), c.selected);
    }
    const VelCorrectionPresetsModel* vignettes = controller->findPresetModel("vignettePreset");
    ASSERT_NE(vignettes, nullptr);
    EXPECT_GT(vignettes->rowCount(), 0);
}

TEST(EngineLists, AStepSliderTheEngineHasNoListForIsEmpty)
{
    ApplicationFixture fixture(applicationOf(ApplicationType::HDRLumo));
    // The capture has to start before the controller is made, since the message is logged while
    // its models are being built.
    testsupport::QtMessageCapture messages;
    const auto controller = fixture.makeController(QJsonDocument::fromJson(R"({"Corrections": {"stepSliderModels": {
        "correctionParams": "HDRLumoToneMappingParams", "filterName": "ToneCompression",
        "parameters": [{"modelName": "glowRadioButtons", "defaultValue": "Soft", "uiname": "Glow"}]}}})"));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Can not get selection list data for filter"));
    // The model still exists, so whoever looks it up gets an object; it just has no rows, although
    // the description names "Soft" as the default.
    ASSERT_NE(controller->findStringModel("glowRadioButtons"), nullptr);
    EXPECT_EQ(controller->findStringModel("glowRadioButtons")->rowCount(), 0);
}

TEST(EngineLists, GrainTypesAreTheBlackAndWhiteFilmsOnlyInTheBlackAndWhiteApplication)
{
    const std::set<std::string> all = Orv::GrainCorrection::GetGrainIdentifiers();
    const std::set<std::string> blackAndWhite = Orv::GrainCorrection::GetBlackAndWhiteFilmGrainIdentifiers();
    std::set<std::string> colour;
    // std::set_difference needs sorted ranges, which the sets provide. What remains are the
    // identifiers that are not black-and-white films.
    std::set_difference(all.begin(), all.end(), blackAndWhite.begin(), blackAndWhite.end(),
                        std::inserter(colour, colour.end()));
    // A minimal model with just the grain correction: the same text serves both applications, so a
    // difference between their lists comes from the application and not from the model.
    const QJsonDocument model = QJsonDocument::fromJson(
        R"({"Corrections": {"Grain": {"internalModel": true, "presetModel": {"modelType": "string", "modelName": "GrainType"}}}})");
    for (const auto& [type, identifiers] : {std::pair{ApplicationType::DuvuroLumo, blackAndWhite},
                                            std::pair{ApplicationType::ZozuraLumo, colour}}) {
        SCOPED_TRACE(type);
        ApplicationFixture fixture(applicationOf(type));
        const auto controller = fixture.makeController(model);
        const VelCorrectionStringModel* grains = controller->findStringModel("GrainType");
        ASSERT_NE(grains, nullptr);
        EXPECT_EQ(grains->stringList(), grainTypeList(identifiers));
        // "Original" must appear once in the list, as it is also the entry selected at the start.
        EXPECT_EQ(grains->stringList().count("Original"), 1);
        EXPECT_EQ(grains->getParameters().GetValueForKey("GrainType").AsString(), "Original");
    }
}

TEST(EngineLists, ToningStrengthsFollowEachOtherThroughTheEngine)
{
    ApplicationFixture fixture(applicationOf(ApplicationType::DuvuroLumo));
    const auto controller = fixture.makeController();
    VelCorrectionModel* toning = controller->findCorrectionModel("Toning");
    ASSERT_NE(toning, nullptr);
    // Rows are found by name, so the test does not depend on the order of the sliders in the
    // model; -1 means that there is no such row.
    const auto rowOf = [&](const char* name) {
        for (int row = 0; row < toning->rowCount(); ++row)
            if (toning->data(toning->index(row, 0), 258).toString() == name)
                return row;
        return -1;
    };
    const auto value = [&](const char* name) { return toning->data(toning->index(rowOf(name), 0), 257).toDouble(); };
    ASSERT_GE(rowOf("toneStrengthLow"), 0);
    ASSERT_DOUBLE_EQ(value("toningStrength"), 0.0);
    // Setting one strength changes another: with toneStrengthLow set to 30, toningStrength goes
    // from 0 to 100, while the edited slider keeps its 30.
    toning->setFloatData(rowOf("toneStrengthLow"), 30);
    EXPECT_DOUBLE_EQ(value("toneStrengthLow"), 30.0);
    EXPECT_DOUBLE_EQ(value("toningStrength"), 100.0);
}

// --- the corrections an opened image brings

class OpenedImage : public ::testing::Test {
protected:
    // The body runs after all members are constructed, the message capture included, so messages
    // logged while the controller is made are captured too.
    OpenedImage() { controller = fixture.makeController(); }
    // Popups are closed after each test, so that a warning left by one is not found by
    // shownPopup() in the next.
    ~OpenedImage() override { testsupport::closeAllPopups(); }
    // The rows of the history list.
    QStringList rows()
    {
        QStringList names;
        const auto& model = fixture.services->history;
        // The loop has no bound of its own: QUndoStack::command() returns null for an index past
        // the last command, and that ends it. The rows are the commands' ids as text, oldest
        // first.
        for (int index = 0;; ++index) {
            const QUndoCommand* command = model->getCurrentStackInfo().stack->command(index);
            if (!command)
                return names;
            names.append(QString::number(command->id()));
        }
    }
    double contrast() { return controller->getModelParameters("TamberParams").GetValueForKey("TamberContrast").AsDouble(); }
    static std::string stored(double contrast)
    {
        // std::to_string writes six decimals, so stored(40) holds 40.000000, which is still a
        // plain JSON number.
        return R"({"TamberParams": {"TamberContrast": )" + std::to_string(contrast) + "}}";
    }

    // Declared before the controller, so it is constructed first and destroyed after the
    // controller's pointer is released; the constructor's body also needs it ready.
    ApplicationFixture fixture{applicationOf(ApplicationType::Tamber)};
    std::shared_ptr<VelCorrectionController> controller;
    testsupport::QtMessageCapture messages;
};

using Source = vel::plugin::logic::IImageContainer::ParamsSource;
using ui::history::HistoryCommandController;

TEST_F(OpenedImage, StoredCorrectionsTheEngineTakesAreRestored)
{
    // A file's corrections that the engine accepts give two history rows, the original image and
    // the restored state, and show no popup.
    controller->prepareInitialState(stored(40), Source::FromFile);
    EXPECT_EQ(rows(), (QStringList{QString::number(HistoryCommandController::ORIGINAL_IMAGE),
                                   QString::number(HistoryCommandController::RESTORED_STATE)}));
    EXPECT_DOUBLE_EQ(contrast(), 40.0);
    EXPECT_EQ(testsupport::shownPopup(), nullptr);
}

// A file is outside input: corrections the engine refuses are not applied,
// and the user is told why the image shows without them.
TEST_F(OpenedImage, StoredCorrectionsTheEngineRefusesAreNotApplied)
{
    // Beside a usable value, one the engine refuses.
    controller->prepareInitialState(R"({"TamberParams": {"TamberSaturation": 30, "TamberContrast": 150}})",
                                    Source::FromFile);
    // The history stops at the original image: a refused state leaves no row to go back to.
    EXPECT_EQ(rows(), QStringList{QString::number(HistoryCommandController::ORIGINAL_IMAGE)});
    EXPECT_DOUBLE_EQ(contrast(), 0.0);
    // The saturation of 30 is acceptable by itself, but it is dropped along with the contrast of
    // 150: stored corrections are taken as a whole or not at all.
    EXPECT_DOUBLE_EQ(controller->getModelParameters("TamberParams").GetValueForKey("TamberSaturation").AsDouble(), 0.0);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Invalid parameters: "));
    const ui::velControls::PopupContent* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), "Warning");
    EXPECT_TRUE(popup->text().contains("cannot be used"));
    // The engine's reason names what it refuses.
    EXPECT_TRUE(testsupport::shownText(*popup).contains("TamberParams/TamberContrast = 150 is outside [-100, 100]"))
        << testsupport::shownText(*popup).toStdString();
}

TEST_F(OpenedImage, ParametersOfThePreviousImageAndNoneAtAll)
{
    // An empty object is no state to restore, so it adds no row beside the original image.
    controller->prepareInitialState("{}", Source::FromFile);
    EXPECT_EQ(rows(), QStringList{QString::number(HistoryCommandController::ORIGINAL_IMAGE)});
    // Cleared so that the second opening starts a new list; the rows compared next are then those
    // of that opening alone.
    fixture.services->history->clearHistory(true);
    // The source decides the label: given parameters are recorded as those of the previous image,
    // where the same kind of text from a file is recorded as a restored state.
    controller->prepareInitialState(stored(-20), Source::Given);
    EXPECT_EQ(rows(), (QStringList{QString::number(HistoryCommandController::ORIGINAL_IMAGE),
                                   QString::number(HistoryCommandController::PREVIOUS_IMAGE_PARAMETERS)}));
    EXPECT_DOUBLE_EQ(contrast(), -20.0);
}

TEST_F(OpenedImage, TheLastEditIsOneHistoryStepThatAppliesIt)
{
    controller->prepareInitialState("{}", Source::FromFile);
    Orv::Dictionary tamber;
    tamber.SetValueForKey("TamberContrast", Orv::Value(25.0));
    Orv::Dictionary lastEdit;
    lastEdit.SetValueForKey("TamberParams", Orv::Value(tamber));
    // The dictionary holds one group with one value. Applying it adds a step at the end of the
    // history, and undoing that step brings the contrast from 25 back to 0.
    controller->applyLastEdit(lastEdit);
    EXPECT_EQ(rows().last(), QString::number(HistoryCommandController::LAST_EDIT));
    EXPECT_DOUBLE_EQ(contrast(), 25.0);
    fixture.services->history->undo();
    EXPECT_DOUBLE_EQ(contrast(), 0.0);
}

// Corrections that no check of the engine precedes (a paste, a last edit,
// the host's) are brought within the editors' ranges, each change logged:
// the engine then renders them, instead of refusing every render. (The
// local adjustments' shapes and sliders: StateTest of the local adjustments.)
TEST_F(OpenedImage, ValuesBeyondTheEditorsRangesAreKeptWithinThem)
{
    // 4294967336 is 2^32 + 40: cut down to 32 bits it would become 40, a valid contrast. The 100
    // expected below shows that the range is applied to the full value and not to a truncated one.
    const Orv::Dictionary corrections = vel::ValueFromJson(R"({
        "TamberParams": {"TamberContrast": 4294967336},
        "TamberLACPoints_RGB": {"lowNodeX": -3, "highNodeX": 5, "highNodeY": 2, "gamma": 7,
                                "points": [{"X": 9, "Y": 500}]}
    })").AsDictionary();
    // An empty dictionary would mean that the text was not parsed, and the checks after it would
    // then say nothing about ranges.
    ASSERT_FALSE(corrections.Empty());
    std::string reason;
    // Establishes the premise: if the engine accepted these values, its acceptance of the kept
    // ones below would prove nothing.
    ASSERT_FALSE(Orv::Engine::ValidateParameters(corrections, reason)) << "the engine refuses them as they are";

    controller->applyCorrections(corrections, nullptr, false);
    const Orv::Dictionary engine = controller->getEngineParameters(false);
    EXPECT_TRUE(Orv::Engine::ValidateParameters(engine, reason)) << reason;
    EXPECT_DOUBLE_EQ(contrast(), 100.0);
    const vel::Json rgb = vel::ValueToJson(engine.GetValueForKey("TamberLACPoints_RGB"));
    // Each value is paired with what is kept of it. Values below the range rise to its lower end
    // (-3 to 0) and values above fall to its upper end (5 to 1). A point's X of 9 becomes 1 but
    // its Y of 500 becomes 100, so the two have different limits.
    const struct {
        vel::Json value;
        double kept;
    } kept[] = {{rgb.at("lowNodeX"), 0.0}, {rgb.at("highNodeX"), 1.0},           {rgb.at("highNodeY"), 1.0},
                {rgb.at("gamma"), 1.0},    {rgb.at("points").at(0).at("X"), 1.0}, {rgb.at("points").at(0).at("Y"), 100.0}};
    for (const auto& k : kept)
        EXPECT_DOUBLE_EQ(k.value.get<double>(), k.kept) << rgb.dump();
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Stored value 5 of highNodeX is outside [0, 1]; set to 1"));
}

// --- queries

TEST(Queries, ModelsGroupsAndFields)
{
    ApplicationFixture fixture(applicationOf(ApplicationType::DuvuroLumo));
    const auto controller = fixture.makeController();
    const CorrectionModelDescription d =
        CorrectionModelDescription::read(shippedCorrectionModel(applicationOf(ApplicationType::DuvuroLumo)).object());
    // A model's own name, a group's members, nothing for a name the layout lacks.
    EXPECT_EQ(controller->findSubsetModelNames("Toning"), QStringList{"Toning"});
    EXPECT_TRUE(controller->findSubsetModelNames("NoSuchName").isEmpty());
    QString group;
    // There is no break, so the group kept is the last member that is an object. Which one it is
    // does not matter; the check after the loop makes sure that there is one.
    for (auto member = d.correctionsTemplate.begin(); member != d.correctionsTemplate.end(); ++member)
        if (member.value().isObject())
            group = member.key();
    ASSERT_FALSE(group.isEmpty());
    EXPECT_EQ(controller->findSubsetModelNames(group), d.correctionsTemplate.value(group).toObject().keys());

    // A model's parameters, or the merged ones of a group's models.
    EXPECT_EQ(json(controller->getModelParameters("Toning")), json(controller->findCorrectionModel("Toning")->getParameters()));
    EXPECT_TRUE(controller->getModelParameters("NoSuchName").Empty());

    // Fields for the history: a slider's value as text, a burned edge's label with its edge.
    VelCorrectionModel* toning = controller->findCorrectionModel("Toning");
    toning->setFloatData(0, 50);
    EXPECT_EQ(controller->getParameterFieldById("Toning", 0, 257).typeId(), QMetaType::QString);
    // The text carries no decimals: 50 reads "50", not "50.0".
    EXPECT_EQ(controller->getParameterFieldById("Toning", 0, 257).toString(), "50");
    EXPECT_TRUE(controller->getParameterFieldById("BurnEdgesTop", 0, 260).toString().endsWith("(Left)"));
    // The capture starts here, so the messages checked below come from the lookups of the unknown
    // model that follow.
    testsupport::QtMessageCapture messages;
    // An unknown model gives an invalid variant and a warning that names it, so a caller has to
    // check isValid() before using the field.
    EXPECT_FALSE(controller->getParameterFieldById("NoSuchModel", 0, 257).isValid());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Wrong model name provided to get parameters field: NoSuchModel"));
    // The result tells whether a model of that name was found; for an unknown one nothing is reset
    // and a warning is logged.
    EXPECT_TRUE(controller->resetModelToDefaultEnabledState("Toning"));
    EXPECT_FALSE(controller->resetModelToDefaultEnabledState("NoSuchModel"));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "can't find model name: NoSuchModel"));

    // Only the colour-filter application names what it applied.
    EXPECT_EQ(controller->getAppliedFilterName(), "");
    // An empty key marks an application without dynamic filters, the condition on which the
    // read-back test above compares a fresh controller with the edited one.
    EXPECT_EQ(controller->getDynamicFilterKey(), "");
}

} // namespace
} // namespace corrections_test
