/*
 * Provides the applications under test, a configuration for each, and the services a correction
 * controller is built from. configureApplication puts a TestConfig into the global configuration,
 * and the ControllerServices constructor reads the type and history categories back from there, so
 * the first must precede the second. The two panel switches are read when a TestConfig is
 * constructed and must be set before that. The controller-making methods finish with
 * initSubControllers, so callers receive a controller whose sub-controllers are set up.
 */
#include "ControllerServices.h"

#include "common/ApplicationConfiguration.h"
#include "common/PanelUrls.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace corrections_test {

namespace {

// Both switches last for the whole process: a test that turns one on leaves it on for later tests
// until it is turned off again. Changing one does not alter a configuration that already exists.
bool leftPanelShown = false;
bool fixedRightPanelShown = false;

class TestConfig final : public ui::common::ApplicationConfiguration::IConfig {
public:
    // Copies the application and both switches, so this configuration keeps its answers even if
    // the caller's object goes away or a switch changes later.
    explicit TestConfig(const Application& application)
        : a(application), leftPanel(leftPanelShown ? ui::common::panelUrlsOf(application.type).left : QString()),
          fixedRightPanel(fixedRightPanelShown)
    {
    }
    ApplicationType type() const override { return a.type; }
    QString appId() const override { return QString::fromLatin1(a.pluginName); }
    QString appDisplayName() const override { return QStringLiteral("Test App"); }
    QString appShortName() const override { return QStringLiteral("Test"); }
    QVersionNumber productVersion() const override { return QVersionNumber(7, 0, 4); }
    QString correctionModelPath() const override
    {
        return QStringLiteral(":/app/res/correctionModels/") + QString::fromLatin1(a.modelFile);
    }
    QString logoIcon() const override { return {}; }
    QString splashBackground() const override { return {}; }
    QString rightPanelURI() const override
    {
        using C = ui::common::ApplicationConfiguration;
        const bool stack = a.type == C::ColorLumo || a.type == C::ZozuraLumo;
        const bool fixed = a.type == C::DuvuroLumo || a.type == C::Tamber || a.type == C::ZRTRPS || a.type == C::Quell;
        // The condition groups as (stack || (fixed && fixedRightPanel)) before the choice is made.
        // ColorLumo gets its panel regardless of the switch; Quell gets one only with the switch
        // on; HDRLumo and ZRTOS are in neither group and get an empty string.
        return stack || (fixed && fixedRightPanel) ? ui::common::panelUrlsOf(a.type).right : QString();
    }
    // Only the black-and-white application has luminance zones.
    QString luminanceParamsPath() const override
    {
        return a.type == ui::common::ApplicationConfiguration::DuvuroLumo
                   ? QStringLiteral(":/app/res/luminance/LuminanceParams.json")
                   : QString();
    }
    QString leftPanelURI() const override { return leftPanel; }
    QString historyCategoriesPath() const override
    {
        // Tests the first character, so the folder may be empty but must not be null. An empty one
        // gives an empty path instead of a resource path with a gap in it.
        if (!*a.historyFolder)
            return {};
        // For the folder hdrLumo this gives :/app/res/history/hdrLumo/HistoryCategories.json.
        return QStringLiteral(":/app/res/history/%1/HistoryCategories.json").arg(QString::fromLatin1(a.historyFolder));
    }
    QString hdrMergeConfigPath() const override
    {
        return a.type == ApplicationType::HDRLumo ? QStringLiteral(":/multi_app/res/configs/HDRMergeGlobal.json")
                                                  : QString();
    }
    const std::map<int, QString>& legacyProductNames() const override
    {
        // Static because the method returns a reference, which has to stay valid after the call.
        static const std::map<int, QString> none;
        return none;
    }

private:
    Application a;
    QString leftPanel;
    bool fixedRightPanel;
};

// The controller the protected constructor builds with a factory of the test's own.
class WithFactory : public VelCorrectionController {
public:
    WithFactory(const QJsonDocument& model, ControllerServices& s, std::shared_ptr<ILocalAdjustmentsFactory> factory)
        : VelCorrectionController(model, s.engine, s.history, s.progressPopup, s.statistics, *s.settings,
                                  std::move(factory), s.categories)
    {
    }
};

} // namespace

// googletest finds this overload by argument-dependent lookup and prints the type name for a
// parameter instead of its raw bytes.
void PrintTo(const Application& application, std::ostream* out)
{
    *out << application.typeName;
}

const std::vector<Application>& applications()
{
    using C = ui::common::ApplicationConfiguration;
    // The rows are filled by position, and four neighbouring values are strings, so a swap would
    // still compile. The last value selects the plug-in class in makePlugin. A type without a row
    // here makes applicationOf throw.
    static const std::vector<Application> all{
        {C::Tamber, "TamberGlobal.json", "Tamber", "tamberapp", "", Application::General},
        {C::DuvuroLumo, "DuvuroLumoGlobal.json", "DuvuroLumo", "silverlumo", "duvuroLumo", Application::General},
        {C::ColorLumo, "ColorLumoGlobal.json", "ColorLumo", "colorlumo", "colorLumo", Application::General},
        {C::ZozuraLumo, "ZozuraLumoGlobal.json", "ZozuraLumo", "analoglumo", "zozuraLumo", Application::General},
        {C::HDRLumo, "HDRLumoGlobal.json", "HDRLumo", "hdrlumo", "hdrLumo", Application::Hdr},
        {C::Quell, "QuellGlobal.json", "Quell", "quellapp", "quell", Application::General},
        {C::ZRTRPS, "ZRTRPSGlobal.json", "ZRTRPS", "veradoreza", "razodivaz", Application::Sharpening},
        {C::ZRTOS, "ZRTOSGlobal.json", "ZRTOS", "sharpenout", "razodivaz", Application::Sharpening},
    };
    return all;
}

const Application& applicationOf(ApplicationType type)
{
    // Returns a reference into the static table, which callers may keep for the rest of the run.
    for (const Application& application : applications())
        if (application.type == type)
            return application;
    throw std::logic_error("no such application");
}

// googletest requires parameter names that are unique and made of letters, digits or underscores;
// the type names in the table meet both, and a new row has to as well.
std::string nameOf(const ::testing::TestParamInfo<Application>& info)
{
    return info.param.typeName;
}

std::shared_ptr<ui::common::ApplicationConfiguration::IConfig> makeConfig(const Application& application)
{
    return std::make_shared<TestConfig>(application);
}

void showLeftPanel(bool shown)
{
    leftPanelShown = shown;
}

void showFixedRightPanel(bool shown)
{
    fixedRightPanelShown = shown;
}

void configureApplication(const Application& application)
{
    // Builds a new configuration on each call, which is how a changed panel switch takes effect.
    ui::common::ApplicationConfiguration::instance().init(makeConfig(application));
}

QJsonDocument shippedCorrectionModel(const Application& application)
{
    // Takes the path from the argument and not from the global configuration, so the model of one
    // application can be read while another is configured.
    return ui::common::ApplicationConfiguration::readJsonDocument(
        QStringLiteral(":/app/res/correctionModels/") + QString::fromLatin1(application.modelFile));
}

RecordingController::RecordingController(const QJsonDocument& model, ControllerServices& s)
    : VelCorrectionController(model, s.engine, s.history, s.progressPopup, s.statistics, *s.settings, s.categories)
{
}

Orv::Dictionary RecordingController::getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag)
{
    // Noted before the base class runs, because the request is passed by non-const reference and
    // could be changed there.
    requests.emplace_back(request.localParametersMode, request.forDisplay);
    return VelCorrectionController::getCorrections(request, filterName, flag);
}

void RecordingController::applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                                           bool updateEngine)
{
    // The copy has to be taken before the next line moves the dictionary away.
    applied.push_back(corrections);
    VelCorrectionController::applyCorrections(std::move(corrections), std::move(progress), updateEngine);
}

ControllerServices::ControllerServices(const std::filesystem::path& folder,
                                       std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine_)
    : engine(std::move(engine_))
{
    using ui::common::ApplicationConfiguration;
    const std::filesystem::path install = folder / "install";
    // Creates the parent folder too, which the settings file below needs.
    std::filesystem::create_directories(install);
    // Works on a copy, so the seed database itself is not opened by the tests. Overwriting lets a
    // folder be used a second time without an exception.
    std::filesystem::copy_file(VZ_SEED_DATABASE, install / "data.db",
                               std::filesystem::copy_options::overwrite_existing);
    database = std::make_unique<common::db::Controller>(QString::fromStdString((folder / "db").string()),
                                                        QString::fromStdString(install.string()));
    // An INI file in the given folder takes the place of the user's own settings. The store is
    // created first because Settings is built on it.
    store = std::make_unique<QSettings>(QString::fromStdString((folder / "store.ini").string()), QSettings::IniFormat);
    settings = std::make_unique<ui::settings::Settings>(*store, QStringLiteral("Test App"));
    // The cast carries the number of one enumeration over to another, so both must give an
    // application the same value.
    categories = std::make_shared<ui::categories::Controller>(
        *database, static_cast<::common::db::ApplicationType>(ApplicationConfiguration::instance().type()), *settings,
        &notifications);
    // Loading finishes only while events are handled, hence the loop, bounded at 20 seconds. A
    // timeout is recorded as a test failure, but construction goes on, since a constructor cannot
    // use a fatal assertion.
    QDeadlineTimer deadline(20000);
    while (!categories->isLoaded() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(categories->isLoaded()) << "the categories never loaded";
    history = std::make_shared<ui::history::HistoryCommandController>(
        engine, ApplicationConfiguration::instance().historyCategoriesConfig());
}

ControllerServices::~ControllerServices() = default;

std::shared_ptr<VelCorrectionController>
ControllerServices::makeController(const QJsonDocument& model,
                                   std::shared_ptr<VelCorrectionController::ILocalAdjustmentsFactory> factory)
{
    std::shared_ptr<VelCorrectionController> controller;
    // Without a factory the controller is built by its public constructor and uses its own
    // default; a given one needs WithFactory to reach the protected constructor.
    if (factory)
        controller = std::make_shared<WithFactory>(model, *this, std::move(factory));
    else
        controller = std::make_shared<VelCorrectionController>(model, engine, history, progressPopup, statistics,
                                                               *settings, categories);
    // Called once construction is over: by then a shared_ptr owns the controller, and virtual
    // calls reach the most derived class, neither of which holds inside the base constructor.
    controller->initSubControllers();
    return controller;
}

} // namespace corrections_test

namespace corrections_test {

std::shared_ptr<RecordingController> ControllerServices::makeRecordingController(const QJsonDocument& model)
{
    // Keeps the derived type in the return value, so a test can read the recorded requests and
    // applied corrections. Those lists may already hold entries from the initialisation below, so
    // compare against their size at the start.
    auto controller = std::make_shared<RecordingController>(model, *this);
    controller->initSubControllers();
    return controller;
}

} // namespace corrections_test
