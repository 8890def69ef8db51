#pragma once

#include "filter/colorPicker/ColorPickerControllerBase.h"
#include "filter/hsl/HSLCorrectionModel.h"

#include <orv/ColorSpace.h>
#include <orv/Value.h>

#include <QJsonObject>
#include <QPointer>
#include <memory>

class IVelCorrectionController;

namespace vel::plugin::logic {
class IGeneralProcessingEngine;
}
namespace ui::history {
class HistoryCommandController;
class HSLHistoryCommand;
} // namespace ui::history
namespace ui::image {
class ZoomUIController;
}

namespace ui {

// The QML side of one HSL editor: every edit goes to the model, renders and
// becomes an undo step (a slider or range drag one step from its first
// change until applyPendingHistoryCommand). As a picker, a click selects
// the channel of the hue under it.
class HSLController : public ui::colorPicker::ColorPickerControllerBase {
    Q_OBJECT

public:
    HSLController(const QJsonObject& description, std::shared_ptr<ui::history::HistoryCommandController> history,
                  std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
                  QPointer<ui::image::ZoomUIController> zoom, QPointer<ui::image::NavigatorUIController> navigator);
    ~HSLController() override;

    Q_INVOKABLE void setValue(int idx, double value, int modelIdx);
    Q_INVOKABLE void setChannelBounds(int index, int inStart, int inEnd, int outStart, int outEnd);
    // One channel, with history.
    Q_INVOKABLE void reset(int channel);
    // Every channel; without history for the defaults of a reset filter.
    Q_INVOKABLE void reset(bool withHistory = false);
    Q_INVOKABLE void applyPendingHistoryCommand();
    Q_INVOKABLE void setCorrectionEnabled(bool enabled);

    void setCorrectionController(std::weak_ptr<IVelCorrectionController> controller);
    std::shared_ptr<HSLCorrectionModel> getModel() const { return model; }
    Orv::Dictionary getData() const { return model->getData(); }
    void setParameters(const Orv::Dictionary& parameters) { model->setParameters(parameters); }

    void applyColor(const QPointF& imagePoint) override;

Q_SIGNALS:
    void valueChanged();

private:
    Orv::Dictionary snapshot() const;
    void push(int commandId, const Orv::Dictionary& before, const QString& value, const QString& text);
    void colorArrived(const Orv::Color& color);

    std::shared_ptr<HSLCorrectionModel> model;
    std::shared_ptr<ui::history::HistoryCommandController> history;
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    QPointer<ui::image::ZoomUIController> zoomController;
    std::weak_ptr<IVelCorrectionController> correctionController;
    std::unique_ptr<ui::history::HSLHistoryCommand> pendingCommand;
};

} // namespace ui
