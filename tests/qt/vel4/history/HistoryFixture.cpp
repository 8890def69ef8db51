#include "HistoryFixture.h"

#include <testsupport/TestRoot.h>

#include <QQmlContext>

namespace history_test {

namespace {

// Built before main, so that no store of the tests lies in the real home.
testsupport::TestRoot g_root;

QString categoriesPath(ApplicationConfiguration::ApplicationType type)
{
    static const std::map<ApplicationConfiguration::ApplicationType, QString> folders{
        {ApplicationConfiguration::HDRLumo, "hdrLumo"},       {ApplicationConfiguration::Quell, "quell"},
        {ApplicationConfiguration::ZRTOS, "razodivaz"},       {ApplicationConfiguration::ZRTRPS, "razodivaz"},
        {ApplicationConfiguration::ColorLumo, "colorLumo"},   {ApplicationConfiguration::DuvuroLumo, "duvuroLumo"},
        {ApplicationConfiguration::ZozuraLumo, "zozuraLumo"},
    };
    const auto found = folders.find(type);
    return found == folders.end() ? QString()
                                  : QStringLiteral(":/app/res/history/%1/HistoryCategories.json").arg(found->second);
}

class TestConfig final : public ApplicationConfiguration::IConfig {
public:
    explicit TestConfig(ApplicationConfiguration::ApplicationType type) : m_type(type) {}
    ApplicationConfiguration::ApplicationType type() const override { return m_type; }
    QString appId() const override { return QStringLiteral("testapp"); }
    QString appDisplayName() const override { return QStringLiteral("Test App"); }
    QString appShortName() const override { return QStringLiteral("Test"); }
    QVersionNumber productVersion() const override { return QVersionNumber(7, 0, 4); }
    // Any non-empty document will do for the documents this test does not read.
    QString correctionModelPath() const override { return categoriesPath(ApplicationConfiguration::Quell); }
    QString hdrMergeConfigPath() const override { return categoriesPath(ApplicationConfiguration::Quell); }
    QString logoIcon() const override { return {}; }
    QString splashBackground() const override { return {}; }
    QString rightPanelURI() const override { return {}; }
    QString leftPanelURI() const override { return {}; }
    QString historyCategoriesPath() const override { return categoriesPath(m_type); }
    const std::map<int, QString>& legacyProductNames() const override
    {
        static const std::map<int, QString> none;
        return none;
    }

private:
    ApplicationConfiguration::ApplicationType m_type;
};

} // namespace

void configureApplication(ApplicationConfiguration::ApplicationType type)
{
    ApplicationConfiguration::instance().init(std::make_shared<TestConfig>(type));
}

QJsonDocument categoriesOf(ApplicationConfiguration::ApplicationType type)
{
    return ApplicationConfiguration::readJsonDocument(categoriesPath(type));
}

Orv::Dictionary Corrections::getCorrections(CorrectionsRequest& request, const QString&, bool)
{
    requests.emplace_back(request.localParametersMode, request.forDisplay);
    return current;
}

Orv::Dictionary Corrections::convertToEngineParameters(Orv::Dictionary corrections)
{
    Orv::Dictionary engineParameters;
    engineParameters.SetValueForKey("Engine", Orv::Value(corrections));
    return engineParameters;
}

void Corrections::applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress, bool)
{
    applied.push_back(corrections);
    current = defaults;
    corrections.Apply(Orv::IReadableDictionary::kAscendingKeys,
                      [this](const std::string& key, const Orv::Value& value) {
                          current.SetValueForKey(key, value);
                          return true;
                      });
    if (progress)
        progress->Complete();
}

QVariant Corrections::getParameterFieldById(const QString& modelName, unsigned row, int role)
{
    const auto model = models.find(modelName);
    if (model == models.end() || row >= model->second.size())
        return {};
    const Parameter& parameter = model->second[row];
    switch (role) {
    case 257:
        return parameter.value;
    case 260:
        return parameter.displayName;
    case 264:
        return parameter.units;
    case 271:
        return parameter.decimalFormat;
    default:
        return {};
    }
}

QStringList Corrections::appliedSteps() const
{
    QStringList steps;
    for (const Orv::Dictionary& state : applied)
        steps << QString::fromStdString(state.GetValueForKey("Step").AsString());
    return steps;
}

Orv::Dictionary withStep(Orv::Dictionary state, const std::string& step)
{
    state.SetValueForKey("Step", Orv::Value(step));
    return state;
}

std::string engineStep(const Orv::Dictionary& engineState)
{
    return engineState.GetValueForKey("Engine").AsDictionary().GetValueForKey("Step").AsString();
}

HistoryTest::HistoryTest() = default;

HistoryTest::~HistoryTest() = default;

void HistoryTest::attachList()
{
    tester.reset();
    history->registerContextProperties(&qml, QStringLiteral("HistoryCommandController"));
    model = qml.rootContext()->contextProperty("HistoryCommandControllerModel").value<QAbstractItemModel*>();
    ASSERT_TRUE(model);
    ASSERT_EQ(qml.rootContext()->contextProperty("HistoryCommandController").value<QObject*>(), history.get());
    tester.emplace(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
}

void HistoryTest::edit(const QString& name)
{
    const Orv::Dictionary before = corrections->current;
    history->pushCommand(new ui::history::StringParameterCommand(name, QString(), withStep(before, name.toStdString()),
                                                                 before, corrections, history.get(),
                                                                 HistoryCommandController::FILTER_PARAM));
}

QStringList HistoryTest::rows() const
{
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString name = rowData(row, 258).toString();
        shown << (rowData(row, 260).toBool() ? name : QStringLiteral("(%1)").arg(name));
    }
    return shown;
}

QVariant HistoryTest::rowData(int row, int role) const
{
    return model->data(model->index(row, 0), role);
}

std::vector<unsigned> HistoryTest::rowIds() const
{
    std::vector<unsigned> ids;
    for (int row = 0; row < model->rowCount(); ++row)
        ids.push_back(rowData(row, 259).toUInt());
    return ids;
}

} // namespace history_test
