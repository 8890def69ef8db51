// The stored forms of a local adjustment: classic and advanced entries of
// the standard applications, the colour filters' variant, the UI-info
// entry, where each parameter value is kept, the ids read back; and the
// conversion of classic adjustments to the new tools.
#include "ControllerServices.h"

#include "controlPoint/ClassicConversion.h"
#include "controlPoint/LocalAdjustment.h"

#include <testsupport/QtMessageCapture.h>

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;
using corrections_test::applicationOf;
using corrections_test::configureApplication;
using ApplicationType = corrections_test::ApplicationType;
using Interval = VelParameterInfo::Interval;

// The location names the place in the stored entry where the value is kept. No location at all is
// different from an empty one: the former goes to the application's usual section, the latter is
// not written. The two intervals set the scaling between slider and stored value.
VelParameterInfo parameter(const char* name, std::optional<QString> location, const char* geometries,
                           Interval ui = Interval(0, 100), Interval engine = Interval(0, 100), double defaultValue = 0)
{
    return VelParameterInfo(name, name, ui, defaultValue, "", engine, std::move(location), "", "", "", "", false, false,
                            geometries);
}

// One parameter for each place a value can be kept.
std::shared_ptr<ParameterInfos> parameters()
{
    // The defaults 50 and 10 differ from 0 so that a value which was not stored can be told from
    // one stored as zero. TamberBrightness and FeatherRadius have different slider and engine
    // ranges, which makes their scaling visible.
    return makeSharedParameterInfos({
        parameter("LuminanceSelectivity", QStringLiteral("Geometry"), "-AnyLumi", Interval(0, 100), Interval(0, 100), 50),
        parameter("Opacity", QStringLiteral("Root"), ""),
        parameter("TamberBrightness", std::nullopt, "", Interval(-100, 100), Interval(-1, 1)),
        parameter("Exposure", QStringLiteral("Corrections"), ""),
        parameter("FadeInStart", QStringLiteral(""), "AnyLumi", Interval(0, 1), Interval(0, 1)),
        parameter("FeatherRadius", QStringLiteral("Geometry"), "AnyPoly", Interval(0, 100), Interval(0, 0.1), 10),
    });
}

// NaN equals nothing, not even itself, so a comparison with a missing slider fails instead of
// passing by chance.
double valueOf(const LocalAdjustment& la, const char* name)
{
    for (const auto& slider : la.sliders)
        if (slider.info->name == QLatin1String(name))
            return slider.value;
    return std::numeric_limits<double>::quiet_NaN();
}

// Values are given in slider units and keyed by parameter name. The name is left empty, for which
// the constructor makes one up from the geometry's display name and the id, such as "Control Point
// 5".
LocalAdjustment withValues(int id, Geometry geometry, std::initializer_list<std::pair<const char*, double>> values)
{
    Orv::Dictionary initial;
    for (const auto& [name, value] : values)
        initial.SetValueForKey(name, Orv::Value(value));
    return LocalAdjustment(id, QString(), geometry, *parameters(), false, initial);
}

// The adjustments are copied into the list, so changes made to one afterwards do not show in the
// result. Passing false keeps the inking flag as it is.
Orv::ValueArray uiInfoOf(std::initializer_list<LocalAdjustment> adjustments)
{
    Orv::ValueArray info;
    for (const LocalAdjustment& la : adjustments)
        info.Append(Orv::Value(LocalAdjustment::toUIInfoDictionary(la, false)));
    return info;
}

Orv::Dictionary at(const Orv::Dictionary& d, const char* key)
{
    return d.GetValueForKey(key).AsDictionary();
}

// The application type is global state that decides the stored form. The destructor puts Tamber
// back even after a failed assertion, so tests that run later do not inherit another application's
// layout.
class StoredForms : public ::testing::Test {
protected:
    void use(ApplicationType type) { configureApplication(applicationOf(type)); }
    ~StoredForms() override { use(ApplicationType::Tamber); }
};

TEST_F(StoredForms, AClassicPointKeepsEachValueInItsPlaceAndReadsBack)
{
    use(ApplicationType::Tamber);
    // A point read back has a preview size of 0.2 until the view sets it.
    LocalAdjustment point = withValues(7, Geometry(std::make_unique<PointGeometry>(QPointF(0.4, 0.6), 0.3, 0.2)),
                                       {{"LuminanceSelectivity", 20}, {"Opacity", 40}, {"TamberBrightness", 50},
                                        {"Exposure", 10}, {"FadeInStart", 0.3}});
    point.name = "Sky";
    point.inverted = true;
    point.inking = true;
    const Orv::Dictionary entry = LocalAdjustment::toDictionary(point, false);

    // The id is stored as text here, whereas the UI info keeps it as an integer.
    EXPECT_EQ(entry.GetValueForKey("Id").AsString(), "7");
    EXPECT_EQ(at(entry, "Options").GetValueForKey("Complement").AsBool(), true);
    EXPECT_EQ(at(entry, "Options").GetValueForKey("Disabled").AsBool(), false);
    const Orv::Dictionary wrapper = at(entry, "Geometry");
    EXPECT_EQ(wrapper.GetValueForKey("Type").AsString(), "ControlPoint");
    // The wrapper's type is shared by the classic kinds; the key of the list tells them apart.
    // Parameters placed in "Geometry" are written into the list's element, next to the radius, and
    // not into the wrapper.
    const Orv::Dictionary stored = wrapper.GetValueForKey("PositiveControlPoints").AsValueArray().GetValueAtIndex(0).AsDictionary();
    EXPECT_DOUBLE_EQ(stored.GetValueForKey("Radius").AsDouble(), 0.15);
    EXPECT_DOUBLE_EQ(stored.GetValueForKey("LuminanceSelectivity").AsDouble(), 20);
    const Orv::Dictionary corrections = at(entry, "Corrections");
    // The slider's 50 on -100 to 100 lies three quarters of the way up, which is 0.5 on the
    // engine's -1 to 1. Exposure has the same range on both sides and stays 10.
    EXPECT_DOUBLE_EQ(corrections.GetValueForKey("TamberBrightness").AsDouble(), 0.5);
    EXPECT_DOUBLE_EQ(corrections.GetValueForKey("Exposure").AsDouble(), 10);
    // Root values belong to the colour filters; the empty place and the
    // polygon's feather are not written.
    for (const char* absent : {"Opacity", "FadeInStart", "FeatherRadius"}) {
        EXPECT_FALSE(corrections.GetValueForKey(absent).IsValid()) << absent;
        EXPECT_FALSE(stored.GetValueForKey(absent).IsValid()) << absent;
        EXPECT_FALSE(entry.GetValueForKey(absent).IsValid()) << absent;
    }

    // The entry and the UI info are matched by id. The name comes from the UI info; without a
    // matching record a generated name would stand here.
    const auto read = LocalAdjustment::fromDictionary(entry, uiInfoOf({point}), *parameters());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, 7);
    EXPECT_EQ(read->name, "Sky");
    EXPECT_TRUE(read->inking);
    EXPECT_TRUE(read->inverted);
    EXPECT_TRUE(read->active);
    EXPECT_TRUE(read->geometry == point.geometry);
    EXPECT_DOUBLE_EQ(valueOf(*read, "TamberBrightness"), 50);
    EXPECT_DOUBLE_EQ(valueOf(*read, "LuminanceSelectivity"), 20);
    // The 40 given above is lost on purpose in this application, as Opacity was not written; the
    // slider falls back to its default.
    EXPECT_DOUBLE_EQ(valueOf(*read, "Opacity"), 0); // not kept here: the default
    EXPECT_DOUBLE_EQ(valueOf(*read, "FeatherRadius"), 10);
    // These states are not restored from the entry: an adjustment that has just been read starts
    // selected, neither hovered nor visible, with no colour and no filter id.
    EXPECT_TRUE(read->selected);
    EXPECT_FALSE(read->hovered || read->visible);
    EXPECT_EQ(read->kind, LocalAdjustment::REGULAR);
    EXPECT_FALSE(read->color.isValid());
    EXPECT_EQ(read->filterId, 0u);
}

// An advanced entry holds its geometry as an array of two elements, a background with mask value 0
// followed by the shape. The order matters to the reader and to the indices used below.
TEST_F(StoredForms, AdvancedEntriesCarryTheirMaskValueBehindTheBackground)
{
    use(ApplicationType::Tamber);
    struct Case {
        Geometry geometry;
        const char* type;
        double maskValue;
    };
    // The ellipse carries a mask value of 1, the other three shapes 0.975. No MaskValue parameter
    // is in the list, so these numbers come from the writing code itself.
    const Case cases[] = {
        {Geometry(std::make_unique<EllipsePointGeometry>(QPointF(0.3, 0.3), 0.2)), "RadialGradient", 1.0},
        {Geometry(std::make_unique<PolygonGeometry>(QPolygonF({{0.1, 0.1}, {0.5, 0.1}, {0.3, 0.5}}))), "Polygon", 0.975},
        {Geometry(std::make_unique<LineGeometry>(QPointF(0.5, 0.5), true)), "AxialGradient", 0.975},
        {Geometry(std::make_unique<LuminosityMaskGeometry>(QPointF(0.5, 0.5), 0.4, 0.3, 0.8, 0.7)), "LuminosityMask", 0.975},
    };
    for (const Case& c : cases) {
        // The same values go to the four shapes, although the feather belongs to polygons alone;
        // the check further down shows that the others leave it out.
        LocalAdjustment la = withValues(1001, c.geometry, {{"TamberBrightness", -20}, {"FeatherRadius", 50}});
        la.active = false;
        const Orv::Dictionary entry = LocalAdjustment::toDictionary(la, true);
        const Orv::ValueArray elements = entry.GetValueForKey("Geometry").AsValueArray();
        // This has to be an ASSERT, because the lines after it index into both elements.
        ASSERT_EQ(elements.Count(), 2u) << c.type;
        EXPECT_EQ(elements.GetValueAtIndex(0).AsDictionary().GetValueForKey("Type").AsString(), "Background");
        EXPECT_EQ(elements.GetValueAtIndex(0).AsDictionary().GetValueForKey("MaskValue").AsDouble(), 0.0);
        const Orv::Dictionary flat = elements.GetValueAtIndex(1).AsDictionary();
        EXPECT_EQ(flat.GetValueForKey("Type").AsString(), c.type);
        EXPECT_EQ(flat.GetValueForKey("MaskValue").AsDouble(), c.maskValue) << c.type;
        // In the advanced form the disabled flag sits on the shape's element, and there is no
        // "Options" dictionary as in the classic form.
        EXPECT_TRUE(flat.GetValueForKey("Disabled").AsBool()) << c.type;
        EXPECT_FALSE(entry.GetValueForKey("Options").IsValid());
        EXPECT_EQ(flat.GetValueForKey("FeatherRadius").IsValid(), std::string(c.type) == "Polygon");

        const auto read = LocalAdjustment::fromDictionary(entry, {}, *parameters());
        ASSERT_TRUE(read) << c.type;
        EXPECT_FALSE(read->active);
        // The comparison covers the whole geometry, so the type, the points and the mask's four
        // bounds must survive the round trip.
        EXPECT_TRUE(read->geometry == la.geometry) << c.type;
        EXPECT_DOUBLE_EQ(valueOf(*read, "TamberBrightness"), -20);
        // No UI info: the kind's name and the id.
        EXPECT_EQ(read->name, read->geometry->displayName() + " 1001");
    }
}

// For this application a parameter without a location moves into a section nested in the
// corrections, while one that names "Corrections" stays at their top level. Reading must look in
// the same section, or the brightness would come back as its default 0 instead of 30.
TEST_F(StoredForms, TheLocalSectionNestsTheLocalParameters)
{
    use(ApplicationType::DuvuroLumo);
    const LocalAdjustment la =
        withValues(3, Geometry(std::make_unique<EllipsePointGeometry>(QPointF(0.3, 0.3))), {{"TamberBrightness", 30}, {"Exposure", 5}});
    const Orv::Dictionary entry = LocalAdjustment::toDictionary(la, true);
    const Orv::Dictionary corrections = at(entry, "Corrections");
    EXPECT_DOUBLE_EQ(at(corrections, "DuvuroLumoLocalParams").GetValueForKey("TamberBrightness").AsDouble(), 0.3);
    EXPECT_FALSE(corrections.GetValueForKey("TamberBrightness").IsValid());
    EXPECT_DOUBLE_EQ(corrections.GetValueForKey("Exposure").AsDouble(), 5);
    EXPECT_DOUBLE_EQ(valueOf(*LocalAdjustment::fromDictionary(entry, {}, *parameters()), "TamberBrightness"), 30);
}

// The colour filters have no surrounding entry: the geometry's dictionary is the whole record. The
// id moves into "UIParams" as text, the two flags and the opacity lie beside the control points,
// and there are neither corrections nor an "Id" at the top.
TEST_F(StoredForms, TheColourFiltersKeepTheirOwnVariant)
{
    use(ApplicationType::ColorLumo);
    LocalAdjustment classic = withValues(5, Geometry(std::make_unique<PointGeometry>(QPointF(0.2, 0.2), 0.2, 0)),
                                         {{"Opacity", 60}, {"TamberBrightness", 10}});
    classic.inverted = true;
    const Orv::Dictionary wrapper = LocalAdjustment::toDictionary(classic, false);
    EXPECT_EQ(at(wrapper, "UIParams").GetValueForKey("Id").AsString(), "5");
    EXPECT_TRUE(wrapper.GetValueForKey("Complement").AsBool());
    EXPECT_FALSE(wrapper.GetValueForKey("Disabled").AsBool());
    EXPECT_DOUBLE_EQ(wrapper.GetValueForKey("Opacity").AsDouble(), 60);
    EXPECT_TRUE(wrapper.GetValueForKey("PositiveControlPoints").IsValid());
    EXPECT_FALSE(wrapper.GetValueForKey("Id").IsValid());
    EXPECT_FALSE(wrapper.GetValueForKey("Corrections").IsValid());
    // The classic form has a reader of its own, which takes the wrapper directly; fromDictionary
    // would want the three keys that this form lacks.
    const auto read = LocalAdjustment::fromGeometryQLXCLassic(wrapper, uiInfoOf({classic}), *parameters());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, 5);
    EXPECT_TRUE(read->inverted);
    EXPECT_DOUBLE_EQ(valueOf(*read, "Opacity"), 60);

    const LocalAdjustment advanced =
        withValues(1005, Geometry(std::make_unique<EllipsePointGeometry>(QPointF(0.6, 0.6))), {{"Opacity", 60}});
    // An advanced adjustment becomes the flat shape itself, without background or array. Its
    // opacity is not written here, unlike the classic one's.
    const Orv::Dictionary flat = LocalAdjustment::toDictionary(advanced, true);
    EXPECT_EQ(flat.GetValueForKey("Type").AsString(), "RadialGradient");
    EXPECT_TRUE(flat.GetValueForKey("Center").IsValid());
    EXPECT_FALSE(flat.GetValueForKey("Opacity").IsValid());
    EXPECT_TRUE(LocalAdjustment::fromGeometry(flat, {}, *parameters()));

    // Stored while another adjustment was inked: the adjustment's own flag is in its UI info.
    Orv::Dictionary disabledWrapper = wrapper;
    // The flag in the record cannot be taken at its word. While one adjustment is inked the others
    // are stored as disabled, so the reader uses the UI info to find out what the flag meant.
    disabledWrapper.SetValueForKey("Disabled", Orv::Value(true));
    LocalAdjustment inked = withValues(6, classic.geometry, {});
    inked.inking = true;
    // The stored flag counts as real unless another adjustment is inked and this one is not. With
    // nobody inked the adjustment stays disabled; with only number 6 inked it is active; with both
    // inked it is disabled again.
    const struct {
        bool otherInked, ownInked;
        bool active;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        // The copy keeps id 5, the one in the wrapper's "UIParams", so its UI info record is
        // found. Its own flag there says active.
        LocalAdjustment own = classic;
        own.inking = c.ownInked;
        Orv::ValueArray info = uiInfoOf({own});
        if (c.otherInked)
            info.Append(Orv::Value(LocalAdjustment::toUIInfoDictionary(inked, false)));
        EXPECT_EQ(LocalAdjustment::fromGeometry(disabledWrapper, info, *parameters())->active, c.active)
            << c.otherInked << c.ownInked;
    }
}

TEST_F(StoredForms, IdsAreReadFromTheirTextAndOnesThatAreNoNumberAreNotShared)
{
    use(ApplicationType::Tamber);
    const LocalAdjustment la = withValues(12, Geometry(std::make_unique<EllipsePointGeometry>(QPointF(0.5, 0.5))), {});
    // Starts from a valid entry and replaces the id alone, so a refusal can be traced to the id.
    const auto withId = [&](const char* id) {
        Orv::Dictionary entry = LocalAdjustment::toDictionary(la, true);
        entry.SetValueForKey("Id", Orv::Value(id));
        return entry;
    };
    // Leading digits are enough: the text after them is ignored.
    EXPECT_EQ(LocalAdjustment::fromDictionary(withId("12abc"), {}, *parameters())->id, 12);
    testsupport::QtMessageCapture messages;
    EXPECT_FALSE(LocalAdjustment::fromDictionary(withId("abc"), {}, *parameters()));
    // This one is made of digits but does not fit into an int, and is treated like text that is no
    // number.
    EXPECT_FALSE(LocalAdjustment::fromDictionary(withId("99999999999"), {}, *parameters()));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "ID_KEY is not a number. Exception handled:"));
    int next = 2000;
    // The optional last argument supplies an id when the stored one cannot be read. It is called
    // once for each such entry, so two of them get 2000 and 2001 and never share an id. Without it
    // the entry is refused, as above.
    const auto fresh = [&] { return next++; };
    const auto first = LocalAdjustment::fromDictionary(withId("abc"), {}, *parameters(), fresh);
    const auto second = LocalAdjustment::fromDictionary(withId("x1"), {}, *parameters(), fresh);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->id, 2000);
    EXPECT_EQ(second->id, 2001);

    // The colour filters skip such an entry.
    use(ApplicationType::ColorLumo);
    // The application was switched just before, so this gives the flat form, and the bad id has to
    // go into "UIParams" instead of "Id". The two readers refuse it with different messages.
    Orv::Dictionary wrapper = LocalAdjustment::toDictionary(la, true);
    Orv::Dictionary uiParams;
    uiParams.SetValueForKey("Id", Orv::Value("abc"));
    wrapper.SetValueForKey("UIParams", Orv::Value(uiParams));
    EXPECT_FALSE(LocalAdjustment::fromGeometry(wrapper, {}, *parameters()));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "ElementId is not a number. Exception handled: "));
    EXPECT_FALSE(LocalAdjustment::fromGeometryQLXCLassic(wrapper, {}, *parameters()));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "ElementId is not a number - LA skipped. Exception handled: "));

    use(ApplicationType::Tamber);
    // UI info past the stored limit is not read.
    Orv::ValueArray longInfo;
    LocalAdjustment other = la;
    other.id = 1;
    // Fills the list exactly to the limit with records of id 1, which do not match. The record for
    // id 12 that follows is the first one past the limit, so its name "Late" must not be found and
    // the generated name appears.
    for (std::size_t i = 0; i < kMaxStoredLocalAdjustments; ++i)
        longInfo.Append(Orv::Value(LocalAdjustment::toUIInfoDictionary(other, false)));
    LocalAdjustment named = la;
    named.name = "Late";
    longInfo.Append(Orv::Value(LocalAdjustment::toUIInfoDictionary(named, false)));
    const auto unnamed = LocalAdjustment::fromDictionary(withId("12"), longInfo, *parameters());
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->name, "Control Point 12");

    // An entry lacking one of its three keys is refused.
    for (const char* key : {"Id", "Corrections", "Geometry"}) {
        // Takes a complete entry and removes one key at a time, so each of the three is shown to
        // be required by itself.
        Orv::Dictionary entry = withId("12");
        entry.RemoveValueForKey(key);
        EXPECT_FALSE(LocalAdjustment::fromDictionary(entry, {}, *parameters())) << key;
    }
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Failed to convert Dictionary to Control Point! Not all reqired keys present"));
}

TEST_F(StoredForms, StoredValuesComeBackInTheSlidersRange)
{
    use(ApplicationType::Tamber);
    // The stored range 0 to 0.1 maps to 0 to 100 on the slider, so 0.05 comes back as 50. The
    // default of 25 differs from that and from both ends, which makes a fallback easy to
    // recognise.
    const auto infos = makeSharedParameterInfos(
        {parameter("Feather", QStringLiteral("Corrections"), "", Interval(0, 100, 50), Interval(0, 0.1, 0.05), 25)});
    const Geometry ellipse(std::make_unique<EllipsePointGeometry>(QPointF(0.5, 0.5)));
    // Replaces the whole corrections dictionary. With no value the dictionary is present but
    // empty, which is the case of a parameter that was never stored.
    const auto entryWith = [&](std::optional<Orv::Value> value) {
        Orv::Dictionary corrections;
        if (value)
            corrections.SetValueForKey("Feather", *value);
        Orv::Dictionary entry = LocalAdjustment::toDictionary(LocalAdjustment(1, "", ellipse, *infos, false, {}), true);
        entry.SetValueForKey("Corrections", Orv::Value(corrections));
        return entry;
    };
    // A missing value, a number stored as text and an infinite number are treated alike: the
    // slider takes its default. Text is not converted, even when it reads as a valid number.
    const struct {
        std::optional<Orv::Value> stored;
        double slider;
    } cases[] = {
        {Orv::Value(0.05), 50},
        {std::nullopt, 25},
        {Orv::Value("0.05"), 25},
        {Orv::Value(std::numeric_limits<double>::infinity()), 25},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LocalAdjustment::makeSliders(entryWith(c.stored), *infos, ellipse).front().value, c.slider);
}

TEST(LocalAdjustmentValue, UIInfoKeepsItsTypesAndNewOnesTakeTheirValues)
{
    const auto infos = makeSharedParameterInfos({parameter("A", std::nullopt, "", Interval(0, 100), Interval(0, 100), 7)});
    (*infos)[0] = std::make_shared<const VelParameterInfo>([&] {
        VelParameterInfo neutral = *(*infos)[0];
        neutral.neutralLocalAdjDefaultValue = 3;
        return neutral;
    }());
    Orv::Dictionary initial;
    initial.SetValueForKey("A", Orv::Value(9.0));
    const Geometry point(std::make_unique<PointGeometry>(QPointF(0.1, 0.1), 0.2, 0.2));
    // Three sources compete for the first value: the initial one (9), the default (7) and the
    // neutral default (3). The initial value beats the default, but the neutral flag overrides
    // even an initial value that was given.
    EXPECT_EQ(LocalAdjustment(1, "", point, *infos, false, initial).sliders.front().value, 9);
    EXPECT_EQ(LocalAdjustment(1, "", point, *infos, false, {}).sliders.front().value, 7);
    EXPECT_EQ(LocalAdjustment(1, "", point, *infos, true, initial).sliders.front().value, 3);

    LocalAdjustment la(42, "Näme", point, *infos, false, {});
    la.inking = true;
    la.active = false;
    const Orv::Dictionary info = LocalAdjustment::toUIInfoDictionary(la, false);
    // The type is checked as well as the number, since the id in the UI info is an integer and the
    // one in the entry is text.
    EXPECT_EQ(info.GetValueForKey("Id").GetType(), Orv::Value::kInt);
    EXPECT_EQ(info.GetValueForKey("Id").AsInt(), 42);
    EXPECT_EQ(info.GetValueForKey("Name").AsString(), "Näme");
    EXPECT_TRUE(info.GetValueForKey("Inking").AsBool());
    // With the second argument set, the inking flag is written as false although the adjustment is
    // inked.
    EXPECT_FALSE(LocalAdjustment::toUIInfoDictionary(la, true).GetValueForKey("Inking").AsBool());
    EXPECT_TRUE(info.GetValueForKey("Disabled").AsBool());

    // A copy owns a geometry of its own.
    LocalAdjustment copy = la;
    // If the copy shared its geometry, moving its centre would move the original as well.
    copy.geometry->setCenter({0.9, 0.9});
    EXPECT_EQ(la.geometry->center(), QPointF(0.1, 0.1));
}

TEST(LocalAdjustmentValue, APastedCopyLandsInsideTheArea)
{
    const QRectF area(0, 0, 1, 1);
    EXPECT_EQ(LocalAdjustment::findPositionWithOffsetInArea({0.5, 0.5}, 0.1, area), QPointF(0.6, 0.6));
    // The axes are decided separately. On x, 0.95 + 0.1 would leave the area, so the offset is
    // subtracted and gives 0.85; on y, 0.2 + 0.1 fits and gives 0.3.
    EXPECT_EQ(LocalAdjustment::findPositionWithOffsetInArea({0.95, 0.2}, 0.1, area), QPointF(0.85, 0.3));
    testsupport::QtMessageCapture messages;
    // A start point outside the area is refused with a message, and the result is the origin
    // rather than the nearest point inside.
    EXPECT_EQ(LocalAdjustment::findPositionWithOffsetInArea({1.5, 0.5}, 0.1, area), QPointF(0, 0));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Given point not in target area"));
}

TEST(ClassicConversion, PointsBecomeEllipsesAndLinesAxialLines)
{
    // Opacity and MaskValue start with different values, 40 and 100, so that it can be seen which
    // of the two the converted adjustment ends up with.
    const auto infos = makeSharedParameterInfos({parameter("Opacity", std::nullopt, ""), parameter("MaskValue", std::nullopt, "")});
    Orv::Dictionary values;
    values.SetValueForKey("Opacity", Orv::Value(40.0));
    values.SetValueForKey("MaskValue", Orv::Value(100.0));
    LocalAdjustment point(5, "", Geometry(std::make_unique<PointGeometry>(QPointF(0.4, 0.6), 0.3, 0)), *infos, false, values);
    point.inverted = true;
    const LocalAdjustment ellipse = convertClassicToAdvanced(point, "");
    // The advanced id is the classic id plus 1000.
    EXPECT_EQ(ellipse.id, 1005);
    const auto* e = ellipse.geometry.as<EllipsePointGeometry>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->center(), QPointF(0.4, 0.6));
    EXPECT_EQ(e->referenceColorPoint(), QPointF(0.4, 0.6));
    // The classic size is a diameter and the ellipse has radii, so both become 0.3 / 2 = 0.15. The
    // preview radius is filled from the same number, not from the classic preview size, which is 0
    // here.
    EXPECT_DOUBLE_EQ(e->minorRadius, 0.15);
    EXPECT_DOUBLE_EQ(e->majorRadius_ui, 0.15);
    EXPECT_EQ(ellipse.name, "Control Point 5"); // the classic one's name
    EXPECT_TRUE(ellipse.inverted);
    // The mask value takes over the opacity, while the opacity itself is kept.
    EXPECT_EQ(valueOf(ellipse, "MaskValue"), 40);
    EXPECT_EQ(valueOf(ellipse, "Opacity"), 40);

    LocalAdjustment unnamed = point;
    unnamed.name.clear();
    // With no name on either side one is generated from the new id, hence 1005 instead of 5. A
    // name passed in takes precedence over the classic one's.
    EXPECT_EQ(convertClassicToAdvanced(unnamed, "").name, "Control Point 1005");
    EXPECT_EQ(convertClassicToAdvanced(point, "Kept").name, "Kept");

    // This list has no Opacity parameter, so the initial 40 finds no slider and the mask value
    // keeps its own 100.
    const LocalAdjustment line(2, "", Geometry(std::make_unique<LineGeometry>(QPointF(0.5, 0.5), false)),
                               *makeSharedParameterInfos({parameter("MaskValue", std::nullopt, "")}), false, values);
    const LocalAdjustment axial = convertClassicToAdvanced(line, "");
    EXPECT_EQ(axial.geometry->type(), AxialLine);
    EXPECT_EQ(axial.geometry->dictionaryTypeName(), "AxialGradient");
    EXPECT_EQ(valueOf(axial, "MaskValue"), 100); // no opacity to take
    // An axial line may be converted again and stays axial, unlike an ellipse, for which the
    // conversion throws.
    EXPECT_EQ(convertClassicToAdvanced(axial, "").geometry->type(), AxialLine);

    EXPECT_THROW(convertClassicToAdvanced(ellipse, ""), std::logic_error);
    // EXPECT_THROW checks the type but does not hand over the exception, so the call is repeated
    // to read its text. The message ends with the id and the name, with nothing between them.
    try {
        convertClassicToAdvanced(ellipse, "");
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Conversion from Classic to Advanced LA failed for 1005Control Point 5");
    }
    // A stored id at the end of the range has no advanced id.
    LocalAdjustment last = point;
    // Adding 1000 to this id would exceed the largest int, so the conversion must throw instead of
    // computing the sum.
    last.id = std::numeric_limits<int>::max() - 10;
    EXPECT_THROW(convertClassicToAdvanced(last, ""), std::logic_error);
}

} // namespace
} // namespace localadjustments_test
