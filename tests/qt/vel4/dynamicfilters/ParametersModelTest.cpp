// The section models: the UI-type table with its exact names, the sections
// that come before a section, visibility, role names and ids, the row
// signals of every operation, a QML view bound to the roles, and every
// section of every shipped description read through its model.
#include "Fixtures.h"

#include "../corrections/EditorOwner.h"

#include "dynamicFilters/ParametersModel.h"

#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace dynamicfilters_test {
namespace {

using namespace ui::dynamicFilter;

// Builds one section straight from JSON with empty dependencies. Engine values, when given, take
// the place of the defaults in the description, and the callback receives the sections listed
// under prependItems.
std::shared_ptr<ParametersModel> section(const QByteArray& json, const Orv::Dictionary& values = {},
                                         const ParametersModel::PrependCallback& prepend = {})
{
    return std::make_shared<ParametersModel>(object(json), ParameterInfoDependencies{}, values, prepend);
}

// Item a maps 0 .. 100 to -1 .. 1, so its default 50 is 0.0 for the engine, while b maps to
// itself. Only b has a neutral position, which lets the tests compare a present value with a
// missing one. The %1 takes the UI type.
const char* kSliders = R"({"uiType": "%1", "parameters": [
    {"name": "a", "uiname": "A", "UIValueRange": [0, 100], "engineValueRange": [-1, 1], "defaultValue": 50},
    {"name": "b", "uiname": "B", "UIValueRange": [0, 10], "engineValueRange": [0, 10], "defaultValue": 2,
     "neutralPositionValue": 0}]})";

QByteArray sliders(const char* type)
{
    return QString::fromUtf8(kSliders).arg(type).toUtf8();
}

TEST(ParametersModel, TheUiTypeNamesAreExact)
{
    struct Case {
        const char* type;
        std::vector<QByteArray> roles; // the first ones
        // The number of all roles. It is checked apart from the listed names, so an extra role at
        // the end is noticed even where only the first names are given.
        int count;
    };
    // Three UI types share this list with the same order and ids, so it is written once.
    const std::vector<QByteArray> dropDown{"UIname", "value", "selectedIndex", "iconUrl", "modelData", "modelName",
                                           "isPresetsList", "dropdownModelName", "tooltipText"};
    for (const Case& c : {Case{"Sliders", {"name", "currentValue"}, 16}, Case{"StepSliders", {"name", "currentValue"}, 16},
                          Case{"DropDown", dropDown, 9}, Case{"Selectors", dropDown, 9}, Case{"Grain", dropDown, 9},
                          Case{"BokehSwitcher", {"UIname", "value", "modelData"}, 3},
                          Case{"ApertureType", {"UIname", "value", "modelData"}, 3},
                          Case{"ImageSelector", {"UIname", "value"}, 2}, Case{"ColorPicker", {"value", "UIname"}, 2},
                          Case{"PointSelector", {"value", "defaultValue", "UIname", "tooltipText"}, 4},
                          Case{"BlurPointSelector", {"name", "value"}, 2},
                          Case{"VaryBorder", {"name", "currentValue", "defaultValue", "UIname", "minValue", "maxValue"}, 6},
                          Case{"LensLayout", {"currentValue", "defaultValue", "modelName", "modelData"}, 4},
                          Case{"ControlPoints", {}, 0}, Case{"TextureSelector", {"texturesUrl", "selectedTextureUrl"}, 13},
                          Case{"LAC", {"lacItemController", "lacItemModel", "separatorOnTop", "groupTitle"}, 4},
                          Case{"HSL", {"hslController", "hslModel"}, 2},
                          Case{"WhiteBalance", {"wbController", "tempSliderDefaultValue", "tempSliderMinValue",
                                                "tempSliderMaxValue", "tempSliderUnits"}, 5}}) {
        testsupport::QtMessageCapture messages;
        // The section has no parameters at all: role names and the holder must come from the type
        // alone, not from rows.
        const auto model = section(QStringLiteral(R"({"uiType": "%1"})").arg(c.type).toUtf8());
        EXPECT_EQ(model->getUiType(), c.type);
        ASSERT_NE(model->getHolder(), nullptr) << c.type;
        const QHash<int, QByteArray> names = model->roleNames();
        // Ids start at 257, which is Qt::UserRole + 1, and go up by one in the order listed. A
        // reordered role therefore fails here, even though its name still exists.
        for (std::size_t i = 0; i < c.roles.size(); ++i)
            EXPECT_EQ(names.value(257 + static_cast<int>(i)), c.roles[i]) << c.type;
        EXPECT_EQ(names.size(), c.count) << c.type;
        EXPECT_FALSE(messages.contains(QtCriticalMsg, "Can not find type for")) << c.type;
    }
    // Lower case, a missing letter, a leading space and a changed last letter: the lookup neither
    // trims nor ignores case.
    for (const char* wrong : {"sliders", "Slider", " Sliders", "HSl"}) {
        testsupport::QtMessageCapture messages;
        // One parameter is given on purpose: without a holder the model has no rows, even though
        // the description lists an item.
        const auto model = section(QStringLiteral(R"({"uiType": "%1", "parameters": [{}]})").arg(wrong).toUtf8());
        EXPECT_TRUE(messages.contains(QtCriticalMsg, QStringLiteral("Can not find type for: %1").arg(wrong)));
        EXPECT_EQ(model->getHolder(), nullptr);
        EXPECT_EQ(model->rowCount(), 0);
        EXPECT_TRUE(model->roleNames().isEmpty());
        EXPECT_TRUE(model->getEngineValues().Empty());
        // With no holder, randomizing and setting a value must simply return; these calls have no
        // other check.
        model->randomizeValues(random::Full);
        model->setValue(0, 1);
    }
    testsupport::QtMessageCapture messages;
    // A uiType that is present but not a string ends like an unknown name, with a message and no
    // holder. Only a missing one throws, as the next test shows.
    EXPECT_EQ(section(R"({"uiType": 3})")->getHolder(), nullptr);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Can not find type for: "));
}

TEST(ParametersModel, ASectionWithoutUiTypeIsRefused)
{
    testsupport::QtMessageCapture messages;
    // Caught by hand because the message is compared too, which EXPECT_THROW can't do.
    try {
        section(R"({"parameters": []})");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Failed to init ParametersModel: ui type is undefined in schema");
    }
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "ui type is undefined in schema: "));
    std::vector<std::shared_ptr<ParametersModel>> prepended;
    auto keep = [&prepended](const std::shared_ptr<ParametersModel>& m) { prepended.push_back(m); };
    // The prepended sections are built in order: ColorPicker reaches the callback, then the empty
    // object throws for lack of a uiType, and the exception leaves the outer constructor. That is
    // why one model is kept.
    EXPECT_THROW(section(R"({"uiType": "Sliders", "prependItems": [{"uiType": "ColorPicker"}, {}]})", {}, keep),
                 std::runtime_error);
    EXPECT_EQ(prepended.size(), 1u) << "the models made before stay with the callback";
}

TEST(ParametersModel, PrependedSectionsComeFirstAndAreCompleteSections)
{
    std::vector<std::shared_ptr<ParametersModel>> prepended;
    auto keep = [&prepended](const std::shared_ptr<ParametersModel>& m) { prepended.push_back(m); };
    Orv::Dictionary values;
    // The description sets "on" to false and the engine values set it to true, so reading true
    // later shows that the same values are passed on to prepended sections.
    values.SetValueForKey("on", Orv::Value(true));
    const auto model = section(R"({"uiType": "Sliders", "hiddenParameter": true, "prependItems": [
        {"uiType": "BlurPointSelector", "parameters": [{"name": "on", "defaultValue": false}]},
        {"uiType": "ColorPicker", "prependItems": [{"uiType": "Sliders"}]}, {"uiType": "Grain"}]})",
                               values, keep);
    // Three and not four: the Sliders section nested in the ColorPicker's own prependItems is not
    // handed to the callback.
    ASSERT_EQ(prepended.size(), 3u);
    EXPECT_EQ(prepended[0]->getUiType(), "BlurPointSelector");
    EXPECT_EQ(prepended[1]->getUiType(), "ColorPicker");
    EXPECT_EQ(prepended[2]->getUiType(), "Grain");
    EXPECT_TRUE(prepended[0]->isVisible());
    EXPECT_TRUE(prepended[0]->data(prepended[0]->index(0), 258).toBool()) << "from the engine values";
    // The hiddenParameter belongs to the outer section alone: the prepended one above stays
    // visible. Hiding doesn't disable either, so the model is still enabled.
    EXPECT_FALSE(model->isVisible());
    EXPECT_TRUE(model->isEnabled());

    // An object in place of the array is ignored. The next line has a proper array but no
    // callback, so nothing is delivered there. Both leave the count at 3.
    const auto ignored = section(R"({"uiType": "Sliders", "prependItems": {"uiType": "Sliders"}})", {}, keep);
    const auto noCallback = section(R"({"uiType": "Sliders", "prependItems": [{"uiType": "Sliders"}]})");
    EXPECT_EQ(prepended.size(), 3u);
    // The string "yes" is not a JSON boolean and doesn't count as true, so the section stays
    // visible.
    EXPECT_TRUE(section(R"({"uiType": "Sliders", "hiddenParameter": "yes"})")->isVisible());
}

TEST(ParametersModel, RolesAnswerByIdAndNothingElse)
{
    const auto model = section(sliders("Sliders"));
    // The tester stays attached to the model while the checks run, and in Fatal mode it ends the
    // program at the first break of the item model rules.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model->rowCount(), 2);
    const QHash<int, QByteArray> names = model->roleNames();
    EXPECT_EQ(names.size(), 16);
    EXPECT_EQ(names.value(257), "name");
    // The last of the 16 roles: 257 + 15 = 272.
    EXPECT_EQ(names.value(272), "neutralPositionValue");
    const QModelIndex first = model->index(0);
    EXPECT_EQ(model->data(first, 257).toString(), "a");
    // A missing neutral position must be an invalid variant, not 0, because 0 is a real neutral
    // position, as row 1 shows.
    EXPECT_FALSE(model->data(first, 272).isValid()) << "no neutral position in the description";
    EXPECT_EQ(model->data(model->index(1), 272), QVariant(0.0));
    // 256 and 273 are the ids just before the first and just after the last role, so a bound that
    // is off by one shows up here.
    for (const int role : {int(Qt::DisplayRole), 256, 273})
        EXPECT_FALSE(model->data(first, role).isValid()) << role;
    EXPECT_FALSE(model->data(QModelIndex(), 257).isValid());

    const auto textures = section(R"({"uiType": "TextureSelector"})");
    // 257 + 12 = 269, the last of the 13 roles. The prefix keeps the drop-down's names apart from
    // the section's own.
    EXPECT_EQ(textures->roleNames().value(269), "dropDown_tooltipText");
    EXPECT_EQ(textures->roleNames().size(), 13);
    // This type counts its items as rows but offers no roles, so the row count is 2 while data()
    // has nothing to answer.
    const auto points = section(R"({"uiType": "ControlPoints", "parameters": [{}, {}]})");
    EXPECT_EQ(points->rowCount(), 2);
    EXPECT_TRUE(points->roleNames().isEmpty());
    EXPECT_FALSE(points->data(points->index(0), 257).isValid());

    // These numbers are read as integers: 5 is kept, -1.5 becomes 0 instead of being cut to -1,
    // and the missing maximum is 0 as well.
    const auto whiteBalance = section(R"({"uiType": "WhiteBalance", "parameters": [
        {"defaultValue": 5, "minValue": -1.5, "units": "K"}]})");
    const QModelIndex wb = whiteBalance->index(0);
    EXPECT_EQ(whiteBalance->data(wb, 258).toInt(), 5);
    EXPECT_EQ(whiteBalance->data(wb, 259).toInt(), 0) << "not a whole number";
    EXPECT_EQ(whiteBalance->data(wb, 260).toInt(), 0) << "missing";
    EXPECT_EQ(whiteBalance->data(wb, 261).toString(), "K");
}

TEST(ParametersModel, EveryOperationAnnouncesTheRowsItChanged)
{
    const auto model = section(sliders("StepSliders"));
    QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
    // Returns the first and last row of each signal since the last call and clears the spy, so
    // each check sees only its own operation. An empty role list in dataChanged tells views that
    // all roles may have changed.
    auto rows = [&changes] {
        std::vector<std::pair<int, int>> spans;
        for (const QList<QVariant>& signal : changes) {
            spans.emplace_back(signal.at(0).toModelIndex().row(), signal.at(1).toModelIndex().row());
            EXPECT_TRUE(signal.at(2).value<QList<int>>().isEmpty());
        }
        changes.clear();
        return spans;
    };
    model->setValue(1, 7.5);
    EXPECT_EQ(rows(), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(model->data(model->index(1), 258).toDouble(), 7.5);
    // Kept for the reset further down. Item a was not touched: -1 + 2 * 50 / 100 = 0.0. Item b has
    // the same UI and engine range, so 7.5 stays 7.5.
    Orv::Dictionary values = model->getEngineValues();
    EXPECT_DOUBLE_EQ(values.GetValueForKey("a").AsDouble(), 0.0);
    EXPECT_DOUBLE_EQ(values.GetValueForKey("b").AsDouble(), 7.5);

    // Row 0 still holds its default here and is announced all the same: a reset sends one signal
    // per row, changed or not.
    model->resetToDefault();
    EXPECT_EQ(rows(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
    model->randomizeValues(random::Light);
    EXPECT_EQ(rows(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
    // Loading engine values announces one span over all rows instead of a signal per row. The
    // dictionary dates from before the reset, so b is 7.5 again.
    model->resetEngineValues(values);
    EXPECT_EQ(rows(), (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(model->data(model->index(1), 258).toDouble(), 7.5);

    testsupport::QtMessageCapture messages;
    // Row 2 is the first one past the end of two rows. It is refused with a warning and announces
    // nothing.
    model->setValue(2, 1.0);
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Failed to update filter elem idx:  2 ; out of range(count:  2 )"));

    const auto empty = section(R"({"uiType": "Sliders"})");
    // Without rows no operation may signal, since a span from row 0 to row -1 would name rows that
    // don't exist.
    QSignalSpy none(empty.get(), &QAbstractItemModel::dataChanged);
    empty->resetToDefault();
    empty->resetEngineValues(values);
    empty->randomizeValues(random::Full);
    EXPECT_EQ(none.count(), 0);
    EXPECT_TRUE(empty->getEngineValues().Empty());

    // Of two items with one key the later one is written.
    const auto twice = section(R"({"uiType": "BlurPointSelector", "parameters": [
        {"name": "k", "defaultValue": true}, {"name": "k", "defaultValue": false}]})");
    EXPECT_FALSE(twice->getEngineValues().GetValueForKey("k").AsBool());
}

TEST(ParametersModel, AQmlViewReadsTheRolesAndWritesValuesBack)
{
    // One row covers three engine keys. The default counts from 0 to 255 per channel, so [0, 0,
    // 255] reads as #0000ff in QML, while the engine values written back are fractions of 1.
    const auto model = section(R"({"uiType": "ColorPicker", "parameters": [
        {"nameRed": "r", "nameGreen": "g", "nameBlue": "b", "uiname": "Tint", "defaultValue": [0, 0, 255]}]})");
    QQmlEngine engine;
    // The name has to be in the root context before create(), since the Repeater looks up its
    // model while the component is built.
    engine.rootContext()->setContextProperty("sectionModel", model.get());
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Item {
            property var names: []
            property var colours: []
            Repeater {
                model: sectionModel
                Item {
                    Component.onCompleted: { names.push(UIname); colours.push(value.toString()) }
                }
            }
            function picked() { return Qt.rgba(1, 0.5, 0, 1) }
        })",
                      QUrl());
    // The component is created in place, so the delegates have already filled both lists when they
    // are read below.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    EXPECT_EQ(root->property("names").toStringList(), QStringList({"Tint"}));
    EXPECT_EQ(root->property("colours").toStringList(), QStringList({"#0000ff"}));
    // The colour comes from a QML function, so setValue() receives the variant that a real QML
    // call would pass.
    QVariant picked;
    QMetaObject::invokeMethod(root.get(), "picked", Q_RETURN_ARG(QVariant, picked));
    model->setValue(0, picked);
    const Orv::Dictionary values = model->getEngineValues();
    EXPECT_DOUBLE_EQ(values.GetValueForKey("r").AsDouble(), 1.0);
    // A colour does not store 0.5 exactly: with 8 bits per channel, for example, it would be 128 /
    // 255 = 0.502. The tolerance covers such rounding, while 0 and 1 are expected as they are.
    EXPECT_NEAR(values.GetValueForKey("g").AsDouble(), 0.5, 1e-2);
    EXPECT_DOUBLE_EQ(values.GetValueForKey("b").AsDouble(), 0.0);
}

class ShippedDescriptions : public ::testing::Test {
protected:
    // Must stay above dependencies: members are initialised in the order they are declared, and
    // dependencies reads the engine, owner and history from this one.
    editors_test::OwnerFixture owner{corrections_test::ApplicationType::ColorLumo};
    ParameterInfoDependencies dependencies{owner.engine, owner.owner, owner.services->history, {}, {}};
};

TEST_F(ShippedDescriptions, EverySectionReadsIntoItsModelAndBackFromItsEngineValues)
{
    const QDir folder(VZ_FILTERS_DIR);
    const QStringList files = folder.entryList({"*.json"}, QDir::Files);
    // With a wrong or empty folder the loop would check nothing and still pass, so the number of
    // files is fixed. It has to be changed whenever a description is added or removed.
    ASSERT_EQ(files.size(), 42);
    std::set<std::string> types;
    for (const QString& file : files) {
        QFile json(folder.filePath(file));
        ASSERT_TRUE(json.open(QIODevice::ReadOnly));
        const QJsonObject scheme = QJsonDocument::fromJson(json.readAll()).object().value("scheme").toObject();
        // Made anew for each file, so that a message found at the end of the loop can be reported
        // with the name of the file that caused it.
        testsupport::QtMessageCapture messages;
        std::vector<std::shared_ptr<ParametersModel>> sections;
        auto keep = [&sections](const std::shared_ptr<ParametersModel>& m) { sections.push_back(m); };
        for (const QJsonValue item : scheme.value("items").toArray()) {
            // The constructor calls keep for the prepended sections, and the model itself is added
            // afterwards, so sections holds them in the order of the panel. With empty engine
            // values each section starts from its defaults.
            auto model = std::make_shared<ParametersModel>(item.toObject(), dependencies, Orv::Dictionary(), keep);
            EXPECT_EQ(model->rowCount(), item.toObject().value("parameters").toArray().size()) << file.toStdString();
            sections.push_back(model);
        }
        for (const auto& model : sections) {
            ASSERT_NE(model->getHolder(), nullptr) << file.toStdString() << " " << model->getUiType();
            types.insert(model->getUiType());
            // Every value the section writes reads back into the same values.
            const Orv::Dictionary values = model->getEngineValues();
            // Moves the values away first; otherwise a resetEngineValues() that did nothing would
            // pass the comparison below.
            model->randomizeValues(random::Strong);
            model->resetEngineValues(values);
            EXPECT_EQ(model->getEngineValues().StringRepr(), values.StringRepr())
                << file.toStdString() << " " << model->getUiType();
            // Here the values meet a description without any parameters: the section must still be
            // built, and keys it has no item for must cause no warning in the check below.
            const auto again = std::make_shared<ParametersModel>(QJsonObject{{"uiType", QString::fromStdString(model->getUiType())}},
                                                                 dependencies, values);
            EXPECT_NE(again->getHolder(), nullptr);
        }
        for (const auto& [type, text] : messages.messages())
            EXPECT_TRUE(type != QtWarningMsg && type != QtCriticalMsg) << file.toStdString() << ": " << text.toStdString();
    }
    // Guards the coverage: the shipped files together must use at least 16 different UI types, so
    // the round trip above is not run on a few common ones alone.
    EXPECT_GE(types.size(), 16u);
}

} // namespace
} // namespace dynamicfilters_test
