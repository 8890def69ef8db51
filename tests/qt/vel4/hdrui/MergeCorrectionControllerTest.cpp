/*
 * Drives a MergeCorrectionController built from the JSON document in the resources, with no engine
 * and with settings kept in a temporary ini file. Tests load a made-up bracket series, change
 * options by model name and read the result from the engine dictionary, the models' roles or the
 * settings store. Input images come first wherever exposure values matter, because the rows, the
 * slider range and the merge parameters derive from them. To check what outlives a controller, a
 * second one is built over the same store and asked for its launch state.
 */
#include "../corrections/EnglishCatalogue.h"

#include "hdrMerge/MergeCorrectionController.h"
#include "settings/Settings.h"

#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>

#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using ui::hdr::MergeCorrectionController;
using ui::hdr::MergeInputImagesModel;
using vel::plugin::logic::MergeImagesData;

// A missing resource is recorded as a failure but does not stop the test here: ASSERT needs a
// function returning void, so the document simply comes back null.
QJsonDocument shippedDocument()
{
    QFile file(QStringLiteral(":/multi_app/res/configs/HDRMergeGlobal.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll());
}

// Brightness is the index, so the input order is also the brightness order and row i of the images
// model stands for input i, whatever the exposure values are. The empty second argument means no
// image has warnings.
MergeImagesData analysisOf(const std::vector<double>& exposureValues)
{
    Orv::ValueArray values;
    for (std::size_t i = 0; i < exposureValues.size(); ++i) {
        Orv::Dictionary entry;
        entry.SetValueForKey("ExposureValue", Orv::Value(exposureValues[i]));
        entry.SetValueForKey("AverageBrightnessValue", Orv::Value(double(i)));
        values.Append(Orv::Value(entry));
    }
    Orv::Dictionary parameters;
    parameters.SetValueForKey("ExposureValues", Orv::Value(values));
    return MergeImagesData::getExposureValues(parameters, {}, Orv::Size());
}

// Only the names count; QFileInfo accepts paths that do not exist. For n = 3 they run from
// IMG_0.tif to IMG_2.tif, and n must match the number of exposure values given to analysisOf.
QList<QFileInfo> files(int n)
{
    QList<QFileInfo> result;
    for (int i = 0; i < n; ++i)
        result << QFileInfo(QStringLiteral("/brackets/IMG_%1.tif").arg(i));
    return result;
}

// Reads the numeric role, not the label, so that a test can tell 1.33 from 4/3.
std::vector<double> rowValues(MergeInputImagesModel& model)
{
    std::vector<double> values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.push_back(model.index(row).data(MergeInputImagesModel::ExposureValueNumberRole).toDouble());
    return values;
}

Orv::Dictionary sub(const Orv::Dictionary& d, const char* key)
{
    return d.GetValueForKey(key).AsDictionary();
}

// Members are built in the order they are declared, and each needs the ones before it: the ini
// file lies in root, the settings work on the store, the controller on the settings. Destruction
// runs the other way round. Keep the order when adding a member.
class MergeCorrectionControllerTest : public ::testing::Test {
protected:
    MergeCorrectionControllerTest()
    {
        // No engine here: the updates the options ask for stay blocked.
        controller->setEngineUpdatesBlocked(true);
    }

    // Asks the controller anew on each call, so a test has to call it again after a change to see
    // its effect.
    Orv::Dictionary corrections()
    {
        CorrectionsRequest request = CorrectionsRequest::display();
        return controller->getCorrections(request, QString(), true);
    }

    // Plays a restart of the application: new settings and a new controller over the same store.
    // The fixture's own controller is null when this returns, so the caller must assign the result
    // to it before using it.
    std::unique_ptr<MergeCorrectionController> reopen()
    {
        // The old controller was built on the settings object that the next line destroys, so it
        // has to go first.
        controller.reset();
        settings = std::make_unique<ui::settings::Settings>(store, "hdrlumo");
        auto c = std::make_unique<MergeCorrectionController>(shippedDocument(), nullptr, nullptr, *settings);
        // The fixture's constructor blocked only the first controller; a new one has to be blocked
        // again.
        c->setEngineUpdatesBlocked(true);
        return c;
    }

    corrections_test::EnglishCatalogue english;
    testsupport::TestRoot root;
    QSettings store{QString::fromStdString((root.path() / "user.ini").string()), QSettings::IniFormat};
    std::unique_ptr<ui::settings::Settings> settings = std::make_unique<ui::settings::Settings>(store, "hdrlumo");
    std::unique_ptr<MergeCorrectionController> controller =
        std::make_unique<MergeCorrectionController>(shippedDocument(), nullptr, nullptr, *settings);
};

// Checks the launch values as the engine gets them, then the effect of moving two sliders. In
// setValue the first argument is the row within the option's model, the second the value in slider
// units.
TEST_F(MergeCorrectionControllerTest, TheEngineDictionaryOfTheShippedDocument)
{
    controller->setInputImages(files(3), analysisOf({-2, 0, 2}));
    controller->resetToLaunchState();
    Orv::Dictionary d = corrections();
    EXPECT_TRUE(d.GetValueForKey("HDRLumoMergeActive").AsBool());
    EXPECT_FALSE(d.GetValueForKey("HDRLumoChromaticAberrationActive").AsBool());
    EXPECT_TRUE(d.GetValueForKey("HDRLumoAlignmentActive").AsBool());
    const Orv::Dictionary merge = sub(d, "HDRLumoMergeParams");
    EXPECT_DOUBLE_EQ(merge.GetValueForKey("antiGhostingStrength").AsDouble(), 1.0);
    EXPECT_FALSE(merge.GetValueForKey("antiGhostingEnabled").AsBool());
    EXPECT_DOUBLE_EQ(merge.GetValueForKey("exposureValue").AsDouble(), 0);
    EXPECT_DOUBLE_EQ(merge.GetValueForKey("referenceExposureIndex").AsDouble(), 0);
    EXPECT_EQ(merge.GetValueForKey("ExposureValues").AsValueArray().Count(), 3u);
    // The parameters are in the dictionary even while their option is off; only the Active flag
    // tells the engine whether to use them.
    EXPECT_DOUBLE_EQ(sub(d, "HDRLumoChromaticAberrationParams").GetValueForKey("redGreenShift").AsDouble(), 0.5);

    // A slider of a switched-off option switches it on.
    controller->setValue(0, 100, "ChromaticAberration");
    // The slider counts in percent and the engine in fractions: 40 arrives as 0.4, and the 100
    // above as 1.0.
    controller->setValue(0, 40, "AntiGhostingStrength");
    d = corrections();
    EXPECT_TRUE(d.GetValueForKey("HDRLumoChromaticAberrationActive").AsBool());
    EXPECT_TRUE(controller->chromaticPreviewEnabled());
    EXPECT_DOUBLE_EQ(sub(d, "HDRLumoChromaticAberrationParams").GetValueForKey("redGreenShift").AsDouble(), 1.0);
    EXPECT_DOUBLE_EQ(sub(d, "HDRLumoMergeParams").GetValueForKey("antiGhostingStrength").AsDouble(), 0.4);
    EXPECT_TRUE(sub(d, "HDRLumoMergeParams").GetValueForKey("antiGhostingEnabled").AsBool());
    controller->setCorrectionEnabled(false, "ChromaticAberration");
    EXPECT_FALSE(controller->chromaticPreviewEnabled());
}

// Follows choices through the store: set on one controller, read back by the next, then overruled
// by a preference.
TEST_F(MergeCorrectionControllerTest, ThePanelsChoicesBecomeTheNextLaunchState)
{
    // The same value again still switches the option on and is remembered.
    controller->setValue(0, 100, "AntiGhostingStrength");
    // The slider already stood at 100, the 1.0 of the launch dictionary. A shortcut for unchanged
    // values in setValue would skip both the switching on and the storing, and fail here.
    EXPECT_TRUE(controller->model("AntiGhostingStrength")->correctionEnabled());
    EXPECT_DOUBLE_EQ(store.value("lastUsedGhostReductionStrength").toDouble(), 100);
    controller->setValue(0, 60, "AntiGhostingStrength");
    controller->setCorrectionEnabled(false, "HDRLumoAlignmentActive");
    controller->setCorrectionEnabled(true, "ChromaticAberration");

    controller = reopen();
    controller->resetToLaunchState();
    EXPECT_TRUE(controller->model("AntiGhostingStrength")->correctionEnabled());
    EXPECT_NEAR(controller->model("AntiGhostingStrength")->index(0).data(VelCorrectionModel::CurrentValue).toDouble(),
                60, 1e-6);
    EXPECT_FALSE(controller->model("HDRLumoAlignmentActive")->correctionEnabled());
    EXPECT_TRUE(controller->model("ChromaticAberration")->correctionEnabled());
    // The launch state shows no preview, even with chromatic aberration on.
    EXPECT_FALSE(controller->chromaticPreviewEnabled());

    // A fixed preference wins over the last use.
    controller->ghostReductionController()->setCurrentIndex(2);
    // The last use, 60 and switched on, is still in the store, yet the option comes up off: the
    // choice at index 2 decides.
    controller->resetToLaunchState();
    EXPECT_FALSE(controller->model("AntiGhostingStrength")->correctionEnabled());
}

// An unknown name or a row outside the model must leave a warning and nothing else. The whole
// dictionary is compared, so a change to an unrelated option would show too.
TEST_F(MergeCorrectionControllerTest, WrongNamesAndRowsChangeNothing)
{
    testsupport::QtMessageCapture messages;
    const Orv::Dictionary before = corrections();
    controller->setValue(0, 50, "Nothing");
    controller->setValue(5, 50, "AntiGhostingStrength");
    controller->setCorrectionEnabled(true, "Nothing");
    EXPECT_TRUE(messages.contains(QtWarningMsg, QStringLiteral("Wrong modelName provided to setValue:")));
    EXPECT_TRUE(messages.contains(QtWarningMsg, QStringLiteral("Wrong index provided to setValue: 5")));
    EXPECT_TRUE(messages.contains(QtWarningMsg, QStringLiteral("Wrong modelName provided to setEnableValue:")));
    EXPECT_TRUE(corrections() == before);
}

TEST_F(MergeCorrectionControllerTest, EvSpacingTypedEvsAndTheirReset)
{
    controller->setInputImages(files(3), analysisOf({-1.5, 0.2, 3}));
    MergeInputImagesModel& images = controller->inputImagesModel();
    // The argument is an index into the spacing list, not an EV. The entry labelled 1½ steps by
    // 1.51, so three rows become -1.51, 0 and 1.51; the tolerance of 1e-5 would not let 1.5 pass.
    controller->setEVSpacingValue(6); // "1 1/2"
    EXPECT_EQ(controller->evSpacingProxyModel().index(6, 0).data(VelCorrectionStringModel::Label).toString(),
              QStringLiteral("1½"));
    std::vector<double> spaced = rowValues(images);
    ASSERT_EQ(spaced.size(), 3u);
    EXPECT_NEAR(spaced[0], -1.51, 1e-5);
    EXPECT_NEAR(spaced[1], 0, 1e-9);
    EXPECT_NEAR(spaced[2], 1.51, 1e-5);
    // Index 0 stands for no spacing and brings back the analysed values, including the uneven 0.2.
    controller->setEVSpacingValue(0);
    EXPECT_EQ(rowValues(images), std::vector<double>({-1.5, 0.2, 3}));
    // An index outside the list is ignored and the selection stays at 0.
    controller->setEVSpacingValue(20);
    EXPECT_EQ(controller->evSpacingModel().selectedIndex(), 0);

    // Typed text ends on a value of the predefined list. 2.7 goes up to 3 although 2⅔ is nearer,
    // -0.4 goes up to -⅓, and 20 is held at the limit of 15. Thirds carry two decimals, so 1⅓
    // gives 1.33 and not 4/3.
    const struct {
        const char* text;
        double ev;
    } typed[] = {{"2.7", 3}, {"-0.4", -0.33}, {"20", 15}, {"1⅓", 1.33}};
    for (const auto& t : typed) {
        controller->setEV(1, QString::fromUtf8(t.text));
        EXPECT_NEAR(rowValues(images)[1], t.ev, 1e-5) << t.text;
    }
    // The last typed value, 1⅓ on row 1, must also be in the array the engine receives, not just
    // in the rows shown.
    const Orv::ValueArray sent = sub(corrections(), "HDRLumoMergeParams").GetValueForKey("ExposureValues").AsValueArray();
    EXPECT_NEAR(sent.GetValueAtIndex(1).AsDictionary().GetValueForKey("ExposureValue").AsDouble(), 1.33, 1e-5);
    EXPECT_EQ(controller->lowestExposureImageUrl(), QUrl::fromLocalFile(QStringLiteral("/brackets/IMG_0.tif")));
}

// The slider runs from the lowest to the highest exposure value, wherever these stand in the
// series: -⅔, 4, 1 gives -⅔ to 4. With one bracket, or with equal ones, that range would have no
// width, so it becomes -2 to 2 around zero, not around the bracket's own value.
TEST_F(MergeCorrectionControllerTest, TheExposureSliderSpansTheBrackets)
{
    struct Case {
        std::vector<double> evs;
        double min;
        double max;
        const char* left;
        const char* right;
    };
    const Case cases[] = {{{-2.0 / 3, 4, 1}, -2.0 / 3, 4, "-⅔", "4"},
                          {{1}, -2, 2, "-2", "2"},
                          {{1, 1}, -2, 2, "-2", "2"}};
    VelCorrectionModel* exposure = controller->model("Exposure");
    for (const Case& c : cases) {
        // Moved off zero first, so that the final check proves that loading a series puts the
        // slider back to 0.
        controller->setValue(0, 0.5, "Exposure");
        controller->setInputImages(files(int(c.evs.size())), analysisOf(c.evs));
        EXPECT_NEAR(exposure->index(0).data(VelCorrectionModel::MinValue).toDouble(), c.min, 1e-6);
        EXPECT_NEAR(exposure->index(0).data(VelCorrectionModel::MaxValue).toDouble(), c.max, 1e-6);
        EXPECT_EQ(exposure->index(0).data(VelCorrectionModel::LeftLabel).toString(), QString::fromUtf8(c.left));
        EXPECT_EQ(exposure->index(0).data(VelCorrectionModel::RightLabel).toString(), QString::fromUtf8(c.right));
        EXPECT_DOUBLE_EQ(exposure->index(0).data(VelCorrectionModel::CurrentValue).toDouble(), 0);
    }
}

TEST_F(MergeCorrectionControllerTest, PredefinedEvsAndTheQmlNames)
{
    const QStringList evs = controller->predefinedEvs();
    // Each whole EV has four entries (itself, ⅓, ½ and ⅔), so the 30 EV from -15 to 15 give 30 × 4
    // + 1 = 121, with 0 in the middle at index 60.
    ASSERT_EQ(evs.size(), 121);
    EXPECT_EQ(evs.mid(0, 4), QStringList({"-15", "-14⅔", "-14½", "-14⅓"}));
    EXPECT_EQ(evs.mid(57, 7), QStringList({"-⅔", "-½", "-⅓", "0", "⅓", "½", "⅔"}));
    EXPECT_EQ(evs.back(), QStringLiteral("15"));

    QQmlEngine engine;
    controller->registerQMLProperties(engine, QStringLiteral("MergeParameters"));
    // QML finds these objects by string alone, so a renamed model compiles and fails only when the
    // QML runs. An unregistered name yields an invalid variant, which reads as a null pointer
    // here.
    for (const char* name : {"MergeParametersControl", "MergeParametersModelAntiGhostingStrength",
                             "MergeParametersModelChromaticAberration", "MergeParametersModelExposure",
                             "MergeParametersModelHDRLumoAlignmentActive", "MergeParametersModelReferenceExposureIndex",
                             "MergeParametersProxyModelHDRLumoEVSpacing", "MergeParametersModelInputImages"})
        EXPECT_NE(engine.rootContext()->contextProperty(QString::fromUtf8(name)).value<QObject*>(), nullptr) << name;
}

} // namespace
