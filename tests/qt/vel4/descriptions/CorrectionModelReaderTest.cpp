// The walk of a correction-model document into the models the correction
// controller builds, and the controller's tables.
#include "DescriptionFixtures.h"

#include <filter/CorrectionControllerTables.h>
#include <filter/CorrectionModelDescription.h>
#include <testsupport/QtMessageCapture.h>

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using descriptions_test::parse;
using descriptions_test::keysOf;

// The qualified call inside picks the static member; this wrapper only spares each test the
// parsing step, so a test can hand over its document as a literal.
CorrectionModelDescription read(const char* json)
{
    return CorrectionModelDescription::read(parse(json));
}

// QJsonObject keeps its keys sorted, so the compact text is the same whatever order the document
// lists its members in. Expected strings must therefore be written with sorted keys at each level.
std::string templateOf(const CorrectionModelDescription& d)
{
    return QJsonDocument(d.correctionsTemplate).toJson(QJsonDocument::Compact).toStdString();
}

TEST(CorrectionModelWalk, EachKindOfNodeBecomesItsModelAndItsTemplateEntry)
{
    // One document carries all the node kinds at once, because some outcomes depend on neighbours:
    // the second step slider entry reuses the name "Choice" on purpose to collide with the string
    // model.
    const auto d = read(R"({"activateKey":["A","B"],"uniqueFilterMode":true,"dynamicFilterDeactivatedKey":"DisableFilter",
        "supportedLocalParams":["PositivePoint"],"supportAdvancedLocalParams":["LuminosityMask"],
        "supportAddingAdvancedNeutralLocalParams":true,
        "Corrections":{
          "Group":{"Inner":{"Slider":{"internalModel":true,"EnablePallete":"on","parameters":[{"name":"x"}],
                                      "presetModel":{"correctionParams":"P","groupName":"G","modelName":"presets"}}}},
          "Choice":{"stringModel":true,"internalModel":false,"uiname":"Pick","defaultValue":"b","knownValues":["a","b"]},
          "stepSliderModels":{"correctionParams":"P","filterName":"F","parameters":[
              {"modelName":"depth","uiname":"Depth","defaultValue":"Normal"},{"modelName":"Choice","defaultValue":"x"}]},
          "LAC_channels":{"internalModel":true,"EnablePallete":"lacOn","parameters":[{"name":"RGB","id":3}],
                          "presetModel":{"modelName":"lacPreset","groupName":"LevelsAndCurves"}},
          "Borders":{"internalModel":true,"UImodel":true,"parameters":[{"uiname":"Off"}]},
          "Local":{"internalModel":true,"localAdjustments":true,"parameters":[{"name":"l1"},{"name":"l2"}]},
          "Grain":{"internalModel":true,"presetModel":{"modelType":"string","modelName":"GrainType"}}}})");

    EXPECT_EQ(d.activateKeys, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(d.firstActivationKey(), "A");
    EXPECT_TRUE(d.uniqueFilterMode);
    EXPECT_EQ(d.dynamicFilterDeactivatedKey, "DisableFilter");
    EXPECT_EQ(d.supportedLocalParams, QStringList{"PositivePoint"});
    EXPECT_EQ(d.supportAdvancedLocalParams, QStringList{"LuminosityMask"});
    EXPECT_TRUE(d.supportAddingAdvancedNeutralLocalParams);

    // A preset model gets its own null entry beside the model that carries it: "presets" lands in
    // Group/Inner next to "Slider", and "GrainType" at the top next to "Grain". The
    // "stepSliderModels" key itself leaves no entry, only its "depth" and "Choice" do, and
    // "Borders" is absent because it is marked "UImodel".
    EXPECT_EQ(templateOf(d), R"({"Choice":null,"Grain":null,"GrainType":null,"Group":{"Inner":{"Slider":null,)"
                             R"("presets":null}},"LAC_channels":null,"Local":null,"depth":null,"lacPreset":null})");
    // "Grain" counts as a slider model although it has no parameters. "LAC_channels", "Borders"
    // and "Local" are internal models too, but each goes to a field of its own.
    EXPECT_EQ(keysOf(d.sliderModels), (std::set<std::string>{"Grain", "Slider"}));
    const auto& slider = d.sliderModels.at("Slider");
    // The path joins the enclosing group names below "Corrections" with a leading slash and leaves
    // out the model's own name.
    EXPECT_EQ(slider.groupPath, "/Group/Inner");
    EXPECT_EQ(slider.enableKey, "on");
    EXPECT_TRUE(slider.defaultEnabled);
    ASSERT_EQ(slider.parameters.size(), 1u);
    // Preset models are keyed by their "modelName", not by the node that holds them, so the one
    // inside "Slider" is found as "presets".
    EXPECT_EQ(keysOf(d.presetModels), (std::set<std::string>{"GrainType", "lacPreset", "presets"}));
    // The "modelType" of "string" sets this flag; "presets" gives no type and stays false.
    EXPECT_TRUE(d.presetModels.at("GrainType").textList);
    EXPECT_FALSE(d.presetModels.at("presets").textList);
    EXPECT_EQ(d.presetModels.at("presets").groupName, "G");

    // A string model is one before the "internalModel" test is made.
    ASSERT_EQ(keysOf(d.stringModels), std::set<std::string>{"Choice"});
    EXPECT_EQ(d.stringModels.at("Choice").knownValues, (QStringList{"a", "b"}));
    EXPECT_EQ(d.stringModels.at("Choice").defaultValue, "b");
    // The step slider named like the string model is discarded; its name stays in the template.
    ASSERT_EQ(d.stepSliders.size(), 1u);
    ASSERT_EQ(d.stepSliders[0].entries.size(), 1u);
    EXPECT_EQ(d.stepSliders[0].entries[0].modelName, "depth");
    EXPECT_EQ(d.stepSliders[0].filterName, "F");

    // The assertion has to stop the test here, since the next line dereferences the value.
    ASSERT_TRUE(d.levelsAndCurves);
    EXPECT_EQ(d.levelsAndCurves->enableKey, "lacOn");
    ASSERT_TRUE(d.uiModel);
    EXPECT_EQ(d.uiModel->name, "Borders");
    ASSERT_EQ(d.localAdjustmentParameters.size(), 2u);
    EXPECT_FALSE(d.hasBurnEdges());
}

// Each row is a separate document, checked for the shape of its template and for which model "M",
// if there is one, was kept.
TEST(CorrectionModelWalk, GroupsAndTheFirstModelOfANameDecide)
{
    const struct {
        const char* corrections;
        const char* expectedTemplate;
        // An absent model and a model with an empty enable key would compare equal here, so a row
        // that expects a kept "M" must give it a non-empty key.
        const char* keptEnableKey; // of model "M"; empty: no such model
    } cases[] = {
        // Without "internalModel" a node is a group, whatever it carries.
        {R"({"G":{"parameters":[{"name":"x"}],"EnablePallete":"k"}})", R"({"G":{"EnablePallete":{},"parameters":{}}})", ""},
        // Members are walked in key order: the group "A" comes before "B".
        {R"({"B":{"M":{"internalModel":true,"EnablePallete":"fromB"}},"A":{"M":{"internalModel":true,"EnablePallete":"fromA"}}})",
         R"({"A":{"M":null},"B":{"M":null}})", "fromA"},
        // A node that is not an object is an empty group.
        {R"({"M":[1,2],"N":3})", R"({"M":{},"N":{}})", ""},
        // Local adjustments marked so stay out of the template, as UI-only models do.
        {R"({"L":{"internalModel":true,"localAdjustments":true,"DuvuroLumoLocalParams":true},"U":{"internalModel":true,"UImodel":true}})",
         R"({})", ""},
    };
    for (const auto& c : cases) {
        // The activation key is supplied for each row, so the rows hold nothing but the value of
        // "Corrections".
        const auto d = read((std::string(R"({"activateKey":["A"],"Corrections":)") + c.corrections + "}").c_str());
        EXPECT_EQ(templateOf(d), c.expectedTemplate) << c.corrections;
        const auto kept = d.sliderModels.find("M");
        EXPECT_EQ(kept == d.sliderModels.end() ? std::string() : kept->second.enableKey.toStdString(), c.keptEnableKey)
            << c.corrections;
    }
    // A document with no "Corrections" member at all is accepted and yields an empty template.
    EXPECT_TRUE(read(R"({"activateKey":["A"]})").correctionsTemplate.isEmpty());
}

TEST(CorrectionModelWalk, SwitchDefaultsAndInversion)
{
    const auto d = read(R"({"activateKey":["A"],"Corrections":{
        "Plain":{"internalModel":true},
        "Off":{"internalModel":true,"EnablePallete":"offKey","defaultValue":false},
        "Inverted":{"internalModel":true,"EnablePallete":"disabledKey","invertEnableKey":true,"enableGroupTitle":"Finishing"}}})");
    const auto& plain = d.sliderModels.at("Plain");
    EXPECT_TRUE(plain.enableKey.isEmpty());
    EXPECT_TRUE(plain.defaultEnabled);
    EXPECT_FALSE(plain.invertEnableKey);
    // Only an explicit "defaultValue" of false turns the default off; "Plain" above has none and
    // is enabled.
    EXPECT_FALSE(d.sliderModels.at("Off").defaultEnabled);
    const auto& inverted = d.sliderModels.at("Inverted");
    // Inversion is recorded separately and does not flip the default: "Inverted" has no
    // "defaultValue", so it stays enabled while its invert flag is set.
    EXPECT_TRUE(inverted.defaultEnabled);
    EXPECT_TRUE(inverted.invertEnableKey);
    EXPECT_EQ(inverted.enableGroupTitle, "Finishing");
}

TEST(CorrectionModelWalk, BurnedEdgesNeedAllFourSidesInOneGroup)
{
    // Builds one member without surrounding braces, so sides can be joined with commas. For
    // "BurnEdgesLeft" the single parameter is named "sBurnEdgesLeft", which lets a side's
    // parameters be traced back to it.
    const auto side = [](const char* name) {
        return std::string("\"") + name + R"(":{"internalModel":true,"parameters":[{"name":"s)" + name + R"("}]})";
    };
    const std::string three = side("BurnEdgesLeft") + "," + side("BurnEdgesTop") + "," + side("BurnEdgesRight");
    const std::string four = three + "," + side("BurnEdgesBottom");
    const auto withThree = read((R"({"activateKey":["A"],"Corrections":{"F":{)" + three + "}}}").c_str());
    EXPECT_FALSE(withThree.hasBurnEdges());
    // An incomplete set adds nothing to the template, not even the sides that are present, yet the
    // group "F" itself remains.
    EXPECT_EQ(templateOf(withThree), R"({"F":{}})");
    const auto withFour = read((R"({"activateKey":["A"],"Corrections":{"F":{)" + four + "}}}").c_str());
    ASSERT_TRUE(withFour.hasBurnEdges());
    // The four sides collapse into a single "BurnEdges" entry, and none of them shows up as a
    // slider model.
    EXPECT_EQ(templateOf(withFour), R"({"F":{"BurnEdges":null}})");
    EXPECT_TRUE(withFour.sliderModels.empty());
    const auto& bottom = withFour.burnEdgeSides.at("BurnEdgesBottom");
    EXPECT_EQ(bottom.label, "Bottom");
    // The index belongs to the side and not to its place in the walk: in key order
    // "BurnEdgesBottom" comes first of the four, yet its index is 3.
    EXPECT_EQ(bottom.index, 3);
    ASSERT_EQ(bottom.parameters.size(), 1u);
    EXPECT_EQ(bottom.parameters[0].name, "sBurnEdgesBottom");
}

// A relocation is keyed by the group path plus the parameter name; the model name "M" is not part
// of it.
TEST(CorrectionModelWalk, ParametersMovedByTheirLocationRecordWhereTo)
{
    const auto d = read(R"({"activateKey":["A"],"Corrections":{"P":{"G":{"M":{"internalModel":true,"parameters":[
        {"name":"toTop","locationInDic":"/"},{"name":"across","locationInDic":"Other//Deep/"},
        {"name":"stays","locationInDic":"Geometry"},{"name":"plain"}]}}}}})");
    // "/" means the top and gives an empty target path, while "Other//Deep/" splits into two names
    // with the empty pieces dropped. "Geometry" leaves no entry, the same as having no location.
    const std::map<QStringList, QStringList> expected{{{"P", "G", "toTop"}, {}}, {{"P", "G", "across"}, {"Other", "Deep"}}};
    EXPECT_EQ(d.parameterRelocations, expected);
}

TEST(CorrectionModelWalk, ADocumentWithoutActivationKeyAcceptsNoPresetFile)
{
    // The capture must exist before the read, because the warning is raised during it.
    testsupport::QtMessageCapture capture;
    const auto d = read(R"({"activateKey":[],"Corrections":{}})");
    EXPECT_FALSE(d.firstActivationKey().has_value());
    EXPECT_TRUE(capture.contains(QtWarningMsg, "names no activation key"));
}

TEST(CorrectionControllerTables, RowsAndLookups)
{
    EXPECT_EQ(kPresetGroupEnableModels.at("LevelsAndCurves"), "Finishing");
    EXPECT_EQ(kPresetGroupEnableModels.at("Vignette"), "Finishing");
    // The finishing group is switched by a different model from the two groups above.
    EXPECT_EQ(kPresetGroupEnableModels.at(kFinishingAdjustmentsGroup), "Toning");
    // A result of -1 is a legitimate expected value here, so callers cannot tell a listed model
    // from an unknown one by that number alone.
    const struct {
        const char* model;
        int id;
    } ids[] = {{"DuvuroLumoLocalParams", 48}, {"Haze", 54}, {"Finishing", 119}, {"PreservationStrength", -1},
               {"RawDovurudovorov", -1},      {"ArtifactReduction", 140}, {"Debanding", 141}};
    for (const auto& c : ids)
        EXPECT_EQ(enableModelCommandId(c.model), c.id) << c.model;
    // Pins the table's size, so adding or removing a row means updating this count as well.
    EXPECT_EQ(kEnableModelCommandIds.size(), 12u);
    // Created after the loop, so the warning checked below can only come from the unlisted name.
    testsupport::QtMessageCapture capture;
    EXPECT_EQ(enableModelCommandId("Unlisted"), -1);
    EXPECT_TRUE(capture.contains(QtWarningMsg, "Unlisted"));
}

TEST(CorrectionControllerTables, GrainTypesStartWithOriginalOnce)
{
    // "Original" is moved to the front without being repeated and the rest is sorted: Coarse comes
    // before Fine although it was given last.
    EXPECT_EQ(grainTypeList({"Fine", "Original", "Coarse"}), (QStringList{"Original", "Coarse", "Fine"}));
    EXPECT_EQ(grainTypeList({}), QStringList{"Original"});
    // The match is case-sensitive, so "original" is kept as a type of its own behind the added
    // "Original".
    EXPECT_EQ(grainTypeList({"original"}), (QStringList{"Original", "original"}));
}

} // namespace
