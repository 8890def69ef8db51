#pragma once

// A controller of local adjustments as an application holds it: made by the
// product's factory for a real correction controller over a real engine (no
// image), with the application's history categories, over the preview's
// real zoom and navigator of the view fixture. The history records every
// step; its states are the corrections the correction controller writes.

#include "AnsweringEngine.h"
#include "ViewFixture.h"

#include "ControllerServices.h"

#include "controlPoint/LocalAdjustmentsController.h"
#include "corrections/LocalAdjustmentsFactory.h"

#include <QTemporaryDir>
#include <memory>

namespace localadjustments_test {

// Notes the controllers it makes.
class NotingFactory : public ui::controlPoint::LocalAdjustmentsFactory {
public:
    using LocalAdjustmentsFactory::LocalAdjustmentsFactory;
    std::shared_ptr<ui::controlPoint::ILocalAdjustmentsController>
    create(const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
           const std::vector<VelParameterInfo>& parameters, const QVariantList& supportedTypes,
           const std::shared_ptr<ui::common::MixpanelEventSender>& statistics, ui::settings::Settings& settings,
           const std::shared_ptr<ui::history::HistoryCommandController>& history, bool advanced,
           bool addingNeutralSupported,
           const std::shared_ptr<ui::filter::DynamicFilterListController>& filterList) override;

    ui::controlPoint::LocalAdjustmentsController* classic = nullptr;
    ui::controlPoint::LocalAdjustmentsController* advanced = nullptr;
    // The stack index of the first step after the image's first rows.
    int firstStep = 0;
};

// The controller's row of that id; it must exist.
inline const ui::controlPoint::LocalAdjustment& row(const ui::controlPoint::LocalAdjustmentsController& controller,
                                                    int id)
{
    return controller.getModel().rows()[controller.getModel().indexOf(id)];
}

class ControllerTest : public ViewTest {
protected:
    // The black-and-white application's, or that application's.
    ControllerTest();
    explicit ControllerTest(corrections_test::ApplicationType type);
    ~ControllerTest() override;

    // The corrections as a history step records them.
    Orv::Dictionary state();
    // The ids and texts of the steps after the image's first row.
    QList<int> steps() const;
    QString stepText(int step) const;
    QString stepValue(int step) const;
    void undo();
    void redo();
    // A click at the normalized point while adding that kind.
    int addAt(ui::controlPoint::LocalAdjustmentsController& controller, ui::controlPoint::Type type, QPointF normalized);

    corrections_test::Application application;
    corrections_test::EngineParts parts;
    // Luminosity-map queries wait for the test's answer.
    std::shared_ptr<AnsweringEngine> engine;
    QTemporaryDir folder;
    std::unique_ptr<corrections_test::ControllerServices> services;
    std::shared_ptr<NotingFactory> factory;
    std::shared_ptr<VelCorrectionController> correction;
    ui::controlPoint::LocalAdjustmentsController* classic = nullptr;
    ui::controlPoint::LocalAdjustmentsController* advanced = nullptr;
    // The stack index of the first step after the image's first rows.
    int firstStep = 0;
};

} // namespace localadjustments_test
