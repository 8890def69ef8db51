// The parameter models the views bind to: sliders between the range they
// show and the engine's, text choices, the engine's preset lists and the
// burned edges, each under Qt's model rules.
#include "filter/BurnEdgesController.h"
#include "filter/CorrectionControllerTables.h"
#include "filter/VelCorrectionModel.h"
#include "filter/VelCorrectionPresetsModel.h"
#include "filter/VelCorrectionStringModel.h"
#include "ui/UiController.h"

#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace corrections_test {
namespace {

using Tester = QAbstractItemModelTester;
// In fatal mode a broken model rule, such as a wrong parent index or an unannounced row change,
// ends the whole test program at once, so it cannot pass unnoticed among the expectations.
constexpr auto kFatal = QAbstractItemModelTester::FailureReportingMode::Fatal;

// The two ranges are in different scales, and the default belongs to the shown one: a slider of
// 0..100 over an engine range of -1..1 with default 50 starts with 0 stored, not 50. The label is
// made from the name, so "amount" is shown as "amount slider".
QJsonObject slider(const char* name, QJsonArray ui, QJsonArray engine, double defaultValue)
{
    return QJsonObject{{"name", name},           {"uiname", QString(name) + " slider"},
                       {"UIValueRange", ui},     {"engineValueRange", engine},
                       {"defaultValue", defaultValue}, {"units", "%"}};
}

// The parser expects the sliders as an array under "parameters", so the descriptions go through
// the same parsing as a whole object would, and optional fields a test inserts beforehand are read
// with them.
std::vector<VelParameterInfo> parameters(const QJsonArray& sliders)
{
    return VelParameterInfo::fromJson(QJsonObject{{"parameters", sliders}});
}

Orv::Dictionary dictionary(std::initializer_list<std::pair<const char*, Orv::Value>> entries)
{
    Orv::Dictionary d;
    for (const auto& [key, value] : entries)
        d.SetValueForKey(key, value);
    return d;
}

// Reads the value in the engine's scale, as it would be written out. The same row's role 257 gives
// it in the slider's scale, so comparing the two shows whether the conversion ran in both
// directions.
double stored(const VelCorrectionModel& model, const char* key)
{
    return model.getParameters().GetValueForKey(key).AsDouble();
}

// The fixture holds one tester, and each call of make() replaces it, so the newest model made here
// is the one being watched. A test that builds a model by hand needs a tester of its own.
class FloatModel : public ::testing::Test {
protected:
    // "strength": UI 0..100 (neutral 50), engine -1..1 (neutral 0), default 50;
    // "amount": 0..100 in both, default 20, shown with one decimal.
    std::unique_ptr<VelCorrectionModel> make(const QString& enableKey = "amountOn", bool defaultEnabled = true,
                                             bool invert = false)
    {
        // The two sliders differ on purpose in what they carry. "amount" has the optional decimal
        // format and neutral position, which "strength" lacks, so one model shows both a row with
        // these fields and a row without them.
        QJsonObject amount = slider("amount", {0, 100}, {0, 100}, 20);
        amount.insert("decimalFormat", true);
        amount.insert("neutralPositionValue", 10);
        amount.insert("defaultValueWithLA", 0);
        QJsonObject strength = slider("strength", {0, 100}, {-1, 1}, 50);
        strength.insert("defaultValueWithLA", 0);
        auto model = std::make_unique<VelCorrectionModel>(parameters({strength, amount}), enableKey, "Tone",
                                                          defaultEnabled, invert, nullptr, QString(), "Tone title");
        tester = std::make_unique<Tester>(model.get(), kFatal);
        return model;
    }
    QVariant data(const VelCorrectionModel& model, int row, int role) { return model.data(model.index(row, 0), role); }

    std::unique_ptr<Tester> tester;
};

// The shown value maps linearly onto the engine's range: 75 of 0..100 is three quarters of the way
// from -1 to 1, so -1 + 0.75 * 2 = 0.5 is stored. Input beyond the slider's ends is clamped before
// it is kept, so 150 stores 1 and reads back as 100.
TEST_F(FloatModel, StoresEngineValuesAndShowsThemInTheSlidersRange)
{
    auto model = make();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_DOUBLE_EQ(stored(*model, "strength"), 0.0);
    EXPECT_DOUBLE_EQ(data(*model, 0, 257).toDouble(), 50.0);
    struct Case {
        double ui, engine, shown;
    };
    // All cases run on one model, in an order where each changes the stored value: 0, 0.5, -1, 1,
    // -1. With -20 directly after 0 the stored value would stay at -1, and the expected single
    // signal would rest on a different rule.
    for (const Case& c : {Case{75, 0.5, 75}, Case{0, -1, 0}, Case{150, 1, 100}, Case{-20, -1, 0}}) {
        SCOPED_TRACE(c.ui);
        QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
        model->setFloatData(0, c.ui);
        EXPECT_DOUBLE_EQ(stored(*model, "strength"), c.engine);
        EXPECT_DOUBLE_EQ(data(*model, 0, 257).toDouble(), c.shown);
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(changes[0][0].value<QModelIndex>().row(), 0);
    }
    testsupport::QtMessageCapture messages;
    // Row 2 equals the row count and is thus the first row that does not exist. The call must
    // leave a debug message and return instead of reaching past the parameter list.
    model->setFloatData(2, 10);
    EXPECT_TRUE(messages.contains(QtDebugMsg, "Tried to assign an float value to non-existing row!"));
}

// A linked group lets a handler adjust the other values when one slider moves. Here the handler
// throws, or there are no handlers at all; in both cases the exception must not leave
// setFloatData(), and the value the user moved to stays stored.
TEST_F(FloatModel, ALinkedGroupTheHandlersCannotAdjustKeepsTheMovedValue)
{
    QJsonObject linked = slider("toneStrengthLow", {0, 100}, {0, 100}, 0);
    linked.insert("linkedGroup", "toningStrength");
    // The return type has to be written out: the body just throws, so the lambda would otherwise
    // be deduced to return void and not fit a handler that gives back a dictionary.
    const SpecialParameterHandlers handlers{{"toningStrength", [](const Orv::Dictionary&, const QString& changed) -> Orv::Dictionary {
                                           throw std::runtime_error("input data is invalid: " + changed.toStdString());
                                       }}};
    for (const SpecialParameterHandlers* given : {&handlers, static_cast<const SpecialParameterHandlers*>(nullptr)}) {
        VelCorrectionModel model(parameters({linked}), QString(), "Toning", true, false, given, QString(), "");
        testsupport::QtMessageCapture messages;
        model.setFloatData(0, 30);
        EXPECT_DOUBLE_EQ(stored(model, "toneStrengthLow"), 30.0);
        // The expected text stops before the reason, since the reason differs between a handler
        // that throws and a missing table of handlers.
        EXPECT_TRUE(messages.contains(QtDebugMsg, "Error processing linked group 'toningStrength': "));
    }
}

// Rows are read by role number here, as the history does, while QML goes by role names. Role 260
// therefore has a value but no name, and giving it one would change what the views can see. The
// numbers are part of the contract, so a new role must not shift them.
TEST_F(FloatModel, RolesOfARow)
{
    auto model = make();
    EXPECT_EQ(data(*model, 1, 258).toString(), "amount");
    EXPECT_EQ(data(*model, 1, 259).toString(), "amount slider");
    EXPECT_EQ(data(*model, 1, 260).toString(), "amount slider"); // for the history, without a role name
    EXPECT_FALSE(model->roleNames().contains(260));
    EXPECT_EQ(model->roleNames().value(272), "neutralPositionValue");
    EXPECT_EQ(data(*model, 1, 264).toString(), "%");
    EXPECT_TRUE(data(*model, 1, 271).toBool());
    EXPECT_DOUBLE_EQ(data(*model, 1, 272).toDouble(), 10.0);
    // "strength" has no neutral position in its description, and an invalid variant says so. A 0
    // would instead look like a neutral position at the slider's left end.
    EXPECT_FALSE(data(*model, 0, 272).isValid());
    EXPECT_DOUBLE_EQ(data(*model, 0, 261).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(data(*model, 0, 262).toDouble(), 100.0);
    EXPECT_EQ(model->modelName(), "Tone");
    testsupport::QtMessageCapture messages;
    EXPECT_FALSE(data(*model, 0, 300).isValid());
    EXPECT_TRUE(messages.contains(QtDebugMsg, "Incorrect role asked from VelCorrectionModel"));
}

// With the key absent the switch takes its default; with it present, the stored bool is used,
// negated if inverted. Writing applies the same negation. For example, an inverted key stored as
// true reads as switched off and is written back as true, so reading and writing leave the stored
// data unchanged.
TEST_F(FloatModel, TheSwitchAndItsInvertedKey)
{
    struct Case {
        bool defaultEnabled, invert;
        std::optional<bool> stored; // none: the key is absent
        bool enabled;
        bool written;
    };
    const Case cases[] = {
        {true, false, std::nullopt, true, true},  {false, false, std::nullopt, false, false},
        {true, true, std::nullopt, true, false},  {false, true, std::nullopt, false, true},
        {true, false, false, false, false},       {true, true, true, false, true},
        {false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.defaultEnabled << c.invert << c.stored.value_or(-1));
        auto model = make("amountOn", c.defaultEnabled, c.invert);
        model->setCorrectionEnabled(!c.defaultEnabled); // the read must set it, not leave it
        Orv::Dictionary parameters;
        if (c.stored)
            parameters.SetValueForKey("amountOn", Orv::Value(*c.stored));
        model->setParameters(parameters);
        EXPECT_EQ(model->correctionEnabled(), c.enabled);
        // For an absent key the default is written out in the key's own sense: a switch that is on
        // by default gives true for a plain key and false for an inverted one.
        EXPECT_EQ(model->getParameters().GetValueForKey("amountOn").AsBool(), c.written);
    }
    // Without a switch key nothing is written for it.
    auto plain = make(QString());
    // The two sliders remain; an empty key must not turn into an entry with an empty name.
    EXPECT_EQ(plain->getParameters().Count(), 2u);
}

TEST_F(FloatModel, StoredValuesAreClampedToTheEngineRangeOnRead)
{
    auto model = make();
    QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
    testsupport::QtMessageCapture messages;
    model->setParameters(dictionary({{"strength", Orv::Value(5.0)}, {"amount", Orv::Value(std::int32_t(40))}}));
    EXPECT_DOUBLE_EQ(stored(*model, "strength"), 1.0);
    EXPECT_DOUBLE_EQ(stored(*model, "amount"), 40.0);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "is outside its range; set to 1"));
    // One signal spans rows 0 to 1 for the whole dictionary, so the views refresh once per read
    // and not once per slider.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(changes[0][1].value<QModelIndex>().row(), 1);

    // A text where a number belongs is refused and the value kept.
    model->setParameters(dictionary({{"strength", Orv::Value("loud")}, {"amount", Orv::Value(-3.0)}}));
    // The refusal is per key: "loud" leaves strength at the 1.0 of the first read, while amount in
    // the same dictionary is still taken and clamped from -3 to 0.
    EXPECT_DOUBLE_EQ(stored(*model, "strength"), 1.0);
    EXPECT_DOUBLE_EQ(stored(*model, "amount"), 0.0);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Stored value of strength is not a number"));
}

// There are two sets of defaults, and a model can match one while missing the other. Here they
// differ in both sliders, 20 and 60 against 0 and 10, so applying one set must flip both answers.
TEST_F(FloatModel, DefaultsWithAndWithoutLocalAdjustments)
{
    // Compared as written in the description: these sliders show the engine's range.
    QJsonObject amount = slider("amount", {0, 100}, {0, 100}, 20);
    amount.insert("defaultValueWithLA", 0);
    QJsonObject level = slider("level", {0, 100}, {0, 100}, 60);
    level.insert("defaultValueWithLA", 10);
    VelCorrectionModel model(parameters({amount, level}), QString(), "Noise", true, false, nullptr, QString(), "");
    Tester modelTester(&model, kFatal);
    EXPECT_TRUE(model.hasDefaultValues());
    EXPECT_FALSE(model.hasDefaultValuesWithLA());
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.applyDefaultValuesWithLA();
    EXPECT_TRUE(model.hasDefaultValuesWithLA());
    EXPECT_FALSE(model.hasDefaultValues());
    EXPECT_DOUBLE_EQ(stored(model, "level"), 10.0);
    ASSERT_EQ(changes.count(), 1);
    // Applying these defaults changes values alone, so the signal names just role 257 and the
    // views need not read labels and ranges again. resetToDefaults() below announces a model reset
    // instead.
    EXPECT_EQ(changes[0][2].value<QList<int>>(), QList<int>{257});

    // make() moves the fixture's tester to this second model, while modelTester goes on watching
    // the first.
    auto tone = make();
    tone->setFloatData(0, 90);
    tone->setCorrectionEnabled(false);
    QSignalSpy resets(tone.get(), &QAbstractItemModel::modelReset);
    // The reset also covers the switch, not just the sliders: it was turned off above and comes
    // back to its default of on, and strength returns from 0.8, the engine's value for 90, to 0.
    tone->resetToDefaults();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_TRUE(tone->correctionEnabled());
    EXPECT_DOUBLE_EQ(stored(*tone, "strength"), 0.0);
    EXPECT_DOUBLE_EQ(stored(*tone, "amount"), 20.0);
}

// The setters change the description of a row and leave its stored value alone. Range, default and
// labels are changed without a signal, so they have to be set before the views read the row, or
// the caller must see to it that they read it again.
TEST_F(FloatModel, DescriptionSettersAdaptASliderAtRunTime)
{
    auto model = make();
    QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
    model->setValueRange(1, {-10, 10, 0}, {-1, 1, 0});
    model->setDefaultValue(1, 5);
    model->setLabels(1, "less", "more");
    model->setBackgroundImage(1, "gradient.png");
    EXPECT_EQ(changes.count(), 1); // only the image tells the views
    EXPECT_DOUBLE_EQ(data(*model, 1, 261).toDouble(), -10.0);
    EXPECT_DOUBLE_EQ(data(*model, 1, 263).toDouble(), 5.0);
    EXPECT_EQ(data(*model, 1, 268).toString(), "less");
    EXPECT_EQ(data(*model, 1, 270).toString(), "gradient.png");
    // The stored value is not converted again: 20 of the engine now shows beyond the new end.
    EXPECT_DOUBLE_EQ(data(*model, 1, 257).toDouble(), 200.0);
    testsupport::QtMessageCapture messages;
    // Row 5 does not exist. These setters report it as a warning, while setFloatData() reports a
    // missing row as a debug message, so a test must look for the right level.
    model->setValueRange(5, {0, 1}, {0, 1});
    model->setDefaultValue(5, 1);
    model->setBackgroundImage(5, "");
    for (const char* text : {"Tried to update value range to non-existing row!",
                             "Tried to update default value to non-existing row!",
                             "Tried to update background image to non-existing row!"})
        EXPECT_TRUE(messages.contains(QtWarningMsg, text)) << text;
}

// An empty stored text and an unknown one are treated differently: the empty one keeps the
// selection, the unknown one clears it to -1. With -1 there is no text to write, so
// getParameters() is empty and does not name a choice the list lacks.
TEST(StringModel, SelectionDefaultsAndStoredTexts)
{
    VelCorrectionStringModel model("depth", {"Soft", "Normal", "Strong"}, "Normal", "Depth");
    Tester tester(&model, kFatal);
    EXPECT_EQ(model.defaultIndex(), 1);
    EXPECT_EQ(model.selectedIndex(), 1);
    EXPECT_EQ(model.getParameters().GetValueForKey("depth").AsString(), "Normal");
    EXPECT_EQ(model.data(model.index(2, 0), 257).toString(), "Strong");
    EXPECT_EQ(model.roleNames().value(258), "label");

    QSignalSpy selections(&model, &VelCorrectionStringModel::selectedIndexChanged);
    model.setCurrentIndex(3); // the row count
    EXPECT_EQ(model.selectedIndex(), 1);
    model.setCurrentFromDictionary(dictionary({{"depth", Orv::Value("Strong")}}));
    EXPECT_EQ(model.selectedIndex(), 2);
    model.setCurrentFromDictionary(dictionary({{"depth", Orv::Value("")}}));
    EXPECT_EQ(model.selectedIndex(), 2);
    model.setCurrentFromDictionary(dictionary({{"depth", Orv::Value("Loud")}}));
    EXPECT_EQ(model.selectedIndex(), -1);
    EXPECT_TRUE(model.getParameters().Empty());
    // Two changes are counted, from 1 to 2 and from 2 to -1. The index beyond the end and the
    // empty text left the selection alone and so must not have signalled.
    EXPECT_EQ(selections.count(), 2);

    // A default that is not in the list does not fall back to the first row: the model starts with
    // nothing selected and writes nothing.
    VelCorrectionStringModel missingDefault("depth", {"Soft"}, "Normal", "Depth");
    EXPECT_EQ(missingDefault.defaultIndex(), -1);
    EXPECT_EQ(missingDefault.selectedIndex(), -1);
    EXPECT_TRUE(missingDefault.getParameters().Empty());

    // The grain types: "Original" first, once.
    const QStringList grains = grainTypeList({"Instant", "Original", "Slide 50"});
    // Just "Original" moves; the others keep their given order. It has to come first because a
    // list made without a default, as below, starts on row 0.
    EXPECT_EQ(grains, (QStringList{"Original", "Instant", "Slide 50"}));
    VelCorrectionStringModel list("GrainType", grains);
    EXPECT_EQ(list.selectedIndex(), 0);
}

// The names come from the engine's list, so the test reads the first two and compares against them
// instead of spelling them out. It needs at least two rows, since moving the selection to the
// second is what proves a stored name was found.
TEST(PresetsModel, TheEnginesListAndItsSelection)
{
    VelCorrectionPresetsModel model("DuvuroLumoParams", "FinishingAdjustments", "vignettePresets");
    Tester tester(&model, kFatal);
    ASSERT_GE(model.rowCount(), 2);
    EXPECT_EQ(model.selectedIndex(), 0);
    const QString first = model.data(model.index(0, 0), 257).toString();
    const QString second = model.data(model.index(1, 0), 257).toString();
    EXPECT_EQ(model.getParameters().GetValueForKey("vignettePresets").AsString(), first.toStdString());
    EXPECT_EQ(model.data(model.index(0, 0), 259).toString(), "Darken");
    EXPECT_FALSE(model.data(model.index(0, 0), 260).isValid()); // no icon
    EXPECT_EQ(model.getIconRoleId(), 260);
    EXPECT_EQ(model.roleNames().value(260), "iconUrl");

    QSignalSpy selections(&model, &VelCorrectionPresetsModel::selectedIndexChanged);
    model.setCurrentFromDictionary(dictionary({{"vignettePresets", Orv::Value(second.toStdString())}}));
    EXPECT_EQ(model.selectedIndex(), 1);
    // Unknown and empty names keep the selection here.
    model.setCurrentFromDictionary(dictionary({{"vignettePresets", Orv::Value("Nonexistent")}}));
    model.setCurrentFromDictionary(dictionary({{"vignettePresets", Orv::Value("")}}));
    // Unlike the string model, which drops to -1 for an unknown name, this one stays on the row it
    // had.
    EXPECT_EQ(model.selectedIndex(), 1);
    model.setCurrentIndex(model.rowCount());
    EXPECT_EQ(model.selectedIndex(), 1);
    // -1 is a valid request that clears the selection, whereas an index at the row count is
    // ignored.
    model.setCurrentIndex(-1);
    EXPECT_TRUE(model.getParameters().Empty());
    ASSERT_EQ(selections.count(), 2);
    // The second signal carries the new index as its argument; the first was the move to row 1.
    EXPECT_EQ(selections[1][0].toInt(), -1);

    // Only the colour filters' list is cleared by an empty name.
    VelCorrectionPresetsModel filters("DuvuroLumoParams", "ColorFilter", "colorFilterPresets");
    // With no rows there would be no selection for the empty name to clear, and the next check
    // would prove nothing.
    ASSERT_GT(filters.rowCount(), 0);
    filters.setCurrentFromDictionary(dictionary({{"colorFilterPresets", Orv::Value("")}}));
    EXPECT_EQ(filters.selectedIndex(), -1);

    // A list the engine does not have gives an empty model, not an error, and nothing is written
    // for its key.
    VelCorrectionPresetsModel unknown("X", "Y", "noSuchList");
    EXPECT_EQ(unknown.rowCount(), 0);
    EXPECT_TRUE(unknown.getParameters().Empty());
}

TEST(ChoiceModels, QmlCreatesEmptyOnes)
{
    // The registration has to come before the component is compiled, or its import finds no module
    // and create() gives null.
    ui::UiController::registerCommonQmlTypes();
    QQmlEngine qml;
    // QML knows them by their roles' names.
    for (const char* type : {"StringModelRoles", "CorrectionRoles"}) {
        QQmlComponent component(&qml);
        // Both places marked %1 take the same word, because module and type share their name:
        // "import CorrectionRoles 1.0" is followed by "CorrectionRoles {}".
        component.setData(QString("import %1 1.0\n%1 {}\n").arg(type).toUtf8(), QUrl());
        std::unique_ptr<QObject> made(component.create());
        ASSERT_NE(made, nullptr) << type << ": " << component.errorString().toStdString();
        auto* model = qobject_cast<QAbstractItemModel*>(made.get());
        ASSERT_NE(model, nullptr) << type;
        EXPECT_EQ(model->rowCount(), 0);
        // The two types start differently when empty, one at 0 and the other at -1. The name is
        // wrapped in a string because comparing two char pointers would compare addresses and not
        // text.
        EXPECT_EQ(made->property("selectedIndex").toInt(), std::string(type) == "CorrectionRoles" ? 0 : -1);
    }
}

// --- burned edges

ui::BurnEdgesCorrectionModel::Sides burnEdgeSides()
{
    // Builds the description of all edges from the same table the product uses: three sliders for
    // each edge, named by kind and edge, such as "beStrengthLeft". The label is the kind without
    // its first two letters, "Strength", and the edge is kept apart from it.
    ui::BurnEdgesCorrectionModel::Sides sides;
    for (const auto& [model, side] : kBurnEdgesSides) {
        const QString edge = QString::fromLatin1(side.first);
        QJsonArray sliders;
        for (const char* kind : {"beStrength", "beSize", "beTransition"}) {
            QJsonObject s = slider("", {0, 100}, {0, 100}, 0);
            // insert() replaces the empty name and the label that slider() made from it.
            s.insert("name", kind + edge);
            s.insert("uiname", QString(kind).mid(2));
            sliders.append(s);
        }
        sides.emplace(model, ui::BurnEdgesCorrectionModel::SideInfo{edge, side.second, parameters(sliders)});
    }
    return sides;
}

// The reference, the tester and the spies all point into the controller, so it must stay declared
// first: members are destroyed in reverse order, and it then outlives them. The spies listen from
// before the test body, so their counts add up over a whole test.
class BurnEdges : public ::testing::Test {
protected:
    double value(const char* key) { return controller.getParameters().GetValueForKey(key).AsDouble(); }

    ui::BurnEdgesController controller{burnEdgeSides()};
    ui::BurnEdgesCorrectionModel& model = controller.correctionModel();
    Tester tester{&model, kFatal};
    QSignalSpy values{&controller, &ui::IBurnEdgesController::valueChanged};
    QSignalSpy rows{&model, &QAbstractItemModel::dataChanged};
};

// The model shows three rows, those of the selected edge, while the controller always writes all
// four edges, hence 3 * 4 = 12 entries.
TEST_F(BurnEdges, StartOnTheLeftEdgeWithEveryDefault)
{
    EXPECT_EQ(model.selectedSideIndex(), 0);
    EXPECT_EQ(model.modelName(), "BurnEdgesLeft");
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(controller.getParameters().Count(), 12u);
    EXPECT_EQ(controller.burnEdgesKey(), "BurnEdges");
    EXPECT_EQ(model.roleNames().size(), 13);
    EXPECT_FALSE(model.roleNames().contains(260));
    EXPECT_EQ(ui::BurnEdgesDummyController().burnEdgesKey(), "SomeDummyBurnEdgesKey");
}

// Two signals have different reach. valueChanged follows a change on whichever edge, since the
// engine needs them all; dataChanged follows just the rows on show, so an edit of the top edge
// leaves it at 1 while the left one is selected.
TEST_F(BurnEdges, ValuesOfTheSelectedAndOfOtherEdges)
{
    controller.setValue(0, 40, "BurnEdgesLeft");
    EXPECT_DOUBLE_EQ(value("beStrengthLeft"), 40.0);
    EXPECT_EQ(values.count(), 1);
    EXPECT_EQ(rows.count(), 1);
    controller.setValue(0, 40, "BurnEdgesLeft"); // the same value again
    // Setting 40 again must not signal, or each repeated value would count as a new edit.
    EXPECT_EQ(values.count(), 1);

    controller.setValue(0, 40, "BurnEdgesTop");
    EXPECT_DOUBLE_EQ(value("beStrengthTop"), 40.0);
    EXPECT_EQ(values.count(), 2);
    EXPECT_EQ(rows.count(), 1); // not shown
    controller.setValue(1, 150, "BurnEdgesLeft");
    EXPECT_DOUBLE_EQ(value("beSizeLeft"), 100.0);

    testsupport::QtMessageCapture messages;
    controller.setValue(0, 10, "BurnEdgesMiddle");
    controller.setValue(7, 10, "BurnEdgesTop");
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Tried to assign a float value to non-existing model:"));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Tried to assign a float value to non-existing row: "));
    // The third change is the clamped size, 150 kept as 100. Neither the unknown edge nor row 7
    // may add to the count.
    EXPECT_EQ(values.count(), 3);
}

// Values live per edge and the selection decides which ones the rows show, so the 40 set on the
// hidden top edge appears in row 0 as soon as that edge is selected.
TEST_F(BurnEdges, SelectingAnEdgeShowsItsValues)
{
    controller.setValue(0, 40, "BurnEdgesTop");
    QSignalSpy selected(&model, &ui::BurnEdgesCorrectionModel::selectedSideIndexChanged);
    controller.selectSide("BurnEdgesTop");
    EXPECT_EQ(model.selectedSideIndex(), 1);
    EXPECT_DOUBLE_EQ(model.data(model.index(0, 0), 257).toDouble(), 40.0);
    EXPECT_EQ(selected.count(), 1);
    // The history text of a slider names the selected edge.
    EXPECT_EQ(controller.getParameterFieldById("BurnEdgesLeft", 0, 260).toString(), "Strength (Top)");

    testsupport::QtMessageCapture messages;
    // Sides are selected by their full model name, so the bare edge name is refused and the
    // selection stays where it was.
    controller.selectSide("Top");
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "modelName argument is unexpected:"));
    EXPECT_EQ(model.selectedSideIndex(), 1);
    EXPECT_FALSE(controller.getParameterFieldById("BurnEdgesLeft", 9, 257).isValid());
}

// Each image starts on the left edge again; the rows must then be the left
// edge's, not stay those of the edge selected before.
TEST_F(BurnEdges, BackToTheFirstEdgeTheViewsReadItsRows)
{
    controller.setValue(0, 25, "BurnEdgesLeft");
    controller.selectSide("BurnEdgesBottom");
    // Drops the signals of the edit and of the first selection, so that the count below belongs to
    // the way back alone.
    rows.clear();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy selected(&model, &ui::BurnEdgesCorrectionModel::selectedSideIndexChanged);
    controller.resetSelectedSide();
    EXPECT_EQ(model.selectedSideIndex(), 0);
    EXPECT_EQ(selected.count(), 1);
    // Either a data change or a model reset makes the views read the rows again, so the sum is
    // checked: one of them must come, and not both.
    EXPECT_EQ(rows.count() + resets.count(), 1);
    EXPECT_DOUBLE_EQ(model.data(model.index(0, 0), 257).toDouble(), 25.0);
}

// Reading stored values fills all edges but signals for the shown rows alone, and valueChanged
// stays silent, so loading an image does not look like an edit. The right edge's 30 is therefore
// stored without any signal of its own.
TEST_F(BurnEdges, StoredValuesResetAndClamping)
{
    testsupport::QtMessageCapture messages;
    controller.setParameters(dictionary({{"beSizeRight", Orv::Value(30.0)}, {"beSizeLeft", Orv::Value(250.0)},
                                         {"unknown", Orv::Value(1.0)}}));
    EXPECT_DOUBLE_EQ(value("beSizeRight"), 30.0);
    EXPECT_DOUBLE_EQ(value("beSizeLeft"), 100.0);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "is outside its range; set to 100"));
    EXPECT_EQ(rows.count(), 1); // the left edge's row
    EXPECT_EQ(values.count(), 0);

    controller.reset();
    EXPECT_DOUBLE_EQ(value("beSizeRight"), 0.0);
    EXPECT_EQ(model.selectedSideIndex(), 0);
}

} // namespace
} // namespace corrections_test
