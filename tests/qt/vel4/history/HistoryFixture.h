#pragma once

// A history controller over a real general or toning engine that also notes
// what the history asks of it, a small correction controller whose state is
// one dictionary, and the history list as QML reaches it.

#include "common/ApplicationConfiguration.h"
#include "../corrections/ControllerServices.h"
#include "corrections/VelCorrectionController.h"
#include "history/HistoryCommandController.h"
#include "history/HistoryCommands.h"

#include "GeneralProcessingEngine.h"
#include "ToningProcessingEngine.h"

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

// A state: the one given with "Step" set to the name, one of "defaults",
// "e0" ... "e600" and the names of kOtherSteps.
Orv::Dictionary withStep(Orv::Dictionary state, const std::string& step);

// The real correction controller over a small correction model: the text
// "Step" names the edit that made a state, "filmTypes" holds two film
// sensitivity sliders (whole and decimal numbers, UI and engine range
// -100..100). It notes the requests for its corrections and the states
// applied to it.
class Corrections : public corrections_test::RecordingController {
public:
    explicit Corrections(corrections_test::ControllerServices& services);

    // The state as stored results and presets take it.
    Orv::Dictionary current() { return getCurrentCorrections(); }
    void setStep(const std::string& step);
    // The "Step" of every state applied, in order ("" for a state without one).
    QStringList appliedSteps() const;
};

// The step of an engine state made by Corrections::convertToEngineParameters.
std::string engineStep(const Orv::Dictionary& engineState);

using corrections_test::EngineParts;

// A real engine that also notes the input renders and merged-input switches asked of it.
template <typename Engine>
class Noting : public corrections_test::OwnPartsEngine<Engine> {
public:
    explicit Noting(EngineParts& parts) : corrections_test::OwnPartsEngine<Engine>(parts) {}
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
        history = std::make_shared<Controller>(over ? over : engine,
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
    std::unique_ptr<corrections_test::ControllerServices> services;
    std::shared_ptr<Corrections> corrections;
    std::shared_ptr<HistoryCommandController> history;
    QQmlEngine qml;
    QAbstractItemModel* model = nullptr;
    std::optional<QAbstractItemModelTester> tester;
    testsupport::QtMessageCapture messages;
};

} // namespace history_test
