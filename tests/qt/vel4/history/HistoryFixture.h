#pragma once

// A history controller over a real general or toning engine that also notes
// what the history asks of it, a small correction controller whose state is
// one dictionary, and the history list as QML reaches it.

#include "common/ApplicationConfiguration.h"
#include "filter/VelCorrectionController.h"
#include "history/HistoryCommandController.h"
#include "history/HistoryCommands.h"

#include "ClippingColorsManager.h"
#include "ColorProfileManager.h"
#include "GeneralProcessingEngine.h"
#include "HistogramController.h"
#include "ImageContainer.h"
#include "NavigatorController.h"
#include "SubImageController.h"
#include "ToningProcessingEngine.h"
#include "ZoomController.h"
#include "common/UIContext.h"

#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace history_test {

using ui::common::ApplicationConfiguration;
using ui::history::HistoryCommandController;
using Command = HistoryCommandController::CommandID;

// The application of the test, with the history categories it ships.
void configureApplication(ApplicationConfiguration::ApplicationType type);
// The shipped categories document of an application type.
QJsonDocument categoriesOf(ApplicationConfiguration::ApplicationType type);

// A state: the one given with "Step" set to the name.
Orv::Dictionary withStep(Orv::Dictionary state, const std::string& step);

// A correction controller whose whole state is one dictionary; "Step" names
// the edit that made it. Its parameter rows answer the correction-model roles.
class Corrections : public VelCorrectionController {
public:
    struct Parameter {
        QString displayName;
        QString units;
        double value = 0;
        bool decimalFormat = false;
    };

    Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag) override;
    Orv::Dictionary convertToEngineParameters(Orv::Dictionary corrections) override;
    void applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                          bool updateEngine) override;
    QVariant getParameterFieldById(const QString& modelName, unsigned row, int role) override;
    void getCurrentCorrections(Orv::Dictionary& out, const std::string&) override { out = current; }
    Orv::Dictionary getEngineParameters(bool) override { return convertToEngineParameters(current); }
    QString getAppliedFilterName() const override { return {}; }

    // The "Step" of every state applied, in order ("" for a state without one).
    QStringList appliedSteps() const;

    // What an applied state leaves unnamed takes its default, as in the parameter models.
    Orv::Dictionary defaults = withStep({}, "defaults");
    Orv::Dictionary current = defaults;
    std::vector<Orv::Dictionary> applied;
    std::vector<std::pair<int, int>> requests;
    std::map<QString, std::vector<Parameter>> models;
};

// The step of an engine state made by Corrections::convertToEngineParameters.
std::string engineStep(const Orv::Dictionary& engineState);

// The parts of a real engine that it does not own, and the thread it posts to.
struct EngineParts {
    QObject guiTarget;
    ui::UIContext context{&guiTarget};
    vel::plugin::logic::ColorProfileManager colorProfiles;
    vel::plugin::logic::ClippingColorsManager clipping;
};

// A real engine that also notes the input renders and merged-input switches asked of it.
template <typename Engine>
class Noting : public Engine {
public:
    explicit Noting(EngineParts& parts)
        : Engine(std::make_shared<vel::plugin::logic::ImageContainer>("Test", "7", &parts.context, ""),
                 std::make_shared<vel::plugin::logic::ZoomController>(), &parts.colorProfiles,
                 std::make_shared<vel::plugin::logic::SubImageController>(), &parts.clipping,
                 std::make_shared<vel::plugin::logic::NavigatorController>(),
                 std::make_shared<vel::plugin::logic::HistogramController>(), &parts.context, "Test", "7")
    {
    }
    void updateInputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress) override
    {
        inputRenders.push_back(parameters);
        Engine::updateInputImage(std::move(parameters), std::move(progress));
    }
    std::vector<Orv::Dictionary> inputRenders;
};

class NotingToningEngine : public Noting<vel::plugin::logic::ToningProcessingEngine> {
public:
    using Noting::Noting;
    void setUseMergedInput(bool on) override
    {
        mergedInputSwitches.push_back(on);
        ToningProcessingEngine::setUseMergedInput(on);
    }
    std::vector<bool> mergedInputSwitches;
};

using NotingGeneralEngine = Noting<vel::plugin::logic::GeneralProcessingEngine>;

class HistoryTest : public ::testing::Test {
protected:
    HistoryTest();
    ~HistoryTest() override;

    // A controller for the application, over the given engine or the general
    // one, with the categories the configuration read.
    template <typename Controller = HistoryCommandController>
    void start(ApplicationConfiguration::ApplicationType type,
               std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> over = nullptr)
    {
        configureApplication(type);
        history = std::make_unique<Controller>(over ? over : engine,
                                               ApplicationConfiguration::instance().historyCategoriesConfig());
        attachList();
    }
    // The list as QML reaches it, under test of the model rules.
    void attachList();

    // An edit of the user: "Step" becomes the name; its row shows the name.
    void edit(const QString& name);
    // The rows as shown: their names, undone ones in parentheses.
    QStringList rows() const;
    QVariant rowData(int row, int role) const;
    std::vector<unsigned> rowIds() const;

    EngineParts parts;
    std::shared_ptr<NotingGeneralEngine> engine = std::make_shared<NotingGeneralEngine>(parts);
    std::shared_ptr<Corrections> corrections = std::make_shared<Corrections>();
    std::unique_ptr<HistoryCommandController> history;
    QQmlEngine qml;
    QAbstractItemModel* model = nullptr;
    std::optional<QAbstractItemModelTester> tester;
    testsupport::QtMessageCapture messages;
};

} // namespace history_test
