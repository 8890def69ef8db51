#pragma once

// The colour-filter correction controller as the application makes it, over
// the preview's real zoom and navigator, a real engine without image, the
// shipped correction model and filter database; filters are stacked through
// the real stack controller.

#include "ViewFixture.h"

#include "ControllerServices.h"
#include "CorrectionController.h"
#include "LocalAdjustmentsController.h"

#include "dynamicFilters/DynamicFilterListController.h"
#include "preset/FiltersDBController.h"

#include "ValueToJson.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <memory>

namespace colorlumo_test {

class ControllerTest : public localadjustments_test::ViewTest {
protected:
    ControllerTest();
    ~ControllerTest() override;

    // Puts the shipped filters of these engine keys on the image, in order.
    void stackFilters(const std::vector<const char*>& engineKeys);
    // A new point on the active filter at that normalized place, by the
    // controller of the kind in use or the one given; its id.
    int addPoint(QPointF normalized, ui::color::LocalAdjustmentsController* controller = nullptr);
    void setOpacity(int position, float value);
    vel::Json corrections(int mode, int forDisplay = 1, const QString& filterName = QString());
    // The controller of the kind in use.
    ui::color::LocalAdjustmentsController* las() const;
    ui::color::LocalAdjustmentsController* classic() const;
    ui::color::LocalAdjustmentsController* advanced() const;
    std::string uid(int position) const { return std::to_string(stack->getFilterUniqueId(position)); }
    // Where a filter description's items hold its opacity ("baseFill") section.
    static qsizetype opacitySectionOf(const QJsonArray& items);

    corrections_test::Application application;
    corrections_test::EngineParts parts;
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    QTemporaryDir folder;
    std::unique_ptr<corrections_test::ControllerServices> services;
    std::shared_ptr<ui::color::CorrectionController> owner;
    std::shared_ptr<ui::preset::FiltersDBController> filters;
    std::shared_ptr<ui::filter::DynamicFilterListController> stack;
};

} // namespace colorlumo_test
