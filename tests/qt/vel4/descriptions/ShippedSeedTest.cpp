// What the database ships: each dynamic filter's description against the
// rules of the filter description format, each value it writes against the
// engine (validated over its range, and moved from its default it changes a
// render), each parameter row and each filter's picture; each application's
// presets against the engine, and the categories they and the user's presets
// go to.
#include "DescriptionFixtures.h"
#include "ShippedDatabase.h"

#include "../../../platform/orvengine/EngineFixtures.h"

#include <ValueToJson.h>
#include <orvengine/Catalogue.h>
#include <orvengine/Engine.h>
#include <orvengine/SamplePicture.h>
#include <testsupport/TestRoot.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace {

using descriptions_test::parse;

// The stack each application keeps its dynamic filters in, for the
// applications whose filters the engine renders.
const std::map<int, QString> kStacks{{2, "ColorLumoParams"}, {3, "ZozuraLumoParams"}};

// One DynamicFilters row together with its FilterParameters rows. The rows keep the order of their
// ids, since they are appended as the second query returns them.
struct ShippedFilter {
    int application = 0;
    QString name;
    // The name the engine knows the filter by: stacked() uses it as the member name inside the
    // application's stack, and shownBeside() picks its special cases by it.
    QString engineKey;
    QJsonObject scheme;
    struct Row {
        QString name;
        QJsonObject values;
        bool isDefault = false;
    };
    std::vector<Row> rows;
};

// Joins two queries in memory. The first builds the filters and notes where each id landed, the
// second hands each parameter row to its filter. Rows of filters left out by the first query are
// dropped with them.
std::vector<ShippedFilter> readShippedFilters()
{
    std::vector<ShippedFilter> filters;
    // Maps a database id to an index into the list rather than to a pointer, because the list
    // grows while it is filled and a reallocation would leave pointers dangling.
    std::map<int, std::size_t> byId;
    for (const QVariantList& row :
         descriptions_test::shippedRows("SELECT id, applicationId, name, engineKey, scheme FROM DynamicFilters ORDER BY id")) {
        // Without an entry in kStacks there is no stack to place the filter in, and stacked()
        // would throw from its at() call. Everything returned here therefore has an application
        // listed there.
        if (!kStacks.count(row[1].toInt()))
            continue;
        // The size before the push is the index the new filter is about to take, so this has to
        // come before the push_back.
        byId[row[0].toInt()] = filters.size();
        filters.push_back({row[1].toInt(), row[2].toString(), row[3].toString(),
                           QJsonDocument::fromJson(row[4].toByteArray()).object(), {}});
    }
    for (const QVariantList& row : descriptions_test::shippedRows(
             "SELECT dynamicFilterId, name, dictionary, isDefault FROM FilterParameters ORDER BY id"))
        if (byId.count(row[0].toInt()))
            filters[byId.at(row[0].toInt())].rows.push_back(
            {row[1].toString(), QJsonDocument::fromJson(row[2].toByteArray()).object(), row[3].toBool()});
    return filters;
}

const std::vector<ShippedFilter>& shippedFilters()
{
    // Read on the first call and kept for the rest of the run, so the tests share one copy and the
    // database is queried once for them.
    static const std::vector<ShippedFilter> filters = readShippedFilters();
    return filters;
}

// --- the rules of the description format

const QStringList kUiTypes{"Sliders",        "ColorPicker",   "DropDown",   "PointSelector", "BokehSwitcher",
                           "ApertureType",   "Selectors",     "LAC",        "ControlPoints", "TextureSelector",
                           "VaryBorder",     "LensLayout",    "StepSliders", "BlurPointSelector", "ImageSelector",
                           "HSL",            "Grain",         "WhiteBalance"};

// Collects what breaks the rules, each with where it is.
class Problems {
public:
    // Joins place and problem into one text such as "items/0/1: \"uiname\" must be a text". The
    // rule test searches these for a part of the wording, so a change of wording here has to be
    // matched there.
    void add(const QString& where, const QString& what) { m_list.push_back((where + ": " + what).toStdString()); }
    const std::vector<std::string>& list() const { return m_list; }

    void text(const QJsonObject& o, const char* key, const QString& where, bool required = true)
    {
        // A member that is present must be a string, and a non-empty one if it is required; an
        // absent member counts only if it is required. With required false, "units": "" passes
        // while "units": 5 is reported.
        if (o.contains(key) ? !o.value(key).isString() || (required && o.value(key).toString().isEmpty()) : required)
            add(where, QString("\"%1\" must be a text").arg(key));
    }
    void flag(const QJsonObject& o, const char* key, const QString& where)
    {
        // An absent flag is accepted; only a present value of another type, such as 1 or "true",
        // is reported.
        if (o.contains(key) && !o.value(key).isBool())
            add(where, QString("\"%1\" must be true or false").arg(key));
    }
    // Hands back the bounds so that a caller can check a default against them. On a malformed
    // range it reports once and returns nothing, and callers then skip the default instead of
    // testing it against bounds that mean nothing.
    std::optional<std::pair<double, double>> range(const QJsonObject& o, const char* key, const QString& where)
    {
        // A missing member or one that is no array turns into an empty array here, so the size
        // test below reports it too.
        const QJsonArray a = o.value(key).toArray();
        // The bounds must differ: [5, 5] is refused as well as [5, 1]. engineValues() divides by
        // the width of the slider range, which would be zero for equal bounds.
        if (a.size() != 2 || !a[0].isDouble() || !a[1].isDouble() || !(a[0].toDouble() < a[1].toDouble())) {
            add(where, QString("\"%1\" must be [min, max] with min below max").arg(key));
            return std::nullopt;
        }
        return std::pair{a[0].toDouble(), a[1].toDouble()};
    }
    // Both bounds are allowed values. There is no optional form as there is for text().
    void number(const QJsonObject& o, const char* key, const QString& where, double min, double max,
                bool whole = false)
    {
        // A missing member gives an undefined value, which is no double, so absence is reported in
        // the same words as a wrong value.
        const QJsonValue v = o.value(key);
        if (!v.isDouble() || v.toDouble() < min || v.toDouble() > max || (whole && v.toDouble() != std::floor(v.toDouble())))
            add(where, QString("\"%1\" must be a %2 within [%3, %4]").arg(key, whole ? "whole number" : "number").arg(min).arg(max));
    }
    void numbers(const QJsonObject& o, const char* key, const QString& where, int count, double min, double max,
                 bool whole)
    {
        const QJsonArray a = o.value(key).toArray();
        // The count is checked along with the elements, and the whole list gives at most one
        // problem: [255, 128, 300] for a colour is reported once, whichever element is off.
        bool ok = a.size() == count;
        for (const QJsonValue v : a)
            ok = ok && v.isDouble() && v.toDouble() >= min && v.toDouble() <= max &&
                 (!whole || v.toDouble() == std::floor(v.toDouble()));
        if (!ok)
            add(where, QString("\"%1\" must be %2 numbers within [%3, %4]").arg(key).arg(count).arg(min).arg(max));
    }

private:
    std::vector<std::string> m_list;
};

// Applies the rules of one section type to one entry of its "parameters". Problems are gathered in
// p rather than returned, so one pass shows everything wrong with a scheme. A type with no branch
// here adds nothing; schemeProblems() reports unknown types itself.
void checkItem(const QJsonObject& item, const QString& uiType, const QString& where, Problems& p)
{
    if (uiType == "Sliders" || uiType == "StepSliders" || uiType == "VaryBorder") {
        p.text(item, "name", where);
        p.text(item, "uiname", where);
        // The default of these types is written on the scale the user sees, so it is held against
        // this range and not the engine's. A slider of [0, 100] that drives [0, 1] may have the
        // default 50.
        const auto ui = p.range(item, "UIValueRange", where);
        // Only the form of the range matters at this point, so the result is dropped; the mapping
        // onto it is done in engineValues().
        p.range(item, "engineValueRange", where);
        // Skipped if the range itself was malformed, which has been reported already. For
        // VaryBorder the default must be a whole number as well.
        if (ui)
            p.number(item, "defaultValue", where, ui->first, ui->second, uiType == "VaryBorder");
        // These may be missing or empty, but if present they must be texts.
        for (const char* key : {"units", "colored", "backgroundImage", "groupTitle", "leftLabel", "rightLabel",
                                "linkedGroup", "tooltipPrefix"})
            p.text(item, key, where, false);
        for (const char* key : {"separatorOnTop", "decimalFormat"})
            p.flag(item, key, where);
    } else if (uiType == "ColorPicker") {
        for (const char* key : {"nameRed", "nameGreen", "nameBlue", "uiname"})
            p.text(item, key, where);
        // Colours are written as three whole levels from 0 to 255; engineValues() divides them by
        // 255 before they reach the engine.
        p.numbers(item, "defaultValue", where, 3, 0, 255, true);
    } else if (uiType == "PointSelector") {
        for (const char* key : {"nameX", "nameY", "uiname"})
            p.text(item, key, where);
        p.text(item, "tooltipText", where, false);
        // A point is given as fractions from 0 to 1, and the same numbers go to the engine
        // unscaled.
        p.numbers(item, "defaultValue", where, 2, 0, 1, false);
    } else if (uiType == "DropDown" || uiType == "Selectors") {
        p.text(item, "modelName", where);
        p.text(item, "uiname", where);
        p.text(item, "defaultValue", where);
        const QJsonArray values = item.value("values").toArray();
        // A list without its own choices has to say where to find them: engineChoices() passes
        // these two names, with the model name, to the engine's selection list.
        if (values.isEmpty()) {
            // The choices come from the engine's selection list.
            p.text(item, "correctionNameParams", where);
            p.text(item, "filterName", where);
        }
        // Gathers the values that can be chosen, to hold the default against them after the loop.
        // An entry without "engineValue" is reported and adds an empty text.
        QStringList engineValues;
        for (const QJsonValue value : values) {
            p.text(value.toObject(), "engineValue", where);
            p.text(value.toObject(), "label", where);
            engineValues << value.toObject().value("engineValue").toString();
        }
        // Only choices listed in the scheme can be compared here. Where they come from the engine,
        // the rendering tests look them up instead.
        if (!values.isEmpty() && !engineValues.contains(item.value("defaultValue").toString()))
            p.add(where, "the default is none of the choices");
    } else if (uiType == "BokehSwitcher" || uiType == "ApertureType" || uiType == "LensLayout") {
        p.text(item, "modelName", where);
        if (uiType != "LensLayout")
            p.text(item, "uiname", where);
        // Unlike a slider, these types have no separate scale for the user: the default is already
        // an engine value, so it is checked against the engine's range and must be whole.
        if (const auto range = p.range(item, "engineValueRange", where))
            p.number(item, "defaultValue", where, range->first, range->second, true);
    } else if (uiType == "BlurPointSelector") {
        p.text(item, "name", where);
        p.flag(item, "defaultValue", where);
    } else if (uiType == "ImageSelector") {
        p.text(item, "modelName", where);
        // May be empty or absent, as the image is one the user picks.
        p.text(item, "defaultValue", where, false);
    } else if (uiType == "Grain") {
        p.text(item, "name", where);
        p.text(item, "uiname", where);
        p.text(item, "defaultValue", where);
    } else if (uiType == "TextureSelector") {
        for (const char* key : {"modelName", "uiname", "defaultValue"})
            p.text(item, key, where);
        // engineChoices() finds the film presets by the model name alone, so only the other models
        // need the two names that lead to a selection list.
        if (item.value("modelName").toString() != "filmTypePresets") {
            p.text(item, "correctionNameParams", where);
            p.text(item, "filterName", where);
        }
    } else if (uiType == "WhiteBalance") {
        // The wide limits only ask for a whole number here; the real bounds are the ones the next
        // two checks derive from the item itself.
        p.number(item, "minValue", where, -1e9, 1e9, true);
        // The maximum is checked from the minimum upwards and the default between the two, so the
        // order of these checks follows the order in which the bounds depend on each other. With
        // -100 and 100, a default of 150 is reported as outside [-100, 100].
        p.number(item, "maxValue", where, item.value("minValue").toDouble(), 1e9, true);
        p.number(item, "defaultValue", where, item.value("minValue").toDouble(), item.value("maxValue").toDouble(), true);
        p.text(item, "units", where, false);
    } else if (uiType == "LAC") {
        p.text(item, "info", where);
        // The path is looked up as it stands, so a resource path beginning with ":/" is found only
        // if the resource is linked into this test.
        if (!QFile::exists(item.value("info").toString()))
            p.add(where, "\"info\" names no file");
        p.text(item, "groupTitle", where, false);
        p.flag(item, "separatorOnTop", where);
    } else if (uiType == "HSL") {
        // The master channel first, then hue channels with their ranges.
        const QJsonArray channels = item.value("HSLChannels").toObject().value("parameters").toArray();
        // The first entry is the master channel, so a list of one has no hue channel at all.
        if (channels.size() < 2)
            p.add(where, "\"HSLChannels\" must list the master channel and hue channels");
        // Every channel needs a colour, but the master, at index 0, has no "Fade" to check. The
        // four fade positions of a hue channel are whole degrees from 0 to 359, each checked by
        // itself, with no order asked between them.
        for (int i = 0; i < channels.size(); ++i) {
            const QJsonObject channel = channels[i].toObject();
            p.text(channel, "color", where + "/HSLChannels/" + QString::number(i));
            if (i > 0)
                for (const char* key : {"FadeInStart", "FadeInEnd", "FadeOutStart", "FadeOutEnd"})
                    p.number(channel.value("Fade").toObject(), key, where + "/HSLChannels/" + QString::number(i), 0, 359, true);
        }
        // Both groups hold ordinary slider descriptions, so each entry goes back through this
        // function as one of a "Sliders" section, with the group and index added to the place
        // reported.
        for (const char* sliders : {"HSLColoredSliders", "HSLMainSliders"}) {
            const QJsonArray list = item.value(sliders).toObject().value("parameters").toArray();
            // A missing group reads as an empty list and is reported by this same check.
            if (list.size() < 3)
                p.add(where, QString("\"%1\" must describe the hue, saturation and lightness sliders").arg(sliders));
            for (int i = 0; i < list.size(); ++i)
                checkItem(list[i].toObject(), "Sliders", where + "/" + sliders + "/" + QString::number(i), p);
        }
        p.text(item.value("HSLMainSliders").toObject(), "EnablePallete", where, false);
    } else if (uiType == "ControlPoints") {
        p.text(item, "name", where);
    }
}

// What the filter description format asks of a scheme.
std::vector<std::string> schemeProblems(const QJsonObject& scheme)
{
    // Walks all sections and the sections nested in them, and returns every problem found; an
    // empty list means the scheme keeps the rules.
    Problems p;
    if (!scheme.value("items").isArray() || scheme.value("items").toArray().isEmpty())
        p.add("scheme", "\"items\" must be a list of sections");
    const QJsonArray items = scheme.value("items").toArray();
    // A lambda cannot call itself by name, so it is passed to itself as the last argument. The
    // recursion is needed for "prependItems", whose entries are full sections that may have
    // prepended sections of their own.
    const auto section = [&](const QJsonObject& s, const QString& where, auto& self) -> void {
        if (!s.value("uiType").isString()) {
            p.add(where, "a section needs its \"uiType\"");
            // Without a type there is no telling which rules the parameters fall under, so the
            // section gives this one problem and is left.
            return;
        }
        const QString uiType = s.value("uiType").toString();
        // The walk goes on after an unknown type: checkItem() has no branch for it, but the flag,
        // the list and the prepended sections are still checked.
        if (!kUiTypes.contains(uiType))
            p.add(where, "unknown \"uiType\" " + uiType);
        p.flag(s, "hiddenParameter", where);
        if (!s.value("parameters").isArray())
            p.add(where, "\"parameters\" must be a list");
        // If "parameters" is no list it reads as empty, so the loop does nothing beyond the
        // problem just reported.
        const QJsonArray parameters = s.value("parameters").toArray();
        for (int i = 0; i < parameters.size(); ++i)
            checkItem(parameters[i].toObject(), uiType, where + "/" + QString::number(i), p);
        const QJsonArray prepended = s.value("prependItems").toArray();
        for (int i = 0; i < prepended.size(); ++i)
            self(prepended[i].toObject(), where + "/prependItems/" + QString::number(i), self);
    };
    for (int i = 0; i < items.size(); ++i)
        section(items[i].toObject(), "items/" + QString::number(i), section);
    // Each declaration points at a top-level section by index, and that section must carry the
    // behaviour it announces.
    for (const QJsonValue declaration : scheme.value("specialBehaviorItems").toArray()) {
        const int index = declaration.toObject().value("sectionIndex").toInt();
        // An index past the end gives an undefined value, which turns into an empty object, so it
        // is reported in the same way as a section without the behaviour.
        if (!items.at(index).toObject().value("specialBehavior").isObject())
            p.add("specialBehaviorItems", QString("section %1 describes no \"specialBehavior\"").arg(index));
    }
    return p.list();
}

// Guards the checker itself: each faulty scheme breaks a rule and must be noticed. Otherwise a
// rule that stopped working would let the shipped filters pass unseen.
TEST(FilterDescriptionRules, CatchWhatTheFormatForbids)
{
    // The problem is a part of the expected text, without the place in front of it. The first case
    // is sound and must give no problem at all, which shows that the checker does not complain
    // about everything.
    const struct {
        const char* scheme;
        const char* problem; // nullptr: none
    } cases[] = {
        {R"({"items":[{"uiType":"Sliders","parameters":[{"name":"a","uiname":"A","UIValueRange":[0,100],
             "engineValueRange":[0,1],"defaultValue":50}]}]})",
         nullptr},
        {R"({"items":[]})", "\"items\" must be a list of sections"},
        {R"({"items":[{"parameters":[]}]})", "a section needs its \"uiType\""},
        {R"({"items":[{"uiType":"Slider","parameters":[]}]})", "unknown \"uiType\" Slider"},
        {R"({"items":[{"uiType":"Sliders","parameters":[{"name":"a","UIValueRange":[0,100],
             "engineValueRange":[0,1],"defaultValue":50}]}]})",
         "\"uiname\" must be a text"},
        {R"({"items":[{"uiType":"Sliders","parameters":[{"name":"a","uiname":"A","UIValueRange":[0,100,1],
             "engineValueRange":[0,1],"defaultValue":50}]}]})",
         "\"UIValueRange\" must be [min, max]"},
        {R"({"items":[{"uiType":"Sliders","parameters":[{"name":"a","uiname":"A","UIValueRange":[0,100],
             "engineValueRange":[0,1],"defaultValue":150}]}]})",
         "\"defaultValue\" must be a number within [0, 100]"},
        {R"({"items":[{"uiType":"ColorPicker","parameters":[{"nameRed":"r","nameGreen":"g","nameBlue":"b",
             "uiname":"C","defaultValue":[255,128,300]}]}]})",
         "\"defaultValue\" must be 3 numbers within [0, 255]"},
        {R"({"items":[{"uiType":"DropDown","parameters":[{"modelName":"m","uiname":"M","defaultValue":"c",
             "values":[{"engineValue":"a","label":"A"}]}]}]})",
         "the default is none of the choices"},
        {R"({"items":[{"uiType":"Sliders","parameters":[]}],"specialBehaviorItems":[{"sectionIndex":0}]})",
         "describes no \"specialBehavior\""},
        {R"({"items":[{"uiType":"LAC","parameters":[{"info":":/no/such/file.json"}]}]})", "\"info\" names no file"},
        {R"({"items":[{"uiType":"HSL","parameters":[{"HSLChannels":{"parameters":[{"color":"#ffffff"}]}}]}]})",
         "\"HSLChannels\" must list the master channel and hue channels"},
        {R"({"items":[{"uiType":"WhiteBalance","parameters":[{"minValue":-100,"maxValue":100,"defaultValue":150}]}]})",
         "\"defaultValue\" must be a whole number within [-100, 100]"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> problems = schemeProblems(parse(c.scheme));
        if (!c.problem) {
            EXPECT_TRUE(problems.empty()) << c.scheme << ": " << (problems.empty() ? "" : problems.front());
            continue;
        }
        // One match is enough, so a scheme may give further problems besides the one it is meant
        // for.
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [&](const std::string& s) { return s.find(c.problem) != std::string::npos; }))
            << c.scheme << " should give: " << c.problem;
    }
}

// Checks the descriptions and the make-up of their rows without rendering. What the values do in
// the engine is left to the tests built on ShippedFilterRenders.
TEST(ShippedFilters, FollowTheDescriptionFormatAndComeWithParameterRows)
{
    // With no filters the loop below would pass without checking a thing, so an empty list ends
    // the test.
    ASSERT_FALSE(shippedFilters().empty());
    std::map<int, int> perApplication;
    std::set<std::pair<int, QString>> keys;
    for (const ShippedFilter& f : shippedFilters()) {
        const std::string where = f.engineKey.toStdString();
        ++perApplication[f.application];
        // A key must be unique within its application, while two applications may use the same
        // one. The insertion fails on the second occurrence.
        EXPECT_TRUE(keys.insert({f.application, f.engineKey}).second) << where << " twice";
        EXPECT_FALSE(f.name.isEmpty()) << where;
        for (const std::string& problem : schemeProblems(f.scheme))
            ADD_FAILURE() << where << ": " << problem;
        // Exactly one row must be the default, because the rendering test builds its starting
        // point from it; the other rows are the variants on offer.
        EXPECT_GE(f.rows.size(), 2u) << where;
        EXPECT_EQ(std::count_if(f.rows.begin(), f.rows.end(), [](const auto& r) { return r.isDefault; }), 1) << where;
        // Each colour filter can be confined to parts of the image.
        const QJsonArray items = f.scheme.value("items").toArray();
        if (f.application == 2)
            EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                                    [](const QJsonValue& s) { return s.toObject().value("uiType") == "ControlPoints"; }))
                << where << " has no control points";
    }
    // Lower limits, so that adding a filter needs no change here. An application with no filters
    // counts as 0 and fails.
    EXPECT_GE(perApplication[2], 20);
    EXPECT_GE(perApplication[3], 13);
}

// --- the engine

// Where a value lies in a JSON document: member names, and element indices
// for arrays.
using JsonPath = std::vector<QString>;

// The paths of the values of a document, but for those of "UIParams" (the
// editors' own, which the engine does not read).
void leaves(const QJsonValue& v, JsonPath at, std::vector<JsonPath>& out)
{
    // Goes down through objects and arrays and notes the path of each plain value. {"a": {"b": [1,
    // 2]}} gives a/b/0 and a/b/1. An empty object or array has no plain value and gives no path.
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto m = o.begin(); m != o.end(); ++m) {
            // Left out at any depth, with everything below it. The tests that use these paths
            // expect the engine to refuse a wrong value, which it cannot do for one it does not
            // read.
            if (m.key() == "UIParams")
                continue;
            // Each member needs its own copy of the path so far; appending to the shared one would
            // carry the names of earlier siblings along.
            JsonPath inner = at;
            inner.push_back(m.key());
            leaves(m.value(), inner, out);
        }
    } else if (v.isArray()) {
        for (int i = 0; i < v.toArray().size(); ++i) {
            JsonPath inner = at;
            inner.push_back(QString::number(i));
            leaves(v.toArray().at(i), inner, out);
        }
    } else {
        out.push_back(at);
    }
}

// Follows a path made by leaves(). Steps are kept as texts, so one taken at an array is turned
// back into an index: a/b/1 in {"a": {"b": [1, 2]}} gives 2.
QJsonValue leafAt(const QJsonValue& v, const JsonPath& path)
{
    QJsonValue at = v;
    for (const QString& step : path)
        at = at.isArray() ? at.toArray().at(step.toInt()) : at.toObject().value(step);
    return at;
}

// Returns a copy of the document with one value replaced. JSON containers are handed out as
// copies, so each level is taken out, changed and put back into its parent on the way up; v itself
// stays as it was. Callers start with step 0.
QJsonValue withLeaf(const QJsonValue& v, const JsonPath& path, std::size_t step, const QJsonValue& leaf)
{
    if (step == path.size())
        return leaf;
    if (v.isArray()) {
        QJsonArray a = v.toArray();
        // The index must exist already, which holds for paths that leaves() took from the same
        // document.
        a[path[step].toInt()] = withLeaf(a.at(path[step].toInt()), path, step + 1, leaf);
        return a;
    }
    QJsonObject o = v.toObject();
    o[path[step]] = withLeaf(o.value(path[step]), path, step + 1, leaf);
    return o;
}


// One value a filter's items write, with what it may hold.
struct EngineValue {
    // The member name the value has in the filter's dictionary.
    QString key;
    // In the engine's terms: sliders and colours have been converted from the scale the user sees.
    QJsonValue defaultValue;
    // Both ends are allowed and are tried by the rendering test. Empty for texts, flags and picked
    // files.
    std::optional<std::pair<double, double>> range; // numbers
    QStringList choices;                            // texts
    bool flag = false;                              // true or false
    // Keeps the rendering test to the two ends of the range, since the points in between that it
    // tries may be fractions.
    bool whole = false;                             // whole numbers
};

// The texts a list of the engine offers.
QStringList engineChoices(const QJsonObject& item)
{
    // Asks the engine for the choices a scheme does not list. In both kinds of entry the first
    // member is the text written to the dictionary.
    QStringList choices;
    const std::string model = item.value("modelName").toString().toStdString();
    if (model == "filmTypePresets") {
        std::vector<Orv::VelPartialPresetEntry> entries;
        Orv::VelGetPartialPresetEntries(model, entries);
        for (const auto& e : entries)
            choices << QString::fromStdString(e.first);
    } else {
        std::vector<Orv::VelSelectionListEntry> entries;
        // The three names together pick the list, which is why checkItem() insists on the first
        // two whenever the scheme has no choices of its own.
        Orv::VelGetSelectionListEntries(item.value("correctionNameParams").toString().toStdString(),
                                        item.value("filterName").toString().toStdString(), model, entries);
        for (const auto& e : entries)
            choices << QString::fromStdString(e.first);
    }
    return choices;
}

// Turns the items of a scheme into the dictionary values they write, with defaults and limits in
// the engine's terms. One item can give several: a colour gives three, a point two. The HSL, LAC,
// WhiteBalance and ControlPoints types give none here, so the tests treat their values separately.
std::vector<EngineValue> engineValues(const QJsonObject& scheme)
{
    std::vector<EngineValue> values;
    for (const QJsonValue s : scheme.value("items").toArray()) {
        const QString uiType = s.toObject().value("uiType").toString();
        for (const QJsonValue p : s.toObject().value("parameters").toArray()) {
            const QJsonObject item = p.toObject();
            if (uiType == "Sliders" || uiType == "StepSliders") {
                const QJsonArray ui = item.value("UIValueRange").toArray(), engine = item.value("engineValueRange").toArray();
                // How far the default lies along the user's range, from 0 to 1; the same share of
                // the engine's range is the value written. A default of 50 in [0, 100] gives 0.5,
                // which in an engine range of [-1, 3] is 1.
                const double t = (item.value("defaultValue").toDouble() - ui[0].toDouble()) /
                                 (ui[1].toDouble() - ui[0].toDouble());
                const double lo = engine[0].toDouble(), hi = engine[1].toDouble();
                values.push_back({item.value("name").toString(), lo + t * (hi - lo), std::pair{lo, hi}, {}});
            } else if (uiType == "ColorPicker") {
                const QJsonArray rgb = item.value("defaultValue").toArray();
                // A colour becomes three separate values, each from 0 to 1: a level of 128 is
                // written as about 0.502.
                for (int c = 0; c < 3; ++c)
                    values.push_back({item.value(c == 0 ? "nameRed" : c == 1 ? "nameGreen" : "nameBlue").toString(),
                                      rgb[c].toDouble() / 255.0, std::pair{0.0, 1.0}, {}});
            } else if (uiType == "PointSelector") {
                const QJsonArray xy = item.value("defaultValue").toArray();
                // The coordinates are fractions already, so they are taken over without
                // conversion.
                values.push_back({item.value("nameX").toString(), xy[0], std::pair{0.0, 1.0}, {}});
                values.push_back({item.value("nameY").toString(), xy[1], std::pair{0.0, 1.0}, {}});
            } else if (uiType == "DropDown" || uiType == "Selectors") {
                QStringList choices;
                for (const QJsonValue v : item.value("values").toArray())
                    choices << v.toObject().value("engineValue").toString();
                // Has to come before the frame type is handled, which takes its range from the
                // first and last choice and so needs a list that is not empty and runs in
                // ascending order.
                if (choices.isEmpty())
                    choices = engineChoices(item);
                // The frame type goes to the engine as a number.
                if (item.value("modelName").toString() == "borderType")
                    values.push_back({"borderType", item.value("defaultValue").toString().toInt(),
                                      std::pair{choices.first().toDouble(), choices.last().toDouble()}, {}, false, true});
                else
                    values.push_back({item.value("modelName").toString(), item.value("defaultValue"), std::nullopt, choices});
            } else if (uiType == "TextureSelector") {
                values.push_back({item.value("modelName").toString(), item.value("defaultValue"), std::nullopt,
                                  engineChoices(item)});
            } else if (uiType == "Grain") {
                QStringList grains;
                for (const std::string& g : Orv::GrainCorrection::GetGrainIdentifiers())
                    grains << QString::fromStdString(g);
                values.push_back({item.value("name").toString(), item.value("defaultValue"), std::nullopt, grains});
            } else if (uiType == "ImageSelector") {
                // With neither range nor choices there is nothing to move this value to; the
                // rendering test only checks that a value of the wrong kind is refused.
                values.push_back({item.value("modelName").toString(), item.value("defaultValue"), std::nullopt, {}});
            } else if (uiType == "BokehSwitcher" || uiType == "ApertureType" || uiType == "LensLayout") {
                const QJsonArray engine = item.value("engineValueRange").toArray();
                // The default is written in the engine's terms, so unlike a slider's it is not
                // mapped.
                values.push_back({item.value("modelName").toString(), item.value("defaultValue"),
                                  std::pair{engine[0].toDouble(), engine[1].toDouble()}, {}, false, true});
            } else if (uiType == "VaryBorder") {
                const QJsonArray engine = item.value("engineValueRange").toArray();
                // The default goes in as written, without the mapping from the user's range that
                // the sliders get.
                values.push_back({item.value("name").toString(), item.value("defaultValue"),
                                  std::pair{engine[0].toDouble(), engine[1].toDouble()}, {}, false, true});
            } else if (uiType == "BlurPointSelector") {
                values.push_back({item.value("name").toString(), item.value("defaultValue"), std::nullopt, {}, true});
            }
        }
    }
    return values;
}

// What a value of an analog effect needs beside it to show: its blur point
// switched on, its layout chosen, the blur it centres, its side burned.
QJsonObject shownBeside(const QString& filter, const QString& key)
{
    // The patterns take a key apart into what it sets and which part it belongs to: "angle3" gives
    // blur point 3, "posX1_4" gives layout 4, "beSizeLeft" gives the side "Left". The captured
    // part then names the values to set beside it.
    static const QRegularExpression point("^(angle|length|centerX|centerY)([1-7])$"), cell("^(posX|posY|scaleFactor|angle)\\d_(\\d)$"),
        side("^be(Size|Transition|Strength)(\\w+)$");
    static const QRegularExpression switched("^onoff([1-7])$");
    if (filter == "MultiDirectionalBlur") {
        // A blur point that smears as the main one does shows nothing of its own.
        if (const auto m = point.match(key); m.hasMatch())
            return {{"onoff" + m.captured(2), true}, {"angle" + m.captured(2), 135.0}};
        // Switching a point on shows only if it smears in another direction than the main one, so
        // it is turned first; the switch itself is what the test moves.
        if (const auto m = switched.match(key); m.hasMatch())
            return {{"angle" + m.captured(1), 135.0}};
        // The two radii differ and are above zero, so there is an inner ellipse for these values
        // to act on.
        if (key == "outerRadiusFactor" || key == "alpha")
            return {{"innerRadiusX", 0.3}, {"innerRadiusY", 0.1}};
    }
    if (filter == "FerrikBokehEllipse") {
        if (key.startsWith("lowerRadius") || key.startsWith("upperRadius"))
            return {{"BokehSwitcher", 1}};
        if (key == "alpha")
            return {{"innerRadiusX", 0.4}};
        if (key == "apertureRotation" || key == "apertureParameter")
            return {{"apertureType", 1}, {"bokehStrength", 100.0}, {"bokehBrightness", 100.0}};
    }
    // The digit after the underscore is the layout the cell belongs to, and that layout has to be
    // the chosen one: "scaleFactor2_3" needs lensLayout 3.
    if (filter == "Multilens")
        if (const auto m = cell.match(key); m.hasMatch())
            return {{"lensLayout", m.captured(2).toInt()}};
    if (filter == "DoubleExposure" && (key == "posX" || key == "posY" || key == "protectCenter"))
        return {{"zoomStrength", 60.0}};
    // A side needs both strength and size to show. If the tested value is one of these two, the
    // move replaces the number given here.
    if (filter == "FerrikBurnEdges")
        if (const auto m = side.match(key); m.hasMatch())
            return {{"beStrength" + m.captured(2), 60.0}, {"beSize" + m.captured(2), 40.0}};
    // An empty object tells the caller that the base is enough, and the render it already has is
    // used again.
    return {};
}

// Wraps the values as the engine expects them, for instance {"ColorLumoParams": [{engineKey:
// values}]}: a stack holding this one filter. The application must have an entry in kStacks, or
// at() throws.
Orv::Dictionary stacked(const ShippedFilter& f, const QJsonObject& values)
{
    const QJsonObject parameters{{kStacks.at(f.application), QJsonArray{QJsonObject{{f.engineKey, values}}}}};
    // Goes through JSON text, as that is the form the converter to the engine's dictionary takes.
    return vel::ValueFromJson(QJsonDocument(parameters).toJson(QJsonDocument::Compact).toStdString()).AsDictionary();
}

// The reason is filled in by the engine, and callers print it when a set they expected to pass is
// refused.
bool validates(const Orv::Dictionary& parameters, std::string& reason)
{
    return Orv::Engine::ValidateParameters(parameters, reason);
}

QJsonObject defaults(const std::vector<EngineValue>& values)
{
    // If two items write the same key, the later one wins.
    QJsonObject object;
    for (const EngineValue& v : values)
        object.insert(v.key, v.defaultValue);
    return object;
}

// Renders one small scene with different parameters and compares the bytes. The scene is made once
// for the whole suite, since the tests only read it.
class ShippedFilterRenders : public testing::Test {
protected:
    // The holder's ownership is given up here, so the plain pointer has to be handed back with
    // Release() when the suite ends.
    static void SetUpTestSuite() { s_image = orvtest::sceneImage(180, 120).release(); }
    static void TearDownTestSuite() { s_image->Release(); }
    static std::vector<std::uint8_t> render(const Orv::Dictionary& parameters)
    {
        return orvtest::renderFinal(*s_image, parameters);
    }
    // The scene with no parameters at all, which is the picture a filter must differ from to count
    // as showing.
    static std::vector<std::uint8_t> plain() { return render(Orv::Dictionary()); }
    static inline Orv::Image* s_image = nullptr;
};

// For each filter it fixes a base set, then takes each value in turn: one of the wrong kind must
// be refused, every allowed move must validate, and at least one move must change the picture.
TEST_F(ShippedFilterRenders, EveryValueValidatesOverItsRangeAndMovedFromItsDefaultChangesTheImage)
{
    const std::vector<std::uint8_t> original = plain();
    for (const ShippedFilter& f : shippedFilters()) {
        const std::string where = f.engineKey.toStdString();
        const std::vector<EngineValue> values = engineValues(f.scheme);
        // The filter as its default parameter row brings it.
        QJsonObject base = defaults(values);
        // The row is laid over the defaults of the scheme, so keys it does not mention keep the
        // scheme's default.
        for (const ShippedFilter::Row& row : f.rows)
            if (row.isDefault)
                for (auto v = row.values.begin(); v != row.values.end(); ++v)
                    base.insert(v.key(), v.value());
        std::string reason;
        // Ends the test at once, because every later comparison for this filter rests on a base
        // set the engine accepts.
        ASSERT_TRUE(validates(stacked(f, base), reason)) << where << ": " << reason;
        const std::vector<std::uint8_t> still = render(stacked(f, base));
        EXPECT_TRUE(still != original) << where << " changes nothing in its default parameter row";
        for (const EngineValue& v : values) {
            const std::string key = where + "/" + v.key.toStdString();
            QJsonObject wrong = base;
            // Numbers and flags are given a text, texts and files a number, so the value is of the
            // wrong type in either case. If the engine took it, the key would not be one it reads.
            wrong.insert(v.key, v.range || v.flag ? QJsonValue("not a number") : QJsonValue(1.5));
            EXPECT_FALSE(validates(stacked(f, wrong), reason)) << key << " is not checked by the engine";
            std::vector<QJsonValue> moves;
            if (v.range)
                moves = {v.range->first, v.range->second};
            // Both ends of an angle turn as far as its default does, and half
            // a turn leaves an ellipse as it was: a quarter of the range then.
            std::optional<double> quarter;
            if (v.range && !v.whole) {
                // Joins the two ends, as some values look alike at both. Whole numbers are left
                // out because the middle may be a fraction: [0, 3] would give 1.5.
                moves.emplace_back(0.5 * (v.range->first + v.range->second));
                // For an angle of [0, 360] the ends are the same direction and the middle is half
                // a turn, but this gives 90, which turns an ellipse visibly.
                quarter = 0.75 * v.range->first + 0.25 * v.range->second;
            }
            // The only other state a switch has.
            if (v.flag)
                moves = {!v.defaultValue.toBool()};
            // Every choice but the default is tried, since moving to the default would be no move.
            for (const QString& choice : v.choices)
                if (QJsonValue(choice) != v.defaultValue)
                    moves.emplace_back(choice);
            if (moves.empty())
                continue; // a file the user picks
            QJsonObject beside = base;
            const QJsonObject needs = shownBeside(f.engineKey, v.key);
            for (auto n = needs.begin(); n != needs.end(); ++n)
                beside.insert(n.key(), n.value());
            // The picture to compare with must already have the values set beside it. Compared
            // with the plain base, a change might come from those and not from the value under
            // test.
            const std::vector<std::uint8_t> before = needs.isEmpty() ? still : render(stacked(f, beside));
            bool changes = false;
            for (const QJsonValue& to : moves) {
                QJsonObject moved = beside;
                moved.insert(v.key, to);
                EXPECT_TRUE(validates(stacked(f, moved), reason)) << key << " = " << to.toVariant().toString().toStdString()
                                                                   << ": " << reason;
                // Once a change is seen no further renders are made, but the loop goes on so that
                // every move is still validated.
                changes = changes || render(stacked(f, moved)) != before;
            }
            // A last resort, rendered only if neither end nor the middle showed a change, which
            // saves a render for most kinds of value.
            if (!changes && quarter) {
                QJsonObject moved = beside;
                moved.insert(v.key, *quarter);
                changes = render(stacked(f, moved)) != before;
            }
            EXPECT_TRUE(changes) << key << " changes nothing";
        }
    }
}

// The editors whose values are their controllers' own dictionaries.
bool holdsAnEditor(const QJsonObject& scheme)
{
    // Any one such section is enough. Its dictionary keys are unknown to engineValues(), so the
    // caller has to allow for keys it cannot match.
    for (const QJsonValue section : scheme.value("items").toArray())
        if (QStringList{"HSL", "LAC", "WhiteBalance"}.contains(section.toObject().value("uiType").toString()))
            return true;
    return false;
}

// Every row, not only the default one, is checked three ways: its values against the limits of the
// scheme, the row as a whole against the engine, and each single value for being read.
TEST_F(ShippedFilterRenders, EveryParameterRowHoldsValuesOfItsFilterAndShows)
{
    const std::vector<std::uint8_t> original = plain();
    for (const ShippedFilter& f : shippedFilters()) {
        // Looks up the limits by key. If two items write one key, the first is kept.
        std::map<QString, EngineValue> known;
        for (const EngineValue& v : engineValues(f.scheme))
            known.emplace(v.key, v);
        const bool editor = holdsAnEditor(f.scheme);
        for (const ShippedFilter::Row& row : f.rows) {
            const std::string where = f.engineKey.toStdString() + " " + row.name.toStdString();
            for (auto value = row.values.begin(); value != row.values.end(); ++value) {
                const auto item = known.find(value.key());
                // A key with no description is an error, such as a misspelt name, unless the
                // filter has an editor that writes keys of its own. Those are still covered by the
                // engine checks below.
                if (item == known.end()) {
                    EXPECT_TRUE(editor) << where << ": " << value.key().toStdString() << " is no value of the filter";
                    continue;
                }
                if (item->second.range) {
                    EXPECT_GE(value.value().toDouble(), item->second.range->first) << where << " " << value.key().toStdString();
                    EXPECT_LE(value.value().toDouble(), item->second.range->second) << where << " " << value.key().toStdString();
                } else if (item->second.flag) {
                    EXPECT_TRUE(value.value().isBool()) << where << " " << value.key().toStdString();
                } else if (!item->second.choices.isEmpty()) {
                    EXPECT_TRUE(item->second.choices.contains(value.value().toString())) << where;
                }
            }
            std::string reason;
            // The row goes in by itself, without the defaults of the scheme, so it has to be valid
            // and visible on its own.
            EXPECT_TRUE(validates(stacked(f, row.values), reason)) << where << ": " << reason;
            EXPECT_TRUE(render(stacked(f, row.values)) != original) << where << " changes nothing";
            // Each value, given one of another kind, is refused: the engine reads it.
            std::vector<JsonPath> paths;
            // Reaches values nested inside an editor's dictionary too, which the check by key
            // above does not look into.
            leaves(row.values, {}, paths);
            for (const JsonPath& path : paths) {
                // Swaps the type: a text becomes 1.5, anything else becomes a text. One value is
                // replaced at a time, so a refusal can be put down to that path.
                const QJsonValue wrong = leafAt(row.values, path).isString() ? QJsonValue(1.5) : QJsonValue("of another kind");
                EXPECT_FALSE(validates(stacked(f, withLeaf(row.values, path, 0, wrong).toObject()), reason))
                    << where << ": " << QStringList(path.begin(), path.end()).join('/').toStdString()
                    << " is not read by the engine";
            }
        }
    }
}

// The share of the pixels of two pictures of one size that differ by more
// than two 8-bit levels in some channel.
double changedShare(const QImage& a, const QImage& b)
{
    // Both pictures must have the same size, because the loop runs over the first and reads the
    // second at the same places.
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The largest difference among the three channels decides, and the comparison adds 1
            // or 0. A difference of 2 is let through, 3 counts, so slight compression noise is not
            // taken for a filter.
            changed += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 2;
        }
    // In a picture of 100 by 50 pixels, 60 changed ones give 60 / 5000 = 0.012. Empty pictures
    // must be ruled out by the caller, as the area is the divisor.
    return double(changed) / double(a.width() * a.height());
}

// Renders the sample without a filter as the reference and holds each shipped picture against it.
// The shipped picture itself is not rendered anew, only asked to have the sample's size and to
// differ enough.
TEST(ShippedFilterPictures, EveryFilterShowsItsDefaultPresetOnTheSample)
{
    testsupport::TestRoot root;
    const std::string plainFile = (root.path() / "plain.jpg").string();
    std::string error;
    ASSERT_TRUE(Orv::RenderSamplePicture(Orv::Dictionary(), plainFile, error)) << error;
    const QImage plain(QString::fromStdString(plainFile));
    for (const ShippedFilter& f : shippedFilters()) {
        const QString url = f.scheme.value("iconUrl").toString();
        ASSERT_TRUE(url.startsWith("qrc:/app/res/images/filters/")) << f.engineKey.toStdString() << ": " << url.toStdString();
        // Dropping the "qrc" from "qrc:/app/..." leaves ":/app/...", the form in which Qt opens a
        // resource as a file. The prefix test above makes sure there are three such characters to
        // drop.
        const QImage picture(url.mid(3));
        ASSERT_FALSE(picture.isNull()) << url.toStdString() << " is not in the bundle";
        EXPECT_EQ(picture.size(), QSize(Orv::kSamplePictureWidth, Orv::kSamplePictureHeight));
        // More than one pixel in a hundred must differ beyond the tolerance; a copy of the plain
        // sample would give a share near 0.
        EXPECT_GT(changedShare(picture, plain), 0.01) << url.toStdString() << " shows no filter";
    }
}

// --- presets and categories

TEST_F(ShippedFilterRenders, EveryPresetHoldsValuesTheEngineHonoursAndShows)
{
    const std::vector<std::uint8_t> original = plain();
    // A preset is a complete set of engine parameters, so it is converted as it stands and not
    // wrapped by stacked().
    const auto engine = [](const QJsonValue& v) {
        return vel::ValueFromJson(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact).toStdString()).AsDictionary();
    };
    // Collects the applications met on the way, to find below those for which no preset came up.
    std::set<int> applications;
    for (const QVariantList& row : descriptions_test::shippedRows("SELECT applicationId, name, dictionary FROM Presets ORDER BY id")) {
        const std::string where = row[1].toString().toStdString() + " (application " + row[0].toString().toStdString() + ")";
        applications.insert(row[0].toInt());
        const QJsonDocument document = QJsonDocument::fromJson(row[2].toByteArray());
        // Text that does not parse gives a document that is no object. The test ends there, since
        // an empty set would say nothing about the preset.
        ASSERT_TRUE(document.isObject()) << where;
        const QJsonValue preset = document.object();
        std::string reason;
        EXPECT_TRUE(validates(engine(preset), reason)) << where << ": " << reason;
        EXPECT_TRUE(render(engine(preset)) != original) << where << " changes nothing";
        // Each value, given one of another kind, is refused: the engine reads it.
        std::vector<JsonPath> paths;
        leaves(preset, {}, paths);
        for (const JsonPath& path : paths) {
            // The same swap of type as for the filter rows, on the whole preset: a value that
            // could be replaced without complaint would be one the engine ignores.
            const QJsonValue wrong = leafAt(preset, path).isString() ? QJsonValue(1.5) : QJsonValue("of another kind");
            EXPECT_FALSE(validates(engine(withLeaf(preset, path, 0, wrong)), reason))
                << where << ": " << QStringList(path.begin(), path.end()).join('/').toStdString()
                << " is not read by the engine";
        }
    }
    // All eight applications are asked for by number, so one whose presets went missing fails even
    // though the loop above never saw it.
    for (const int application : {0, 1, 2, 3, 4, 5, 6, 7})
        EXPECT_TRUE(applications.count(application)) << "application " << application << " ships no presets";
}

TEST(ShippedCategories, EveryApplicationHasItsPersonalLibraryAndEveryPresetACategory)
{
    for (int app = 0; app < 8; ++app) {
        QStringList personal;
        for (const QVariantList& row : descriptions_test::shippedRows(
                 QString("SELECT name FROM Categories WHERE applicationId = %1 AND isPersonal = 1 AND source = 0 ORDER BY id")
                     .arg(app)))
            personal << row[0].toString();
        // The comparison covers order as well as names, and the space in front of " All Personal"
        // is part of the name.
        EXPECT_EQ(personal, (QStringList{" All Personal", "Custom", "Imported"})) << "application " << app;
    }
    // The inner query lists presets linked to some category that is not personal, so what remains
    // has no such category. A link to a personal category alone does not count.
    const auto unlinked = descriptions_test::shippedRows(
        "SELECT name FROM Presets WHERE id NOT IN (SELECT presetId FROM CategoriesPresets JOIN Categories "
        "ON Categories.id = categoryId AND isPersonal = 0)");
    for (const QVariantList& row : unlinked)
        ADD_FAILURE() << row[0].toString().toStdString() << " is in no category";
    // Names may repeat between applications but not within one; the grouping by both leaves only
    // real duplicates. The categories are held to the same rule below.
    EXPECT_TRUE(descriptions_test::shippedRows(
                    "SELECT name FROM Presets GROUP BY name, applicationId HAVING COUNT(*) > 1").empty());
    EXPECT_TRUE(descriptions_test::shippedRows(
                    "SELECT name FROM Categories GROUP BY name, applicationId HAVING COUNT(*) > 1").empty());
}

// A first start makes the first category the database lists current: it
// holds something the application's panel lists. quellapp's panel lists
// noise profiles, of which none ship: its first category is the one the
// user's own profiles go to.
TEST(ShippedCategories, EveryApplicationsFirstCategoryHoldsWhatItsPanelLists)
{
    // Adds the shipped presets and the filters linked to one category. The placeholder stands in
    // both subqueries, and a single arg() call fills both.
    const QString presetsAndFilters =
        "SELECT (SELECT COUNT(*) FROM CategoriesPresets JOIN Presets ON Presets.id = presetId "
        "WHERE categoryId = %1 AND Presets.source = 0) + "
        "(SELECT COUNT(*) FROM CategoriesDynamicFilters WHERE categoryId = %1)";
    const QString profiles = "SELECT COUNT(*) FROM CategoriesProfiles WHERE categoryId = %1";
    for (int app = 0; app < 8; ++app) {
        // The one application whose panel lists profiles, and so the one held to the other rule
        // below.
        const bool listsProfiles = app == 5;
        // The statement the categories are read with, in its order.
        const auto categories =
            descriptions_test::shippedRows(QString("SELECT id, name, isPersonal FROM Categories WHERE applicationId = %1").arg(app));
        // Has to hold before front() is called, which must not be used on an empty list.
        ASSERT_FALSE(categories.empty()) << "application " << app;
        const QVariantList& first = categories.front();
        const std::string where = "application " + std::to_string(app) + ", " + first[1].toString().toStdString();
        // The statement is chosen by what the panel lists, then given the id of the first
        // category.
        const auto held = descriptions_test::shippedRows((listsProfiles ? profiles : presetsAndFilters).arg(first[0].toString()));
        // A count gives one row even if nothing matches, so an empty category shows as 0 and not
        // as a missing row.
        ASSERT_EQ(held.size(), 1u);
        if (listsProfiles) {
            // Expects none on purpose: as soon as profiles are linked to this category the test
            // fails, as a reminder that the order of the categories has to be settled anew.
            EXPECT_EQ(held.front()[0].toInt(), 0) << where << ": profiles ship now, list them first";
            EXPECT_EQ(first[1].toString(), QStringLiteral(" All Personal")) << where;
        } else {
            // The user's own categories start out without shipped content, so the first one must
            // be a shipped category and must hold at least one preset or filter.
            EXPECT_FALSE(first[2].toBool()) << where << " is a personal category";
            EXPECT_GT(held.front()[0].toInt(), 0) << where << " holds nothing";
        }
    }
}

} // namespace
