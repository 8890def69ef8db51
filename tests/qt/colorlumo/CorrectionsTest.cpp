// The colour-filter corrections over the real stack: one blend element per
// filter in both kinds, the background elements of a request without local
// adjustments, the element of a single named filter, the stack key always
// present, the mask list of the active filter, the unified-mask rule, and a
// write and read that gives each control point back to its own filter.
#include "ControllerFixture.h"

#include "dynamicFilters/FilterModel.h"
#include "DynamicFilterAccessor.h"

#include <testsupport/LogCapture.h>
#include <testsupport/QtMessageCapture.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <optional>
#include <gtest/gtest.h>

namespace colorlumo_test {
namespace {

using vel::Json;
namespace accessor = ui::filter::dynamicFilterAccessor;

const QString kBaseFill = QStringLiteral("baseFill");

// The "UIParams" / "Id" of the control points of an element (new kind: after the background).
std::vector<std::string> pointIds(const Json& element, bool advanced)
{
    // The two kinds nest points differently: the new kind's "Geometry" is itself the list, the
    // classic kind's is an object with the list under "Elements". at() throws where "Elements" is
    // absent, as it is on the opaque element of a named filter, so this helper suits elements of
    // stack filters. Entries without "UIParams" are passed over, which drops the new kind's
    // background; ids keep their written order.
    std::vector<std::string> ids;
    const Json& points = advanced ? element.at("Geometry") : element.at("Geometry").at("Elements");
    for (const Json& point : points)
        if (point.contains("UIParams"))
            ids.push_back(point.at("UIParams").at("Id").get<std::string>());
    return ids;
}

class CorrectionsTest : public ControllerTest {};

TEST_F(CorrectionsTest, EachFilterIsOneBlendElementWithItsOpacityAndOwnPoints)
{
    stackFilters({"Sunlight", "BrillianceWarmth", "HighKey"});
    setOpacity(0, 50);
    setOpacity(2, 0);
    // Both points land on the filter active at this moment, position 1. The controllers are passed
    // explicitly so that each kind gets a point, whichever kind is in use.
    stack->setActiveFilterIndex(1);
    const int advancedPoint = addPoint({0.3, 0.3}, advanced());
    const int classicPoint = addPoint({0.6, 0.6}, classic());
    // The first point made the filter's background transparent.
    setOpacity(1, 75);

    // Mode 2 writes both kinds into one result, so the loop can compare them from a single
    // request.
    const Json all = corrections(2);
    for (const bool isAdvanced : {true, false}) {
        SCOPED_TRACE(isAdvanced ? "new kind" : "classic kind");
        const Json& elements = all.at(isAdvanced ? "LocalParametersV2" : "LocalParameters");
        ASSERT_EQ(elements.size(), 3u);
        // Slider percent divided by 100: 50, 75 and 0 become 0.5, 0.75 and 0.0. All three are
        // exact in binary, so single precision loses nothing and the strict comparison holds.
        const double opacities[] = {0.5, 0.75, 0.0};
        for (int i = 0; i < 3; ++i) {
            const Json& e = elements.at(i);
            EXPECT_EQ(e.at("Id"), uid(i));
            EXPECT_EQ(e.at("Corrections"), Json::object());
            // The new kind puts the background first in the "Geometry" list; in the classic kind
            // the "Geometry" object is the background itself and carries the opacity beside its
            // points.
            const Json& background = isAdvanced ? e.at("Geometry").at(0) : e.at("Geometry");
            EXPECT_EQ(background.at("Type"), isAdvanced ? "Background" : "ColorLumoBlend");
            EXPECT_DOUBLE_EQ(background.at(isAdvanced ? "MaskValue" : "BackgroundOpacity").get<double>(),
                             opacities[i]);
            // The outer filters must have empty lists, so a point written to a neighbour's element
            // fails here as well.
            const std::vector<std::string> expected =
                i == 1 ? std::vector<std::string>{std::to_string(isAdvanced ? advancedPoint : classicPoint)}
                       : std::vector<std::string>{};
            EXPECT_EQ(pointIds(e, isAdvanced), expected) << i;
        }
    }
    // The stack entries name their elements.
    EXPECT_EQ(all.at("ColorLumoParams").at(1).at("BrillianceWarmth").at("LAIndex"), Json::array({uid(1)}));
}

// The background entry still stands first in the element; the missing slider shows as a
// "MaskValue" of 0.0, not as an absent entry.
TEST_F(CorrectionsTest, AFilterWithoutOpacitySliderWritesNoBackground)
{
    // A filter whose description has no "baseFill".
    ::common::db::filter::BasicInfo info = *filters->findBasicInfo(QStringLiteral("Sunlight"));
    // Qt's JSON getters return independent values, so the shortened list has to be put back into
    // the scheme, and the scheme into the info, before the filter is added.
    QJsonObject scheme = info.scheme;
    QJsonArray items = scheme.value("items").toArray();
    items.removeAt(opacitySectionOf(items));
    scheme.insert("items", items);
    info.scheme = scheme;
    stack->filterButtonClicked(info);
    ASSERT_EQ(stack->filtersCount(), 1);
    EXPECT_DOUBLE_EQ(corrections(1).at("LocalParametersV2").at(0).at("Geometry").at(0).at("MaskValue").get<double>(),
                     0.0);
}

TEST_F(CorrectionsTest, ARequestWithoutLocalAdjustmentsCarriesEveryFiltersBackground)
{
    // The point goes on before the first filter's opacity is set, because a filter's first point
    // makes it transparent and would overwrite the 40. The third filter is left untouched and is
    // expected at its initial 1.0.
    stackFilters({"Sunlight", "BrillianceWarmth", "HighKey"});
    setOpacity(1, 25);
    stack->setActiveFilterIndex(0);
    addPoint({0.5, 0.5});
    setOpacity(0, 40);
    // The classic kind in use changes nothing: the backgrounds are always of the new kind.
    for (const auto type : {VelCorrectionController::New, VelCorrectionController::Old}) {
        owner->setLaTypeImpl(type);
        const Json c = corrections(0, 0);
        EXPECT_EQ(c.at("LocalParamsAPIVersion"), "V2");
        EXPECT_EQ(c.at("LocalParametersActive"), true);
        EXPECT_FALSE(c.contains("LocalParameters"));
        const Json& elements = c.at("LocalParametersV2");
        ASSERT_EQ(elements.size(), 3u);
        const double opacities[] = {0.4, 0.25, 1.0};
        for (int i = 0; i < 3; ++i) {
            // A copy, because the mask value is checked with a tolerance and then erased: 0.4 in
            // single precision reads back as about 0.400000006, which an exact comparison would
            // reject.
            Json element = elements.at(i);
            // Single precision.
            EXPECT_NEAR(element["Geometry"][0]["MaskValue"].get<double>(), opacities[i], 1e-6) << i;
            element["Geometry"][0].erase("MaskValue");
            // Comparing the whole element also proves that the first filter's point is left out:
            // any further geometry entry or key would make it unequal.
            EXPECT_EQ(element, (Json{{"Corrections", Json::object()},
                                     {"Geometry", Json::array({{{"Type", "Background"}}})},
                                     {"Id", uid(i)}}))
                << i;
        }
    }
}

TEST_F(CorrectionsTest, TheStackKeyIsAlwaysPresent)
{
    // No filter is stacked here, so the key must hold an empty array instead of being dropped,
    // whichever kinds the mode writes.
    for (const int mode : {0, 1, 2}) {
        const Json c = corrections(mode);
        ASSERT_TRUE(c.contains("ColorLumoParams")) << mode;
        EXPECT_EQ(c.at("ColorLumoParams"), Json::array()) << mode;
    }
}

TEST_F(CorrectionsTest, ANamedFilterGetsTheOpaqueElementLastOnlyWhenNamed)
{
    stackFilters({"Sunlight", "HighKey"});
    struct Case {
        int mode;
        VelCorrectionController::LocalAdjustmentsType type;
        std::vector<const char*> keys;
    };
    // Mode 1 writes the kind in use, so it needs a case for each; mode 2 writes both, so one case
    // checks two keys.
    const Case cases[] = {
        {1, VelCorrectionController::New, {"LocalParametersV2"}},
        {1, VelCorrectionController::Old, {"LocalParameters"}},
        {2, VelCorrectionController::New, {"LocalParameters", "LocalParametersV2"}},
    };
    for (const Case& c : cases) {
        // Mode and kind share one number in the trace: the mode is the tens digit.
        SCOPED_TRACE(c.mode * 10 + c.type);
        owner->setLaTypeImpl(c.type);
        const Json named = corrections(c.mode, 0, QStringLiteral("Sunlight"));
        const Json whole = corrections(c.mode, 0);
        for (const char* key : c.keys) {
            const bool isAdvanced = std::string(key) == "LocalParametersV2";
            // Two stacked filters plus the added element make three; the same request without a
            // name must stay at two.
            ASSERT_EQ(named.at(key).size(), 3u) << key;
            const Json& last = named.at(key).back();
            EXPECT_EQ(last.at("Id"), "1000000");
            const Json& background = isAdvanced ? last.at("Geometry").at(0) : last.at("Geometry");
            EXPECT_DOUBLE_EQ(background.at(isAdvanced ? "MaskValue" : "BackgroundOpacity").get<double>(), 1.0);
            EXPECT_FALSE(background.contains("Elements"));
            ASSERT_EQ(whole.at(key).size(), 2u) << key;
            for (const Json& e : whole.at(key))
                EXPECT_NE(e.at("Id"), "1000000");
        }
    }
}

TEST_F(CorrectionsTest, TheMaskListNamesTheActiveFilterWhenItsPointsAreInked)
{
    stackFilters({"Sunlight", "BrillianceWarmth"});
    stack->setActiveFilterIndex(0);
    addPoint({0.2, 0.2});
    stack->setActiveFilterIndex(1);
    const int a = addPoint({0.3, 0.3});
    const int b = addPoint({0.5, 0.5});
    const int c = addPoint({0.7, 0.7});
    // Taken once after all points are placed; each case edits its own copy, so no case sees
    // another's changes.
    const Json base = corrections(2);

    struct Info {
        int id;
        bool inking;
        bool disabled;
    };
    struct Case {
        const char* name;
        std::vector<Info> infos;
        bool overlay;
        int stackLength; // of the corrections' stack array
        std::optional<Json> masks; // nullopt: no key
        std::vector<int> disabledIds;
    };
    // Inking one point disables the active filter's points that are not inked: with a and c inked,
    // b is disabled, and the mask list still names the filter once. With nothing inked, or the
    // inked point itself disabled, no point gets disabled and the list is empty unless the overlay
    // is on.
    const Case cases[] = {
        {"two inked", {{a, true, false}, {b, false, false}, {c, true, false}}, false, 2, Json::array({uid(1)}), {b}},
        {"none inked", {{a, false, false}, {b, false, false}}, false, 2, Json::array(), {}},
        {"none inked, overlay", {{a, false, false}}, true, 2, Json::array({uid(1)}), {}},
        {"inked but disabled", {{a, true, true}}, false, 2, Json::array(), {}},
        {"active past the stack", {{a, true, false}}, false, 1, std::nullopt, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        testsupport::LogCapture log;
        Json d = base;
        // Any mask list already in the request would hide whether the call below wrote one.
        d.erase("RasterizationMaskArray");
        // Position 1 is active, so dropping entry 1 leaves the active index beyond the end of a
        // one-entry stack array.
        if (k.stackLength < 2)
            d["ColorLumoParams"].erase(1);
        Json infos = Json::array();
        for (const Info& i : k.infos)
            infos.push_back({{"Id", i.id}, {"Inking", i.inking}, {"Disabled", i.disabled}});
        Orv::Dictionary dictionary = vel::ValueFromJson(d.dump()).AsDictionary();
        // The overlay flag stays on the controller between cases, so it is set every time;
        // otherwise the overlay case would affect the next one.
        advanced()->setEffectOverlayEnabled(k.overlay);
        advanced()->addRasterizationMaskArray(dictionary, vel::ValueFromJson(Json{{"CPsInfo", infos}}.dump()).AsDictionary(),
                                              "ColorLumoParams", {});
        const Json result = vel::ValueToJson(Orv::Value(dictionary));
        if (k.masks)
            EXPECT_EQ(result.at("RasterizationMaskArray"), *k.masks);
        else
            EXPECT_FALSE(result.contains("RasterizationMaskArray"));
        // Only the active filter's points are disabled; the other filter's stay.
        std::vector<int> disabled;
        // Both filters are searched, since the first one's point is missing from the infos and
        // must stay enabled. A point without a "Disabled" key counts as enabled.
        for (int position = 0; position < 2; ++position)
            for (const Json& point : result.at("LocalParametersV2").at(position).at("Geometry"))
                if (point.contains("UIParams") && point.value("Disabled", false))
                    disabled.push_back(std::stoi(point.at("UIParams").at("Id").get<std::string>()));
        EXPECT_EQ(disabled, k.disabledIds);
        // The filters' background entries are no control points to disable.
        EXPECT_FALSE(log.containsText("LA skipped"));
    }
}

TEST_F(CorrectionsTest, TheUnifiedMaskFollowsClassicPointsNotTheElements)
{
    stackFilters({"Sunlight", "HighKey"});
    QSignalSpy changed(owner.get(), &VelCorrectionController::forceShowUMaskChanged);
    // Two filters already give classic elements but no classic point, so the mask must stay off
    // and no signal may come.
    owner->enableLocalParametersIfPresent();
    EXPECT_FALSE(owner->forceShowUMask());
    EXPECT_EQ(changed.count(), 0);

    stack->setActiveFilterIndex(1);
    addPoint({0.4, 0.4}, classic());
    owner->enableLocalParametersIfPresent();
    EXPECT_TRUE(owner->forceShowUMask());
    EXPECT_EQ(changed.count(), 1);
    // A repeated call with the same points changes nothing, so the running signal count stays at
    // 1.
    owner->enableLocalParametersIfPresent();
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace colorlumo_test
