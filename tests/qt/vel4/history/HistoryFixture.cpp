/*
 * Supplies the history tests with a correction controller over a small model in which the text
 * "Step" names each state, so one word tells which state was applied, rendered or stored. The
 * fixture constructor builds the services and the corrections; start() then creates the history
 * controller for an application type and calls attachList(), which fetches the list model from the
 * QML context. edit() pushes a command made from the current corrections, and rows() reads the
 * outcome back through that model. Whatever uses the history or the model therefore needs start()
 * first.
 */
#include "HistoryFixture.h"

#include "filter/VelCorrectionStringModel.h"

#include <testsupport/TestRoot.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlContext>
#include <QUuid>

namespace history_test {

namespace {

// Built before main, so that no store of the tests lies in the real home.
testsupport::TestRoot g_root;

// The path points into the Qt resources. Two of the types share one folder, and a type without an
// entry gives an empty path.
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

// Answers with fixed values except for the type and the history categories, which follow the type
// given to the constructor.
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
        // The function returns a reference, so the empty map has to outlive the call.
        static const std::map<int, QString> none;
        return none;
    }

private:
    ApplicationConfiguration::ApplicationType m_type;
};

} // namespace

// Runs in the fixture constructor and again in every start(), so one test can go through several
// application types.
void configureApplication(ApplicationConfiguration::ApplicationType type)
{
    ApplicationConfiguration::instance().init(std::make_shared<TestConfig>(type));
}

QJsonDocument categoriesOf(ApplicationConfiguration::ApplicationType type)
{
    return ApplicationConfiguration::readJsonDocument(categoriesPath(type));
}

namespace {

// Step names used besides "defaults" and the numbered ones. A test that needs another name adds it
// here, so that the model lists it among its known values.
const char* const kOtherSteps[] = {"tone", "after", "before", "stored", "warm", "cold", "previous", "Own text"};

QJsonDocument historyTestModel()
{
    QJsonArray steps{"defaults"};
    // The numbers must reach past the stack limit: the limit test edits up to e505.
    for (int i = 0; i <= 600; ++i)
        steps.append(QStringLiteral("e%1").arg(i));
    for (const char* step : kOtherSteps)
        steps.append(step);
    // Both sliders share label, units and ranges; only the name and the number format tell them
    // apart.
    const auto slider = [](const char* name, bool decimal) {
        return QJsonObject{{"name", name},
                           {"uiname", "  Red \n sensitivity "},
                           {"units", " %"},
                           {"UIValueRange", QJsonArray{-100, 100}},
                           {"engineValueRange", QJsonArray{-100, 100}},
                           {"defaultValue", 0},
                           {"decimalFormat", decimal}};
    };
    return QJsonDocument(QJsonObject{
        {"activateKey", QJsonArray{"HistoryTestActive"}},
        {"Corrections",
         QJsonObject{{"Step", QJsonObject{{"stringModel", true}, {"knownValues", steps}, {"defaultValue", "defaults"}}},
                     {"filmTypes", QJsonObject{{"internalModel", true},
                                               {"parameters", QJsonArray{slider("sensRed", false),
                                                                         slider("sensRedDecimal", true)}}}}}}});
}

} // namespace

Corrections::Corrections(corrections_test::ControllerServices& services)
    : RecordingController(historyTestModel(), services)
{
}

// Sets the value straight in its string model and pushes no command, unlike HistoryTest::edit().
void Corrections::setStep(const std::string& step)
{
    findStringModel("Step")->setCurrentFromDictionary(withStep({}, step));
}

QStringList Corrections::appliedSteps() const
{
    QStringList steps;
    for (const Orv::Dictionary& state : applied)
        steps << QString::fromStdString(state.GetValueForKey("Step").AsString());
    return steps;
}

// With an empty dictionary the result holds nothing but the step. edit() passes the current state
// instead, so that the other corrections carry over.
Orv::Dictionary withStep(Orv::Dictionary state, const std::string& step)
{
    state.SetValueForKey("Step", Orv::Value(step));
    return state;
}

std::string engineStep(const Orv::Dictionary& engineState)
{
    return engineState.GetValueForKey("Step").AsString();
}

HistoryTest::HistoryTest()
{
    // The corrections are built once, under this type; a later start() with another type replaces
    // the history but not them.
    configureApplication(ApplicationConfiguration::ColorLumo);
    // A new id for every fixture keeps the stores of one test away from those of the next.
    const auto folder =
        g_root.path() / ("services-" + QUuid::createUuid().toString(QUuid::Id128).toStdString());
    services = std::make_unique<corrections_test::ControllerServices>(folder, engine);
    // Shared, because the commands are handed the same controller. A test can reset this pointer
    // to see how they behave without it.
    corrections = std::make_shared<Corrections>(*services);
    corrections->initSubControllers();
}

HistoryTest::~HistoryTest() = default;

void HistoryTest::attachList()
{
    // start() may run several times in a test, so the tester of the previous list goes before the
    // pointer moves to the new one.
    tester.reset();
    history->registerContextProperties(&qml, QStringLiteral("HistoryCommandController"));
    // The list is registered under the given name with "Model" appended.
    model = qml.rootContext()->contextProperty("HistoryCommandControllerModel").value<QAbstractItemModel*>();
    // A failure returns from here, before a tester is built on a null model. Fatal assertions like
    // this need a function that returns void.
    ASSERT_TRUE(model);
    ASSERT_EQ(qml.rootContext()->contextProperty("HistoryCommandController").value<QObject*>(), history.get());
    // In this mode the first broken model rule aborts the run, at whatever list change a test
    // makes.
    tester.emplace(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
}

void HistoryTest::edit(const QString& name)
{
    // Taken before the push, because pushing applies the new state. The command needs both: the
    // new state for redo and this one for undo.
    const Orv::Dictionary before = corrections->current();
    history->pushCommand(new ui::history::StringParameterCommand(name, QString(), withStep(before, name.toStdString()),
                                                                 before, corrections, history.get(),
                                                                 HistoryCommandController::FILTER_PARAM));
}

QStringList HistoryTest::rows() const
{
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString name = rowData(row, 258).toString();
        // Role 258 holds the name and role 260 whether the row is active; after one undo of two
        // edits the result ends in "e1", "(e2)".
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
