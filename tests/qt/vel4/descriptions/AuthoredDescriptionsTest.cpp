// Every description the applications ship, read from the resource bundles by
// the real readers: the models each application's views bind to, every
// engine key against the engine's validation, every slider the engine
// renders moved from neutral on a generated photograph, and the engine's
// preset and selection lists that the descriptions name.
#include "DescriptionFixtures.h"

#include "../../../platform/orvengine/EngineFixtures.h"

#include <common/ApplicationConfiguration.h>
#include <filter/CorrectionModelDescription.h>
#include <filter/UICorrectionParameterModel.h>
#include <interfaces/LocalAdjustmentType.h>
#include <hdrMerge/MergeCorrectionDescription.h>

#include <ValueToJson.h>
#include <curve/LACController.h>
#include <filter/BurnEdgesKeys.h>
#include <orvengine/Catalogue.h>
#include <orvengine/Engine.h>
#include <orvengine/Target.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <tuple>

namespace {

using descriptions_test::keysOf;

using Interval = vel::plugin::common::Interval;
using ui::common::ApplicationConfiguration;

// File names are appended directly, so the closing slash is part of the value. The merge options
// come from a different resource bundle.
const QString kModels = QStringLiteral(":/app/res/correctionModels/");
const QString kMergeOptions = QStringLiteral(":/multi_app/res/configs/HDRMergeGlobal.json");

// Reads one shipped document. A helper that returns a value cannot use ASSERT, so a document that
// is missing or is no object records a failure and comes back as an empty object, and the caller
// goes on with that.
QJsonObject document(const QString& path)
{
    const QJsonDocument read = ApplicationConfiguration::readJsonDocument(path);
    EXPECT_TRUE(read.isObject()) << path.toStdString();
    return read.object();
}

// As sets, two lists compare equal whatever their order or repeats, and googletest can print
// std::string in a failure.
std::set<std::string> names(const QStringList& list)
{
    std::set<std::string> out;
    for (const QString& name : list)
        out.insert(name.toStdString());
    return out;
}

// What one application's description has to contain. The sets are compared without regard to
// order, but activateKeys is a vector, so its order counts too. The last three fields have
// defaults, so that rows without those features can leave them out.
struct ExpectedModels {
    const char* file;
    std::vector<std::string> activateKeys;
    std::set<std::string> sliderModels;
    std::set<std::string> stringModels;
    std::set<std::string> presetModels;
    std::set<std::string> stepSliders;
    std::size_t localAdjustmentParameters;
    bool levelsAndCurves = false;
    bool burnEdges = false;
    const char* uiModel = "";
};

// Googletest finds this overload through the argument's namespace and prints the file name in
// messages instead of the raw bytes of the struct.
void PrintTo(const ExpectedModels& expected, std::ostream* out)
{
    *out << expected.file;
}

// Besides the parameterised test, shippedKeys and the list tests walk this table, so a row added
// here is also checked against the engine. The sets are exact: a model added to a document needs
// its name here.
const ExpectedModels kApplications[] = {
    {"HDRLumoGlobal.json",
     {"HDRLumoToneMappingActive"},
     {"Color", "Finishing", "GraduatedNeutralDensity", "Tonality", "ToneCompression", "VignetteAdj", "VignettePosition"},
     {},
     {"lacPreset", "vignettePreset"},
     {"depthRadioButtons", "detailRadioButtons", "dramaRadioButtons"},
     12,
     true},
    {"ZRTOSGlobal.json",
     {"OutputRazodivazActive"},
     {"AdaptiveSharpening", "CreativeSharpening", "HalftonePrinterResolution", "SharpPrintingSize"},
     {"OutputRazodivazDevice", "OutputRazodivazHalftonePaperType", "OutputRazodivazInkjetPaperType",
      "OutputRazodivazSharpeningMethod"},
     {},
     {},
     12},
    {"QuellGlobal.json",
     {"QuellActive"},
     {"ArtifactReduction", "Debanding", "LocalAdjustmentsParamsColor", "LocalAdjustmentsParamsContrast",
      "PreservationStrength"},
     {"QuellDebandingDirection", "QuellNoiseReduceMethod"},
     {},
     {},
     10},
    {"ColorLumoGlobal.json", {"ColorLumoActive"}, {"ColorLumoParams"}, {}, {}, {}, 10},
    {"ZRTRPSGlobal.json",
     {"VorUduzorariActive"},
     {"LocalAdjustmentsParamsOpacity", "RawDovurudovorov"},
     {"VorUduzorariImageQuality", "VorUduzorariSharpeningMethod"},
     {},
     {},
     9},
    {"DuvuroLumoGlobal.json",
     {"DuvuroLumoActive", "SelectiveTonalControlActive"},
     {"Border", "ColorFilterM", "GlobalAdj", "Grain", "Haze", "NonSliders", "RealGrain", "Sensitivity", "Toning",
      "Vignette", "VignettePosition"},
     {},
     {"GrainType", "burnEdgesPresets", "colorFilterPresets", "filmTypesPresets", "toningPresets", "vignettePresets"},
     {},
     19,
     true,
     true,
     "borderType"},
    {"ZozuraLumoGlobal.json", {"ZozuraLumoActive"}, {"ZozuraLumoParams"}, {}, {}, {}, 0},
    {"TamberGlobal.json", {"TamberActive", "SelectiveTonalControlActive"}, {"TamberParams"}, {}, {}, {}, 22, true},
};

class ShippedCorrectionModel : public testing::TestWithParam<ExpectedModels> {};

TEST_P(ShippedCorrectionModel, ReadsIntoTheModelsItsViewsBindTo)
{
    const ExpectedModels& expected = GetParam();
    const auto d = CorrectionModelDescription::read(document(kModels + expected.file));
    EXPECT_EQ(d.activateKeys, expected.activateKeys);
    EXPECT_EQ(keysOf(d.sliderModels), expected.sliderModels);
    EXPECT_EQ(keysOf(d.stringModels), expected.stringModels);
    EXPECT_EQ(keysOf(d.presetModels), expected.presetModels);
    // Step sliders come in groups of entries; the names are flattened into one set because the
    // table does not record which group an entry belongs to.
    std::set<std::string> stepSliders;
    for (const auto& sliders : d.stepSliders)
        for (const auto& entry : sliders.entries)
            stepSliders.insert(entry.modelName.toStdString());
    EXPECT_EQ(stepSliders, expected.stepSliders);
    EXPECT_EQ(d.localAdjustmentParameters.size(), expected.localAdjustmentParameters);
    EXPECT_EQ(d.levelsAndCurves.has_value(), expected.levelsAndCurves);
    EXPECT_EQ(d.hasBurnEdges(), expected.burnEdges);
    EXPECT_EQ(d.uiModel ? d.uiModel->name.toStdString() : std::string(), expected.uiModel);

    // The kinds of local adjustment offered are kinds there are.
    const QMetaEnum kinds = QMetaEnum::fromType<ui::controlPoint::Type>();
    // keyToValue gives -1 for a name the enum lacks. Asking for at least 1 also refuses the enum's
    // value 0.
    for (const QString& kind : d.supportedLocalParams + d.supportAdvancedLocalParams)
        EXPECT_GE(kinds.keyToValue(kind.toLatin1().constData()), 1) << kind.toStdString();
    // The same four advanced kinds are expected of each application in the table, including the
    // one without local adjustment parameters.
    EXPECT_EQ(names(d.supportAdvancedLocalParams),
              (std::set<std::string>{"AxialLine", "EllipticalPoint", "LuminosityMask", "PositivePolygon"}));

    // Every slider starts inside the range it shows.
    for (const auto& [name, model] : d.sliderModels) {
        // The default is kept in the units of the slider, so it is compared with the UI range and
        // not with the engine's.
        for (const VelParameterInfo& info : model.parameters) {
            EXPECT_GE(info.defaultValue, info.uiValueRange.min) << name.toStdString() << "/" << info.name.toStdString();
            EXPECT_LE(info.defaultValue, info.uiValueRange.max) << name.toStdString() << "/" << info.name.toStdString();
        }
    }
}

// The test is named after the part of the file name before its first capital G:
// "HDRLumoGlobal.json" gives "HDRLumo". This also drops the dot, which googletest does not accept
// in a name. Names have to differ, so two files must not share that part.
INSTANTIATE_TEST_SUITE_P(Applications, ShippedCorrectionModel, testing::ValuesIn(kApplications),
                         [](const auto& info) { return QString(info.param.file).section('G', 0, 0).toStdString(); });

TEST(ShippedDescriptions, TheBlackAndWhiteModelsHoldWhatItsControllersNeed)
{
    const auto d = CorrectionModelDescription::read(document(kModels + "DuvuroLumoGlobal.json"));
    ASSERT_TRUE(d.uiModel);
    UICorrectionParameterModel borders(d.uiModel->description, d.uiModel->name);
    ASSERT_EQ(borders.rowCount(), 15);
    // The samples are the ends of the ordinary run, types 1 and 12, and the special rows around
    // it: 0, 13 and 14.
    const struct {
        int row;
        const char* label;
        int value;
        bool special;
    } rows[] = {{0, "Off", 0, true}, {1, "Type 1", 1, false}, {12, "Type 12", 12, false}, {13, "Type 13", 13, true},
                {14, "Type 14", 14, true}};
    for (const auto& r : rows) {
        const QModelIndex index = borders.index(r.row, 0);
        // The roles are written as numbers above Qt::UserRole, which is 256: 257 gives the label,
        // 259 the value and 260 the special mark. Renumbering the model's roles would break these
        // lookups.
        EXPECT_EQ(borders.data(index, 257).toString(), r.label);
        EXPECT_EQ(borders.data(index, 259).toInt(), r.value);
        EXPECT_EQ(borders.data(index, 260).toBool(), r.special) << r.label;
    }
    // A list marked as textList is left out of the preset test further down, which asks the engine
    // for the entries of the others.
    EXPECT_TRUE(d.presetModels.at("GrainType").textList);
    // A side that is missing makes at() throw, which fails the test instead of adding an empty
    // side.
    for (const auto& [side, label, index] : {std::tuple{"BurnEdgesLeft", "Left", 0}, {"BurnEdgesBottom", "Bottom", 3}}) {
        EXPECT_EQ(d.burnEdgeSides.at(side).label, label);
        EXPECT_EQ(d.burnEdgeSides.at(side).index, index);
    }
    // "Blacks" of the global adjustments leaves its group for the top of the engine's dictionary.
    EXPECT_EQ(d.parameterRelocations.at({"DuvuroLumoParams", "GlobalAdjustments", "LightingV3BlackPoint"}), QStringList());
}

// A document without an editor records a failure and yields an empty object. The channel
// comparison below then fails as well, instead of reading a missing optional.
QJsonObject levelsAndCurvesOf(const char* file)
{
    const auto d = CorrectionModelDescription::read(document(kModels + file));
    EXPECT_TRUE(d.levelsAndCurves) << file;
    return d.levelsAndCurves ? d.levelsAndCurves->description : QJsonObject();
}

// The channels of a levels-and-curves editor have no reader of their own
// here yet; their engine keys are checked as the editor will read them.
TEST(ShippedDescriptions, LevelsAndCurvesAndLuminanceZones)
{
    // Channels are compared as an ordered list, so their sequence in the document matters along
    // with id and group. The black-and-white document has a single channel, with id 3.
    const struct {
        QJsonObject description;
        std::vector<std::pair<int, const char*>> channels; // id, group
    } cases[] = {
        {document(kModels + "LACParametes.json"),
         {{0, "lacdataR"}, {1, "lacdataG"}, {2, "lacdataB"}, {3, "lacdataRGB"}, {4, "lacdataSmartBrightness"}}},
        {levelsAndCurvesOf("HDRLumoGlobal.json"),
         {{0, "lacdataR"}, {1, "lacdataG"}, {2, "lacdataB"}, {3, "lacdataRGB"}, {4, "lacdataSmartBrightness"}}},
        {levelsAndCurvesOf("TamberGlobal.json"),
         {{0, "TamberLACPoints_Red"}, {1, "TamberLACPoints_Green"}, {2, "TamberLACPoints_Blue"}, {3, "TamberLACPoints_RGB"}}},
        {levelsAndCurvesOf("DuvuroLumoGlobal.json"),
         {{3, "lacdata"}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, std::string>> channels;
        for (const QJsonValue element : c.description.value("parameters").toArray()) {
            const QJsonObject channel = element.toObject();
            channels.emplace_back(channel.value("id").toInt(), channel.value("group").toString().toStdString());
            // These members hold the names of engine keys as text. A missing one reads as empty,
            // so this check also catches a member that was left out.
            for (const char* key : {"low_x", "low_y", "high_x", "high_y", "points", "gamma"})
                EXPECT_FALSE(channel.value(key).toString().isEmpty()) << key;
        }
        // The expected names are converted to std::string, so that the comparison looks at
        // characters and not at pointers.
        std::vector<std::pair<int, std::string>> expected(c.channels.begin(), c.channels.end());
        EXPECT_EQ(channels, expected);
    }

    const QJsonDocument zones = ApplicationConfiguration::readJsonDocument(":/app/res/luminance/LuminanceParams.json");
    // The size is asserted before the first and last zone are read. Their different overlay
    // colours also reveal a list in reverse order.
    ASSERT_EQ(zones.array().size(), 11);
    EXPECT_EQ(zones.array().first().toObject().value("zoneColor").toString(), "#000000");
    EXPECT_EQ(zones.array().first().toObject().value("overlayColor").toString(), "#f5f508");
    EXPECT_EQ(zones.array().last().toObject().value("overlayColor").toString(), "#0a0a9e");
}

TEST(ShippedDescriptions, TheMergeOptionsMapTheirSlidersOntoTheEngineRanges)
{
    const auto d = ui::hdr::MergeCorrectionDescription::read(document(kMergeOptions));
    EXPECT_EQ(d.engineOnKeys, std::vector<std::string>{"HDRLumoMergeActive"});
    EXPECT_EQ(keysOf(d.corrections), (std::set<std::string>{"AntiGhostingStrength", "ChromaticAberration", "Exposure",
                                                             "HDRLumoAlignmentActive", "ReferenceExposureIndex"}));
    EXPECT_EQ(d.corrections.at("AntiGhostingStrength").enableKey, "antiGhostingEnabled");
    EXPECT_FALSE(d.corrections.at("AntiGhostingStrength").defaultEnabled);
    EXPECT_FALSE(d.corrections.at("ChromaticAberration").defaultEnabled);
    EXPECT_TRUE(d.corrections.at("HDRLumoAlignmentActive").defaultEnabled);
    // Alignment is a plain switch: it has an enable key but no slider.
    EXPECT_TRUE(d.corrections.at("HDRLumoAlignmentActive").parameters.empty());
    // Its range is set from the brackets when they are opened.
    ASSERT_EQ(d.corrections.at("Exposure").parameters.size(), 1u);
    EXPECT_TRUE(d.corrections.at("Exposure").parameters[0].decimalFormat);
    // The mapping is linear between the two ranges. In row 1 of ChromaticAberration, 0 goes to 0.5
    // and 100 to 1; ReferenceExposureIndex keeps its number, 150 to 150.
    const struct {
        const char* model;
        std::size_t row;
        double ui, engine;
    } mapped[] = {{"AntiGhostingStrength", 0, 20, 0.2},  {"AntiGhostingStrength", 0, 100, 1.0},
                  {"ChromaticAberration", 0, -100, 0},   {"ChromaticAberration", 1, 0, 0.5},
                  {"ChromaticAberration", 1, 100, 1},    {"ReferenceExposureIndex", 0, 150, 150}};
    for (const auto& m : mapped) {
        const VelParameterInfo& info = d.corrections.at(m.model).parameters.at(m.row);
        EXPECT_NEAR(info.uiValueRange.mapTo(info.engineValueRange, m.ui), m.engine, 1e-12) << m.model << " " << m.ui;
    }
    // QJsonObject keeps its keys sorted, so the text does not depend on the order in the file. A
    // null marks a place to be filled with a value, and findInTemplate looks for exactly these
    // nulls.
    EXPECT_EQ(QJsonDocument(d.correctionsTemplate["HDRLumoMergeParams"].toObject()).toJson(QJsonDocument::Compact),
              R"({"AntiGhostingStrength":null,"Exposure":null,"ExposureValues":{},"ReferenceExposureIndex":null})");
}

// --- engine keys

// Where one authored engine value goes in the engine's dictionary.
struct EngineKey {
    QString file;
    QStringList path;
    std::optional<Interval> range; // none for a switch, or a slider whose range is set at run time
    // In engine units when there is a range. For a switch it is 1 or 0, and for a slider without a
    // range it is the UI default as it stands.
    double defaultValue = 0;
    bool local = false;   // inside a local adjustment, placed by its location
    QString location;     // of a local-adjustment value: "Geometry", "Corrections", "Root", "" or none
    QString group;        // the model the value belongs to
    // Readable place of the value for messages. A plain key gives its path, such as
    // "DuvuroLumoParams/GlobalAdjustments/Name"; a local one gets the list's name and its place in
    // the adjustment in front.
    QString where() const
    {
        if (!local)
            return path.join('/');
        // An empty location means the geometry. "Section" is what shippedKeys stores when the
        // description names no location, and such values go under the corrections.
        const QString place = location.isEmpty() ? "Geometry" : location == "Section" ? "Corrections" : location;
        return "LocalParametersV2/" + place + "/" + path.join('/');
    }
    QString text() const { return file + ": " + where(); }
};

// Sets a value at a nested path and keeps its siblings. The path must not be empty. It is taken by
// value because every level of the recursion removes its first name.
void insertAt(QJsonObject& object, QStringList path, const QJsonValue& value)
{
    const QString first = path.takeFirst();
    if (path.isEmpty()) {
        object.insert(first, value);
        return;
    }
    // toObject returns a copy, or an empty object when the member is missing or of another kind.
    // The copy therefore has to be put back after the recursion, or the change would be lost.
    QJsonObject inner = object.value(first).toObject();
    insertAt(inner, path, value);
    object.insert(first, inner);
}

// One local adjustment of the current layout holding the values.
QJsonObject withLocalValues(QJsonObject parameters, const std::vector<std::pair<EngineKey, QJsonValue>>& values,
                            const QString& section)
{
    // The values share one adjustment, and its list replaces a LocalParametersV2 that parameters
    // already had. That is why shippedKeys gathers a document's local values first and calls this
    // once.
    QJsonObject adjustment{{"Id", "1"}};
    QJsonObject shape{{"Type", "RadialGradient"}, {"Center", QJsonArray{0.5, 0.5}}, {"Radius", 0.2}};
    QJsonObject corrections;
    for (const auto& [key, value] : values) {
        const QString name = key.path.last();
        // Location decides the place: the shape, the adjustment itself, or its corrections. What
        // remains is "Section", which goes into the group named by section, or straight into the
        // corrections if the document names no such group.
        if (key.location == "Geometry" || key.location.isEmpty())
            shape.insert(name, value);
        else if (key.location == "Root")
            adjustment.insert(name, value);
        else if (key.location == "Corrections" || section.isEmpty())
            corrections.insert(name, value);
        else
            insertAt(corrections, {section, name}, value);
    }
    // The geometry is a list that starts with a background entry, followed by the radial shape
    // that carries the geometry values.
    adjustment.insert("Geometry", QJsonArray{QJsonObject{{"Type", "Background"}}, shape});
    adjustment.insert("Corrections", corrections);
    parameters.insert("LocalParametersV2", QJsonArray{adjustment});
    return parameters;
}

// JSON text is the form that both Qt and the engine's reader understand, so the object is written
// out and parsed again.
Orv::Dictionary engineDictionary(const QJsonObject& object)
{
    return vel::ValueFromJson(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString()).AsDictionary();
}

bool validates(const QJsonObject& object, std::string& reason)
{
    return Orv::Engine::ValidateParameters(engineDictionary(object), reason);
}

// Descriptions keep the default in UI units. It is mapped to the engine's range the way 20 becomes
// 0.2 for AntiGhostingStrength. Callers check hasRange first, because an empty engine range gives
// nothing to map onto.
double engineDefault(const VelParameterInfo& info)
{
    return info.uiValueRange.mapTo(info.engineValueRange, info.defaultValue);
}

// Equal ends, such as 0 and 0, count as no range.
bool hasRange(const VelParameterInfo& info)
{
    return info.engineValueRange.max > info.engineValueRange.min;
}

// Adds a key for each parameter of one model. The model's name is stored as the key's group, which
// the preset test later uses to find the values that a preset may set.
void addSliders(std::vector<EngineKey>& keys, const QString& file, const QStringList& groupPath, const QString& model,
                const std::vector<VelParameterInfo>& parameters,
                const std::map<QStringList, QStringList>& relocations = {})
{
    for (const VelParameterInfo& info : parameters) {
        QStringList path = groupPath;
        path << info.name;
        // Relocations are looked up by the full path, name included, but give just the new group.
        // An empty list therefore moves {"DuvuroLumoParams", "GlobalAdjustments",
        // "LightingV3BlackPoint"} to {"LightingV3BlackPoint"} at the top.
        if (const auto moved = relocations.find(path); moved != relocations.end())
            path = moved->second + QStringList{info.name};
        const std::optional<Interval> range =
            hasRange(info) ? std::optional<Interval>(info.engineValueRange) : std::optional<Interval>();
        keys.push_back({file, path, range, range ? engineDefault(info) : info.defaultValue, false, {}, model});
    }
}

// The engine values of the shipped descriptions, and each document's
// dictionary with all of them at their defaults.
struct ShippedKeys {
    std::vector<EngineKey> keys;
    std::map<QString, QJsonObject> defaults;
    // For each file, the group inside an adjustment's corrections that takes the values without a
    // location of their own.
    std::map<QString, QString> localSections;
};

// Empty parts are skipped, so an empty group path gives an empty list, meaning the top of the
// dictionary. Callers append a name, which keeps the path long enough for insertAt.
QStringList pathOf(const QString& groupPath)
{
    return groupPath.split('/', Qt::SkipEmptyParts);
}

// The path of the group holding the null member of the name.
std::optional<QStringList> findInTemplate(const QJsonObject& layout, const QString& name, const QStringList& at = {})
{
    // Searches depth first in key order. In the merge template "Exposure" is found under
    // {"HDRLumoMergeParams"}. An empty list means the top level, while nullopt means that the name
    // was not found.
    for (auto member = layout.begin(); member != layout.end(); ++member) {
        // The null is part of the match: a member of the same name that holds an object, as
        // "ExposureValues" does, is searched further but not returned.
        if (member.key() == name && member.value().isNull())
            return at;
        if (member.value().isObject())
            if (auto found = findInTemplate(member.value().toObject(), name, at + QStringList{member.key()}))
                return found;
    }
    return std::nullopt;
}

ShippedKeys shippedKeys()
{
    ShippedKeys shipped;
    auto& keys = shipped.keys;
    for (const ExpectedModels& application : kApplications) {
        const QString file = application.file;
        const QJsonObject json = document(kModels + file);
        const auto d = CorrectionModelDescription::read(json);
        // The section's name is read from the raw document, next to the parsed description.
        shipped.localSections[file] = json.value("localParamsSection").toString();
        for (const std::string& key : d.activateKeys)
            keys.push_back({file, {QString::fromStdString(key)}, std::nullopt, 1, false, {}, {}});
        for (const auto& [name, model] : d.sliderModels) {
            addSliders(keys, file, pathOf(model.groupPath), name, model.parameters, d.parameterRelocations);
            // An inverted key stores the opposite of what the user sees: a model that is on by
            // default with an inverted key gets 0, and one that is off with an inverted key gets
            // 1.
            if (!model.enableKey.isEmpty())
                keys.push_back({file, pathOf(model.groupPath) << model.enableKey, std::nullopt,
                                model.defaultEnabled != model.invertEnableKey ? 1.0 : 0.0, false, {}, name});
        }
        // The template has one null member for the burn edges, so the four directions of thought
        // reduce to one group path that the sides share. The side's name becomes the group of its
        // keys.
        for (const auto& [name, side] : d.burnEdgeSides)
            addSliders(keys, file, *findInTemplate(d.correctionsTemplate, "BurnEdges"), name, side.parameters);
        for (const VelParameterInfo& info : d.localAdjustmentParameters) {
            // A local value without an engine range has neither ends nor a mapped default to test,
            // so it gets no key.
            if (!hasRange(info))
                continue;
            keys.push_back({file, {info.name}, info.engineValueRange, engineDefault(info), true,
                            info.locationInDic.value_or("Section"), "local"});
        }
    }
    const auto merge = ui::hdr::MergeCorrectionDescription::read(document(kMergeOptions));
    const QString file = "HDRMergeGlobal.json";
    for (const std::string& key : merge.engineOnKeys)
        keys.push_back({file, {QString::fromStdString(key)}, std::nullopt, 1, false, {}, {}});
    // Merge corrections carry no group path. Their place is where the template holds a null of the
    // same name, so the template has to contain one for each correction.
    for (const auto& [name, correction] : merge.corrections) {
        const QStringList at = *findInTemplate(merge.correctionsTemplate, name);
        addSliders(keys, file, at, name, correction.parameters);
        if (!correction.enableKey.isEmpty())
            keys.push_back({file, at + QStringList{correction.enableKey}, std::nullopt, correction.defaultEnabled ? 1.0 : 0.0,
                            false, {}, name});
    }

    std::map<QString, std::vector<std::pair<EngineKey, QJsonValue>>> locals;
    for (const EngineKey& key : keys) {
        // A key with a range is written as a number, one without as true or false.
        const QJsonValue value = key.range ? QJsonValue(key.defaultValue) : QJsonValue(key.defaultValue != 0);
        if (key.local)
            locals[key.file].emplace_back(key, value);
        else
            insertAt(shipped.defaults[key.file], key.path, value);
    }
    // Local values are added after the plain ones, in one call per document. A document without
    // local values still gets an adjustment, holding just the fixed shape.
    for (auto& [name, dictionary] : shipped.defaults)
        dictionary = withLocalValues(dictionary, locals[name], shipped.localSections[name]);
    return shipped;
}

// Built on first use, so the documents are read once for the tests that share them; a failure
// while reading shows up in the test that came first. The object stays constant, so pointers and
// iterators into its keys remain valid.
const ShippedKeys& shipped()
{
    static const ShippedKeys keys = shippedKeys();
    return keys;
}

// The smallest dictionary that holds this key, so that a refusal by the engine can be put down to
// its value. A local key needs a complete adjustment around it.
QJsonObject alone(const EngineKey& key, const QJsonValue& value)
{
    const auto section = shipped().localSections.find(key.file);
    if (key.local)
        return withLocalValues({}, {{key, value}}, section == shipped().localSections.end() ? QString() : section->second);
    QJsonObject object;
    insertAt(object, key.path, value);
    return object;
}

// The engine checks a value it knows: a text in its place is refused.
bool checkedByTheEngine(const EngineKey& key)
{
    // A key the engine does not know passes with the text in place, and the result is then false.
    // The reason is not used, since the refusal itself is the answer.
    std::string reason;
    return !validates(alone(key, QStringLiteral("not a number")), reason);
}

// The engine's own description of the keys it honours.
QString engineKeyTable()
{
    QFile readme(QStringLiteral(ORVENGINE_README));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    // Takes the text between this heading and the next one of the same level. If the heading
    // changes, the result is empty and unchecked keys are listed as unknown, without a failure.
    return text.section("## Parameter keys the engine honours", 1).section("\n## ", 0, 0);
}

// Word boundaries keep a short name from matching inside a longer one: "Color" is not found in
// "ColorLumo". Escaping makes the name count as plain text.
bool namedIn(const QString& table, const QString& name)
{
    return table.contains(QRegularExpression("\\b" + QRegularExpression::escape(name) + "\\b"));
}

TEST(ShippedEngineKeys, EveryValueTheEngineKnowsValidatesOverItsWholeRange)
{
    // First the complete dictionaries with their defaults, which shows that the values are
    // accepted together; the loop further down tries the keys one at a time.
    for (const auto& [file, dictionary] : shipped().defaults) {
        std::string reason;
        EXPECT_TRUE(validates(dictionary, reason)) << file.toStdString() << ": " << reason;
    }
    const QString table = engineKeyTable();
    std::map<QString, std::vector<QString>> notChecked, unknown;
    int checked = 0;
    for (const EngineKey& key : shipped().keys) {
        // Switches and keys the engine lets pass unchecked are not tried over a range. They are
        // sorted by whether the engine's own table names them, and reported at the end.
        if (!key.range || !checkedByTheEngine(key)) {
            (namedIn(table, key.path.last()) ? notChecked : unknown)[key.file].push_back(key.where());
            continue;
        }
        ++checked;
        // Both ends and the default, in engine units. The key stands alone in its dictionary, so a
        // failure names one value.
        for (const double value : {key.range->min, key.range->max, key.defaultValue}) {
            std::string reason;
            EXPECT_TRUE(validates(alone(key, value), reason)) << key.text().toStdString() << " = " << value << ": " << reason;
        }
    }
    // Guards against a run in which the engine checked nothing and the loop passed without testing
    // a value.
    EXPECT_GT(checked, 0);
    // Not failures: the engine's catalogue of keys grows with its corrections.
    for (const auto& [title, lists] : {std::pair{"named by the engine, not validated", &notChecked},
                                       std::pair{"not known to the engine yet", &unknown}}) {
        for (const auto& [file, list] : *lists)
            std::cout << "[ engine keys " << title << " ] " << file.toStdString() << ": "
                      << QStringList(list.begin(), list.end()).join(", ").toStdString() << "\n";
    }
}

// Values whose effect shows only beside another value away from its neutral point.
const std::map<QString, std::pair<QString, QJsonValue>> kShownBeside{
    {"vigSize", {"vigStrength", -100}},
    {"vigShape", {"vigStrength", -100}},
    {"vignetteCenterX", {"vigStrength", -100}},
    {"vignetteCenterY", {"vigStrength", -100}},
    // The balance moves the border between two toning hues, which are equal at their neutral points.
    {"toneHueBalance", {"toneHueHigh", 0}},
    // The print's size and screen count on a printer only.
    {"OutputRazodivazPrintingWidth", {"OutputRazodivazDevice", "Inkjet"}},
    {"OutputRazodivazPrintingHeight", {"OutputRazodivazDevice", "Inkjet"}},
    {"OutputRazodivazHalftonePrinterResolution", {"OutputRazodivazDevice", "Halftone"}},
};

// Renders the parameters to tightly packed RGB bytes, so that two results can be compared with ==.
// Without a target it records a failure and returns an empty list; two such failures would compare
// as equal images.
std::vector<std::uint8_t> render(Orv::Agent& agent, const QJsonObject& parameters)
{
    Orv::Target* target = agent.AddTarget("DefaultTarget", Orv::kCorrectionModeFinal, engineDictionary(parameters));
    EXPECT_NE(target, nullptr);
    if (!target)
        return {};
    Orv::Size size;
    target->ComputeOutputSize(size);
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, size, "");
    EXPECT_TRUE(target->ComputeOutputImage(pixels, nullptr));
    std::vector<std::uint8_t> bytes;
    // Rows are copied one by one, three bytes per pixel, so bytes between the rows do not enter
    // the comparison.
    for (int y = 0; y < size.height; ++y)
        bytes.insert(bytes.end(), pixels.Row<std::uint8_t>(y), pixels.Row<std::uint8_t>(y) + 3 * size.width);
    // The same name is used again by the next call, so the target is removed first.
    agent.RemoveTarget("DefaultTarget");
    return bytes;
}

// Every slider of every application's correction model (the merge options
// act on a merge, not on a render of one image), validated by the engine.
TEST(ShippedEngineKeys, EverySliderChangesTheImageWhenMovedFromNeutral)
{
    const orvtest::ImagePtr image = orvtest::sceneImage(360, 240);
    Orv::Agent agent(*image);
    // Each document's values at their neutral points, switches on.
    std::map<QString, QJsonObject> neutral;
    // Pointers into the list behind shipped(), which is not changed or destroyed during the test.
    std::vector<const EngineKey*> sliders;
    for (const EngineKey& key : shipped().keys) {
        if (key.local)
            continue;
        // Neutral is the range's middle, which may differ from the default. Starting there leaves
        // both ends to move towards.
        const QJsonValue value = key.range ? QJsonValue(key.range->middle) : QJsonValue(true);
        insertAt(neutral[key.file], key.path, value);
        // The merge keys still enter their own neutral dictionary, but are not rendered.
        if (key.range && key.file != "HDRMergeGlobal.json")
            sliders.push_back(&key);
    }
    ASSERT_FALSE(sliders.empty());
    for (const EngineKey* key : sliders) {
        EXPECT_TRUE(checkedByTheEngine(*key)) << key->text().toStdString() << " is not validated by the engine";
        QJsonObject base = neutral.at(key->file);
        // The companion sits in the same group, so just the last name of the path is replaced. For
        // "vigShape" this sets "vigStrength" to -100 beside it, because the shape of a vignette
        // without strength cannot be seen.
        if (const auto beside = kShownBeside.find(key->path.last()); beside != kShownBeside.end()) {
            QStringList path = key->path;
            path.last() = beside->second.first;
            insertAt(base, path, beside->second.second);
        }
        // The companion is already in this picture, so a difference below comes from the slider
        // alone.
        const std::vector<std::uint8_t> still = render(agent, base);
        std::vector<double> changing;
        for (const double end : {key->range->min, key->range->max}) {
            QJsonObject moved = base;
            insertAt(moved, key->path, end);
            if (render(agent, moved) != still)
                changing.push_back(end);
        }
        // One end that changes the picture is enough. A slider that works in one direction is
        // printed for information and does not fail.
        EXPECT_FALSE(changing.empty()) << key->text().toStdString() << " changes nothing at either end";
        if (changing.size() == 1)
            std::cout << "[ rendered toward one end only ] " << key->text().toStdString() << ": " << changing[0] << "\n";
    }
}

// --- the engine's lists the descriptions name

// The group a preset list acts on, found by name as the correction
// controller finds it: at the top of the layout, else the first below.
std::optional<std::pair<QStringList, QJsonObject>> presetGroup(const QJsonObject& layout, const QString& name,
                                                               const QStringList& at = {})
{
    // This level is checked before going deeper, so a group at the top wins over one of the same
    // name below. The returned path includes the group's own name, unlike the one from
    // findInTemplate, which stops at the parent.
    if (layout.value(name).isObject())
        return std::pair{at + QStringList{name}, layout.value(name).toObject()};
    for (auto member = layout.begin(); member != layout.end(); ++member)
        if (member.value().isObject())
            if (auto found = presetGroup(member.value().toObject(), name, at + QStringList{member.key()}))
                return found;
    return std::nullopt;
}

// A levels-and-curves channel as the editor keeps it: ends 0.2 apart, at
// most ten middle points between them, 0.02 apart.
void expectEditableCurve(const Orv::Dictionary& channel, const std::string& where)
{
    auto number = [&](const char* key) { return channel.GetValueForKey(key).AsDouble(); };
    for (const char* key : {"lowNodeX", "lowNodeY", "highNodeX", "highNodeY"}) {
        EXPECT_GE(number(key), 0.0) << where << " " << key;
        EXPECT_LE(number(key), 1.0) << where << " " << key;
    }
    // The horizontal gap is signed, so the high end has to lie to the right of the low one. The
    // vertical gap below is absolute, so a curve that falls from left to right passes.
    EXPECT_GE(number("highNodeX") - number("lowNodeX"), ui::curve::LACController::kMinEndPointGap) << where;
    EXPECT_GE(std::abs(number("highNodeY") - number("lowNodeY")), ui::curve::LACController::kMinEndPointGap) << where;
    EXPECT_LE(std::abs(number("gamma")), 1.0) << where;
    const Orv::ValueArray points = channel.GetValueForKey("points").AsValueArray();
    // kMaxPoints includes the two ends, so two are taken off for the middle points.
    EXPECT_LE(int(points.Count()), ui::curve::LACController::kMaxPoints - 2) << where;
    // Starting from 0 makes the first point keep its distance from the left border as well. The
    // gap is signed, so points have to come in ascending order; 1e-6 allows for rounding in stored
    // values.
    double previous = 0.0;
    for (const Orv::Value& point : points) {
        const double x = point.AsDictionary().GetValueForKey("X").AsDouble();
        EXPECT_GE(x - previous, ui::curve::LACController::kMinPointGap - 1e-6) << where;
        previous = x;
    }
    // The last point keeps the same distance from 1. Without middle points this compares the full
    // width and holds.
    EXPECT_GE(1.0 - previous, ui::curve::LACController::kMinPointGap - 1e-6) << where;
}

// A channel that changes nothing: ends at (0, 0) and (1, 1), no midtone,
// every middle point on the diagonal.
bool identityCurve(const Orv::Dictionary& channel)
{
    // The ends and gamma are compared exactly, while middle points may stray from the diagonal by
    // 1e-6.
    auto number = [&](const char* key) { return channel.GetValueForKey(key).AsDouble(); };
    if (number("lowNodeX") != 0 || number("lowNodeY") != 0 || number("highNodeX") != 1 || number("highNodeY") != 1 ||
        number("gamma") != 0)
        return false;
    for (const Orv::Value& point : channel.GetValueForKey("points").AsValueArray()) {
        const Orv::Dictionary p = point.AsDictionary();
        if (std::abs(p.GetValueForKey("X").AsDouble() - p.GetValueForKey("Y").AsDouble()) > 1e-6)
            return false;
    }
    return true;
}

TEST(ShippedEngineLists, EveryPresetListIsTheEnginesAndSetsValuesOfItsGroup)
{
    const orvtest::ImagePtr image = orvtest::sceneImage(240, 160);
    Orv::Agent agent(*image);
    int rendered = 0;
    for (const ExpectedModels& application : kApplications) {
        const QString file = application.file;
        const auto d = CorrectionModelDescription::read(document(kModels + file));
        for (const auto& [name, list] : d.presetModels) {
            if (list.textList)
                continue;
            const std::string where = file.toStdString() + ": " + name.toStdString();
            std::vector<Orv::VelPartialPresetEntry> entries;
            ASSERT_TRUE(Orv::VelGetPartialPresetEntries(name.toStdString(), entries)) << where;
            EXPECT_FALSE(entries.empty()) << where;
            const auto group = presetGroup(d.correctionsTemplate, list.groupName);
            ASSERT_TRUE(group) << where << ": no group " << list.groupName.toStdString();
            // The first name on the path is the parameter group under which presets are requested
            // and the base dictionary is built, so the two have to agree.
            EXPECT_EQ(group->first.first(), list.correctionParams) << where;
            // The values a preset may set: those of the models of its group.
            std::set<QString> models;
            // The members of the group carry the names of its models, the same names that
            // addSliders stored as a key's group.
            for (const QString& member : group->second.keys())
                models.insert(member);
            // The burn edges are one member in the layout, but their keys are stored under the
            // names of the sides, so those are added.
            if (models.count(ui::kBurnEdgesKey))
                for (const auto& [side, unused] : d.burnEdgeSides)
                    models.insert(side);
            // Curve channels have no EngineKey, so they are recognised by the group names in the
            // editor's description.
            std::set<QString> channels;
            if (models.count(kCorrectionModelLacChannelsKey) && d.levelsAndCurves)
                for (const QJsonValue channel : d.levelsAndCurves->description.value("parameters").toArray())
                    channels.insert(channel.toObject().value("group").toString());
            for (const auto& entry : entries) {
                const std::string preset = where + " " + entry.first;
                Orv::Dictionary values;
                ASSERT_TRUE(Orv::VelGetPresetParameters(list.correctionParams.toStdString(), list.groupName.toStdString(),
                                                        name.toStdString(), entry.first, values))
                    << preset;
                QJsonObject base, moved;
                // The base holds just the empty parameter group, so the comparison is between the
                // preset's values and what the engine does without them.
                insertAt(base, {list.correctionParams}, QJsonObject());
                moved = base;
                bool shows = false;
                for (const std::string& k : values.GetKeys()) {
                    const QString key = QString::fromStdString(k);
                    // Channels are handled first and skip the search below, which would find no
                    // key for them. They are checked as curves and converted from the engine's
                    // dictionary to Qt's JSON.
                    if (channels.count(key)) {
                        const Orv::Dictionary channel = values.GetValueForKey(k).AsDictionary();
                        expectEditableCurve(channel, preset + " " + k);
                        const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(
                                                                             vel::dictionaryToJsonString(channel)))
                                                     .object();
                        insertAt(moved, group->first + QStringList{key}, json);
                        shows = shows || !identityCurve(channel);
                        continue;
                    }
                    // A name can occur in several places, so file, group and name have to match
                    // together. Local keys and those without a range are passed over, since
                    // presets set numbers within a range.
                    const auto engineKey = std::find_if(shipped().keys.begin(), shipped().keys.end(), [&](const EngineKey& e) {
                        return e.file == file && !e.local && e.range && models.count(e.group) && e.path.last() == key;
                    });
                    ASSERT_NE(engineKey, shipped().keys.end()) << preset << ": " << k << " is no value of its group";
                    const double value = values.GetValueForKey(k).AsDouble();
                    EXPECT_GE(value, engineKey->range->min) << preset << " " << k;
                    EXPECT_LE(value, engineKey->range->max) << preset << " " << k;
                    // The key's own path is used, not the group's, because a relocated value
                    // belongs somewhere else in the dictionary.
                    insertAt(moved, engineKey->path, value);
                    // A value counts as visible if the engine checks its key and it differs from
                    // the default. A preset made of defaults, or of keys the engine does not
                    // check, is not rendered.
                    shows = shows || (checkedByTheEngine(*engineKey) && value != engineKey->defaultValue);
                }
                // Where the engine renders what the preset sets, the preset shows.
                if (shows) {
                    ++rendered;
                    EXPECT_NE(render(agent, moved), render(agent, base)) << preset << " changes nothing";
                }
            }
        }
    }
    // Keeps the test from passing when hardly a preset was found worth rendering.
    EXPECT_GT(rendered, 20);
}

TEST(ShippedEngineLists, EveryStepSliderListsItsDefault)
{
    for (const ExpectedModels& application : kApplications) {
        const auto d = CorrectionModelDescription::read(document(kModels + application.file));
        for (const auto& sliders : d.stepSliders)
            for (const auto& entry : sliders.entries) {
                std::vector<Orv::VelSelectionListEntry> values;
                // The engine fills the list for this filter and model. ASSERT ends the whole test
                // here, so the applications after a failing one are not looked at.
                ASSERT_TRUE(Orv::VelGetSelectionListEntries(sliders.correctionParams.toStdString(),
                                                            sliders.filterName.toStdString(),
                                                            entry.modelName.toStdString(), values))
                    << application.file << ": " << entry.modelName.toStdString();
                // The first part of an entry is compared with the default as text, so the spelling
                // has to match exactly.
                EXPECT_TRUE(std::any_of(values.begin(), values.end(), [&](const auto& v) {
                    return v.first == entry.defaultValue.toStdString();
                })) << entry.modelName.toStdString();
            }
    }
}

} // namespace
