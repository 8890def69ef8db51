// quellapp's paste command in this process, as the command line starts it:
// stored corrections whose noise method is "Automatic" applied to a noisy
// photograph over the engine stand-in, the result saved and the event loop
// ended. The saved render carries the profile the paste measured, whatever
// the opening brought before it, or, when the measurement fails, none;
// either way the file is written.
#include "QuellSceneFixture.h"
#include "../vel4/quell/NoiseProfileFile.h"

#include "QuellUiController.h"

#include "common/DictionaryUtils.h"
#include "settings/PropertyControllers.h"

#include <common/CommandLineParser.h>
#include <testsupport/TestRoot.h>

#include <orvengine/Testing.h>

#include <QCoreApplication>
#include <QTimer>
#include <ostream>

namespace quellapp_test {
namespace {

using PromptState = ui::quell::NoiseMeasureController::PromptState;
using Setting = ui::quell::NoiseMeasureController::DefaultProfileSetting;

// The application's controller with the command line's entry open.
class PasteProbe : public ui::QuellUiController {
public:
    using QuellUiController::QuellUiController;
    using ui::UiController::processCmdLineArgs;
};

std::unique_ptr<ui::UiController> pasteProbe(QSettings& settings, const common::db::Controller& database)
{
    return std::make_unique<PasteProbe>(settings, database);
}

struct Case {
    const char* name;
    // What the opening does before the paste: measure, nothing, or apply
    // the last-used profile file (another profile than this photograph's).
    Setting atOpening;
    // Every render of the estimation's target fails.
    bool estimationFails;
    const char* savedMethod;
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.name;
}

// Beyond any paste on a loaded machine: only a paste that never ends reaches it.
constexpr int kCeilingMs = 300000;
constexpr int kNeverEnded = 99;

class PasteCommandTest : public QuellSceneFixture, public testing::WithParamInterface<Case> {
protected:
    PasteCommandTest() : QuellSceneFixture(pasteProbe) {}
    ~PasteCommandTest() override { Orv::testing::engine::Reset(); }

    // Runs the paste as the command line asks for it and returns the
    // application's exit code once the paste has ended it.
    int paste(const std::filesystem::path& input, const std::filesystem::path& params,
              const std::filesystem::path& output)
    {
        const ui::CommandLineParser commandLine(QStringList{
            QStringLiteral("quellapp"), QStringLiteral("--paste"), QStringLiteral("--input"),
            QString::fromStdString(input.string()), QStringLiteral("--params"),
            QString::fromStdString(params.string()), QStringLiteral("--output"),
            QString::fromStdString(output.string())});
        QTimer ceiling;
        ceiling.setSingleShot(true);
        QObject::connect(&ceiling, &QTimer::timeout, [] { QCoreApplication::exit(kNeverEnded); });
        ceiling.start(kCeilingMs);
        static_cast<PasteProbe&>(*controller).processCmdLineArgs(commandLine, true);
        return QCoreApplication::exec();
    }
};

TEST_P(PasteCommandTest, TheSavedRenderCarriesTheAutomaticProfileThePasteMeasured)
{
    const Case& c = GetParam();
    ASSERT_NE(preview(1240, 780), nullptr);
    ASSERT_TRUE(rightpanel_test::waitFor([&] { return panel() != nullptr && scrollView() != nullptr; }));
    ASSERT_NE(measure(), nullptr);
    measure()->defaultProfileSetting().setCurrentIndex(static_cast<int>(c.atOpening));
    if (c.atOpening == Setting::LastUsedProfile) {
        const std::filesystem::path last = measure()->lastProfilePath().toStdString();
        std::filesystem::create_directories(last.parent_path());
        ASSERT_TRUE(quell_test::writeNoiseProfile(last.string(), 0.05f));
    }

    const std::filesystem::path photo =
        widgets_test::generatedPhoto(folder / "noisy", "jpeg", "1200x800", {"--iso", "3200"});
    const std::filesystem::path params = folder / "pasted.json";
    testsupport::writeBytes(params, R"({"QuellActive": true, "QuellContrastNoise": 200, "QuellColorNoise": 200,)"
                                    R"( "QuellMeasureMethod": "Automatic"})");
    const std::filesystem::path output = folder / "pasted.jpg";
    if (c.estimationFails)
        Orv::testing::engine::FailNext("Render TemporaryTarget", 1000);
    Orv::testing::engine::SetCallRecording(true);

    ASSERT_EQ(paste(photo, params, output), 0);
    ASSERT_TRUE(std::filesystem::exists(output));
    // The target the file's pixels are rendered on, made for that render alone.
    const Orv::Dictionary saved = Orv::testing::engine::RecordedParameters("ResultImageTarget");
    ASSERT_FALSE(saved.Empty()) << "the image was saved without a render of its result";
    EXPECT_EQ(saved.GetValueForKey("QuellMeasureMethod").AsString(), c.savedMethod);
    const std::vector<std::uint8_t> renderedProfile =
        vel::plugin::common::valueToByteVector(saved.GetValueForKey("QuellProfileBinaryData"));
    ASSERT_NE(measure()->imageNoiseInfo(), nullptr);
    if (c.estimationFails) {
        EXPECT_NE(measure()->promptState(), PromptState::AUTOMATIC);
        EXPECT_TRUE(renderedProfile.empty());
    } else {
        EXPECT_EQ(measure()->promptState(), PromptState::AUTOMATIC);
        EXPECT_FALSE(renderedProfile.empty()) << "the result was rendered without the automatic profile";
        EXPECT_EQ(renderedProfile, measure()->imageNoiseInfo()->noiseData);
    }
    // The strongest noise reduction reached the file.
    const QImage written(QString::fromStdString(output.string()));
    const QImage source(QString::fromStdString(photo.string()));
    ASSERT_FALSE(written.isNull());
    ASSERT_FALSE(source.isNull());
    EXPECT_LT(spread(written), 0.7 * spread(source));
}

const Case kCases[] = {
    {"openingMeasuresToo", Setting::AutoLoadProfile, false, "Automatic"},
    {"onlyThePasteMeasures", Setting::DoNothing, false, "Automatic"},
    {"openingAppliesAnotherProfile", Setting::LastUsedProfile, false, "Automatic"},
    // Saved with what the record holds then: no profile.
    {"estimationFails", Setting::DoNothing, true, "Skip"},
};

INSTANTIATE_TEST_SUITE_P(Estimations, PasteCommandTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quellapp_test
