// The per-filter section model and its visible-section proxy: sections from
// a description with the ones put before it, roles, the special behaviours
// (types, first-only, live in the proxy), local-adjustment ids, the enabled
// key and the engine values of each application.
#include "Fixtures.h"

#include "../corrections/ControllerServices.h"

#include "dynamicFilters/FilterByVisibleParamsModel.h"
#include "dynamicFilters/FilterModel.h"
#include "dynamicFilters/ParametersModel.h"

#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace dynamicfilters_test {
namespace {

using namespace ui::dynamicFilter;
using ApplicationType = corrections_test::ApplicationType;

::common::db::filter::BasicInfo info(const QByteArray& scheme, std::uint64_t index = 0, const char* key = "Key")
{
    ::common::db::filter::BasicInfo basic;
    basic.id = static_cast<int>(index) + 1;
    basic.name = QStringLiteral("Filter %1").arg(index);
    // The engine key under which getEngineValues nests this filter's values; the tests below
    // unwrap "Key" first.
    basic.engineKey = QString::fromUtf8(key);
    basic.scheme = object(scheme);
    basic.index = index;
    return basic;
}

// Describes one slider section. The extra text is put directly before "parameters", so it must be
// empty or end with a comma to keep the JSON valid. UI values 0 to 10 map to 0 to 1, so UI value 1
// is 0.1 in the engine.
QByteArray slider(const char* name, const char* extra = "")
{
    return QStringLiteral(R"({"uiType": "Sliders", %2 "parameters": [{"name": "%1", "uiname": "%1",
        "UIValueRange": [0, 10], "engineValueRange": [0, 1], "defaultValue": 0}]})")
        .arg(name, extra)
        .toUtf8();
}

// Section 0 triggers sections 1 and 2: value 0 lists 1, value 1 lists 1 and 2.
QByteArray triggered(const char* type)
{
    // Ends with the comma that slider() needs. Value 2 has no entry in the setup and so lists no
    // section, and without a type the "behaviorType" key is left out altogether.
    const QByteArray behavior = QStringLiteral(R"("specialBehavior": {"affectedSectionIndexes": [1, 2],
        "specialSetup": {"0": [1], "1": [1, 2]} %1},)")
                                    .arg(type ? QStringLiteral(", \"behaviorType\": \"%1\"").arg(type) : QString())
                                    .toUtf8();
    // The items t, a and b become sections 0, 1 and 2; the declaration at the end makes the first
    // parameter of section 0 the trigger.
    return R"({"items": [)" + slider("t", behavior.constData()) + "," + slider("a") + "," + slider("b") +
           R"(], "specialBehaviorItems": [{"sectionIndex": 0, "parameterIndex": 0}]})";
}

// Counts the messages of any severity that contain the text, where a plain contains() could not
// tell one warning from a repeated one.
int countOf(const testsupport::QtMessageCapture& capture, const QString& text)
{
    int count = 0;
    for (const auto& [type, message] : capture.messages())
        count += message.contains(text) ? 1 : 0;
    return count;
}

// Builds single filter models without a stack around them. SetUp configures ColorLumo again for
// each test, so a test that switches the application does not affect the next.
class FilterModels : public ::testing::Test {
protected:
    void SetUp() override { configure(ApplicationType::ColorLumo); }
    static void configure(ApplicationType type)
    {
        corrections_test::configureApplication(corrections_test::applicationOf(type));
    }
    // The defaults give a filter with no stored values and a deactivated key, so a test passes
    // only what it is about.
    static std::unique_ptr<FilterModel> make(const QByteArray& scheme, const Orv::Dictionary& values = {},
                                             std::string key = "DisableFilter")
    {
        return std::make_unique<FilterModel>(info(scheme), ParameterInfoDependencies{}, values, std::move(key));
    }
    // Collects each section's flags through the roles QML reads, 259 for visible and 260 for
    // enabled, so a test compares all sections at once.
    static std::vector<std::pair<bool, bool>> flags(const FilterModel& model) // (visible, enabled) per row
    {
        std::vector<std::pair<bool, bool>> result;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            result.emplace_back(index.data(Qt::UserRole + 3).toBool(), index.data(Qt::UserRole + 4).toBool());
        }
        return result;
    }
};

TEST_F(FilterModels, SectionsFollowTheItemsWithPrependedOnesFirst)
{
    // The prepended sections p1 and p2 belong to the hidden drop-down but keep their own flags:
    // only the drop-down itself is hidden.
    const QByteArray scheme = R"({"items": [)" + slider("a") + R"(, {"uiType": "DropDown", "hiddenParameter": true,
        "prependItems": [)" + slider("p1") + "," + slider("p2", R"("prependItems": [{"uiType": "Sliders"}],)") +
                              R"(], "parameters": []}]})";
    const auto model = make(scheme);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(model->rowCount(), 4); // a, p1, p2 and the drop-down; nested prepends are not followed
    const QHash<int, QByteArray> names{{257, "uiType"}, {258, "elemsModel"}, {259, "visibleParams"},
                                       {260, "enabledParams"}};
    EXPECT_EQ(model->roleNames(), names);
    EXPECT_EQ(model->index(3, 0).data(257).toString(), "DropDown");
    // The role hands out the very object the model holds in sections(), so changes made through
    // either are seen by both.
    EXPECT_EQ(model->index(1, 0).data(258).value<ParametersModel*>(), model->sections()[1].get());
    EXPECT_EQ(model->sections()[1]->getEngineValues().GetKeys(), std::vector<std::string>{"p1"});
    EXPECT_EQ(flags(*model), (std::vector<std::pair<bool, bool>>{{true, true}, {true, true}, {true, true},
                                                                 {false, true}}));
    // The roles just outside the range, and a row past the end, for which index() gives an invalid
    // index, must give an invalid value.
    for (const auto& [row, role] : std::vector<std::pair<int, int>>{{0, 256}, {0, 261}, {4, 257}})
        EXPECT_FALSE(model->data(model->index(row, 0), role).isValid()) << row << " " << role;
    EXPECT_FALSE(model->data(QModelIndex(), 257).isValid());
}

TEST_F(FilterModels, UniqueIdsCountUpAndAreNeverReused)
{
    const auto first = make("{}");
    const std::uint64_t id = first->uniqueId();
    // A filter made and destroyed at once still uses up an id, so the third one gets id + 2 and no
    // later filter can be taken for the destroyed one.
    make("{}").reset();
    const auto third = make("{}");
    EXPECT_EQ(third->uniqueId(), id + 2);
    EXPECT_EQ(first->rowCount(), 0);
}

// The value looks up a list of sections and the type decides what it means. With "showSections"
// the listed ones are visible and the other affected ones hidden; with "disableSections" the
// listed ones are disabled; with no type or an unknown one they are hidden. At value 0, which
// lists section 1, these give (1 shown, 2 hidden), (1 disabled) and (1 hidden).
TEST_F(FilterModels, EachBehaviourTypeSetsTheAffectedSectionsByTheTriggerValue)
{
    struct Case {
        const char* type;
        double value;
        std::vector<std::pair<bool, bool>> expected; // sections 0, 1, 2
    };
    const std::pair<bool, bool> on{true, true};
    const std::pair<bool, bool> hidden{false, true};
    const std::pair<bool, bool> disabled{true, false};
    for (const Case& c : {Case{"showSections", 0, {on, on, hidden}}, Case{"showSections", 1, {on, on, on}},
                          Case{"showSections", 2, {on, hidden, hidden}},
                          Case{"disableSections", 0, {on, disabled, on}},
                          Case{"disableSections", 2, {on, on, on}}, Case{"other", 1, {on, hidden, hidden}},
                          Case{nullptr, 1, {on, hidden, hidden}}, Case{nullptr, 2, {on, on, on}},
                          Case{nullptr, 0, {on, hidden, on}}}) {
        const auto model = make(triggered(c.type));
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        // In the cases with value 0 this writes what the slider holds already, and the three
        // notifications are still expected.
        model->setValue(0, 0, c.value);
        EXPECT_EQ(flags(*model), c.expected) << (c.type ? c.type : "(none)") << " " << c.value;
        // The trigger's own row, then one notification per affected section.
        ASSERT_EQ(changed.size(), 3);
        EXPECT_EQ(changed[1][0].value<QModelIndex>().row(), 1);
        EXPECT_EQ(changed[2][0].value<QModelIndex>().row(), 2);
    }
}

TEST_F(FilterModels, OnlyTheFirstDeclarationIsAppliedWhenValuesLoad)
{
    // Declarations for (0,0) twice and for section 1, which describes none:
    // the first wins, reading stops at section 1 with a warning.
    QByteArray scheme = triggered("showSections");
    // replace() does nothing when the searched text is absent, so this must match the end of the
    // description from triggered() to the letter. A missing index counts as 0, which makes the
    // first two declarations name the same trigger.
    scheme.replace(R"("specialBehaviorItems": [{"sectionIndex": 0, "parameterIndex": 0}])",
                   R"("specialBehaviorItems": [{"sectionIndex": 0}, {"parameterIndex": 0},
                       {"sectionIndex": 1}, {"sectionIndex": 0, "parameterIndex": 1}])");
    testsupport::QtMessageCapture messages;
    const auto model = make(scheme);
    EXPECT_EQ(countOf(messages, "Special behavior declared, but not described."), 1);
    // Loaded with the trigger at 0: only section 1 is listed.
    EXPECT_EQ(flags(*model)[2].first, false);
    Orv::Dictionary values;
    values.SetValueForKey("t", Orv::Value(0.1)); // UI value 1
    // Loading values has to apply the behaviour as well: 0.1 becomes UI value 1, which lists
    // section 2 and makes it visible, though setValue was not called.
    model->setEngineValues(values);
    EXPECT_EQ(flags(*model)[2].first, true);
    // resetEngineValues alone leaves the flags as they were.
    model->resetEngineValues({});
    EXPECT_EQ(flags(*model)[2].first, true);
}

TEST_F(FilterModels, TheProxyFollowsLiveVisibilityChanges)
{
    const auto model = make(triggered("showSections"));
    FilterByVisibleParamsModel proxy;
    // Without a source model the proxy must answer as an empty model, since QML may ask before the
    // source is set.
    EXPECT_EQ(proxy.rowCount(), 0);
    EXPECT_EQ(proxy.mapToSourceIndex(0), -1);
    proxy.setSourceModel(model.get());
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(proxy.rowCount(), 2); // section 2 is hidden at value 0
    EXPECT_EQ(proxy.mapToSourceIndex(1), 1);
    // Changed at the source only. The proxy has to pick up the new visibility from the source's
    // notification, growing to three rows and then shrinking to one.
    model->setValue(0, 0, 1.0);
    ASSERT_EQ(proxy.rowCount(), 3);
    EXPECT_EQ(proxy.mapToSourceIndex(2), 2);
    model->setValue(0, 0, 2.0);
    ASSERT_EQ(proxy.rowCount(), 1);
    EXPECT_EQ(proxy.mapToSourceIndex(0), 0);
    // The rows on either side of the single one left must give -1, not the index of a hidden
    // section.
    for (const int row : {-1, 1})
        EXPECT_EQ(proxy.mapToSourceIndex(row), -1);
}

TEST_F(FilterModels, AnOutOfRangeSectionIsRefusedWithAWarning)
{
    const auto model = make(triggered("showSections"));
    testsupport::QtMessageCapture messages;
    // Sections are numbered 0 to 2, so 3 is the first index out of range. The message carries the
    // filter's name, "Filter 0".
    model->setValue(3, 0, 5.0);
    EXPECT_EQ(countOf(messages, "Failed to update Filter 0 filter value: requested section index: 3 out of range(count: 3)"),
              1);
}

Orv::ValueArray texts(std::initializer_list<const char*> items)
{
    Orv::ValueArray array;
    for (const char* item : items)
        array.Append(Orv::Value(item));
    return array;
}

// The texts of an id array; nullopt when the key is not written.
std::optional<std::vector<std::string>> ids(const Orv::Dictionary& values, const char* key)
{
    const Orv::Value array = values.GetValueForKey(key);
    // A key holding an empty array gives an empty vector, not nullopt. The next test relies on
    // this difference between "written but empty" and "not written".
    if (!array.IsValid())
        return std::nullopt;
    std::vector<std::string> result;
    for (const Orv::Value& element : array.AsValueArray())
        result.push_back(element.AsString());
    return result;
}

TEST_F(FilterModels, LocalAdjustmentIdsParseLeadingNumbersAndAreWrittenByFlag)
{
    Orv::Dictionary values;
    // "7abc" counts as 7, "abc" has no leading number, 99999999999 does not fit an int, and the
    // second "12" is a duplicate. That leaves -3, 7 and 12, sorted by number because they are kept
    // in a set.
    values.SetValueForKey("LocalParametersId", Orv::Value(texts({"12", "-3", "7abc", "abc", "99999999999", "12"})));
    const auto model = make("{}", values);
    EXPECT_EQ(model->getLocalAdjustments(false), (std::set<int>{-3, 7, 12}));
    // The two kinds of ids are held in separate sets; reading the classic key must not fill the
    // other.
    EXPECT_TRUE(model->getLocalAdjustments(true).empty());

    using Ids = std::optional<std::vector<std::string>>;
    struct Case {
        bool classic, v2;
        Ids classicIds, v2Ids;
    };
    const std::vector<std::string> none;
    // The filter holds classic ids only. A kind whose flag is off is still written as an empty
    // array while the other flag is on; with both off neither key is written.
    for (const Case& c : {Case{true, true, std::vector<std::string>{"-3", "7", "12"}, none},
                          Case{false, true, none, none}, Case{false, false, std::nullopt, std::nullopt}}) {
        const Orv::Dictionary written = model->getEngineValues(c.classic, c.v2).GetValueForKey("Key").AsDictionary();
        EXPECT_EQ(ids(written, "LocalParametersId"), c.classicIds) << c.classic << c.v2;
        EXPECT_EQ(ids(written, "LocalParametersIdV2"), c.v2Ids) << c.classic << c.v2;
    }
    // Clears the model's own set through the returned reference. With no ids of either kind left,
    // the key is not written even though both flags are on.
    model->getLocalAdjustments(false).clear();
    EXPECT_EQ(ids(model->getEngineValues(true, true).GetValueForKey("Key").AsDictionary(), "LocalParametersId"),
              std::nullopt);
}

TEST_F(FilterModels, TheEnabledFlagFollowsTheDeactivatedKey)
{
    Orv::Dictionary off;
    off.SetValueForKey("DisableFilter", Orv::Value(true));
    const auto model = make(triggered("showSections"), off);
    EXPECT_FALSE(model->isFilterEnabled());
    QSignalSpy changed(model.get(), &FilterModel::filterEnabledChanged);
    // Setting the state it already has returns false and sends no signal, so callers can tell
    // whether anything changed.
    EXPECT_FALSE(model->setFilterEnabled(false));
    EXPECT_EQ(changed.size(), 0);
    EXPECT_TRUE(model->getEngineValues(false, false).GetValueForKey("Key").AsDictionary()
                    .GetValueForKey("DisableFilter").AsBool());
    // This also undoes the disabled state, and it is the first call here to send the signal.
    model->resetEngineValues({}); // a missing key means enabled
    EXPECT_TRUE(model->isFilterEnabled());
    EXPECT_EQ(changed.size(), 1);
    model->setFilterEnabled(false);
    // The reset to defaults covers the enabled flag too, not just the slider values.
    model->resetToDefault(false);
    EXPECT_TRUE(model->isFilterEnabled());

    // With an empty key the flag has nowhere to be stored: "DisableFilter" in the values is
    // ignored, and nothing is written for it. What remains is the id entry of this application and
    // the three sliders.
    const auto keyless = make(triggered("showSections"), off, "");
    EXPECT_TRUE(keyless->isFilterEnabled());
    EXPECT_EQ(keyless->getEngineValues(false, false).GetValueForKey("Key").AsDictionary().GetKeys(),
              (std::vector<std::string>{"LAIndex", "a", "b", "t"}));
}

TEST_F(FilterModels, OnlyTheColorFilterApplicationWritesTheUniqueId)
{
    for (const auto& [type, written] :
         std::vector<std::pair<ApplicationType, bool>>{{ApplicationType::ColorLumo, true},
                                                       {ApplicationType::ZozuraLumo, false}}) {
        // The application type has to be set before the engine values are asked for, as it decides
        // whether "LAIndex" is written.
        configure(type);
        const auto model = make("{}");
        const Orv::Value index = model->getEngineValues(true, true).GetValueForKey("Key").AsDictionary()
                                     .GetValueForKey("LAIndex");
        EXPECT_EQ(index.IsValid(), written);
        // The id is written as a text inside an array, so it is compared as text with the first
        // element.
        if (written)
            EXPECT_EQ(index.AsValueArray().GetValueAtIndex(0).AsString(), std::to_string(model->uniqueId()));
    }
}

TEST_F(FilterModels, ADescriptionWithoutUiTypeIsRefused)
{
    testsupport::QtMessageCapture messages;
    // The constructor throws, so make() returns no half-built model. The stack model turns the
    // same kind of description into a refused add or replace.
    EXPECT_THROW(make(R"({"items": [{"parameters": []}]})"), std::runtime_error);
}

} // namespace
} // namespace dynamicfilters_test
