// Every dynamic filter the database ships (res/db/filters): its description
// against the description format (each section's editor type, each item's
// required members, their types and ranges, and the lists the engine must
// answer for drop-downs, grain and texture selectors), each of its presets
// against its own items, and each preset rendered by the engine in its
// application's filter stack: valid, and changing the picture.
#include "../../../platform/orvengine/EngineFixtures.h"

#include <ValueToJson.h>
#include <orvengine/Catalogue.h>
#include <orvengine/Engine.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace {

// One file of the folder with its parsed content. The file name travels along because failure
// messages and the names of the generated tests are built from it.
struct ShippedFilter {
    QString file;
    QJsonObject json;
};

// Reads the folder in name order, which keeps the order of the generated tests stable. A file that
// cannot be opened or parsed is still added, with an empty object, so the tests made for it fail
// under its own name.
std::vector<ShippedFilter> shippedFilters()
{
    std::vector<ShippedFilter> filters;
    const QDir folder(QStringLiteral(SHIPPED_FILTERS_DIR));
    for (const QString& name : folder.entryList({"*.json"}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << name.toStdString() << ": " << error.errorString().toStdString();
        filters.push_back({name, document.object()});
    }
    return filters;
}

// GoogleTest finds this overload by argument type and prints the file name for a parameter;
// without it the struct would show up as raw bytes.
void PrintTo(const ShippedFilter& filter, std::ostream* out)
{
    *out << filter.file.toStdString();
}

// The filter stack key of an application's corrections.
QString stackKey(int applicationId)
{
    // Any id other than 2 gets the second key. HasADescriptionTheFormatReads is what holds the ids
    // to 2 and 3.
    return applicationId == 2 ? QStringLiteral("ColorLumoParams") : QStringLiteral("ZozuraLumoParams");
}

// What a preset may hold under an engine key of the description.
struct EngineValue {
    // Decides how PresetsHoldTheValuesOfItsItems judges a value. The limits below count for Number
    // and Integer, the choices for Text; a Bool uses neither.
    enum class Kind { Number, Integer, Bool, Text } kind = Kind::Number;
    double min = 0, max = 0;
    std::set<QString> choices; // texts: the values there are (empty: any)
};

// Reads one description, checking it as it goes; the engine values its
// items declare.
class DescriptionCheck {
public:
    explicit DescriptionCheck(const QString& where) : m_where(where.toStdString()) {}

    const std::map<QString, EngineValue>& values() const { return m_values; }
    // Looks before calling at(), which would throw for a type the description does not use; such a
    // type counts as 0.
    int sectionsOf(const QString& uiType) const { return m_counts.count(uiType) ? m_counts.at(uiType) : 0; }
    const std::vector<QJsonObject>& sections() const { return m_sections; }

    // Checks one section, then hands its items to item(), which fills m_values. The ASSERT macros
    // return from this call alone, so an unknown uiType or a missing parameter list skips the rest
    // of this section while check() goes on with the next one.
    void section(const QJsonObject& section)
    {
        static const std::set<QString> kTypes{"Sliders",     "ColorPicker",  "DropDown",          "PointSelector",
                                              "BokehSwitcher", "ApertureType", "Selectors",         "LAC",
                                              "ControlPoints", "TextureSelector", "VaryBorder",     "LensLayout",
                                              "StepSliders", "BlurPointSelector", "ImageSelector", "HSL",
                                              "Grain",       "WhiteBalance"};
        const QString type = section.value("uiType").toString();
        ASSERT_TRUE(kTypes.count(type)) << m_where << ": a section's uiType \"" << type.toStdString() << "\"";
        if (section.contains("hiddenParameter"))
            EXPECT_TRUE(section.value("hiddenParameter").isBool()) << m_where << ": hiddenParameter";
        ASSERT_TRUE(section.value("parameters").isArray()) << m_where << ": " << type.toStdString() << " parameters";
        // Prepended sections are handled first and so come before their parent in m_sections. With
        // items A and B, where B prepends P, the order is A, P, B: B sits at 2 in sections() but
        // at 1 in the description's own array.
        for (const QJsonValue prepended : section.value("prependItems").toArray())
            this->section(prepended.toObject());
        m_sections.push_back(section);
        ++m_counts[type];
        for (const QJsonValue item : section.value("parameters").toArray()) {
            ASSERT_TRUE(item.isObject()) << m_where << ": an item of " << type.toStdString();
            // The loop variable hides the method of the same name, so the call needs this->, as
            // does the recursive call above.
            this->item(type, item.toObject());
        }
    }

private:
    // Names the file and the first 120 characters of the item's compact JSON, enough to find the
    // item without printing long value lists.
    std::string at(const QJsonObject& item) const
    {
        return m_where + ": " + QJsonDocument(item).toJson(QJsonDocument::Compact).left(120).toStdString();
    }
    // Reports a missing, empty or non-string member but does not stop: the caller gets whatever
    // toString() yields, an empty string for a non-string, and carries on with its other checks.
    QString text(const QJsonObject& item, const char* key) const
    {
        EXPECT_TRUE(item.value(key).isString() && !item.value(key).toString().isEmpty()) << at(item) << " needs " << key;
        return item.value(key).toString();
    }
    // The empty result stands for a list without exactly two entries, which callers must test
    // before dereferencing. Two entries of the wrong type fail the expectation too, but are
    // returned as 0 each.
    std::optional<std::pair<double, double>> range(const QJsonObject& item, const char* key) const
    {
        const QJsonArray r = item.value(key).toArray();
        EXPECT_TRUE(r.size() == 2 && r[0].isDouble() && r[1].isDouble()) << at(item) << ": " << key << " [min, max]";
        if (r.size() != 2)
            return std::nullopt;
        return std::pair{r[0].toDouble(), r[1].toDouble()};
    }
    // m_values spans the whole description, so two items in different sections may not share an
    // engine key either. After a repeat is reported, the later declaration replaces the earlier
    // one.
    void declare(const QJsonObject& item, const QString& key, EngineValue value)
    {
        EXPECT_FALSE(m_values.count(key)) << at(item) << ": engine key " << key.toStdString() << " twice";
        m_values[key] = std::move(value);
    }
    void flags(const QJsonObject& item)
    {
        // Both flags are optional; they are checked for their type when present.
        for (const char* key : {"separatorOnTop", "decimalFormat"})
            if (item.contains(key))
                EXPECT_TRUE(item.value(key).isBool()) << at(item) << ": " << key;
    }

    // Picks the checks by the section's type and declares the engine keys the item feeds. A type
    // without a branch, such as HSL, declares nothing, and neither does ControlPoints, so a preset
    // entry under a key of such items would be refused as no item of the filter.
    void item(const QString& type, const QJsonObject& item)
    {
        using Kind = EngineValue::Kind;
        if (type == "Sliders" || type == "StepSliders" || type == "VaryBorder") {
            const QString name = text(item, "name");
            text(item, "uiname");
            const auto ui = range(item, "UIValueRange");
            const auto engine = range(item, "engineValueRange");
            // Without both ranges there is nothing to compare or declare. The key then stays
            // undeclared, so a preset that uses it fails as well.
            if (!ui || !engine)
                return;
            EXPECT_LT(ui->first, ui->second) << at(item);
            EXPECT_LT(engine->first, engine->second) << at(item);
            // The default is in the units of the user interface, while the declared limits below
            // are the engine's. With a UI range of 0 to 100 and an engine range of 0 to 1, a
            // default of 50 passes here, but a preset value of 50 would not.
            const QJsonValue d = item.value("defaultValue");
            EXPECT_TRUE(d.isDouble() && d.toDouble() >= ui->first && d.toDouble() <= ui->second) << at(item) << ": default";
            // toInt() gives 0 for a number with a fraction, so 2.5 is compared with 0 and fails,
            // while 3 equals 3.
            if (type == "VaryBorder")
                EXPECT_EQ(d.toDouble(), double(d.toInt())) << at(item) << ": a whole default";
            flags(item);
            declare(item, name, {type == "VaryBorder" ? Kind::Integer : Kind::Number, engine->first, engine->second, {}});
        } else if (type == "BlurPointSelector") {
            const QString name = text(item, "name");
            EXPECT_TRUE(item.value("defaultValue").isBool()) << at(item);
            declare(item, name, {Kind::Bool, 0, 1, {}});
        } else if (type == "ColorPicker") {
            const QJsonArray d = item.value("defaultValue").toArray();
            EXPECT_EQ(d.size(), 3) << at(item);
            for (const QJsonValue c : d)
                EXPECT_TRUE(c.isDouble() && c.toInt() >= 0 && c.toInt() <= 255) << at(item);
            // One colour item becomes three engine keys, each a number from 0 to 255, so a preset
            // stores the channels separately.
            for (const char* key : {"nameRed", "nameGreen", "nameBlue"})
                declare(item, text(item, key), {Kind::Number, 0, 255, {}});
            text(item, "uiname");
        } else if (type == "PointSelector") {
            const QJsonArray d = item.value("defaultValue").toArray();
            // The fallback of -1 makes a missing or non-numeric coordinate fail the lower bound;
            // with the usual fallback of 0 it would pass as a valid point on the edge.
            EXPECT_TRUE(d.size() == 2 && d[0].toDouble(-1) >= 0 && d[0].toDouble() <= 1 && d[1].toDouble(-1) >= 0 &&
                        d[1].toDouble() <= 1)
                << at(item) << ": a default point in 0..1";
            text(item, "uiname");
            declare(item, text(item, "nameX"), {Kind::Number, 0, 1, {}});
            declare(item, text(item, "nameY"), {Kind::Number, 0, 1, {}});
        } else if (type == "BokehSwitcher" || type == "ApertureType" || type == "LensLayout") {
            const auto engine = range(item, "engineValueRange");
            if (!engine)
                return;
            // Equal ends are accepted here, unlike for sliders, so an item with a single choice is
            // valid.
            EXPECT_LE(engine->first, engine->second) << at(item);
            // A missing or fractional default turns into -1, which falls outside any range that
            // starts at 0 or above.
            const int d = item.value("defaultValue").toInt(-1);
            EXPECT_TRUE(d >= engine->first && d <= engine->second) << at(item) << ": default among the choices";
            declare(item, text(item, "modelName"), {Kind::Integer, engine->first, engine->second, {}});
        } else if (type == "ImageSelector") {
            // The default may be an empty string. Declaring no choices lets a preset hold any text
            // under this key.
            EXPECT_TRUE(item.value("defaultValue").isString()) << at(item);
            declare(item, text(item, "modelName"), {Kind::Text, 0, 0, {}});
        } else if (type == "DropDown" || type == "Selectors") {
            const QString model = text(item, "modelName");
            text(item, "uiname");
            std::set<QString> choices;
            // The choices come from the description itself or, when it lists none, from the
            // engine. The members correctionNameParams and filterName are therefore required in
            // the second case alone.
            const QJsonArray values = item.value("values").toArray();
            if (!values.isEmpty()) {
                for (const QJsonValue v : values) {
                    EXPECT_TRUE(v.toObject().value("engineValue").isString()) << at(item);
                    choices.insert(v.toObject().value("engineValue").toString());
                }
            } else {
                std::vector<Orv::VelSelectionListEntry> entries;
                EXPECT_TRUE(Orv::VelGetSelectionListEntries(text(item, "correctionNameParams").toStdString(),
                                                            text(item, "filterName").toStdString(), model.toStdString(),
                                                            entries))
                    << at(item) << ": the engine's list";
                // A grouped entry is spelled with its group in brackets before the name: first
                // "Oak" with second "Wood" becomes "[Wood]Oak". Defaults and preset values must
                // use that full spelling to match.
                for (const auto& e : entries)
                    choices.insert(QString::fromStdString(e.second.empty() ? e.first : "[" + e.second + "]" + e.first));
            }
            // This compares the default as text, even for borderType. That model is then declared
            // as a whole number from 0 to one less than the count of choices, so four choices
            // allow 0 to 3 in a preset.
            EXPECT_TRUE(choices.count(item.value("defaultValue").toString())) << at(item) << ": default among the choices";
            // The frame type goes to the engine as a number.
            if (model == "borderType")
                declare(item, model, {Kind::Integer, 0, double(choices.size() - 1), {}});
            else
                declare(item, model, {Kind::Text, 0, 0, choices});
        } else if (type == "Grain") {
            const QString name = text(item, "name");
            text(item, "uiname");
            std::set<QString> grains;
            // The engine's own identifiers are the choices, so a grain type that the engine does
            // not report fails both as a default and in a preset.
            for (const std::string& g : Orv::GrainCorrection::GetGrainIdentifiers())
                grains.insert(QString::fromStdString(g));
            EXPECT_TRUE(grains.count(item.value("defaultValue").toString())) << at(item) << ": a grain type there is";
            declare(item, name, {Kind::Text, 0, 0, grains});
        } else if (type == "TextureSelector") {
            const QString model = text(item, "modelName");
            text(item, "uiname");
            std::set<QString> textures;
            // This model is answered by the engine's partial presets, the others by its selection
            // lists. In both cases the bare entry name is the choice, without the bracketed group
            // that drop-downs put before it.
            if (model == "filmTypePresets") {
                std::vector<Orv::VelPartialPresetEntry> entries;
                EXPECT_TRUE(Orv::VelGetPartialPresetEntries(model.toStdString(), entries)) << at(item);
                for (const auto& e : entries)
                    textures.insert(QString::fromStdString(e.first));
            } else {
                std::vector<Orv::VelSelectionListEntry> entries;
                EXPECT_TRUE(Orv::VelGetSelectionListEntries(text(item, "correctionNameParams").toStdString(),
                                                            text(item, "filterName").toStdString(), model.toStdString(),
                                                            entries))
                    << at(item) << ": the engine's textures";
                for (const auto& e : entries) {
                    textures.insert(QString::fromStdString(e.first));
                    EXPECT_FALSE(e.second.empty()) << at(item) << ": " << e.first << " has a group";
                    EXPECT_EQ(e.third.rfind("file://", 0), 0u) << at(item) << ": " << e.first << " has a picture";
                }
            }
            EXPECT_TRUE(textures.count(item.value("defaultValue").toString())) << at(item) << ": a texture there is";
            declare(item, model, {Kind::Text, 0, 0, textures});
        } else if (type == "ControlPoints") {
            // Requires a name but declares no engine value for it.
            text(item, "name");
        }
    }

    std::string m_where;
    // Filled by declare() across all sections; the preset test looks its keys up here.
    std::map<QString, EngineValue> m_values;
    std::map<QString, int> m_counts;
    // In the order visited, prepended sections included, so an index here can differ from one in
    // the description's items.
    std::vector<QJsonObject> m_sections;
};

// Runs the checker over one filter and returns it with the collected values and sections. Failures
// are reported to the running test, so each test that calls this repeats the description checks
// for its filter.
DescriptionCheck check(const ShippedFilter& filter)
{
    DescriptionCheck check(filter.file);
    const QJsonObject scheme = filter.json.value("scheme").toObject();
    EXPECT_TRUE(scheme.value("items").isArray()) << filter.file.toStdString() << ": the description's items";
    for (const QJsonValue section : scheme.value("items").toArray())
        check.section(section.toObject());
    for (const QJsonValue declaration : scheme.value("specialBehaviorItems").toArray()) {
        // The index counts the top-level items, not the checker's sections(), which may hold
        // prepended ones too. A missing sectionIndex reads as 0 and so points at the first item.
        const int index = declaration.toObject().value("sectionIndex").toInt();
        EXPECT_TRUE(index >= 0 && index < scheme.value("items").toArray().size() &&
                    scheme.value("items").toArray()[index].toObject().value("specialBehavior").isObject())
            << filter.file.toStdString() << ": a special behaviour without its description";
    }
    return check;
}

// Gives each shipped file its own run of the three TEST_P bodies, with the file and its JSON as
// the parameter.
class ShippedFilterTest : public testing::TestWithParam<ShippedFilter> {};

TEST_P(ShippedFilterTest, HasADescriptionTheFormatReads)
{
    const ShippedFilter& f = GetParam();
    for (const char* key : {"name", "engineKey"})
        EXPECT_FALSE(f.json.value(key).toString().isEmpty()) << key;
    // The fallback of -1 keeps a missing id from passing as a real one.
    EXPECT_TRUE(f.json.value("applicationId").toInt(-1) == 2 || f.json.value("applicationId").toInt(-1) == 3);
    EXPECT_FALSE(f.json.value("scheme").toObject().contains("iconUrl")) << "the seed writes the icon's address";
    const DescriptionCheck c = check(f);
    // A filter whose items declare no engine key would leave its presets nothing to set.
    EXPECT_FALSE(c.values().empty());
}

// Compares the presets with what check() collected from the same file. A preset need not mention
// every item, but each key it holds must be declared, and its value must suit the declared kind.
TEST_P(ShippedFilterTest, PresetsHoldTheValuesOfItsItems)
{
    const ShippedFilter& f = GetParam();
    const DescriptionCheck c = check(f);
    const QJsonArray presets = f.json.value("presets").toArray();
    ASSERT_FALSE(presets.isEmpty());
    int defaults = 0;
    for (const QJsonValue p : presets) {
        const QJsonObject preset = p.toObject();
        const std::string name = preset.value("name").toString().toStdString();
        EXPECT_FALSE(name.empty());
        // A missing or non-boolean isDefault adds 0, so the final count of 1 demands exactly one
        // preset that is marked true.
        defaults += preset.value("isDefault").toBool();
        const QJsonObject values = preset.value("dictionary").toObject();
        for (auto v = values.begin(); v != values.end(); ++v) {
            const auto declared = c.values().find(v.key());
            // Has to end the test, because the next line dereferences the iterator.
            ASSERT_NE(declared, c.values().end()) << name << ": " << v.key().toStdString() << " is no item of the filter";
            const EngineValue& e = declared->second;
            const std::string where = name + ": " + v.key().toStdString();
            switch (e.kind) {
            case EngineValue::Kind::Bool: EXPECT_TRUE(v.value().isBool()) << where; break;
            case EngineValue::Kind::Text:
                EXPECT_TRUE(v.value().isString()) << where;
                if (!e.choices.empty())
                    EXPECT_TRUE(e.choices.count(v.value().toString())) << where << " = " << v.value().toString().toStdString();
                break;
            // Covers Number and Integer, both bounded by the engine's range with its ends
            // included. For an Integer declared 0 to 3, the value 3 passes, 4 fails the range, and
            // 1.5 passes the range but fails the check for a whole number.
            default:
                EXPECT_TRUE(v.value().isDouble() && v.value().toDouble() >= e.min && v.value().toDouble() <= e.max)
                    << where << " within [" << e.min << ", " << e.max << "]";
                if (e.kind == EngineValue::Kind::Integer)
                    EXPECT_EQ(v.value().toDouble(), double(v.value().toInt())) << where << " a whole number";
            }
        }
    }
    EXPECT_EQ(defaults, 1) << "one default preset";
}

// What a preset renders as in its application: the filter alone in the stack.
QJsonObject corrections(const ShippedFilter& f, const QJsonObject& values)
{
    // Builds the shape the engine takes: the stack key holds an array with one object, which maps
    // the filter's engine key to the preset's values. For application 2 that is
    // {"ColorLumoParams": [{engineKey: {...}}]}.
    QJsonObject entry{{f.json.value("engineKey").toString(), values}};
    return QJsonObject{{stackKey(f.json.value("applicationId").toInt()), QJsonArray{entry}}};
}

// Goes through JSON text, the form that ValueFromJson parses into the engine's own value type.
Orv::Dictionary engineDictionary(const QJsonObject& object)
{
    return vel::ValueFromJson(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString()).AsDictionary();
}

// Renders the scene once with an empty dictionary and compares each preset's render with that,
// byte by byte, so a single differing byte counts as a change. The checks do not stop the loop: a
// preset that is refused is still rendered, and the remaining presets still run.
TEST_P(ShippedFilterTest, EveryPresetIsValidAndChangesTheRender)
{
    const ShippedFilter& f = GetParam();
    const orvtest::ImagePtr scene = orvtest::sceneImage(240, 160, 100);
    const std::vector<std::uint8_t> plain = orvtest::renderFinal(*scene, Orv::Dictionary());
    for (const QJsonValue p : f.json.value("presets").toArray()) {
        const QJsonObject preset = p.toObject();
        const std::string name = preset.value("name").toString().toStdString();
        const Orv::Dictionary parameters = engineDictionary(corrections(f, preset.value("dictionary").toObject()));
        std::string reason;
        EXPECT_TRUE(Orv::Engine::ValidateParameters(parameters, reason)) << name << ": " << reason;
        EXPECT_TRUE(orvtest::renderFinal(*scene, parameters) != plain) << name << " leaves the picture as it was";
    }
}

// Test names may hold letters, digits and underscores, so the part before the first dot is taken
// and hyphens are replaced: "film-type.json" becomes film_type. The names must stay unique, so two
// files may not differ just in a hyphen against an underscore.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedFilterTest, testing::ValuesIn(shippedFilters()), [](const auto& info) {
    QString name = info.param.file.section('.', 0, 0);
    name.replace('-', '_');
    return name.toStdString();
});

// What the analog effects' decorations and editors find in the filters by
// name and by position.
TEST(ShippedAnalogFilters, HoldWhatTheirDecorationsAndEditorsRead)
{
    // Keeps the filters of application 3 by engine key; when two files share a key, the one later
    // in name order wins.
    std::map<QString, ShippedFilter> byKey;
    for (const ShippedFilter& f : shippedFilters())
        if (f.json.value("applicationId").toInt() == 3)
            byKey[f.json.value("engineKey").toString()] = f;
    ASSERT_TRUE(byKey.count("FerrikGlobalAdjustments")) << "the default filter of the unique-filter mode";

    const struct {
        const char* filter;
        std::vector<const char*> keys;
    } named[] = {
        {"FerrikBokehEllipse",
         {"BokehSwitcher", "centerX", "centerY", "innerRadiusX", "innerRadiusY", "outerRadiusFactor", "alpha",
          "lowerRadiusPositive", "lowerRadiusNegative", "upperRadiusPositive", "upperRadiusNegative", "apertureType",
          "apertureRotation", "apertureParameter"}},
        {"MultiDirectionalBlur", {"centerX0", "centerY0", "angle0", "length0", "angle7", "length7", "centerX7", "centerY7",
                                  "onoff1", "onoff7", "innerRadiusX", "outerRadiusFactor", "alpha"}},
        {"FerrikMotionBlurZoomRotate", {"centerX", "centerY", "protectCenter", "zoomStrength", "rotateStrength"}},
        {"DoubleExposure", {"centerX", "centerY", "posX", "posY", "scaleFactor", "angle", "protectCenter", "zoomStrength",
                            "rotateStrength"}},
        {"FerrikLensVignette", {"vignetteCenterX", "vignetteCenterY", "vigSize", "vigShape"}},
        {"FerrikTextureLightLeak", {"posXLightLeak", "posYLightLeak"}},
        {"FerrikTextureDirt", {"posXScratch", "posYScratch"}},
        {"Multilens", {"lensLayout", "posX0_0", "posY2_1", "posX3_4", "scaleFactor3_4", "angle0_0"}},
        {"FilmType", {"filmTypePresets", "GrainType"}},
    };
    for (const auto& n : named) {
        // Guards the at() on the next line, which throws for a key that is absent.
        ASSERT_TRUE(byKey.count(n.filter)) << n.filter;
        const DescriptionCheck c = check(byKey.at(n.filter));
        for (const char* key : n.keys)
            EXPECT_TRUE(c.values().count(key)) << n.filter << " lacks " << key;
    }

    // The aperture picture reads the bokeh's sections 2, 3 and 4.
    const DescriptionCheck bokeh = check(byKey.at("FerrikBokehEllipse"));
    const char* aperture[] = {"apertureType", "apertureRotation", "apertureParameter"};
    // Indexes the checker's sections, so a prepended section before these would shift them and
    // fail the test. Row 2 is compared with aperture[0] and read from modelName; rows 3 and 4 keep
    // their key under name.
    for (int row = 2; row <= 4; ++row) {
        const QJsonObject item = bokeh.sections().at(std::size_t(row)).value("parameters").toArray().first().toObject();
        EXPECT_EQ(item.value(row == 2 ? "modelName" : "name").toString(), aperture[row - 2]) << "section " << row;
    }
    // The g-th point section is cell g of the layouts in order.
    const DescriptionCheck multilens = check(byKey.at("Multilens"));
    std::vector<QString> cells;
    // Collects the nameX of each point section in visiting order, so swapping two sections fails
    // even though every key is still there.
    for (const QJsonObject& s : multilens.sections())
        if (s.value("uiType").toString() == "PointSelector")
            cells.push_back(s.value("parameters").toArray().first().toObject().value("nameX").toString());
    const std::vector<QString> expected{"posX0_0", "posX1_0", "posX2_0", "posX0_1", "posX1_1", "posX2_1",
                                        "posX0_2", "posX1_2", "posX2_2", "posX3_2", "posX0_3", "posX1_3",
                                        "posX2_3", "posX3_3", "posX0_4", "posX1_4", "posX2_4", "posX3_4"};
    EXPECT_EQ(cells, expected);
    // The second exposure is the first image selector's first item.
    EXPECT_EQ(check(byKey.at("DoubleExposure")).sectionsOf("ImageSelector"), 1);
}

} // namespace
