#pragma once

// The fixed-section right panel of the black-and-white or the
// local-adjustment application in its own main window, over the real
// application controller and history, with a generated photograph open and
// rendered by the engine stand-in.

#include "RightPanelFixture.h"

#include "controlPoint/LocalAdjustmentsController.h"

#include <history/HistoryCommandController.h>

#include <QImage>
#include <QStringList>
#include <functional>
#include <set>
#include <vector>

namespace lapanels_test {

using rightpanel_test::waitFor;

class PanelsFixture : public rightpanel_test::RightPanelFixture {
protected:
    explicit PanelsFixture(ui::common::ApplicationConfiguration::ApplicationType type);
    ~PanelsFixture() override;

    QImage original;

    // The panel open at a size that shows a few sections at once, and the
    // picture of the photograph's first final render.
    void openPanel();
    // The visible item of that name under the header (its box, its reset button).
    QQuickItem* partOf(const QString& header, const char* part) const;
    // Scrolls the header into view and clicks its part.
    void clickPart(const QString& header, const char* part);
    // Scrolls the header into view and clicks it, which folds or opens its section.
    void toggle(const QString& header);
    // Whether the section under that header is open.
    bool expanded(const QString& header) const;

    ui::history::HistoryCommandController& history() const;
    // The steps of the current image, as "category: text".
    QStringList steps() const;
    // The row's current and default values in the float model published under that name.
    double value(const char* model, int row) const;
    double defaultValue(const char* model, int row) const;
    bool enabled(const char* model) const;
    // A slider gesture through the controller, as the panel makes one: one step.
    void edit(const char* model, int row, double value);
    // The picture of the output shown now.
    QImage shownRender() const;
    // Wait until the output shown is that picture, or is another one. Each
    // gesture sends the engine a preview and a full-size render, and a late
    // render of an earlier state can come after the gesture's own.
    bool renderBecomes(const QImage& expected);
    bool renderLeaves(const QImage& left);

    // The local adjustments in force, and new ones of that kind added in a
    // row across the photograph, each as one step; their ids.
    ui::controlPoint::LocalAdjustmentsController* adjustments() const;
    std::vector<int> addAdjustments(int count, ui::controlPoint::Type kind = ui::controlPoint::EllipticalPoint);
    // The ids of the selected adjustments, and the number of all.
    std::set<int> selectedAdjustments() const;
    int adjustmentCount() const;
};

} // namespace lapanels_test
