// Noise profile files: applying and saving them, the last-used profile, the
// choice by EXIF data and the policy when an image opens.
#include "MeasureFixture.h"

#include "settings/PropertyControllers.h"
#include "settings/Settings.h"

#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>

#include "IImageContainer.h"

#include <orvengine/QuellProfile.h>
#include <orvengine/Testing.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

#include <chrono>

namespace quell_test {
namespace {

using Source = vel::plugin::logic::IImageContainer::ParamsSource;
using Setting = NoiseMeasureController::DefaultProfileSetting;

class ProfileFilesTest : public MeasureFixture {
protected:
    ~ProfileFilesTest() override { testsupport::closeAllPopups(); }

    // Measures the open photograph automatically.
    void measured()
    {
        measure->setAutoMeasureMode(0);
        measure->measureNoise();
        ASSERT_TRUE(waitForMeasurement());
    }
    QString freshFolder()
    {
        const QString folder = QString::fromStdString(
            (corrections_test::root().path() / ("profiles-" + QUuid::createUuid().toString(QUuid::Id128).toStdString()))
                .string());
        QDir().mkpath(folder);
        return folder;
    }
    // Saves the current measurement as a profile file.
    QString saved(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(measure->save(QUrl::fromLocalFile(path)));
        return path;
    }
    void choose(Setting setting) { measure->defaultProfileSetting().setCurrentIndex(static_cast<int>(setting)); }
    // A new image's record, current.
    void newImage()
    {
        measure->setImageNoiseInfo(std::make_shared<ImageNoiseInfo>());
    }
    static Orv::Dictionary parameters(const char* method, const std::vector<std::uint8_t>& bytes = {})
    {
        Orv::Dictionary p;
        p.SetValueForKey("QuellMeasureMethod", Orv::Value(std::string(method)));
        if (!bytes.empty())
            p.SetValueForKey("QuellProfileBinaryData", Orv::Value(Orv::ByteArray(bytes)));
        return p;
    }
    std::string method() { return record().parameters.GetValueForKey("QuellMeasureMethod").AsString(); }
};

TEST_F(ProfileFilesTest, DefaultProfileSetting)
{
    auto& setting = measure->defaultProfileSetting();
    EXPECT_EQ(setting.currentIndex(), 1);
    const QStringList titles = {"Do Nothing", "Auto Profile Image", "Use Last Profile", "Load based on EXIF Data"};
    for (int row = 0; row < 4; ++row) {
        const QModelIndex index = setting.model()->index(row, 0);
        EXPECT_EQ(index.data(ui::settings::SettingsPropertyModel::TitleRole).toString(), titles[row]);
        EXPECT_EQ(index.data(ui::settings::SettingsPropertyModel::ValueRole).value<Setting>(), static_cast<Setting>(row));
    }

    // Stored in the settings group of the profiles, read by the next controller.
    setting.setCurrentIndex(3);
    setting.save();
    auto next = std::make_shared<NoiseMeasureController>(app.engine, history, navigator.get(), *app.services->settings,
                                                         profiles);
    EXPECT_EQ(next->defaultProfileSetting().currentIndex(), 3);
    app.services->settings->resetSettings(ui::settings::Settings::QuellProfile);
    EXPECT_EQ(next->defaultProfileSetting().currentIndex(), 1);
    // A controller that is gone leaves no setting behind for a later reset.
    next.reset();
    measure.reset();
    app.services->settings->resetSettings(ui::settings::Settings::QuellProfile);
}

// What a newly opened image's stored or handed-over parameters lead to.
TEST_F(ProfileFilesTest, PolicyAtImageOpening)
{
    ASSERT_TRUE(openPhoto(800));
    measured();
    const std::vector<std::uint8_t> data = record().noiseData;
    // The last-used profile, as an image save leaves it.
    app.engine->getImageContainer()->imageSaved();
    ASSERT_TRUE(QFileInfo::exists(measure->lastProfilePath()));

    struct Case {
        const char* name;
        Setting setting;
        Orv::Dictionary parameters;
        Source source;
        PromptState state;
        const char* method; // right after the call: "Automatic" when an estimation was asked for
        bool keepsData;     // the record's data are the given bytes
    };
    const std::vector<Case> cases = {
        {"nothing stored, do nothing", Setting::DoNothing, {}, Source::FromFile, PromptState::EMPTY, "Skip", false},
        {"nothing stored, measure", Setting::AutoLoadProfile, {}, Source::FromFile, PromptState::EMPTY, "Automatic", false},
        {"stored automatic, last used", Setting::LastUsedProfile, parameters("Automatic"), Source::FromFile,
         PromptState::LAST_USED, "Bytes", true},
        {"stored automatic, do nothing", Setting::DoNothing, parameters("Automatic"), Source::FromFile,
         PromptState::EMPTY, "Automatic", false},
        {"handed-over automatic", Setting::LastUsedProfile, parameters("Automatic"), Source::Given, PromptState::EMPTY,
         "Automatic", false},
        {"handed-over manual data", Setting::LastUsedProfile, parameters("Manual", data), Source::Given,
         PromptState::BYTE, "Bytes", true},
        {"stored skip with data", Setting::DoNothing, parameters("Skip", data), Source::FromFile, PromptState::BYTE,
         "Bytes", true},
        {"handed-over without data", Setting::LastUsedProfile, parameters("Manual"), Source::Given,
         PromptState::LAST_USED, "Bytes", true},
        // Bytes of no measurement are refused like missing ones.
        {"handed-over bytes that are no noise data", Setting::LastUsedProfile,
         parameters("Manual", std::vector<std::uint8_t>(104, 7)), Source::Given, PromptState::LAST_USED, "Bytes", true},
    };
    for (const Case& c : cases) {
        choose(c.setting);
        newImage();
        setRects({{0.2, 0.2, 0.1, 0.1}});
        measure->loadProfile(c.parameters, c.source);
        EXPECT_EQ(measure->promptState(), c.state) << c.name;
        EXPECT_EQ(method(), c.method) << c.name;
        EXPECT_EQ(record().noiseData == data, c.keepsData) << c.name;
        // An estimation asked for leaves the rectangles until its result.
        EXPECT_EQ(measure->noiseRectanglesModel()->rowCount(), std::string(c.method) == "Automatic" ? 1 : 0) << c.name;
    }
}

TEST_F(ProfileFilesTest, FallbacksLogWhatHappened)
{
    ASSERT_TRUE(openPhoto(0));
    testsupport::QtMessageCapture messages;
    choose(Setting::DoNothing);
    measure->loadProfile({}, Source::FromFile);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Input dictionary is empty, autoprofile loaded"));
    EXPECT_TRUE(messages.contains(QtInfoMsg, "Don`t load any profile automatically"));
    EXPECT_EQ(measure->getNoiseParameters().GetValueForKey("QuellMeasureMethod").AsString(), "Skip");

    // No last-used profile yet: nothing applied.
    QFile::remove(measure->lastProfilePath());
    choose(Setting::LastUsedProfile);
    newImage();
    measure->loadProfile({}, Source::FromFile);
    EXPECT_TRUE(messages.contains(QtInfoMsg, "Last applied profile not accessable. Do not apply any profile. "
                                             "Profile path: " + measure->lastProfilePath()));
    EXPECT_EQ(measure->promptState(), PromptState::EMPTY);

    // EXIF data without an ISO speed: measured instead.
    choose(Setting::ExifDataProfile);
    newImage();
    measure->loadProfile({}, Source::FromFile);
    EXPECT_EQ(method(), "Automatic");
}

// An image save keeps its measurement as the last-used profile, also when
// nothing has made the application's data folder yet.
TEST_F(ProfileFilesTest, ImageSaveKeepsTheLastUsedProfile)
{
    ASSERT_TRUE(openPhoto(3200, "Synthetic Camera SG-1"));
    measured();
    const QString path = measure->lastProfilePath();
    EXPECT_TRUE(path.endsWith("/Orv/Vel Zuradezudi 7/" +
                              ui::common::ApplicationConfiguration::instance().appFullName() + "/LastProfile.quell"));
    QDir(QFileInfo(path).absolutePath()).removeRecursively();
    app.engine->getImageContainer()->imageSaved();
    ASSERT_TRUE(QFileInfo::exists(path));
    Orv::QuellProfile stored;
    ASSERT_EQ(Orv::ReadQuellProfile(path.toStdString(), stored), Orv::kQuellProfileOk);
    EXPECT_EQ(stored.noiseData.Data(), record().noiseData);
    EXPECT_EQ(stored.camera, "Synthetic Camera SG-1");
    EXPECT_EQ(stored.iso, "3200");

    // Nothing measured: nothing written.
    newImage();
    testsupport::QtMessageCapture messages;
    EXPECT_FALSE(measure->save(QUrl::fromLocalFile(path + ".other")));
    EXPECT_TRUE(messages.contains(QtInfoMsg, "Saving profile not possible because it is empty"));

    choose(Setting::LastUsedProfile);
    measure->loadProfile({}, Source::FromFile);
    EXPECT_EQ(measure->promptState(), PromptState::LAST_USED);
    EXPECT_EQ(measure->appliedProfileName(), "LastProfile");
}

TEST_F(ProfileFilesTest, ApplyingAProfileAsksOnlyOverAnotherProfile)
{
    ASSERT_TRUE(openPhoto(800));
    measured();
    const QString folder = freshFolder();
    const QString first = saved(folder + "/first.iso800.quell");
    const QString second = saved(folder + "/second.quell");
    QFile garbage(folder + "/garbage.quell");
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a profile");
    garbage.close();

    // Over a measurement: at once.
    QSignalSpy name(measure.get(), &NoiseMeasureController::appliedProfileNameChanged);
    measure->applyProfile(first);
    EXPECT_EQ(testsupport::shownPopup(), nullptr);
    EXPECT_EQ(measure->promptState(), PromptState::FILE);
    EXPECT_EQ(measure->appliedProfileName(), "first");
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(method(), "Bytes");

    // Over a profile: asked; "No" keeps the first.
    measure->applyProfile(second);
    ui::velControls::PopupContent* question = testsupport::shownPopup();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Applying custom profile will replace currently applied profile to your image. "
                                "Would you like to continue?");
    EXPECT_EQ(testsupport::buttonTexts(*question), (QStringList{"Yes", "No"}));
    testsupport::answerPopup(1);
    EXPECT_EQ(measure->appliedProfileName(), "first");
    measure->applyProfile(second);
    testsupport::answerPopup(0);
    EXPECT_EQ(measure->appliedProfileName(), "second");

    // A file the engine cannot read changes nothing but the filter shown.
    measure->setActiveFilter(NoiseMeasureController::QuellActiveFilter::REDUCE);
    measure->applyProfileImpl(folder + "/garbage.quell", PromptState::FILE);
    EXPECT_EQ(measure->appliedProfileName(), "second");
    EXPECT_EQ(measure->activeFilter(), NoiseMeasureController::QuellActiveFilter::MEASURE);

    // A file that is gone: the removal question.
    measure->applyProfile(folder + "/gone.quell");
    question = testsupport::shownPopup();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Cannot load profile because the file cannot be found or there is no permission to "
                                "profile file. Would you like to remove it from the profiles list?");
    testsupport::answerPopup(1);
    EXPECT_EQ(measure->appliedProfileName(), "second");

    // Restoring applies the file again.
    measure->restoreNoiseProfile();
    EXPECT_EQ(measure->promptState(), PromptState::FILE);
}

// The choice by camera and ISO speed walks the profiles folder: of two
// equally good files the newer wins.
// A profile picked while the automatic measurement of a new photograph still
// runs is the user's choice: the measurement's late answer must not replace it.
TEST_F(ProfileFilesTest, AProfileAppliedDuringAMeasurementOutlivesItsAnswer)
{
    ASSERT_TRUE(openPhoto(800));
    measured();
    const QString profile = saved(freshFolder() + "/picked.quell");
    newImage();
    testsupport::QtMessageCapture messages;
    Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(300));
    measure->measureNoise();
    measure->applyProfile(profile);
    ASSERT_EQ(measure->promptState(), PromptState::FILE);
    const std::vector<std::uint8_t> picked = record().noiseData;
    ASSERT_FALSE(picked.empty());
    ASSERT_TRUE(corrections_test::runUntil([&] { return messages.contains(QtInfoMsg, "Noise estimation dropped"); }));
    Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(0));
    EXPECT_EQ(measure->promptState(), PromptState::FILE);
    EXPECT_EQ(measure->appliedProfileName(), "picked");
    EXPECT_EQ(record().noiseData, picked);
    EXPECT_EQ(method(), "Bytes");
}

TEST_F(ProfileFilesTest, ExifChoiceTakesTheNewerOfTwoEqualProfiles)
{
    ASSERT_TRUE(openPhoto(800, "Synthetic Camera SG-1"));
    measured();
    const QString folder = freshFolder();
    profiles->defaultProfileDialogPathHolder()->setCurrentValue(QUrl::fromLocalFile(folder).toString());
    const QString older = saved(folder + "/a/older.quell");
    const QString newer = saved(folder + "/b/newer.quell");
    ASSERT_TRUE(openPhoto(3200, "Another Camera"));
    measured();
    saved(folder + "/other-camera.quell");
    ASSERT_TRUE(openPhoto(800, "Synthetic Camera SG-1"));

    const auto touch = [](const QString& path, qint64 secondsAgo) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                     QFileDevice::FileModificationTime));
    };
    choose(Setting::ExifDataProfile);
    touch(older, 3600);
    touch(newer, 60);
    newImage();
    measure->loadProfile({}, Source::FromFile);
    EXPECT_EQ(measure->promptState(), PromptState::FILE);
    EXPECT_EQ(measure->appliedProfileName(), "newer");

    touch(older, 10);
    newImage();
    measure->loadProfile({}, Source::FromFile);
    EXPECT_EQ(measure->appliedProfileName(), "older");

    // No profile for this camera: measured instead.
    ASSERT_TRUE(openPhoto(800, "Unknown Camera"));
    QFile::remove(folder + "/other-camera.quell");
    QFile::remove(older);
    QFile::remove(newer);
    newImage();
    measure->loadProfile({}, Source::FromFile);
    EXPECT_EQ(method(), "Automatic");
}

// The proposed file name comes from the camera model, which is outside
// data: it never names another folder.
TEST_F(ProfileFilesTest, DefaultProfileName)
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    struct Case {
        int iso;
        std::string camera;
        QString name;
    };
    const std::vector<Case> cases = {
        {800, "Synthetic Camera SG-1", "Synthetic Camera SG-1_ISO800_" + today},
        {0, "", "Profile_" + today},
        {200, "", "ISO200_" + today},
        {400, "../../etc/Cam:1*?", "....etcCam1_ISO400_" + today},
        {0, "..", "Profile_" + today},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(openPhoto(c.iso, c.camera, 160, 120));
        EXPECT_EQ(measure->getDefaultProfileName(), c.name) << c.camera;
        EXPECT_FALSE(measure->getDefaultProfileName().contains('/'));
    }
}

// EXIF data are outside data: an ISO speed of 0 or a list of speeds, a
// camera model too long for a profile or with control characters. The
// profile is still written, with what it can hold, and found again by the
// choice by EXIF data.
TEST_F(ProfileFilesTest, ProfilesOfUnusualExifDataAreSavedAndChosen)
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const std::string longModel(300, 'M');
    Orv::ValueArray speeds;
    speeds.Append(Orv::Value(std::uint32_t(800)));
    speeds.Append(Orv::Value(std::uint32_t(1600)));
    struct Case {
        const char* name;
        Orv::Value iso;
        std::string camera;
        std::string storedIso;
        std::string storedCamera;
        QString defaultName;
    };
    const std::vector<Case> cases = {
        {"ISO 0", Orv::Value(std::uint32_t(0)), "Cam A", "", "Cam A", "Cam A_" + today},
        {"a list of speeds", Orv::Value(speeds), "Cam B", "800", "Cam B", "Cam B_ISO800_" + today},
        {"an empty list", Orv::Value(Orv::ValueArray()), "Cam C", "", "Cam C", "Cam C_" + today},
        {"a text", Orv::Value(std::string("fast")), "Cam D", "", "Cam D", "Cam D_" + today},
        {"control characters", Orv::Value(std::uint32_t(200)), "Cam\tE\n", "200", "CamE", "CamE_ISO200_" + today},
        {"a long model", Orv::Value(std::uint32_t(400)), longModel, "400", longModel.substr(0, 255),
         QString::fromStdString(longModel.substr(0, 200)) + "_ISO400_" + today},
        {"blanks only", Orv::Value(std::uint32_t(100)), " \x01 ", "100", "", "ISO100_" + today},
    };
    const QString folder = freshFolder();
    profiles->defaultProfileDialogPathHolder()->setCurrentValue(QUrl::fromLocalFile(folder).toString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Orv::Exif exif;
        exif.SetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey, c.iso);
        exif.SetValue(Orv::Exif::kMetaDataModelKey, Orv::Value(c.camera));
        ASSERT_TRUE(openPhotoWithExif(exif, 160, 120));
        EXPECT_EQ(measure->getDefaultProfileName().toStdString(), c.defaultName.toStdString());
        measured();
        const QString last = measure->lastProfilePath();
        QFile::remove(last);
        app.engine->getImageContainer()->imageSaved();
        Orv::QuellProfile stored;
        ASSERT_EQ(Orv::ReadQuellProfile(last.toStdString(), stored), Orv::kQuellProfileOk);
        EXPECT_EQ(stored.iso, c.storedIso);
        EXPECT_EQ(stored.camera, c.storedCamera);

        // Saved under the proposed name, the profile is the one the EXIF data choose.
        const QString path = saved(folder + "/" + c.defaultName + ".quell");
        if (c.storedIso.empty() || c.storedCamera.empty()) {
            QFile::remove(path);
            continue;
        }
        choose(Setting::ExifDataProfile);
        newImage();
        measure->loadProfile({}, Source::FromFile);
        EXPECT_EQ(measure->promptState(), PromptState::FILE);
        EXPECT_EQ(measure->appliedProfileName(), c.defaultName);
        choose(Setting::DoNothing);
        QFile::remove(path);
    }
}

} // namespace
} // namespace quell_test
